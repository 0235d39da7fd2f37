// The controller against the real host controller in a second process (remote-host-process): the
// host has its own home, session bus and secret store, both computers sign in to one account of
// the stand-in service running in this process, and the link is TLS over loopback. The host
// streams the test's own X display, or a desktop of the test's own on which the test plays the
// window manager and its windows stand in for the host's apps.
#include "remote/client/remote_client.h"

#include "account/session/session_against_service.h"
#include "core/user_defaults.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "link/internet/internet_service.h"
#include "link/internet/signaling_web_socket.h"
#include "link/internet/webrtc_session.h"
#include "platform/net/psk_network.h"
#include "platform/windows/x11_test_desktop.h"
#include "testing/standin/standin_signaling.h"
#include "testing/support/line_reading_process.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using session_test::Computer;
using ::brimvale::testing::LineReadingProcess;
using ::brimvale::testing::waitUntil;

const QString kEmail = QStringLiteral("person@example.com");
// A host process under a sanitizer on a loaded machine starts slowly; each wait ends at its line.
constexpr auto kPatience = 90s;

// A private session bus with an unlocked secret store of its own below `folder`, as the host
// computer's desktop would have, made and ended by the keyring fixture's scripts.
class HostDesktop {
public:
    explicit HostDesktop(QString folder) : folder_(std::move(folder)) { started_ = runScript("start.sh"); }
    ~HostDesktop() {
        if (started_) {
            runScript("stop.sh");
        }
    }
    bool started() const { return started_; }

    QProcessEnvironment environment(const testing::StandInServer& server) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + folder_ + QStringLiteral("/bus"));
        environment.insert(QStringLiteral("HOME"), folder_ + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), folder_ + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_ + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_ + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("BRIMVALE_HOME"), folder_ + QStringLiteral("/brimvale"));
        environment.insert(QStringLiteral("BRIMVALE_SERVICE_ORIGIN"), server.origin());
        environment.insert(QStringLiteral("BRIMVALE_SERVICE_CA"), server.caFilePath());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }
    QString home() const { return folder_ + QStringLiteral("/home"); }

private:
    bool runScript(const char* name) {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(BRIMVALE_KEYRING_SCRIPTS "/") + QLatin1String(name), folder_});
        return script.waitForFinished(60'000) && script.exitStatus() == QProcess::NormalExit &&
               script.exitCode() == 0;
    }

    const QString folder_;
    bool started_ = false;
};

class RemoteClientAgainstHostProcessTest : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        SessionAgainstService::SetUp();
        beforeHost();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the host streams this test's display";
        ASSERT_TRUE(desktopFolder_.isValid());
        desktop_ = std::make_unique<HostDesktop>(desktopFolder_.path() + QStringLiteral("/h"));
        ASSERT_TRUE(desktop_->started());
        QProcessEnvironment environment = desktop_->environment(*server_);
        for (const auto& [name, value] : hostVariables_) {
            environment.insert(name, value);
        }
        host_ = std::make_unique<LineReadingProcess>(
            QStringLiteral(BRIMVALE_REMOTE_HOST_PROCESS),
            QStringList{kEmail, service_->issueVerificationToken(), desktop_->home()} + hostOptions_, environment);
        ASSERT_FALSE(host_->waitForLine("CODE-REQUESTED", kPatience).isEmpty()) << host_->output().toStdString();
        const std::optional<QString> code = service_->lastCode(kEmail);
        ASSERT_TRUE(code.has_value());
        host_->tell("CODE " + code->toUtf8());
        const QByteArray signedIn = host_->waitForLine("SIGNED-IN ", kPatience);
        ASSERT_FALSE(signedIn.isEmpty()) << host_->output().toStdString();
        hostDeviceID_ = QString::fromUtf8(signedIn.mid(10).trimmed());
        EXPECT_EQ(hostDeviceID_.size(), 64) << "the host keeps a device key of its own";
        const QList<QByteArray> listening = host_->waitForLine("LISTENING ", kPatience).split(' ');
        ASSERT_EQ(listening.size(), 3) << host_->output().toStdString();
        port_ = listening[1].toUShort();
        code_ = QString::fromUtf8(listening[2]);
        ASSERT_NE(port_, 0);

        controller_ = start(controllerComputer_);
        signIn(*controller_, kEmail);
    }

    void TearDown() override {
        clients_.clear();
        if (host_) {
            host_->tell("QUIT");
            host_->process().waitForFinished(30'000);
        }
        host_.reset();
        desktop_.reset();
        SessionAgainstService::TearDown();
    }

    // What a fixture starts once the stand-in runs and before the host process starts.
    virtual void beforeHost() {}

    RemoteClient& makeClient(AccountSession& account, const QString& name, InternetService* internet = nullptr) {
        RemoteClient::Dependencies d;
        d.account = &account;
        d.internet = internet;
        d.clock = clock_;
        d.localDeviceName = name;
        d.deviceIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        d.makeConnection = [port = port_](const SavedMacEndpoint& endpoint, const QString& code) {
            return TolmConnection::make(
                PskNetwork::system().connect(endpoint.asAddress()->host, port, TolmConnection::makeParameters(code)));
        };
        clients_.push_back(std::make_unique<RemoteClient>(std::move(d)));
        return *clients_.back();
    }

    static SavedMacEndpoint loopback() { return SavedMacEndpoint::address(QStringLiteral("127.0.0.1")); }

    static void expectConnected(RemoteClient& client) {
        ASSERT_TRUE(waitUntil([&] { return client.connected() || client.error(); }, kPatience))
            << "neither welcomed nor refused";
        ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    }

    // The controller's state, for a failure's message.
    static std::string describe(const RemoteClient& client, int decoded) {
        return QStringLiteral("status \"%1\", %2 workspaces, active %3, displayed %4, starting %5, ready %6, "
                              "%7 pictures, note \"%8\"")
            .arg(client.status())
            .arg(client.workspaces().size())
            .arg(client.activeWorkspaceID().value_or(QStringLiteral("-")),
                 client.displayedWorkspaceID().value_or(QStringLiteral("-")))
            .arg(client.starting())
            .arg(client.displayedStreamReady())
            .arg(decoded)
            .arg(client.note().value_or(QString()))
            .toStdString();
    }

    static SessionConfiguration displayConfiguration(const QString& displayID) {
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::display;
        configuration.displayID = displayID;
        configuration.size = DesktopSize{640, 480};
        configuration.preferHEVC = false;
        return configuration;
    }

    // What a fixture adds to the host process's command line and environment; set before SetUp.
    QStringList hostOptions_;
    std::map<QString, QString> hostVariables_;
    QTemporaryDir desktopFolder_{QDir::tempPath() + QStringLiteral("/bv-XXXXXX")};
    std::unique_ptr<HostDesktop> desktop_;
    std::unique_ptr<LineReadingProcess> host_;
    QString hostDeviceID_;
    quint16 port_ = 0;
    QString code_;
    Computer controllerComputer_;
    std::unique_ptr<AccountSession> controller_;
    std::shared_ptr<ManualDiagnosticsClock> clock_ = std::make_shared<ManualDiagnosticsClock>();
    std::vector<std::unique_ptr<RemoteClient>> clients_;
};

