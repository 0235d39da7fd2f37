// The controller against the real host controller over TLS on loopback, both computers signed in
// to one account at the stand-in service: the challenge, the permit and the ticket are real.
#include "remote/client/remote_client.h"

#include "account/session/session_against_service.h"
#include "core/launch.h"
#include "core/run_sync.h"
#include "core/user_defaults.h"
#include "files/window/file_browser_pane.h"
#include "files/window/file_transfer_model.h"
#include "files/window/file_transfer_view.h"
#include "files/window/file_window_test_peers.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "git/client/git_remote_client.h"
#include "git/host/git_host_router.h"
#include "git/service/git_repository_service.h"
#include "git/testing/git_test_repositories.h"
#include "link/connection/tolm_connection.h"
#include "media/desktop_media_services.h"
#include "platform/windows/x11_test_desktop.h"
#include "platform/input/fake_input_injector.h"
#include "platform/input/input_injector.h"
#include "platform/net/psk_network.h"
#include "platform/windows/x11_window_list.h"
#include "remote/client/loopback_host_dependencies.h"
#include "remote/host/desktop_access.h"
#include "remote/host/remote_workspace_host.h"
#include "remote/host_controller/remote_host_controller.h"
#include "remote/client/screens/remote_desktop_canvas.h"
#include "remote/client/screens/remote_session_view.h"
#include "remote/client/screens/remote_window_state.h"
#include "remote/client/screens/screen_shots.h"
#include "remote/client/screens/workspace_presentation.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QHostAddress>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>

namespace brimvale {
namespace {

using session_test::Computer;
using ::brimvale::testing::waitUntil;

// Brings up a signed-in host and controller session and a listening host controller, and leaves
// each test to make its own clients with makeClient. Derived fixtures steer this through members
// they fill in before calling this SetUp: screen_ and its companions for a streaming desktop,
// configureHost_ and configureClient_ for further dependencies.
class RemoteClientAgainstHostTest : public session_test::SessionAgainstService {
protected:
    // The order matters: the sessions must exist before the host's dependencies can point at them,
    // and the dependencies must be complete before they are moved into the host controller. A
    // failed ASSERT here returns early, and GoogleTest then skips the test body but still runs
    // TearDown, which copes with a null hostController_.
    void SetUp() override {
        SessionAgainstService::SetUp();
        host_ = start(hostComputer_);
        signIn(*host_);
        controller_ = start(controllerComputer_);
        signIn(*controller_);
        // Two sign-ins could give two users. The tests rest on one shared account, so that is
        // checked here rather than showing up later as a refused connection.
        ASSERT_EQ(userOf(*host_), userOf(*controller_));
        defaults_ = std::make_unique<UserDefaults>(folder_.filePath(QStringLiteral("defaults.ini")));
        // Switched on before the host controller is built, because SetUp goes on to wait for it to
        // listen.
        defaults_->setBool(RemoteHostController::kRemoteControlKey, true);
        RemoteHostController::Dependencies d =
            loopbackHostDependencies(host_.get(), defaults_.get(), hostClock_, &desktop_);
        // Null unless a derived fixture made a desktop. The plain connection tests then keep
        // whatever loopbackHostDependencies supplied for windows, input, media and displays.
        if (screen_) {
            d.windows = windows_.get();
            d.injector = injector_.get();
            // The display name is captured by value, so the factory does not refer back to the
            // fixture. A new DesktopMediaServices is made per call and takes over the connection
            // it is given.
            d.makeMedia = [display = screen_->displayName()](std::shared_ptr<TolmConnection> connection) {
                return std::unique_ptr<MediaServices>(std::make_unique<DesktopMediaServices>(
                    DesktopMediaServices::Dependencies{std::move(connection), display, {}}));
            };
            d.applicationFolders = applicationFolders_;
            // Asks the X server anew on each call through a short-lived DesktopMediaServices. It
            // gets a null connection because only the list of physical displays is wanted here and
            // nothing is streamed.
            d.displays = [display = screen_->displayName()] {
                std::vector<RemoteDisplay> displays;
                for (const PhysicalDisplay& physical :
                     DesktopMediaServices(DesktopMediaServices::Dependencies{nullptr, display, {}}).physicalDisplays()) {
                    displays.push_back(physical.display);
                }
                return displays;
            };
        }
        // Runs after the defaults and the screen's entries are in place, so a test can replace any
        // of them, and before the move below, after which changes to d would have no effect.
        if (configureHost_) {
            configureHost_(d);
        }
        hostController_ = std::make_unique<RemoteHostController>(std::move(d));
        // makeClient dereferences the listener's port without checking it, so no test body may
        // start before the host listens.
        ASSERT_TRUE(waitUntil([this] { return hostController_->listening(); }));
    }

    // Clients go first, so their links end while the host controller is still there, and the host
    // controller goes before the base class takes down what it set up. The sessions, defaults_ and
    // desktop_, which the host controller was given by plain pointer, are members and live until
    // the fixture itself is destroyed.
    void TearDown() override {
        clients_.clear();
        hostController_.reset();
        SessionAgainstService::TearDown();
    }

