/*
 * Drives a ClientView with a fake controller and checks both directions: controller state that
 * must reach the pages, and user requests that must reach the controller or the window opener. The
 * fake records activated workspaces, opened tasks, catalogue requests and disconnects, while a
 * lambda collects the identifiers of windows asked for. Most checks run right after a setter with
 * no event processing between, so they depend on the view reacting directly to the controller's
 * signals.
 */
#include "app/client/client_view.h"

#include "app/shell/main_window_test_fakes.h"
#include "testing/support/wait_until.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using brimvale::testing::FakeClientController;

// Leaving out bundleID gives a task for which the view looks up no icon.
SavedTask appTask(const char* id, const char* name, std::optional<QString> bundleID = std::nullopt) {
    SavedTask task;
    task.id = QString::fromLatin1(id);
    task.name = QString::fromLatin1(name);
    task.bundleID = std::move(bundleID);
    task.appName = task.name;
    task.configuration.selection = CaptureSelection::application;
    return task;
}

// The id and process are the two values openRecentApp() compares with a workspace. The application
// name also serves as the title.
RemoteWindow hostWindow(std::uint32_t id, std::int32_t process, const char* bundleID, const char* appName) {
    RemoteWindow window;
    window.id = id;
    window.processID = process;
    window.bundleID = QString::fromLatin1(bundleID);
    window.appName = QString::fromLatin1(appName);
    window.title = QString::fromLatin1(appName);
    return window;
}

// The member order matters: the view refers to client and its lambda writes to opened, so both are
// declared first and are destroyed after it.
class ClientViewTest : public ::testing::Test {
protected:
    ClientViewTest() {
        view.resize(900, 700);
        view.show();
    }

    FakeClientController client;
    std::vector<QString> opened;
    ClientView view{client, [this](const QString& id) { opened.push_back(id); }};
};

TEST_F(ClientViewTest, ShowsTheDeviceHomeUntilConnectedThenTheLanding) {
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("deviceHome"));
    client.setConnected(true, QStringLiteral("Studio Mac"));
    EXPECT_EQ(view.currentPage(), view.landingPage());
    EXPECT_EQ(view.landingPage()->arguments().computerName, QStringLiteral("Studio Mac"));
    client.setConnected(false);
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("deviceHome"));
}

// Covers the three icon cases in one list: an identifier with an icon, an identifier without one,
// and no identifier at all.
TEST_F(ClientViewTest, TheLandingListsTheControllersRecentAppTasksWithKnownIcons) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    client.setIcons({{QStringLiteral("com.apple.Safari"), icon}});
    client.setRecentTasks({appTask("1", "Safari", QStringLiteral("com.apple.Safari")),
                           appTask("2", "Xcode", QStringLiteral("com.apple.dt.Xcode")),
                           appTask("3", "Notes")});
    // Connecting comes last on purpose here: refresh() builds no arguments while disconnected, so
    // the icons and tasks set earlier must all arrive through the refresh that connecting
    // triggers.
    client.setConnected(true);
    const auto& apps = view.landingPage()->arguments().apps;
    ASSERT_EQ(apps.size(), 3U);
    EXPECT_EQ(apps[0].name, QStringLiteral("Safari"));
    EXPECT_EQ(apps[0].subtitle, QStringLiteral("App Windows · Last used settings"));
    EXPECT_EQ(apps[0].icon, icon);
    EXPECT_TRUE(apps[1].icon.isNull());
    EXPECT_TRUE(apps[2].icon.isNull());
}

// The pending task has the same id as the listed one, so openingID names a row that is really in
// the list.
TEST_F(ClientViewTest, PendingTaskAndStartingReachTheLanding) {
    client.setConnected(true);
    client.setRecentTasks({appTask("1", "Safari")});
    client.setPendingTask(appTask("1", "Safari"));
    client.setStarting(true);
    const auto& arguments = view.landingPage()->arguments();
    EXPECT_EQ(arguments.openingID, QStringLiteral("1"));
    EXPECT_TRUE(arguments.isStarting);
}

