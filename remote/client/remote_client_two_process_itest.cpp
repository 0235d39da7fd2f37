// The controller against the real host controller in a second process (remote-host-process): the
// host has its own home, session bus and secret store, both computers sign in to one account of
// the stand-in service running in this process, and the link is TLS over loopback. The host
// streams the test's own X display, or a desktop of the test's own on which the test plays the
// window manager and its windows stand in for the host's apps.
#include "remote/client/host_process_fixture.h"

#include "platform/windows/x11_test_desktop.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using namespace host_process_test;
using session_test::Computer;
using ::brimvale::testing::LineReadingProcess;
using ::brimvale::testing::waitUntil;


// The host's user switches remote control off while the controller shows the host's desktop:
// within a second the controller's session has ended, with a sentence that says the host did it.
void expectTheHostsSwitchOffToldAtOnce(LineReadingProcess& host, RemoteClient& client,
                                       SessionConfiguration (*showing)(const QString& displayID)) {
    int decoded = 0;
    QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    ASSERT_TRUE(waitUntil([&] { return !client.displays().empty(); }, kPatience)) << "no catalogue";
    client.start(showing(client.displays().front().id));
    ASSERT_TRUE(waitUntil([&] { return decoded > 0 || client.error(); }, kPatience)) << "no picture";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();

    host.tell("REMOTE-OFF");
    ASSERT_FALSE(host.waitForLine("REMOTE-OFF ", kPatience).isEmpty()) << host.output().toStdString();
    EXPECT_TRUE(host.saw("REMOTE-OFF Remote control off")) << host.output().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !client.connected(); }, 1s))
        << "the controller still shows the session a second later";
    EXPECT_EQ(client.error().value_or(QString()).toStdString(), "Studio turned remote control off.");
    EXPECT_TRUE(client.workspaces().empty());
    EXPECT_FALSE(host.waitForLine("CONTROLLER -", kPatience).isEmpty()) << host.output().toStdString();
}

TEST_F(RemoteClientAgainstHostProcessTest, TheHostsSwitchOffIsToldAtOnce) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    client.connect(loopback(), code_);
    expectConnected(client);
    expectTheHostsSwitchOffToldAtOnce(*host_, client, &displayConfiguration);
}

TEST_F(RemoteClientAgainstHostProcessTest, ConnectsByAddressAndCodeAndStreamsTheHostsDesktop) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    int decoded = 0;
    QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    client.connect(loopback(), code_);
    expectConnected(client);
    EXPECT_EQ(client.computerName(), QStringLiteral("Studio"));
    EXPECT_FALSE(host_->waitForLine("CONTROLLER Desk", kPatience).isEmpty()) << host_->output().toStdString();

    ASSERT_TRUE(waitUntil([&] { return !client.displays().empty(); }, kPatience)) << "no catalogue";
    // The host's one display has no monitor name (Xvfb's output "screen" has no EDID): it is
    // offered, and its chip named, by its place, as Display Settings name it.
    EXPECT_EQ(client.displays().front().name.toStdString(), "Display 1");
    client.start(displayConfiguration(client.displays().front().id));
    ASSERT_TRUE(waitUntil([&] { return (client.workspaces().size() == 1 && decoded > 0) || client.error(); },
                          kPatience))
        << "no picture of the host's desktop";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
    EXPECT_TRUE(client.sessionReady());
    EXPECT_EQ(client.workspaces().front().name.toStdString(), "Display 1");

    client.disconnect();
    EXPECT_FALSE(host_->waitForLine("CONTROLLER -", kPatience).isEmpty()) << host_->output().toStdString();
}

TEST_F(RemoteClientAgainstHostProcessTest, ALockPausesTheSessionAndTheUnlockResumesIt) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    int decoded = 0;
    QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    client.connect(loopback(), code_);
    expectConnected(client);
    ASSERT_TRUE(waitUntil([&] { return !client.displays().empty(); }, kPatience));
    client.start(displayConfiguration(client.displays().front().id));
    ASSERT_TRUE(waitUntil([&] { return decoded > 0 || client.error(); }, kPatience));
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();

    host_->tell("LOCK");
    ASSERT_FALSE(host_->waitForLine("LOCKED", kPatience).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return isBlocked(client.hostDesktopAvailability()); }, kPatience))
        << "the host's lock never reached the controller";
    // The session stays while the desktop is locked.
    EXPECT_TRUE(client.connected());
    EXPECT_FALSE(client.error().has_value());

    host_->tell("UNLOCK");
    ASSERT_FALSE(host_->waitForLine("UNLOCKED", kPatience).isEmpty());
    const int before = decoded;
    ASSERT_TRUE(waitUntil([&] {
        return (!isBlocked(client.hostDesktopAvailability()) && decoded > before) || client.error();
    }, kPatience))
        << "no picture after the unlock";
    EXPECT_FALSE(client.error().has_value()) << client.error().value_or(QString()).toStdString();
    EXPECT_TRUE(client.connected());
}