    // Builds a client for the given session and keeps it in clients_. The returned reference stays
    // good when a test makes a second client, because the vector holds pointers: growing it moves
    // the pointers and not the clients.
    RemoteClient& makeClient(AccountSession& account) {
        RemoteClient::Dependencies d;
        d.account = &account;
        d.clock = clientClock_;
        d.localDeviceName = QStringLiteral("Desk");
        d.deviceIdentifier = QStringLiteral("0E984725-C51C-4BF4-9960-E1C80E27ABA0");
        // Read when the client is made, so the host must already be listening. The value is copied
        // into the closure below.
        const quint16 port = *hostController_->listenerPort();
        // Only the host part of the endpoint is used; the port is the one the listener really has,
        // which is why loopback() can leave it out. The code goes into the connection's
        // parameters, so a wrong one shows up as a failed TLS handshake.
        d.makeConnection = [port](const SavedMacEndpoint& endpoint, const QString& code) {
            return TolmConnection::make(
                PskNetwork::system().connect(endpoint.asAddress()->host, port, TolmConnection::makeParameters(code)));
        };
        // Called once per client, last, so it can override what is set above.
        if (configureClient_) {
            configureClient_(d);
        }
        clients_.push_back(std::make_unique<RemoteClient>(std::move(d)));
        return *clients_.back();
    }

    static SavedMacEndpoint loopback() { return SavedMacEndpoint::address(QStringLiteral("127.0.0.1")); }

    Computer hostComputer_;
    Computer controllerComputer_;
    std::unique_ptr<AccountSession> host_;
    std::unique_ptr<AccountSession> controller_;
    std::unique_ptr<UserDefaults> defaults_;
    std::shared_ptr<ManualDiagnosticsClock> hostClock_ =
        std::make_shared<ManualDiagnosticsClock>(QDateTime::currentDateTimeUtc());
    std::shared_ptr<ManualDiagnosticsClock> clientClock_ = std::make_shared<ManualDiagnosticsClock>();
    FakeDesktopAccess desktop_;
    // A desktop of its own for the tests that stream, and where its apps' entries are; set
    // before SetUp.
    std::unique_ptr<X11TestDesktop> screen_;
    QStringList applicationFolders_;
    std::unique_ptr<X11WindowList> windows_;
    std::unique_ptr<InputInjector> injector_;
    std::unique_ptr<RemoteHostController> hostController_;
    // Declared after the sessions and the host controller. Members are destroyed in reverse order,
    // so clients would still go before those even without TearDown's clear().
    std::vector<std::unique_ptr<RemoteClient>> clients_;
    // What a test adds to the host's and the controllers' dependencies; set before SetUp.
    std::function<void(RemoteHostController::Dependencies&)> configureHost_;
    std::function<void(RemoteClient::Dependencies&)> configureClient_;
};

TEST_F(RemoteClientAgainstHostTest, ConnectsByAddressAndCodeThroughTheAccount) {
    RemoteClient& client = makeClient(*controller_);
    client.connect(loopback(), hostController_->code());
    // Checked before any wait: connect() has to report the attempt at once, not when the first
    // answer arrives.
    EXPECT_TRUE(client.connecting());
    // The wait ends on an error as well as on success. A refusal thus fails at the next line with
    // its own sentence instead of using up the 30 seconds. The other tests wait in the same way.
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, std::chrono::seconds(30)))
        << "neither welcomed nor refused";
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    EXPECT_EQ(client.computerName(), QStringLiteral("Studio"));
    EXPECT_EQ(client.status(), QStringLiteral("Connected to Studio"));
    EXPECT_FALSE(client.error().has_value());
    // The host was told who controls it only after its welcome was checked.
    ASSERT_TRUE(waitUntil([this] { return hostController_->deviceName().has_value(); }));
    // The name that makeClient gave the client as localDeviceName, as it arrived over the link.
    EXPECT_EQ(hostController_->deviceName(), QStringLiteral("Desk"));
    EXPECT_TRUE(hostController_->isControllerConnected());
    EXPECT_TRUE(client.supportsWorkspaces());

    client.disconnect();
    // The host learns of the departure over the link, so this needs a wait. The client's own
    // status is already reset when disconnect() returns, and is read without one.
    EXPECT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));
    EXPECT_EQ(client.status(), QStringLiteral("Choose a computer"));
}

TEST_F(RemoteClientAgainstHostTest, AWrongCodeNeverOpensTheLink) {
    RemoteClient& client = makeClient(*controller_);
    // Picks a code that is sure to differ from the real one: a host code of 482913 gives 000000,
    // and a host code of 000000 gives 000001. A fixed wrong code would fail whenever the host
    // happened to hold it.
    const QString wrong =
        hostController_->code() == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    client.connect(loopback(), wrong);
    ASSERT_TRUE(waitUntil([&] { return client.error().has_value(); }, std::chrono::seconds(30)));
    // The reason is the handshake's and not an account message, which shows that the attempt ended
    // at the link. The client must also have left its connecting state, or it would appear to be
    // still trying.
    EXPECT_EQ(client.error(), QString::fromUtf8(TolmConnection::kTlsFailedReason));
    EXPECT_FALSE(client.connected());
    EXPECT_FALSE(client.connecting());
}

TEST_F(RemoteClientAgainstHostTest, ASignedOutAccountFailsAtTheSessionCheck) {
    Computer signedOutComputer;
    // Started but not signed in, unlike the two sessions of SetUp. The code used below is the
    // right one, so the missing sign-in is the only cause left for the failure.
    std::unique_ptr<AccountSession> signedOut = start(signedOutComputer);
    RemoteClient& client = makeClient(*signedOut);
    client.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return client.error().has_value(); }, std::chrono::seconds(30)));
    EXPECT_EQ(client.error(), QStringLiteral("Your session expired. Please sign in again."));
    EXPECT_FALSE(hostController_->hasPeer()) << "no link was opened";
}

