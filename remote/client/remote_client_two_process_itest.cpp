// The controller against the real host controller in a second process (remote-host-process): the
// host has its own home, session bus and secret store, both computers sign in to one account of
// the stand-in service running in this process, and the link is TLS over loopback. The host
// streams the test's own X display.
#include "remote/client/remote_client.h"

#include "account/session/session_against_service.h"
#include "foundation/diagnostics/manual_diagnostics_clock.h"
#include "link/connection/tolm_connection.h"
#include "platform/net/psk_network.h"
#include "testing/support/line_reading_process.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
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
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the host streams this test's display";
        ASSERT_TRUE(desktopFolder_.isValid());
        desktop_ = std::make_unique<HostDesktop>(desktopFolder_.path() + QStringLiteral("/h"));
        ASSERT_TRUE(desktop_->started());
        host_ = std::make_unique<LineReadingProcess>(
            QStringLiteral(BRIMVALE_REMOTE_HOST_PROCESS),
            QStringList{kEmail, service_->issueVerificationToken(), desktop_->home()},
            desktop_->environment(*server_));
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

    RemoteClient& makeClient(AccountSession& account, const QString& name) {
        RemoteClient::Dependencies d;
        d.account = &account;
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

    static SessionConfiguration displayConfiguration(const QString& displayID) {
        SessionConfiguration configuration;
        configuration.selection = CaptureSelection::display;
        configuration.displayID = displayID;
        configuration.size = DesktopSize{640, 480};
        configuration.preferHEVC = false;
        return configuration;
    }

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

}  // namespace
}  // namespace brimvale