TEST_F(RemoteClientAgainstHostProcessTest, ASecondControllerOfTheAccountTakesTheHostOver) {
    RemoteClient& first = makeClient(*controller_, QStringLiteral("Desk"));
    first.connect(loopback(), code_);
    expectConnected(first);

    Computer laptopComputer;
    std::unique_ptr<AccountSession> laptop = start(laptopComputer);
    signIn(*laptop, kEmail);
    RemoteClient& second = makeClient(*laptop, QStringLiteral("Laptop"));
    second.connect(loopback(), code_);
    ASSERT_TRUE(waitUntil([&] { return second.connectionTakeover().has_value() || second.error(); }, kPatience));
    ASSERT_TRUE(second.connectionTakeover().has_value()) << second.error().value_or(QString()).toStdString();
    EXPECT_TRUE(first.connected()) << "an offer changes nothing yet";

    second.acceptTakeover(second.connectionTakeover()->id);
    expectConnected(second);
    ASSERT_TRUE(waitUntil([&] { return !first.connected(); }, kPatience));
    EXPECT_EQ(first.error(), QStringLiteral("Another device connected to this computer and ended this connection."));
    EXPECT_FALSE(host_->waitForLine("CONTROLLER Laptop", kPatience).isEmpty()) << host_->output().toStdString();
    second.disconnect();
}


// ---- Apps on the host, in both of the host's kinds ----

struct StandInApp {
    const char* className;
    const char* title;
    std::int64_t pid;
    QRect geometry;
    std::uint32_t colour;
};

// Three apps already open on the host, each a window of its own process, and a fourth that is
// installed but not running: its desktop entry "opens" it by leaving a mark, on which the test
// shows its window, as the app would.
const StandInApp kOpenApps[] = {
    {"Quillpad", "Notes", 424201, QRect(20, 20, 360, 260), 0xe04030},
    {"Abacus", "Sums", 424202, QRect(420, 20, 360, 260), 0x3060d0},
    {"Sketchbook", "Drawing", 424203, QRect(20, 320, 360, 260), 0x30a050},
};
const StandInApp kInstalledApp{"Tallyho", "Ledger", 424204, QRect(420, 320, 360, 260), 0xd0a020};