TEST_F(RemoteClientAgainstHostTest, ASecondControllerOfTheAccountTakesTheHostOver) {
    RemoteClient& first = makeClient(*controller_);
    // The first controller has to be fully connected before the second one tries; without a
    // controller in place there would be nothing to take over and no offer.
    first.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return first.connected() || first.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(first.connected()) << first.error().value_or(QString()).toStdString();

    Computer laptopComputer;
    // A third computer with a session of its own, signed in to the same account. The check that
    // the users match matters, since the case under test is two devices of one person.
    std::unique_ptr<AccountSession> laptop = start(laptopComputer);
    signIn(*laptop);
    ASSERT_EQ(userOf(*laptop), userOf(*controller_));
    RemoteClient& second = makeClient(*laptop);
    second.connect(loopback(), hostController_->code());
    // The offer is a state of its own: the second client is neither connected nor failed while it
    // stands, so the usual wait for connected() or error() would run out here.
    ASSERT_TRUE(waitUntil([&] { return second.connectionTakeover().has_value() || second.error(); },
                          std::chrono::seconds(30)));
    ASSERT_TRUE(second.connectionTakeover().has_value()) << second.error().value_or(QString()).toStdString();
    EXPECT_FALSE(second.error().has_value());
    EXPECT_TRUE(first.connected()) << "an offer changes nothing yet";

    // Accepting names the offer by its id. The second client goes on to a full connection without
    // connect() being called again.
    second.acceptTakeover(second.connectionTakeover()->id);
    ASSERT_TRUE(waitUntil([&] { return second.connected() || second.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(second.connected()) << second.error().value_or(QString()).toStdString();
    // The two clients have separate links, so the second one being connected does not mean the
    // first has heard of its end yet. Its error must then say that another device took over, not
    // that the link broke.
    ASSERT_TRUE(waitUntil([&] { return !first.connected(); }, std::chrono::seconds(30)));
    EXPECT_EQ(first.error(), QStringLiteral("Another device connected to this computer and ended this connection."));
}

// Gives the host a private X server with one window on it, an installed entry and an icon for that
// window's app. All of this must stand before the base SetUp, which reads screen_, windows_,
// injector_ and applicationFolders_ when it builds the host's dependencies.
class RemoteClientAppSplitTest : public RemoteClientAgainstHostTest {
protected:
    // The host screen's one window, filled with a colour that a picture of the screen shows.
    static constexpr QRect kMarkerWindow{40, 40, 400, 300};
    static inline const QColor kMarkerColour{0xe0, 0x40, 0x30};

    void SetUp() override {
        screen_ = std::make_unique<X11TestDesktop>();
        windows_ = std::make_unique<X11WindowList>(screen_->displayName());
        // A derived fixture may have put its own injector in place already; it is kept. Otherwise
        // a real one is made for the private display, so that input does not go to the desktop the
        // test runs on.
        if (!injector_) {
            injector_ = makeInputInjector(screen_->displayName());
        }
        // An app of another process with an installed entry and an icon file.
        const QString applications = folder_.filePath(QStringLiteral("applications"));
        QDir().mkpath(applications);
        // 48 pixels on purpose or not, this differs from the 64 by 64 that the client is expected
        // to receive, so the test below also sees that icons are resized on the way.
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(QColor(0x20, 0x90, 0x40));
        const QString iconPath = folder_.filePath(QStringLiteral("quillpad.png"));
        ASSERT_TRUE(icon.save(iconPath));
        QFile entry(applications + QStringLiteral("/quillpad.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(("[Desktop Entry]\nType=Application\nName=Quillpad\nExec=quillpad\nIcon=" + iconPath.toUtf8() +
                     "\n"));
        // Closing flushes the entry to disk. The host reads the folder through the file system and
        // could otherwise find an empty file.
        entry.close();
        applicationFolders_ = {applications};
        X11TestDesktop::Window window;
        // The names tie the window to the entry written above: the entry is quillpad.desktop with
        // the name Quillpad, and the client is later expected to list the window under Quillpad
        // with that entry's icon.
        window.instanceName = QStringLiteral("quillpad");
        window.className = QStringLiteral("Quillpad");
        window.title = QStringLiteral("Notes");
        window.pid = 424242;
        window.geometry = kMarkerWindow;
        // QColor::rgb() carries the alpha in its top byte, so the colour reads 0xffe04030; the
        // mask leaves the plain RGB value 0xe04030.
        window.background = kMarkerColour.rgb() & 0xffffffu;
        screen_->publishStacking({screen_->createWindow(window)});
        RemoteClientAgainstHostTest::SetUp();
    }

    // The reverse of SetUp. The host controller holds plain pointers to the window list and the
    // injector, so it goes first, in the base TearDown. Those two were opened on the private
    // display, so the X server goes last.
    void TearDown() override {
        RemoteClientAgainstHostTest::TearDown();
        injector_.reset();
        windows_.reset();
        screen_.reset();
    }

    // A request for a whole display. The size is not that of the resulting picture: the session
    // page test asks with these same values and receives the screen's full 1280 by 800.
    static SessionConfiguration displayConfiguration(const QString& displayID) {
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::display;
        configuration.displayID = displayID;
        configuration.size = DesktopSize{640, 480};
        configuration.preferHEVC = false;
        return configuration;
    }

    // The host has no workspace host before an App Split controller arrives and after it leaves.
    // Counting that as zero lets the waits below poll this at any time without a null check.
    std::size_t hostWorkspaces() const {
        const RemoteWorkspaceHost* host = hostController_->workspaceHost();
        return host == nullptr ? 0 : host->entries().size();
    }
};

TEST_F(RemoteClientAppSplitTest, AWorkspaceOpensStreamsClosesAndOpensAgainOnTheRealHost) {
    RemoteClient& client = makeClient(*controller_);
    int decoded = 0;
    // Counts decoded pictures, so the test can tell a workspace that merely opened from one that
    // streams.
    QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    client.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    ASSERT_TRUE(client.supportsWorkspaces());
    // The controller announced App Split (every workspace streaming): the host made its
    // workspaces' host and sent its catalogue with the screen's one display.
    ASSERT_TRUE(waitUntil([&] { return hostController_->workspaceHost() != nullptr && !client.displays().empty(); },
                          std::chrono::seconds(30)));
    EXPECT_TRUE(client.supportsSimultaneousWorkspaces());
    ASSERT_EQ(client.displays().size(), 1u);
    const QString displayID = client.displays().front().id;
    // The other process's window is listed, with its app's icon from the installed entry.
    ASSERT_EQ(client.windows().size(), 1u);
    // The id is the window's class name, the same key under which the icon is looked up below.
    EXPECT_EQ(client.windows().front().bundleID, QStringLiteral("Quillpad"));
    EXPECT_EQ(client.windows().front().title, QStringLiteral("Notes"));
    // Waited for separately from the window list, which may be there before the icons are.
    ASSERT_TRUE(waitUntil([&] { return client.appIcons().contains(QStringLiteral("Quillpad")); }));
    EXPECT_EQ(client.appIcons().value(QStringLiteral("Quillpad")).size(), QSize(64, 64));

    client.start(displayConfiguration(displayID));
    ASSERT_TRUE(waitUntil([&] { return (client.workspaces().size() == 1 && decoded > 0) || client.error(); },
                          std::chrono::seconds(60)))
        << "no picture of the first workspace";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
    // A copy, because removing the workspace empties the list it comes from, and the id is still
    // needed to compare with the second workspace's.
    const QString first = client.workspaces().front().id;
    EXPECT_EQ(hostWorkspaces(), 1u);
    EXPECT_EQ(hostController_->workspaceHost()->activeID(), first);
    EXPECT_TRUE(hostController_->status().startsWith(QString::fromUtf8("Remote control \u00b7 ")))
        << hostController_->status().toStdString();
    EXPECT_TRUE(hostController_->activeConfiguration().has_value());

    // Closing the workspace ends it on both sides; a new one streams again.
    client.removeWorkspace(first);
    // Both sides are checked: the client could drop its entry while the host went on streaming, or
    // the other way round. The host goes back to waiting for a choice and keeps the link.
    ASSERT_TRUE(waitUntil([&] { return client.workspaces().empty() && hostWorkspaces() == 0; },
                          std::chrono::seconds(30)));
    EXPECT_EQ(hostController_->status(), QStringLiteral("Connected. Choose a remote workspace."));
    EXPECT_FALSE(hostController_->activeConfiguration().has_value());
    // Taken once both sides have dropped the first workspace. The next wait then asks for one more
    // picture: if 12 were decoded so far, it needs the 13th. Testing for more than zero would pass
    // on the first workspace's pictures.
    const int before = decoded;
    client.start(displayConfiguration(displayID));
    ASSERT_TRUE(waitUntil([&] { return (client.workspaces().size() == 1 && decoded > before) || client.error(); },
                          std::chrono::seconds(60)))
        << "no picture of the second workspace";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
    // Ids are not reused, so a late message about the closed workspace cannot be mistaken for one
    // about its successor. Host and client must also agree on the new id.
    EXPECT_NE(client.workspaces().front().id, first);
    EXPECT_EQ(hostController_->workspaceHost()->activeID(), client.workspaces().front().id);

    // The controller leaves: the host forgets its workspaces.
    client.disconnect();
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));
    EXPECT_EQ(hostController_->workspaceHost(), nullptr);
    EXPECT_FALSE(hostController_->activeConfiguration().has_value());
}

// App Windows on a stock Xvfb: its one output shows the screen, so no output is free to show the
// virtual display, which the pointer could then never reach. Nothing is made, and both sides say
// why in words of this desktop, each of the computer it stands on.
TEST_F(RemoteClientAppSplitTest, AppWindowsOnAServerWithoutAFreeOutputIsRefusedOnBothSides) {
    RemoteClient& client = makeClient(*controller_);
    client.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    // The window list is part of the wait because the request below takes its window id from the
    // first entry, and front() on an empty list is undefined.
    ASSERT_TRUE(waitUntil([&] { return hostController_->workspaceHost() != nullptr && !client.windows().empty(); },
                          std::chrono::seconds(30)));
    SessionConfiguration app;
    app.selection = CaptureSelection::application;
    app.windowID = client.windows().front().id;
    app.size = DesktopSize{1280, 800};
    app.preferHEVC = false;
    client.openApps({app});
    const QString refusal = QStringLiteral(
        "The controlled computer's X server has no free output for the virtual display of App Windows, and "
        "the pointer can only reach what an output shows. Control the Desktop instead, or give that X server "
        "a spare output (an unused connector of its graphics card, or another output of Xorg's dummy "
        "driver).");
    // The refusal may be shown as a note or as an error, so either ends the wait, but only once
    // the client has stopped starting. The comparison below takes the error if there is one, else
    // the note; with neither, the empty text fails it.
    ASSERT_TRUE(waitUntil([&] { return !client.starting() && (client.note() || client.error()); },
                          std::chrono::seconds(30)));
    EXPECT_EQ(client.error().value_or(client.note().value_or(QString())), refusal);
    // A refused start must leave nothing half made on either side.
    EXPECT_TRUE(client.workspaces().empty());
    EXPECT_EQ(hostWorkspaces(), 0u);
    // The host's page says it too, of itself.
    EXPECT_EQ(hostController_->status(),
              QStringLiteral(
                  "This computer's X server has no free output for the virtual display of App Windows, and "
                  "the pointer can only reach what an output shows. Choose the Desktop on the controller "
                  "instead, or give this X server a spare output (an unused connector of its graphics "
                  "card, or another output of Xorg's dummy driver)."));
    // A refusal while the host listens on: a failure, which the page shows beside no green.
    EXPECT_TRUE(hostController_->listening());
    EXPECT_TRUE(hostController_->statusIsFailure());
}

// The session page of the real controller against the real host in this process: the host's
// desktop streams into the page and a click on the picture reaches the host's input.
class RemoteSessionViewAgainstHostTest : public RemoteClientAppSplitTest {
protected:
    // The fake has to be in place before the base SetUp, which makes a real injector only if there
    // is none. Moving the unique_ptr does not move the object, so injected_ stays valid while
    // injector_ owns it.
    void SetUp() override {
        auto fake = std::make_unique<FakeInputInjector>();
        injected_ = fake.get();
        injector_ = std::move(fake);
        RemoteClientAppSplitTest::SetUp();
    }

    // The page was built on a client that the base TearDown destroys, so the window goes first.
    void TearDown() override {
        window_.reset();
        RemoteClientAppSplitTest::TearDown();
    }

    FakeInputInjector* injected_ = nullptr;
    RemoteWindowState windowState_;
    WorkspacePresentation presentation_;
    // Declared after the window state and the presentation that its page uses, so it is also
    // destroyed before them.
    std::unique_ptr<QWidget> window_;
};

TEST_F(RemoteSessionViewAgainstHostTest, ThePictureShowsAndAClickReachesTheHostsInput) {
    RemoteClient& client = makeClient(*controller_);
    window_ = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window_.get());
    column->setContentsMargins(0, 0, 0, 0);
    // The window is the parent and deletes the view, so the plain pointer is good until window_ is
    // reset.
    auto* view = new RemoteSessionView(client, presentation_, std::nullopt, windowState_, {}, window_.get());
    column->addWidget(view);
    window_->resize(720, 560);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));

    client.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    ASSERT_TRUE(waitUntil([&] { return !client.displays().empty(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(view->canvas()->isVisible()) << "nothing to show before the stream";

    client.start(displayConfiguration(client.displays().front().id));
    // Both conditions are needed: the pixel checks below read the picture, and the click needs a
    // visible canvas.
    ASSERT_TRUE(waitUntil([&] { return (view->canvas()->isVisible() && !view->canvas()->picture().isNull()) ||
                                       client.error(); },
                          std::chrono::seconds(60)))
        << "no picture on the page";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
    // The host streams its whole screen.
    const QSize screen = view->canvas()->picture().size();
    EXPECT_EQ(screen, QSize(1280, 800));
    // The window shows in its colour where it stands on the host's screen, on the black screen
    // around it, both in the decoded picture and on the page (video coding blurs colours a
    // little and edges more, so points well inside and outside are looked at).
    RemoteDesktopCanvas* shown = view->canvas();
    // Allows 40 steps per channel. The marker colour is 224, 64, 48, so a red of 184 or more
    // passes while black, 224 away, does not; the two colours cannot be confused.
    const auto near = [](QColor seen, QColor wanted) {
        return std::abs(seen.red() - wanted.red()) <= 40 && std::abs(seen.green() - wanted.green()) <= 40 &&
               std::abs(seen.blue() - wanted.blue()) <= 40;
    };
    // QRect's right and bottom are the last pixels inside: 439 and 339 for this window. The centre
    // is therefore (239, 189), and the outside point is (639, 539), well clear of the window and
    // still on the 1280 by 800 screen.
    const QPoint inside = kMarkerWindow.center();
    const QPoint outside(kMarkerWindow.right() + 200, kMarkerWindow.bottom() + 200);
    // Waits because the first pictures may have been taken before the window was drawn.
    ASSERT_TRUE(waitUntil([&] { return near(shown->picture().pixelColor(inside), kMarkerColour); },
                          std::chrono::seconds(30)))
        << "the marker window is not in the picture: " << shown->picture().pixelColor(inside).name().toStdString();
    EXPECT_TRUE(near(shown->picture().pixelColor(outside), Qt::black))
        << shown->picture().pixelColor(outside).name().toStdString();
    const QImage page = shown->grab().toImage();
    const QRectF area = shown->pictureRect();
    // Maps the centre of a host pixel into the drawn picture, then into the grabbed image. With
    // the picture drawn 640 by 400 at the origin, (239, 189) becomes (119.75, 94.75), which rounds
    // to (120, 95). The grab is in device pixels, hence the factor: at a ratio of 2 the point is
    // (239.5, 189.5).
    const auto onPage = [&](QPoint hostPoint) {
        const QPointF at(area.x() + (hostPoint.x() + 0.5) * area.width() / screen.width(),
                         area.y() + (hostPoint.y() + 0.5) * area.height() / screen.height());
        return page.pixelColor((at * page.devicePixelRatio()).toPoint());
    };
    EXPECT_TRUE(near(onPage(inside), kMarkerColour)) << onPage(inside).name().toStdString();
    EXPECT_TRUE(near(onPage(outside), Qt::black)) << onPage(outside).name().toStdString();
    EXPECT_TRUE(view->shownStreamKey().has_value());
    // The workspace the host opened has its chip.
    ASSERT_EQ(client.workspaces().size(), 1u);
    // Looked up again on each try, since the page may build the chip some time after the workspace
    // appears. Its object name ends in the workspace's id.
    QWidget* chip = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        chip = view->findChild<QWidget*>(QStringLiteral("workspace-") + client.workspaces().front().id);
        return chip != nullptr && chip->isVisible();
    }));
    EXPECT_FALSE(chip->accessibleName().isEmpty());
    session_screens_test::saveShot(*window_, QStringLiteral("session-real-host"));

    RemoteDesktopCanvas* canvas = view->canvas();
    // The centre of the drawn picture and not of the canvas; the picture need not fill the canvas
    // evenly.
    const QPoint middle = canvas->pictureRect().center().toPoint();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, middle);
    // A click is a press and a release, so two events at least. Pointer moves may come before
    // them, which is why the last two are examined rather than the first two.
    ASSERT_TRUE(waitUntil([&] { return injected_->pointerEvents().size() >= 2; }, std::chrono::seconds(30)))
        << "the click never reached the host's input";
    const std::vector<PointerEvent> pointer = injected_->pointerEvents();
    const PointerEvent& down = pointer[pointer.size() - 2];
    const PointerEvent& up = pointer.back();
    EXPECT_EQ(down.action, PointerAction::leftDown);
    EXPECT_EQ(up.action, PointerAction::leftUp);
    // The middle of the picture is the middle of the host's screen.
    EXPECT_NEAR(down.at.x(), screen.width() / 2.0, 4.0);
    // The middle is (640, 400). Four pixels are allowed, because the click falls on a whole page
    // pixel that covers more than one host pixel when the picture is shrunk. The release must
    // match the press exactly, as both come from the same point.
    EXPECT_NEAR(down.at.y(), screen.height() / 2.0, 4.0);
    EXPECT_EQ(up.at, down.at);

    client.disconnect();
    ASSERT_TRUE(waitUntil([this] { return !hostController_->hasPeer(); }));
    EXPECT_EQ(hostController_->workspaceHost(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !view->canvas()->isVisible(); }));
}


