#include "platform/windows/x11_window_list.h"

#include "platform/windows/x11_test_desktop.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Kind = DesktopWindow::Kind;

TEST(X11WindowList, ReadsOwnerTitleFrameAndKindFrontToBack) {
    X11TestDesktop desktop;
    const auto settings = desktop.createWindow({.instanceName = "gnome-control-center",
                                                .className = "Gnome-control-center",
                                                .title = QStringLiteral("完整磁碟存取"),
                                                .pid = 4242,
                                                .geometry = QRect(100, 80, 700, 500),
                                                .frameExtents = QMargins(2, 30, 3, 4)});
    const auto shadowed = desktop.createWindow({.instanceName = "gedit",
                                                .className = "Gedit",
                                                .title = "notes.txt",
                                                .pid = 77,
                                                .geometry = QRect(300, 200, 640, 480),
                                                .kind = Kind::dialog,
                                                .clientExtents = QMargins(20, 10, 22, 24)});
    const auto legacy = desktop.createWindow({.instanceName = "xterm",
                                              .className = "XTerm",
                                              .title = QStringLiteral("Caf\u00e9"),
                                              .legacyTitle = true,
                                              .geometry = QRect(0, 0, 400, 300),
                                              .kind = Kind::utility});
    const auto panel = desktop.createWindow({.instanceName = "panel",
                                             .className = "Panel",
                                             .geometry = QRect(0, 770, 1280, 30),
                                             .kind = Kind::dock});
    const auto background = desktop.createWindow({.instanceName = "desktop_window",
                                                  .className = "Nautilus",
                                                  .geometry = QRect(0, 0, 1280, 800),
                                                  .kind = Kind::desktop});
    desktop.publishStacking({background, legacy, shadowed, settings, panel});
    desktop.setActiveWindow(settings);

    X11WindowList list(desktop.displayName());
    ASSERT_TRUE(list.isConnected());
    const auto snapshot = list.snapshot();

    // Windows that name no process are this process's: the test desktop made them.
    const std::optional<std::int64_t> own = QCoreApplication::applicationPid();
    const std::vector<DesktopWindow> expected = {
        {panel, "", "panel", "Panel", own, QRect(0, 770, 1280, 30), Kind::dock},
        // The decorations around the client area belong to the window.
        {settings, QStringLiteral("完整磁碟存取"), "gnome-control-center", "Gnome-control-center", 4242,
         QRect(98, 50, 705, 534), Kind::normal},
        // A client-drawn shadow does not.
        {shadowed, "notes.txt", "gedit", "Gedit", 77, QRect(320, 210, 598, 446), Kind::dialog},
        {legacy, QStringLiteral("Caf\u00e9"), "xterm", "XTerm", own, QRect(0, 0, 400, 300), Kind::utility},
        {background, "", "desktop_window", "Nautilus", own, QRect(0, 0, 1280, 800), Kind::desktop},
    };
    EXPECT_EQ(snapshot.windows, expected);
    EXPECT_EQ(snapshot.activeWindow, settings);
}

TEST(X11WindowList, LeavesOutWindowsThatAreNotOnScreen) {
    X11TestDesktop desktop;
    const auto shown =
        desktop.createWindow({.instanceName = "a", .className = "A", .geometry = QRect(10, 10, 500, 400)});
    const auto unmapped = desktop.createWindow(
        {.instanceName = "b", .className = "B", .geometry = QRect(10, 10, 500, 400), .mapped = false});
    const auto minimised = desktop.createWindow(
        {.instanceName = "c", .className = "C", .geometry = QRect(10, 10, 500, 400), .minimised = true});
    const std::uint32_t gone = 0x3fffff;  // listed by the window manager, destroyed since
    desktop.publishStacking({shown, unmapped, gone, minimised});

    X11WindowList list(desktop.displayName());
    const auto snapshot = list.snapshot();
    ASSERT_EQ(snapshot.windows.size(), 1u);
    EXPECT_EQ(snapshot.windows.front().id, shown);
    // Nothing was active: the list says so rather than naming a window.
    EXPECT_EQ(snapshot.activeWindow, std::nullopt);
}

TEST(X11WindowList, WithoutAWindowManagerTheListIsEmpty) {
    X11TestDesktop desktop;
    desktop.createWindow({.instanceName = "a", .className = "A", .geometry = QRect(10, 10, 500, 400)});
    X11WindowList list(desktop.displayName());
    const auto snapshot = list.snapshot();
    EXPECT_TRUE(snapshot.windows.empty());
    EXPECT_EQ(snapshot.activeWindow, std::nullopt);
}

TEST(X11WindowList, WithoutADisplayTheListIsEmptyAndActivationDoesNothing) {
    X11WindowList list(":65000");
    EXPECT_FALSE(list.isConnected());
    EXPECT_TRUE(list.snapshot().windows.empty());
    list.activate(42);
}