// The host process on a desktop of the test's own; the parameter is whether the host streams
// every App Split workspace at once (true) or is of the older kind that streams one at a time.
class RemoteClientAppsOnHostProcessTest : public RemoteClientAgainstHostProcessTest,
                                          public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // Xorg's dummy driver: the root grows and spare outputs show the host's virtual monitors
        // beside the screen; the test answers the host's move and activation requests as the
        // window manager would.
        screen_ = std::make_unique<X11TestDesktop>(PrivateXServer::Kind::dummyXorg, QSize(1280, 800));
        screen_->serveWindowManagerRequests();
        for (const StandInApp& app : kOpenApps) {
            show(app);
        }
        ASSERT_TRUE(appsFolder_.isValid());
        const QString applications = appsFolder_.filePath(QStringLiteral("applications"));
        ASSERT_TRUE(QDir().mkpath(applications));
        launchMark_ = appsFolder_.filePath(QStringLiteral("tallyho-opened"));
        QFile entry(applications + QStringLiteral("/Tallyho.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Tallyho\nExec=/usr/bin/touch " + launchMark_.toUtf8() +
                    "\n");
        entry.close();
        hostVariables_[QStringLiteral("DISPLAY")] = QString::fromLatin1(screen_->displayName());
        hostOptions_ = {QStringLiteral("--applications"), applications};
        if (!GetParam()) {
            hostOptions_ << QStringLiteral("--one-stream");
        }
        RemoteClientAgainstHostProcessTest::SetUp();
    }

    void TearDown() override {
        RemoteClientAgainstHostProcessTest::TearDown();
        screen_.reset();
    }

    void show(const StandInApp& app) {
        X11TestDesktop::Window window;
        window.instanceName = QString::fromLatin1(app.className).toLower();
        window.className = QString::fromLatin1(app.className);
        window.title = QString::fromLatin1(app.title);
        window.pid = app.pid;
        window.geometry = app.geometry;
        window.background = app.colour;
        stacking_.push_back(screen_->createWindow(window));
        screen_->publishStacking(stacking_);
    }

    static SessionConfiguration appConfiguration(std::uint32_t windowID) {
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::application;
        configuration.windowID = windowID;
        configuration.size = DesktopSize{640, 480};
        configuration.preferHEVC = false;
        return configuration;
    }

    static std::optional<RemoteWindow> windowOf(const RemoteClient& client, const QString& bundleID) {
        for (const RemoteWindow& window : client.windows()) {
            if (window.bundleID == bundleID) {
                return window;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<X11TestDesktop> screen_;
    std::vector<std::uint32_t> stacking_;
    QTemporaryDir appsFolder_{QDir::tempPath() + QStringLiteral("/bv-apps-XXXXXX")};
    QString launchMark_;
};

// The host's kind as the controller reads it, the apps listed, and a saved task whose app is not
// running opened through "launchApp" and found in the new catalogue that answers the launch.
TEST_P(RemoteClientAppsOnHostProcessTest, ResumesASavedTaskByOpeningItsAppThroughLaunchApp) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    client.connect(loopback(), code_);
    expectConnected(client);
    ASSERT_TRUE(client.supportsWorkspaces());
    EXPECT_EQ(client.supportsSimultaneousWorkspaces(), GetParam());
    EXPECT_EQ(client.workspaceLimit(), GetParam() ? 4 : 3);
    ASSERT_TRUE(client.supportsTasks());
    ASSERT_TRUE(client.supportsLaunchCatalogID());
    ASSERT_TRUE(waitUntil([&] { return client.windows().size() >= 3; }, kPatience)) << "no catalogue of the apps";
    for (const StandInApp& app : kOpenApps) {
        const std::optional<RemoteWindow> window = windowOf(client, QString::fromLatin1(app.className));
        ASSERT_TRUE(window.has_value()) << app.className;
        EXPECT_EQ(window->title, QString::fromLatin1(app.title));
        EXPECT_EQ(window->processID, app.pid);
    }
    ASSERT_FALSE(windowOf(client, QStringLiteral("Tallyho")).has_value()) << "the app is not running yet";

    // The task as it was saved on an earlier day, when the app's window had another number.
    RemoteWindow earlier;
    earlier.id = 7;
    earlier.processID = 1234;
    earlier.appName = QStringLiteral("Tallyho");
    earlier.title = QString::fromLatin1(kInstalledApp.title);
    earlier.bundleID = QString::fromLatin1(kInstalledApp.className);
    const SavedTask task = SavedTask::make(appConfiguration(earlier.id), earlier);
    client.openSavedTask(task);
    ASSERT_TRUE(client.pendingTask().has_value());

    // The host opened the app through its desktop entry; the app shows its window, and the
    // catalogue that answers the launch lists it, so the task is started on that window instead
    // of failing as a task whose window has closed.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(launchMark_) || client.error(); }, kPatience))
        << "the host never opened the app";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
    show(kInstalledApp);
    ASSERT_TRUE(waitUntil([&] { return !client.pendingTask().has_value() || client.error(); }, kPatience))
        << "the launch was never answered: " << describe(client, 0);
    EXPECT_NE(client.error().value_or(QString()).toStdString(), "This task's window has closed. Choose another window.");
    const std::optional<RemoteWindow> opened = windowOf(client, QStringLiteral("Tallyho"));
    ASSERT_TRUE(opened.has_value()) << "the answering catalogue lacks the app's window";
    EXPECT_EQ(opened->title, QString::fromLatin1(kInstalledApp.title));
    EXPECT_EQ(opened->processID, kInstalledApp.pid);
    client.disconnect();
}

// Whether the picture on screen is, at its centre, the colour (0xRRGGBB) an app fills its window
// with; video coding moves colours a little.
bool showsColour(RemoteClient& client, std::uint32_t colour) {
    const QImage& picture = client.currentDecoder().latestImage();
    if (picture.isNull()) {
        return false;
    }
    const QColor seen = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    const QColor wanted = QColor::fromRgb(static_cast<QRgb>(colour));
    return std::abs(seen.red() - wanted.red()) < 40 && std::abs(seen.green() - wanted.green()) < 40 &&
           std::abs(seen.blue() - wanted.blue()) < 40;
}

// Three apps opened in one go come up one after another, each on a virtual monitor of the host
// beside its screen, and each tab then shows its own app.
TEST_P(RemoteClientAppsOnHostProcessTest, OpensThreeAppsInSequenceAndSwitchesTabs) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    client.connect(loopback(), code_);
    expectConnected(client);
    ASSERT_TRUE(waitUntil([&] { return client.windows().size() >= 3; }, kPatience)) << "no catalogue of the apps";
    std::vector<SessionConfiguration> apps;
    std::map<std::uint32_t, std::uint32_t> colourOfWindow;
    for (const StandInApp& app : kOpenApps) {
        const std::optional<RemoteWindow> window = windowOf(client, QString::fromLatin1(app.className));
        ASSERT_TRUE(window.has_value()) << app.className;
        apps.push_back(appConfiguration(window->id));
        colourOfWindow[window->id] = app.colour;
    }
    client.openApps(apps);
    ASSERT_TRUE(waitUntil([&] {
        return (client.workspaces().size() == 3 && client.streaming() && !client.starting()) || client.error();
    }, kPatience)) << "the three apps never came up: " << describe(client, 0);
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();

    // Back to the first, then the others in turn: each tab shows its own app's colour.
    std::vector<RemoteWorkspace> tabs = client.workspaces();
    std::rotate(tabs.begin(), tabs.end() - 1, tabs.end());
    for (const RemoteWorkspace& tab : tabs) {
        SCOPED_TRACE(tab.name.toStdString());
        ASSERT_TRUE(tab.configuration.windowID.has_value());
        const std::uint32_t colour = colourOfWindow.at(*tab.configuration.windowID);
        client.activateWorkspace(tab.id);
        ASSERT_TRUE(waitUntil([&] {
            return (client.activeWorkspaceID() == tab.id && client.displayedStreamReady() &&
                    showsColour(client, colour)) ||
                   client.error();
        }, kPatience)) << "the tab does not show its app: " << describe(client, 0);
        ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
        EXPECT_EQ(client.workspaces().size(), 3u);
    }
    client.disconnect();
}