// The feature channels of the controller against the real host: the file window's engine on each
// side, and Git with the host's repository list going to the tasks board.
class RemoteClientChannelsTest : public RemoteClientAgainstHostTest {
protected:
    // The models, the Git service and both hooks are prepared before the base SetUp, because
    // configureHost_ is called inside it. configureClient_ is called later, at each makeClient.
    void SetUp() override {
        ASSERT_TRUE(hostHome_.isValid() && controllerHome_.isValid());
        hostFiles_ = makeModel(hostHome_.path());
        controllerFiles_ = makeModel(controllerHome_.path());
        FileSharingPolicy shared;
        shared.shareMyFolders = true;
        hostFiles_->setPolicy(shared);
        controllerFiles_->setPolicy(shared);
        GitRepositoryService::Options options;
        // Kept in the sandbox, so the test starts with an empty registry and leaves the user's own
        // list alone.
        options.registryPath = sandbox_.root() + QStringLiteral("/git-repositories.json");
        gitService_ = std::make_unique<GitRepositoryService>(options);
        gitRouter_ = std::make_unique<GitHostRouter>(*gitService_);
        configureHost_ = [this](RemoteHostController::Dependencies& d) {
            d.files = hostFiles_->sessionHandle();
            d.fileTransferKey = [] { return QByteArray(32, '\x31'); };
            d.git = gitRouter_.get();
        };
        configureClient_ = [this](RemoteClient::Dependencies& d) {
            d.files = controllerFiles_->sessionHandle();
            d.fileTransferKey = [] { return QByteArray(32, '\x32'); };
            d.git = &git_;
            // Stands in for the tasks board: each delivery is recorded in order, for the test to
            // look at.
            d.importRepositories = [this](const std::vector<GitRepository>& repositories, const QString& deviceID,
                                          const QString& owner) {
                imported_.push_back(Import{repositories, deviceID, owner});
            };
        };
        RemoteClientAgainstHostTest::SetUp();
    }