TEST(X11WindowList, OutlivesItsDisplay) {
    auto desktop = std::make_unique<X11TestDesktop>();
    const auto window =
        desktop->createWindow({.instanceName = "a", .className = "A", .geometry = QRect(10, 10, 500, 400)});
    desktop->publishStacking({window});
    X11WindowList list(desktop->displayName());
    ASSERT_EQ(list.snapshot().windows.size(), 1u);
    desktop.reset();
    EXPECT_TRUE(testing::waitUntil([&] { return !list.isConnected(); }));
    EXPECT_TRUE(list.snapshot().windows.empty());
    list.activate(window);
}

TEST(X11WindowList, ActivationAsksTheWindowManagerAsAPagerWould) {
    X11TestDesktop desktop;
    const auto first =
        desktop.createWindow({.instanceName = "a", .className = "A", .geometry = QRect(10, 10, 500, 400)});
    const auto second =
        desktop.createWindow({.instanceName = "b", .className = "B", .geometry = QRect(50, 50, 500, 400)});
    desktop.publishStacking({first, second});
    desktop.setActiveWindow(second);

    X11WindowList list(desktop.displayName());
    list.activate(first);
    const auto request = desktop.waitForActivationRequest(std::chrono::seconds(10));
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->window, first);
    EXPECT_EQ(request->source, 2u);
}

TEST(X11WindowList, AnnouncesEachChangeOfTheActiveWindow) {
    X11TestDesktop desktop;
    const auto first =
        desktop.createWindow({.instanceName = "a", .className = "A", .geometry = QRect(10, 10, 500, 400)});
    const auto second =
        desktop.createWindow({.instanceName = "b", .className = "B", .geometry = QRect(50, 50, 500, 400)});
    desktop.publishStacking({first, second});
    desktop.setActiveWindow(first);

    X11WindowList list(desktop.displayName());
    std::vector<std::uint32_t> announced;
    QObject::connect(&list, &WindowList::activeWindowChanged,
                     [&](std::uint32_t window) { announced.push_back(window); });

    desktop.setActiveWindow(second);
    ASSERT_TRUE(testing::waitUntil([&] { return announced.size() == 1; }));
    // Rewriting the same value is no change; the next real one is announced, and so is none.
    desktop.setActiveWindow(second);
    desktop.setActiveWindow(std::nullopt);
    ASSERT_TRUE(testing::waitUntil([&] { return announced.size() == 2; }));
    EXPECT_EQ(announced, (std::vector<std::uint32_t>{second, 0}));
}

TEST(X11WindowList, OtherClientsBrokenPropertiesAreAbsentValues) {
    X11TestDesktop desktop;
    // The test desktop's windows are made by this process's own connection.
    const std::optional<std::int64_t> ownProcess = QCoreApplication::applicationPid();
    struct Case {
        X11TestDesktop::Window spec;
        QString title;
        std::optional<std::int64_t> pid;
        const char* why;
    };
    const Case cases[] = {
        {{.instanceName = "a",
          .className = "A",
          .pid = 5,
          .geometry = QRect(0, 0, 300, 200),
          .rawTitle = QByteArray("caf\xe9 \xff\xfe")},
         "",
         5,
         "a title that is not UTF-8 is no title"},
        {{.instanceName = "b",
          .className = "B",
          .geometry = QRect(0, 0, 300, 200),
          .rawTitle = QByteArray("\xc3\xa9t\xc3\xa9")},
         QStringLiteral("\u00e9t\u00e9"),
         ownProcess,
         "without a process id the server names the client that made the window, and valid UTF-8 reads"},
        {{.instanceName = "c", .className = "C", .pid = 0, .geometry = QRect(0, 0, 300, 200)},
         "",
         ownProcess,
         "process id 0 is none: the server is asked too"},
    };
    std::vector<std::uint32_t> ids;
    for (const auto& c : cases) {
        ids.push_back(desktop.createWindow(c.spec));
    }
    const auto doomed =
        desktop.createWindow({.instanceName = "d", .className = "D", .geometry = QRect(0, 0, 300, 200)});
    auto stacking = ids;
    stacking.push_back(doomed);
    desktop.publishStacking(stacking);
    desktop.destroyWindow(doomed);  // gone between the window manager's list and our reading

    X11WindowList list(desktop.displayName());
    const auto all = list.allWindows();
    ASSERT_EQ(all.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(all[i].id, ids[i]) << cases[i].why;
        EXPECT_EQ(all[i].title, cases[i].title) << cases[i].why;
        EXPECT_EQ(all[i].pid, cases[i].pid) << cases[i].why;
    }
    EXPECT_EQ(list.readWindow(doomed), std::nullopt);
    EXPECT_EQ(list.readWindow(0x3fffff), std::nullopt);
    EXPECT_FALSE(list.moveResize(doomed, QRect(0, 0, 100, 100)));
}