INSTANTIATE_TEST_SUITE_P(HostKinds, RemoteClientAppsOnHostProcessTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "EveryWorkspaceStreaming" : "OneStreamAtATime");
                         });

// ---- The login session's lock, read by the host from logind ----

const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLoginSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");

// A system bus of the test's own with python-dbusmock's logind on it, holding one session "auto"
// (what the host's GetSession("auto") finds), signed in and active. Everything ends with it.
class MockSystemBus {
public:
    explicit MockSystemBus(const QString& folder) : folder_(folder) {
        const QString config = folder_ + QStringLiteral("/system-bus.conf");
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                       "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>system</type><listen>unix:path=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(folder_ + QStringLiteral("/system-bus"))
                       .toUtf8());
        file.close();
        daemon_.setProgram(QStringLiteral("dbus-daemon"));
        daemon_.setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                              QStringLiteral("--print-address")});
        daemon_.start();
        EXPECT_TRUE(daemon_.waitForStarted()) << "dbus-daemon could not start (package dbus-daemon)";
        EXPECT_TRUE(waitUntil([&] { return daemon_.canReadLine(); })) << "dbus-daemon printed no address";
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, kConnectionName));
        EXPECT_TRUE(bus_->isConnected()) << bus_->lastError().message().toStdString();

        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address_);
        logind_.setProcessEnvironment(environment);
        logind_.setStandardOutputFile(QProcess::nullDevice());
        logind_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter, where python3-dbusmock is installed.
        logind_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                                           QStringLiteral("--template"), QStringLiteral("logind")});
        EXPECT_TRUE(logind_.waitForStarted());
        EXPECT_TRUE(waitUntil([&] { return bus_->interface()->isServiceRegistered(kLogind).value(); },
                              std::chrono::seconds(60)))
            << "logind did not appear (package python3-dbusmock)";
        call(QStringLiteral("/org/freedesktop/login1"), QStringLiteral("AddSession"),
             {QStringLiteral("auto"), QStringLiteral("seat0"), 1000u, QStringLiteral("user"), true});
    }

    ~MockSystemBus() {
        logind_.terminate();
        logind_.waitForFinished(5000);
        bus_.reset();
        QDBusConnection::disconnectFromBus(kConnectionName);
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    const QString& address() const { return address_; }

    // The session's "LockedHint", as logind changes it when the screen locks and unlocks.
    void setLocked(bool locked) {
        call(kLoginSessionPath, QStringLiteral("UpdateProperties"),
             {QStringLiteral("org.freedesktop.login1.Session"), QVariantMap{{QStringLiteral("LockedHint"), locked}}});
    }

private:
    static inline const QString kConnectionName = QStringLiteral("host-process-system-bus");

    void call(const QString& path, const QString& method, const QVariantList& arguments) {
        auto message = QDBusMessage::createMethodCall(kLogind, path, kMockInterface, method);
        message.setArguments(arguments);
        const QDBusMessage reply = bus_->call(message);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << method.toStdString() << ": " << reply.errorMessage().toStdString();
    }

    QString folder_;
    QProcess daemon_;
    QProcess logind_;
    QString address_;
    std::unique_ptr<QDBusConnection> bus_;
};