    // The base TearDown ends the clients and the host first, as they use the file handles, the
    // router and git_. The service may still be working on requests by then, so it is destroyed
    // only once none is in flight. The router holds a reference to the service and goes before it.
    void TearDown() override {
        RemoteClientAgainstHostTest::TearDown();
        // git_ is a plain member, so this is the remote client's own reset() and not the deletion
        // of an object.
        git_.reset();
        ASSERT_TRUE(waitUntil([this] { return gitService_->requestsInFlight() == 0; }));
        gitRouter_.reset();
        gitService_.reset();
        controllerFiles_.reset();
        hostFiles_.reset();
    }

    // Gives one side two shared folders below its temporary home. They are created on disk first,
    // and the same names serve as root names, so Documents with report.txt stands for
    // home/Documents/report.txt. Received files go to Brimvale by default.
    static std::unique_ptr<FileTransferModel> makeModel(const QString& home) {
        for (const char* root : {"Brimvale", "Documents"}) {
            QDir(home).mkpath(QString::fromLatin1(root));
        }
        FileTransferModel::Options model;
        model.roots = SharedRoots{{QStringLiteral("Brimvale"), home + QStringLiteral("/Brimvale")},
                                  {QStringLiteral("Documents"), home + QStringLiteral("/Documents")}};
        model.destination = home + QStringLiteral("/Brimvale");
        model.engine.tick = false;
        return std::make_unique<FileTransferModel>(model);
    }