TEST_F(RemoteClientAgainstHostProcessTest, ConnectsByAddressAndCodeAndStreamsTheHostsDesktop) {
    RemoteClient& client = makeClient(*controller_, QStringLiteral("Desk"));
    int decoded = 0;
    QObject::connect(&client, &RemoteClient::frameDecoded, [&decoded] { ++decoded; });
    client.connect(loopback(), code_);
    expectConnected(client);
    EXPECT_EQ(client.computerName(), QStringLiteral("Studio"));
    EXPECT_FALSE(host_->waitForLine("CONTROLLER Desk", kPatience).isEmpty()) << host_->output().toStdString();

    ASSERT_TRUE(waitUntil([&] { return !client.displays().empty(); }, kPatience)) << "no catalogue";
    client.start(displayConfiguration(client.displays().front().id));
    ASSERT_TRUE(waitUntil([&] { return (client.workspaces().size() == 1 && decoded > 0) || client.error(); },
                          kPatience))
        << "no picture of the host's desktop";
    ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
    EXPECT_TRUE(client.sessionReady());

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
        screen_ = std::make_unique<X11TestDesktop>();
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

// The host's App Split puts each app on a virtual monitor beside the screen, which a plain Xvfb
// cannot make (its root never grows past the size it started with), so what is checked here ends
// where the picture would begin: the host's kind as the controller reads it, the apps listed,
// and a saved task whose app is not running opened through "launchApp" and found in the new
// catalogue that answers the launch.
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


// ---- Over the internet ----

// A recorder in memory that outlives every peer session of the process, since a session's queued
// reports may still run after its test has ended.
ConnectionDiagnostics& internetTestDiagnostics() {
    static ConnectionDiagnostics* const recorder = new ConnectionDiagnostics(std::nullopt);
    return *recorder;
}

// The host process with its internet link on, meeting this process's controller through the
// stand-in's signalling over real WebSockets, the link carried by real WebRTC data channels that
// gather on 127.0.0.1 only.
class RemoteClientOverTheInternetToHostProcessTest : public RemoteClientAgainstHostProcessTest {
protected:
    void beforeHost() override {
        signaling_ = std::make_unique<::brimvale::testing::StandInSignaling>(*service_);
        hostOptions_ = {QStringLiteral("--internet")};
    }

    void SetUp() override {
        RemoteClientAgainstHostProcessTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_FALSE(host_->waitForLine("ONLINE", kPatience).isEmpty()) << host_->output().toStdString();
        WebRTCSession::Options options;
        // Loopback only: nothing of this test leaves the machine.
        options.localAddresses = {QStringLiteral("127.0.0.1")};
        InternetService::Dependencies d;
        d.account = controller_.get();
        d.keyStorage = controllerComputer_.key;
        d.defaults = &defaults_;
        d.clock = DiagnosticsClock::system();
        d.makeSocket = SignalingWebSocket::factory();
        d.makePeerSession = WebRTCSession::factory(internetTestDiagnostics(), options);
        d.baseAddress = environment_.originText();
        internet_ = std::make_unique<InternetService>(std::move(d));
    }

    void TearDown() override {
        clients_.clear();
        internet_.reset();
        RemoteClientAgainstHostProcessTest::TearDown();
        signaling_.reset();
    }

    std::unique_ptr<::brimvale::testing::StandInSignaling> signaling_;
    UserDefaults defaults_{desktopFolder_.filePath(QStringLiteral("controller-defaults.ini"))};
    std::unique_ptr<InternetService> internet_;
};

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

}  // namespace
}  // namespace brimvale