class RemoteClientLogindLockTest : public RemoteClientAgainstHostProcessTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(busFolder_.isValid());
        systemBus_ = std::make_unique<MockSystemBus>(busFolder_.path());
        hostVariables_[QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS")] = systemBus_->address();
        hostOptions_ = {QStringLiteral("--logind")};
        RemoteClientAgainstHostProcessTest::SetUp();
    }

    void TearDown() override {
        RemoteClientAgainstHostProcessTest::TearDown();
        systemBus_.reset();
    }

    QTemporaryDir busFolder_{QDir::tempPath() + QStringLiteral("/bv-bus-XXXXXX")};
    std::unique_ptr<MockSystemBus> systemBus_;
};

TEST_F(RemoteClientLogindLockTest, TheSessionLockPausesTheWatchdogAndTheUnlockResumesThePicture) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    int decoded = 0;
    int changes = 0;
    QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    QObject::connect(&client, &RemoteClient::changed, [&changes] { ++changes; });
    client.connect(loopback(), code_);
    expectConnected(client);
    ASSERT_TRUE(waitUntil([&] { return !client.displays().empty(); }, kPatience));
    client.start(displayConfiguration(client.displays().front().id));
    ASSERT_TRUE(waitUntil([&] { return decoded > 0 || client.error(); }, kPatience));
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();

    systemBus_->setLocked(true);
    ASSERT_FALSE(host_->waitForLine("DESKTOP systemLocked", kPatience).isEmpty()) << host_->output().toStdString();
    ASSERT_TRUE(waitUntil([&] { return isBlocked(client.hostDesktopAvailability()); }, kPatience))
        << "the host's lock never reached the controller";
    EXPECT_TRUE(client.starting()) << "the picture waits for the unlock";

    // Thirty seconds of this computer's time pass while the host is locked, more than the
    // watchdog's forty counted polls: they do not count, so the session stays. Each heartbeat's
    // ping is answered before time moves on, so the host is never silent for long.
    for (int beat = 0; beat < 15; ++beat) {
        clock_->advance(RemoteClient::kHeartbeatSeconds);
        const int after = changes;
        ASSERT_TRUE(waitUntil([&] { return changes > after || !client.connected(); }, kPatience));
        ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    }
    EXPECT_FALSE(client.error().has_value()) << client.error().value_or(QString()).toStdString();

    systemBus_->setLocked(false);
    ASSERT_FALSE(host_->waitForLine("DESKTOP available", kPatience).isEmpty()) << host_->output().toStdString();
    const int before = decoded;
    ASSERT_TRUE(waitUntil([&] {
        return (!isBlocked(client.hostDesktopAvailability()) && decoded > before) || client.error();
    }, kPatience))
        << "no picture after the unlock";
    EXPECT_FALSE(client.error().has_value()) << client.error().value_or(QString()).toStdString();
    EXPECT_TRUE(client.connected());
}