TEST(X11WindowList, AllWindowsIncludesMinimisedOnesAndSaysWhichAreFullScreen) {
    X11TestDesktop desktop;
    const auto shown = desktop.createWindow(
        {.instanceName = "a", .className = "A", .geometry = QRect(10, 10, 500, 400), .fullScreen = true});
    const auto minimised = desktop.createWindow(
        {.instanceName = "b", .className = "B", .geometry = QRect(10, 10, 500, 400), .minimised = true});
    const auto unmapped = desktop.createWindow(
        {.instanceName = "c", .className = "C", .geometry = QRect(10, 10, 500, 400), .mapped = false});
    desktop.publishStacking({shown, minimised, unmapped});

    X11WindowList list(desktop.displayName());
    const auto all = list.allWindows();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, shown);
    EXPECT_FALSE(all[0].minimised);
    EXPECT_TRUE(all[0].fullScreen);
    EXPECT_TRUE(all[1].minimised);
    EXPECT_FALSE(all[1].fullScreen);
    EXPECT_TRUE(all[2].minimised);
    ASSERT_EQ(list.snapshot().windows.size(), 1u);
    EXPECT_EQ(list.readWindow(minimised)->instanceName, QStringLiteral("b"));
}

TEST(X11WindowList, FollowsARealWindowManager) {
    X11TestDesktop desktop;
    const QString icewm = QStandardPaths::findExecutable(QStringLiteral("icewm"));
    ASSERT_FALSE(icewm.isEmpty()) << "icewm is not installed";
    QProcess windowManager;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.displayName()));
    environment.insert(QStringLiteral("HOME"), QDir::tempPath());
    windowManager.setProcessEnvironment(environment);
    windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager.setStandardOutputFile(QProcess::nullDevice());
    windowManager.start(icewm, {});
    ASSERT_TRUE(windowManager.waitForStarted());
    ASSERT_TRUE(desktop.waitForWindowManager(std::chrono::seconds(30)));

    const auto first = desktop.createWindow({.instanceName = "first",
                                             .className = "First",
                                             .title = "First",
                                             .pid = 11,
                                             .geometry = QRect(100, 100, 500, 400)});
    const auto second = desktop.createWindow({.instanceName = "second",
                                              .className = "Second",
                                              .title = "Second",
                                              .pid = 12,
                                              .geometry = QRect(300, 200, 500, 400)});
    X11WindowList list(desktop.displayName());
    const auto ids = [&] {
        std::vector<std::uint32_t> result;
        for (const auto& window : list.snapshot().windows) {
            result.push_back(window.id);
        }
        return result;
    };
    ASSERT_TRUE(testing::waitUntil([&] { return ids().size() == 2; }));
    // The window mapped last is on top.
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{second, first}));

    // The window manager's frame with its title bar is the window's frame; the client lies inside.
    for (const auto& window : list.snapshot().windows) {
        EXPECT_GT(window.frame.height(), 400) << window.title.toStdString();
        EXPECT_GE(window.frame.width(), 500) << window.title.toStdString();
    }

    // The window manager may have focused either window as they were mapped: start from the
    // second one, so activating the first is a change the list must announce.
    list.activate(second);
    ASSERT_TRUE(testing::waitUntil([&] { return list.snapshot().activeWindow == second; }));
    std::vector<std::uint32_t> announced;
    QObject::connect(&list, &WindowList::activeWindowChanged,
                     [&](std::uint32_t window) { announced.push_back(window); });
    list.activate(first);
    EXPECT_TRUE(testing::waitUntil([&] { return list.snapshot().activeWindow == first; }));
    EXPECT_TRUE(testing::waitUntil([&] { return !announced.empty() && announced.back() == first; }));
    windowManager.terminate();
    windowManager.waitForFinished();
}

// xmessage is an Xaw program that sets no _NET_WM_PID; the server still knows whose window it is.
TEST(X11WindowList, AnXtProgramsWindowIsOwnedByItsProcessWithoutThePropertyItNeverSets) {
    X11TestDesktop desktop;
    const QString icewm = QStandardPaths::findExecutable(QStringLiteral("icewm"));
    const QString xmessage = QStandardPaths::findExecutable(QStringLiteral("xmessage"));
    ASSERT_FALSE(icewm.isEmpty()) << "icewm is not installed";
    ASSERT_FALSE(xmessage.isEmpty()) << "xmessage (x11-utils) is not installed";
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(desktop.displayName()));
    environment.insert(QStringLiteral("HOME"), QDir::tempPath());
    QProcess windowManager;
    windowManager.setProcessEnvironment(environment);
    windowManager.setStandardOutputFile(QProcess::nullDevice());
    windowManager.setStandardErrorFile(QProcess::nullDevice());
    windowManager.start(icewm, {});
    ASSERT_TRUE(windowManager.waitForStarted());
    ASSERT_TRUE(desktop.waitForWindowManager(std::chrono::seconds(30)));
    QProcess message;
    message.setProcessEnvironment(environment);
    message.start(xmessage, {QStringLiteral("Owned")});
    ASSERT_TRUE(message.waitForStarted());

    X11WindowList list(desktop.displayName());
    std::optional<DesktopWindow> found;
    ASSERT_TRUE(testing::waitUntil([&] {
        for (const DesktopWindow& window : list.allWindows()) {
            if (window.className == QStringLiteral("Xmessage")) {
                found = window;
                return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(found->pid, message.processId());
    message.terminate();
    message.waitForFinished();
    windowManager.terminate();
    windowManager.waitForFinished();
}

}  // namespace
}  // namespace brimvale