// Fixes the order of precedence: an error first, then the text for the host's state, then the
// note. The available state has no text of its own, which lets the note through, while a locked
// Mac hides the same note. Of these rows, the one with an error is the one marked isError.
// notice() is static, so no controller or fixture is needed.
TEST(ClientViewNotice, AnErrorWinsOverWhatTheHostReports) {
    using A = RemoteDesktopAvailability;
    struct Case {
        std::optional<QString> error;
        A availability;
        std::optional<QString> note;
        ClientView::Notice expected;
    };
    const QString error = QStringLiteral("The connection was lost.");
    const QString note = QStringLiteral("Streaming at reduced quality.");
    const Case cases[] = {
        {error, A::privacyScreen, note, {error, true}},
        {std::nullopt, A::available, std::nullopt, {std::nullopt, false}},
        {std::nullopt, A::available, note, {note, false}},
        {std::nullopt,
         A::privacyScreen,
         note,
         {QStringLiteral("Privacy Screen is on. The Mac\u2019s displays are covered."), false}},
        {std::nullopt,
         A::privacyAuthentication,
         std::nullopt,
         {QStringLiteral("Someone is unlocking Privacy Screen on the Mac. Remote control is paused."),
          false}},
        {std::nullopt,
         A::privacySecureInput,
         std::nullopt,
         {QStringLiteral(
              "Secure Keyboard Entry is active on the Mac. Remote control will resume when it ends."),
          false}},
        {std::nullopt,
         A::privacyUnavailable,
         std::nullopt,
         {QStringLiteral(
              "Privacy Screen could not start. Check Input Monitoring and Accessibility on the Mac."),
          false}},
        {std::nullopt,
         A::systemLocked,
         note,
         {QStringLiteral("The Mac is locked. Unlock it locally to resume the remote desktop."), false}},
    };
    for (const auto& c : cases) {
        // The state is printed as a number so that a failure points to its row in the table.
        EXPECT_EQ(ClientView::notice(c.error, c.availability, c.note), c.expected)
            << static_cast<int>(c.availability);
    }
}

// The saved task resolves to window 7 of process 42. The first case matches through process 42
// with no window id, the second through window 7 with no process id, so each condition is shown to
// be enough alone.
TEST_F(ClientViewTest, OpeningAnAppAlreadyInAWorkspaceBringsThatWorkspaceForward) {
    struct Case {
        std::optional<std::int32_t> workspaceProcess;
        std::optional<std::uint32_t> workspaceWindow;
        const char* why;
    };
    const Case cases[] = {
        {42, std::nullopt, "same process"},
        {std::nullopt, 7, "same window"},
    };
    for (const auto& c : cases) {
        // A new controller and view for each case keep the recorded calls of one from counting in
        // the next.
        FakeClientController controller;
        std::vector<QString> windows;
        ClientView subject(controller, [&](const QString& id) { windows.push_back(id); });
        controller.setConnected(true);
        controller.setRecentTasks({appTask("t1", "Safari", QStringLiteral("com.apple.Safari"))});
        RemoteWorkspace other;
        other.id = QStringLiteral("other");
        other.processID = 9;
        RemoteWorkspace match;
        match.id = QStringLiteral("match");
        match.processID = c.workspaceProcess;
        match.configuration.windowID = c.workspaceWindow;
        // The workspace with process 9 is listed first and must be passed over, which shows that
        // the search goes on after a mismatch.
        controller.setHostWindows({hostWindow(7, 42, "com.apple.Safari", "Safari")}, {other, match});
        subject.openRecentApp(QStringLiteral("t1"));
        EXPECT_EQ(controller.activatedWorkspaces, std::vector<QString>{QStringLiteral("match")}) << c.why;
        // An empty list shows that openRecentApp() returned after activating the workspace and did
        // not also open the task.
        EXPECT_TRUE(controller.openedTasks.empty()) << c.why;
        EXPECT_EQ(windows, std::vector<QString>{QStringLiteral("remote-desktop")}) << c.why;
    }
}