    // Uses EXPECT because GoogleTest's ASSERT macros can only be used in functions returning void.
    // A failed connection therefore still returns a client, and callers must check connected()
    // again with ASSERT before they go on.
    RemoteClient& connectClient() {
        RemoteClient& client = makeClient(*controller_);
        client.connect(loopback(), hostController_->code());
        EXPECT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, std::chrono::seconds(30)));
        EXPECT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
        return client;
    }

    struct Import {
        std::vector<GitRepository> repositories;
        QString deviceID;
        QString owner;
    };

    // Declared before the models that work in these folders, so the folders are removed after
    // them.
    QTemporaryDir hostHome_;
    QTemporaryDir controllerHome_;
    std::unique_ptr<FileTransferModel> hostFiles_;
    std::unique_ptr<FileTransferModel> controllerFiles_;
    git_testing::GitSandbox sandbox_;
    std::unique_ptr<GitRepositoryService> gitService_;
    std::unique_ptr<GitHostRouter> gitRouter_;
    GitRemoteClient git_;
    std::vector<Import> imported_;
};

TEST_F(RemoteClientChannelsTest, TheFileWindowSendsAndReceivesThroughTheHostAndStopsWithTheSession) {
    RemoteClient& client = connectClient();
    ASSERT_TRUE(client.connected());
    // Each side's window shows the other as available, resumable since both name themselves by a
    // UUID and hold a secret.
    ASSERT_TRUE(waitUntil([&] {
        return controllerFiles_->snapshot().available && hostFiles_->snapshot().available;
    }, std::chrono::seconds(30)));
    EXPECT_TRUE(controllerFiles_->snapshot().resumable);
    EXPECT_EQ(controllerFiles_->snapshot().peerName, QStringLiteral("Studio"));
    EXPECT_EQ(hostFiles_->snapshot().peerName, QStringLiteral("Desk"));

    // A folder goes from the controller to the host.
    const QString album = controllerHome_.filePath(QStringLiteral("Documents/Album"));
    // One larger file and a tiny one in a subfolder, so the transfer has to rebuild the folder
    // structure and not just copy a flat list.
    testing::writeTestFile(album + QStringLiteral("/a.bin"), 300'000);
    testing::writeTestFile(album + QStringLiteral("/deep/b.bin"), 17);
    bool sent = false;
    // Started without waiting for the result, and a failure is dropped by the empty handler. The
    // comparison of the two trees below is what decides, so a failed send shows up as that wait
    // running out.
    launch(controllerFiles_->send({QStringLiteral("Album")}, QStringLiteral("Documents"), QStringLiteral("Brimvale"),
                                  controllerFiles_->snapshot().connectionID),
           [](std::exception_ptr) {});
    const QString arrived = hostHome_.filePath(QStringLiteral("Brimvale/Album"));
    // Polled while the files are still arriving; a partly written folder compares as different, so
    // only the complete one ends the wait.
    ASSERT_TRUE(waitUntil([&] {
        sent = testing::sameTrees(album, arrived);
        return sent;
    }, std::chrono::seconds(60)))
        << "the folder never arrived whole";

    // A file comes back from the host into the controller's chosen folder.
    testing::writeTestFile(hostHome_.filePath(QStringLiteral("Documents/report.txt")), 4096);
    // The controller asks and the host sends, the reverse of the transfer above: the first root
    // name is the host's folder, the second the controller's.
    controllerFiles_->sessionHandle()->download({QStringLiteral("report.txt")}, QStringLiteral("Documents"),
                                                QStringLiteral("Brimvale"), controllerFiles_->snapshot().connectionID);
    ASSERT_TRUE(waitUntil([&] {
        return testing::sameTrees(hostHome_.filePath(QStringLiteral("Documents/report.txt")),
                                  controllerHome_.filePath(QStringLiteral("Brimvale/report.txt")));
    }, std::chrono::seconds(60)));

    // The session's end ends the channel on this side too.
    client.disconnect();
    // Seen on the controller's own model, which must not go on offering a peer it can no longer
    // reach.
    EXPECT_TRUE(waitUntil([&] { return !controllerFiles_->snapshot().available; }));
}

// Each side announces "fileDeletionV1" only while its own deletion switch is on, so the other side
// offers deletion only then, and says why before asking instead of confirming a refused deletion.
TEST_F(RemoteClientChannelsTest, DeletionIsOfferedOnlyWhileTheOtherSidesSwitchIsOn) {
    FileSharingPolicy deleting;
    deleting.shareMyFolders = true;
    deleting.allowRemoteDeletion = true;
    // Set before connecting, because the capabilities checked below are those exchanged when the
    // session opens.
    controllerFiles_->setPolicy(deleting);  // the host's switch stays off
    RemoteClient& client = connectClient();
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(waitUntil([&] {
        return controllerFiles_->snapshot().available && hostFiles_->snapshot().available;
    }, std::chrono::seconds(30)));
    // The two sides differ here: the host's switch is off, so the controller is offered no
    // deletion, while the controller's is on, so the host is.
    EXPECT_FALSE(client.hostCapabilities().contains(QStringLiteral("fileDeletionV1")));
    EXPECT_FALSE(controllerFiles_->snapshot().deletionSupported);
    EXPECT_TRUE(hostFiles_->snapshot().deletionSupported);
    client.disconnect();
    // The old channel must be seen to end first. Otherwise the wait for available after the second
    // connect could be met by the state left from the first session.
    ASSERT_TRUE(waitUntil([&] { return !controllerFiles_->snapshot().available; }));

    hostFiles_->setPolicy(deleting);
    // The same client object connects again, so this also shows that disconnect() leaves it usable
    // and that the host's capabilities are replaced with the new ones.
    client.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    ASSERT_TRUE(waitUntil([&] { return controllerFiles_->snapshot().available; }, std::chrono::seconds(30)));
    EXPECT_TRUE(client.hostCapabilities().contains(QStringLiteral("fileDeletionV1")));
    EXPECT_TRUE(controllerFiles_->snapshot().deletionSupported);
}

TEST_F(RemoteClientChannelsTest, TheHostsRepositoriesGoToTheBoardAndTheChannelEndsWithTheSession) {
    const QString work = sandbox_.root() + QStringLiteral("/Shelf");
    sandbox_.git(sandbox_.root(), {QStringLiteral("init"), QStringLiteral("--quiet"), work});
    GitWire add = GitWire::make(QStringLiteral("add"));
    add.path = work;
    // Sent straight to the host's service, without a link, so that the registry has its one entry
    // before any controller asks for the list.
    const GitWire added = runSync(gitService_->request(add));
    ASSERT_FALSE(added.error.has_value()) << added.error->toStdString();

    // Switched on before the client connects, since the host's announcement of the Git capability
    // is checked right after the connection.
    hostController_->setGitPeersEnabled(true);
    RemoteClient& client = connectClient();
    ASSERT_TRUE(client.connected());
    ASSERT_TRUE(client.hostCapabilities().contains(QStringLiteral("gitRepositoriesV1")));
    ASSERT_TRUE(waitUntil([this] { return !imported_.empty(); }, std::chrono::seconds(30)))
        << "the host's list never reached the board";
    ASSERT_EQ(imported_.front().repositories.size(), 1u);
    EXPECT_EQ(imported_.front().repositories.front().name, QStringLiteral("Shelf"));
    // The owner is the controller's signed-in user, which is the same as the host's by the check
    // in SetUp.
    EXPECT_EQ(imported_.front().owner, userOf(*controller_));
    // The host is known by the account device id its welcome carried.
    EXPECT_EQ(imported_.front().deviceID, host_->localDeviceID().value_or(QString()));

    // A request of the Git views reaches the host through the same channel.
    GitWire list = GitWire::make(QStringLiteral("list"));
    // Runs against the remote client, not gitService_, so the answer has crossed the link. It must
    // hold the same single repository.
    const GitWire reply = runSync(git_.request(list));
    ASSERT_TRUE(reply.repositories.has_value());
    EXPECT_EQ(reply.repositories->size(), 1u);

    // Once the session ends, requests fail at once with the disconnect sentence.
    client.disconnect();
    bool failed = false;
    // With no session the request ends in an exception, not in a reply whose error field is set,
    // so a caller that looks only at the field would miss it.
    try {
        runSync(git_.request(GitWire::make(QStringLiteral("list"))));
    } catch (const std::exception&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
}


TEST_F(RemoteClientChannelsTest, TheSessionPagesFilesSheetShowsTheHostsFoldersThroughTheSession) {
    RemoteWindowState windowState;
    WorkspacePresentation presentation;
    // Declared after the window state and the presentation, so it is destroyed before them even if
    // an ASSERT leaves the test early.
    auto window = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    RemoteClient& client = makeClient(*controller_);
    auto* view = new RemoteSessionView(client, presentation, std::nullopt, windowState,
                                       {.makeFiles = [this](QWidget* sheet, std::function<void()> close) -> QWidget* {
                                           // Built on the same model whose session handle the
                                           // client was given in configureClient_, which is how
                                           // this view comes to show this session's host. The
                                           // sheet is its parent and deletes it.
                                           auto* files = new FileTransferView(*controllerFiles_, false, {}, sheet);
                                           QObject::connect(files, &FileTransferView::closeRequested, sheet,
                                                            std::move(close));
                                           return files;
                                       }},
                                       window.get());
    column->addWidget(view);
    window->resize(900, 600);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    client.connect(loopback(), hostController_->code());
    ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, std::chrono::seconds(30)));
    ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();

    auto* button = view->findChild<QPushButton*>(QStringLiteral("sessionFilesButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // The sheet is looked up straight after the click, so the click handler has to open it without
    // blocking, although it is modal. A nested event loop here would keep the test from going on.
    button->click();
    QDialog* sheet = view->filesSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_TRUE(sheet->isModal());
    // The remote pane lists the host's shared folders, fetched over this session's file channel.
    auto* remote = sheet->findChild<FileBrowserPane*>(QStringLiteral("fileRemotePane"));
    ASSERT_NE(remote, nullptr);
    auto* list = remote->findChild<QListView*>(QStringLiteral("filePaneList"));
    ASSERT_NE(list, nullptr);
    // Reads the rows afresh on each call, because the list fills only when the host's answer
    // arrives.
    const auto names = [list] {
        QStringList shown;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            shown << list->model()->index(row, 0).data().toString();
        }
        return shown;
    };
    ASSERT_TRUE(waitUntil([&] { return names().contains(QStringLiteral("Documents")); }, std::chrono::seconds(30)))
        << names().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(names().contains(QStringLiteral("Brimvale")));
    session_screens_test::saveShot(*sheet, QStringLiteral("session-files-sheet"));
    session_screens_test::saveShot(*window, QStringLiteral("session-files-button"));

    // The session ends while the page, its presentation and window state still exist, as in the
    // app, where they outlive every session; the sheet, modal over the window, goes with it.
    const QPointer<QDialog> open(sheet);
    client.disconnect();
    ASSERT_TRUE(waitUntil([&] { return !client.connected(); }));
    // The sheet may be hidden or already deleted by now. The QPointer turns null on deletion, so
    // the check does not touch a dead dialog, which the plain sheet pointer would.
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible() && (open.isNull() || !open->isVisible()); }))
        << "the File transfer sheet outlived its session window";
    // The page goes while the client it was built on still exists; the clients are destroyed
    // later, in TearDown.
    window.reset();
}

}  // namespace
}  // namespace brimvale
