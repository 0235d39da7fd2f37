#include "testing/support/window_on_screen.h"

#include "testing/support/wait_until.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// A frameless panel standing over a framed window's corner is found, named and cut to the part
// it covers; once hidden, or when it stands beside the window, nothing is in the way. Whether a
// window is in the way is read from the X server's stacking, not from Qt.
TEST(WindowsInTheWay, FindsAMappedWindowOverTheWindowAndNoneOnceItIsGone) {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Below"));
    window.setGeometry(100, 100, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] { return testing::windowOnScreen(window).has_value(); }));
    const QRect frame = testing::windowOnScreen(window)->frame;
    EXPECT_EQ(testing::describeWindows(testing::windowsInTheWayOf(window)), "");

    QWidget panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::X11BypassWindowManagerHint);
    panel.setWindowTitle(QStringLiteral("Over the corner"));
    panel.setGeometry(frame.right() - 49, frame.bottom() - 39, 200, 120);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    std::vector<testing::WindowInTheWay> found;
    ASSERT_TRUE(waitUntil([&] { return !(found = testing::windowsInTheWayOf(window)).empty(); }))
        << "the panel over the window's corner is not seen";
    ASSERT_EQ(found.size(), 1U) << testing::describeWindows(found);
    EXPECT_TRUE(found.front().name.startsWith(QStringLiteral("\"Over the corner\"")))
        << found.front().name.toStdString();
    EXPECT_EQ(found.front().area, QRect(frame.right() - 49, frame.bottom() - 39, 50, 40));

    panel.move(frame.right() + 10, frame.top());
    ASSERT_TRUE(waitUntil([&] { return testing::windowsInTheWayOf(window).empty(); }))
        << "a panel beside the window counts as over it";
    panel.move(frame.topLeft());
    ASSERT_TRUE(waitUntil([&] { return !testing::windowsInTheWayOf(window).empty(); }));
    panel.hide();
    EXPECT_TRUE(waitUntil([&] { return testing::windowsInTheWayOf(window).empty(); }))
        << "a hidden panel stays in the way: "
        << testing::describeWindows(testing::windowsInTheWayOf(window));
}

}  // namespace
}  // namespace brimvale