TEST_F(RemoteClientOverTheInternetToHostProcessTest, ConnectsThroughTheSignallingServiceAndStreamsTheDesktop) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"), internet_.get());
    int decoded = 0;
    QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    client.connectOverInternet(hostDeviceID_, code_);
    expectConnected(client);
    EXPECT_TRUE(client.isInternetSession());
    EXPECT_EQ(client.computerName(), QStringLiteral("Studio"));
    EXPECT_TRUE(internet_->enabled()) << "the attempt switched this computer's internet link on";
    EXPECT_FALSE(host_->waitForLine("CONTROLLER Desk", kPatience).isEmpty()) << host_->output().toStdString();

    ASSERT_TRUE(waitUntil([&] { return !client.displays().empty(); }, kPatience)) << "no catalogue";
    client.start(displayConfiguration(client.displays().front().id));
    ASSERT_TRUE(waitUntil([&] { return (client.workspaces().size() == 1 && decoded > 0) || client.error(); },
                          kPatience))
        << "no picture of the host's desktop over the internet";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();

    client.disconnect();
    EXPECT_FALSE(host_->waitForLine("CONTROLLER -", kPatience).isEmpty()) << host_->output().toStdString();
    EXPECT_TRUE(internet_->enabled()) << "the controller leaves the link on";
}

TEST_F(RemoteClientOverTheInternetToHostProcessTest, TheHostsSwitchOffIsToldAtOnce) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"), internet_.get());
    client.connectOverInternet(hostDeviceID_, code_);
    expectConnected(client);
    ASSERT_TRUE(client.isInternetSession());
    expectTheHostsSwitchOffToldAtOnce(*host_, client, &displayConfiguration);
}

TEST_F(RemoteClientOverTheInternetToHostProcessTest, AWrongCodeIsRefusedByTheHostAndNoSessionStays) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"), internet_.get());
    const QString wrong = code_ == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    client.connectOverInternet(hostDeviceID_, wrong);
    ASSERT_TRUE(waitUntil([&] { return client.error().has_value() || client.connected(); }, kPatience))
        << client.status().toStdString();
    EXPECT_FALSE(client.connected());
    EXPECT_FALSE(client.connecting());
    EXPECT_EQ(client.error(), QStringLiteral("The code is incorrect or expired. Please try again."));

    // The right code still works afterwards: the refusal cost one attempt, not the host.
    client.clearError();
    client.connectOverInternet(hostDeviceID_, code_);
    expectConnected(client);
    EXPECT_FALSE(host_->waitForLine("CONTROLLER Desk", kPatience).isEmpty()) << host_->output().toStdString();
    client.disconnect();
}

TEST_F(RemoteClientOverTheInternetToHostProcessTest, ASecondControllerOfTheAccountTakesTheHostOver) {
    RemoteClient& first = makeClient(*controller_, QStringLiteral("Desk"), internet_.get());
    first.connectOverInternet(hostDeviceID_, code_);
    expectConnected(first);
    EXPECT_FALSE(host_->waitForLine("CONTROLLER Desk", kPatience).isEmpty()) << host_->output().toStdString();

    Computer laptopComputer;
    std::unique_ptr<AccountSession> laptop = start(laptopComputer);
    signIn(*laptop, kEmail);
    std::unique_ptr<InternetService> laptopInternet = makeInternet(*laptop, laptopComputer);
    RemoteClient& second = makeClient(*laptop, QStringLiteral("Laptop"), laptopInternet.get());
    second.connectOverInternet(hostDeviceID_, code_);
    ASSERT_TRUE(waitUntil([&] { return second.connectionTakeover().has_value() || second.error(); }, kPatience));
    ASSERT_TRUE(second.connectionTakeover().has_value()) << second.error().value_or(QString()).toStdString();
    EXPECT_TRUE(second.connectionTakeover()->internet);
    EXPECT_TRUE(first.connected()) << "an offer changes nothing yet";

    second.acceptTakeover(second.connectionTakeover()->id);
    expectConnected(second);
    EXPECT_TRUE(second.isInternetSession());
    ASSERT_TRUE(waitUntil([&] { return !first.connected(); }, kPatience));
    EXPECT_EQ(first.error(), QStringLiteral("Another device connected to this computer and ended this connection."));
    EXPECT_FALSE(host_->waitForLine("CONTROLLER Laptop", kPatience).isEmpty()) << host_->output().toStdString();
    second.disconnect();
    // The laptop's link goes before its account does.
    clients_.clear();
    laptopInternet.reset();
}

}  // namespace
}  // namespace brimvale