// Window and workspace both report process 0, which would match if zero were taken as a real
// process. The task is therefore passed to the controller, but no window opens while the session
// is not visible.
TEST_F(ClientViewTest, OpeningAnAppWithNoWorkspaceAsksTheControllerAndOpensTheWindowOnlyWhenVisible) {
    client.setConnected(true);
    client.setRecentTasks({appTask("t1", "Safari", QStringLiteral("com.apple.Safari"))});
    RemoteWorkspace idle;
    idle.id = QStringLiteral("idle");
    idle.processID = 0;  // an unknown process matches nothing
    client.setHostWindows({hostWindow(7, 0, "com.apple.Safari", "Safari")}, {idle});
    view.openRecentApp(QStringLiteral("t1"));
    EXPECT_TRUE(client.activatedWorkspaces.empty());
    EXPECT_EQ(client.openedTasks, std::vector<QString>{QStringLiteral("t1")});
    EXPECT_TRUE(opened.empty());

    // Clearing the pending task means the second request has to set it again before the window can
    // open, so a leftover value cannot make the check pass.
    client.setPendingTask(std::nullopt);
    client.sessionVisible = true;
    view.openRecentApp(QStringLiteral("t1"));
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("remote-desktop")});
}

TEST_F(ClientViewTest, NothingOpensWhenNoTaskIsPendingAfterTheRequest) {
    client.setRecentTasks({appTask("t1", "Safari")});
    // With the session visible, the lack of a pending task is the one thing left that can hold the
    // window back.
    client.sessionVisible = true;
    // Not connected: the controller takes no task.
    view.openRecentApp(QStringLiteral("t1"));
    // The request still reaches the controller; the view does not check the connection before
    // passing it on.
    EXPECT_EQ(client.openedTasks.size(), 1U);
    EXPECT_TRUE(opened.empty());
    // An id that is not listed is ignored.
    view.openRecentApp(QStringLiteral("unknown"));
    EXPECT_EQ(client.openedTasks.size(), 1U);
}

TEST_F(ClientViewTest, ChoosingContentAsksForTheCatalogueAndADisconnectClosesThePicker) {
    client.setConnected(true);
    view.chooseContent();
    EXPECT_EQ(client.catalogRequests, 1);
    EXPECT_TRUE(view.choosingContent());
    // Closing also schedules the dialog's deletion, so a guarded pointer is held and the later
    // check accepts either a destroyed or a hidden picker.
    QPointer<QDialog> picker = view.contentPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    client.setConnected(false);
    EXPECT_FALSE(view.choosingContent());
    EXPECT_TRUE(picker == nullptr || !picker->isVisible());
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("deviceHome"));
}

// Replaces the sheet with a plain dialog and keeps the callback, so the test can play the part of
// a picker that has started content.
TEST_F(ClientViewTest, DismissingThePickerClearsTheFlagAndItsOpenActionOpensTheRemoteDesktop) {
    std::function<void()> onOpen;
    view.setPickerFactory([&](QWidget* parent, std::function<void()> open) {
        onOpen = std::move(open);
        return new QDialog(parent);
    });
    client.setConnected(true);
    view.chooseContent();
    ASSERT_TRUE(onOpen);
    // Running the callback opens the window but does not close the sheet, so contentPicker() is
    // still valid for the reject() below.
    onOpen();
    EXPECT_EQ(opened, std::vector<QString>{QStringLiteral("remote-desktop")});
    view.contentPicker()->reject();
    EXPECT_FALSE(view.choosingContent());
}

// Follows the whole round trip: the landing page's signal calls disconnect() on the controller,
// whose change of connection brings back the device home.
TEST_F(ClientViewTest, TheLandingsDisconnectEndsTheSession) {
    client.setConnected(true);
    Q_EMIT view.landingPage()->disconnectRequested();
    EXPECT_EQ(client.disconnects, 1);
    EXPECT_EQ(view.currentPage()->objectName(), QStringLiteral("deviceHome"));
}

}  // namespace
}  // namespace brimvale
