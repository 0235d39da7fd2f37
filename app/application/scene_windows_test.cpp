/*
 * Runs SceneWindows against factories that build a bare QLabel and note each build as
 * "identifier:value" in a list. Comparing returned pointers shows whether a window was reused, and
 * the list shows how often one was built, so a needless rebuild is caught as well as a wrong
 * window. The settings scene gets no factory here, so a test that opens it must register one
 * first.
 */
#include "app/application/scene_windows.h"

#include "testing/support/wait_until.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

class SceneWindowsTest : public ::testing::Test {
protected:
    SceneWindowsTest() {
        for (const QString& id :
             {SceneWindows::kMain, SceneWindows::kRemoteDesktop, SceneWindows::kRemoteApp}) {
            // `id` is captured by value because the loop variable is gone by the time open() calls
            // the factory.
            windows.setFactory(id, [this, id](const QString& value) -> QWidget* {
                made << id + QLatin1Char(':') + value;
                return new QLabel(value);
            });
        }
    }

    SceneWindows windows;
    QStringList made;
};

TEST_F(SceneWindowsTest, OpeningASingleWindowAgainBringsTheSameOneForward) {
    QWidget* first = windows.open(SceneWindows::kMain);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Minimised before closing, so reopening has to undo both states.
    first->showMinimized();
    first->close();
    EXPECT_FALSE(windows.isOpen(SceneWindows::kMain));

    EXPECT_EQ(windows.open(SceneWindows::kMain), first) << "a closed main window is shown again, not rebuilt";
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isMinimized());
    EXPECT_EQ(made, QStringList{"main:"});
}

TEST_F(SceneWindowsTest, RemoteAppWindowsAreKeyedByTheirValue) {
    QWidget* a = windows.open(SceneWindows::kRemoteApp, QStringLiteral("stream-a"));
    QWidget* b = windows.open(SceneWindows::kRemoteApp, QStringLiteral("stream-b"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(windows.open(SceneWindows::kRemoteApp, QStringLiteral("stream-a")), a);
    EXPECT_EQ(windows.window(SceneWindows::kRemoteApp, QStringLiteral("stream-b")), b);
    EXPECT_EQ(made, (QStringList{"remote-app:stream-a", "remote-app:stream-b"}));

    // Closing one removes it; opening its value again makes a new window.
    QPointer<QWidget> closed = a;
    a->close();
    // The QPointer turns null when the label is destroyed, which may come after close() returns.
    // From then on `a` dangles and must not be used.
    ASSERT_TRUE(waitUntil([&] { return closed.isNull(); }));
    EXPECT_EQ(windows.window(SceneWindows::kRemoteApp, QStringLiteral("stream-a")), nullptr);
    EXPECT_TRUE(windows.isOpen(SceneWindows::kRemoteApp, QStringLiteral("stream-b")));
    EXPECT_NE(windows.open(SceneWindows::kRemoteApp, QStringLiteral("stream-a")), nullptr);
    // Built for stream-a, stream-b and stream-a again; reopening the live window above added
    // nothing.
    EXPECT_EQ(made.size(), 3);
}

TEST_F(SceneWindowsTest, ARemoteAppWindowWithoutAValueAndUnknownScenesOpenNothing) {
    EXPECT_EQ(windows.open(SceneWindows::kRemoteApp), nullptr);
    // A null string inside the optional still counts as a value to std::optional, so this is a
    // case apart from passing none.
    EXPECT_EQ(windows.open(SceneWindows::kRemoteApp, QString()), nullptr);
    EXPECT_EQ(windows.open(QStringLiteral("elsewhere")), nullptr);
    EXPECT_TRUE(made.isEmpty());
}

TEST_F(SceneWindowsTest, TheRemoteDesktopWindowIsSeparateFromTheMainWindow) {
    QWidget* main = windows.open(SceneWindows::kMain);
    QWidget* desktop = windows.open(SceneWindows::kRemoteDesktop, QStringLiteral("ignored"));
    EXPECT_NE(main, desktop);
    EXPECT_EQ(windows.open(SceneWindows::kRemoteDesktop), desktop) << "a single window takes no value";
}

}  // namespace
}  // namespace brimvale
