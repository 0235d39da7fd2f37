#include "testing/support/wait_until.h"

#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Every press and release of Tab the window is given.
class Keys : public QWidget {
public:
    int presses = 0;
    int releases = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
                ++(event->type() == QEvent::KeyPress ? presses : releases);
                return true;
            }
        }
        return QWidget::event(event);
    }
};

bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// A test's key press is down and up again at once, but on a loaded machine the X server or
// xdotool may be kept waiting between the two for longer than a desktop's repeat delay. The test
// desktops repeat no key, so such a press is still one press.
TEST(TestDesktop, AKeyHeldDownReachesTheWindowOnce) {
    Keys window;
    window.setFocusPolicy(Qt::StrongFocus);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.setFocus();
    ASSERT_TRUE(xdotool({QStringLiteral("keydown"), QStringLiteral("Tab")}));
    QTest::qWait(1500);  // held, as a starved press is: past the 660 ms an X server waits to repeat
    ASSERT_TRUE(xdotool({QStringLiteral("keyup"), QStringLiteral("Tab")}));
    ASSERT_TRUE(testing::waitUntil([&] { return window.releases > 0; })) << "the key never came up";
    EXPECT_EQ(window.presses, 1);
    EXPECT_EQ(window.releases, 1);
}

}  // namespace
}  // namespace brimvale
