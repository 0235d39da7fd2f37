#pragma once

// The controller against the real host controller in a second process (remote-host-process): the
// host has its own home, session bus and secret store, both computers sign in to one account of
// the stand-in service running in this process, and the link is TLS over loopback or the
// stand-in's signalling with WebRTC on 127.0.0.1.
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
#include "testing/remote_host/host_desktop.h"
#include "testing/standin/standin_signaling.h"
#include "testing/support/line_reading_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace brimvale::host_process_test {

using namespace std::chrono_literals;
using ::brimvale::testing::HostDesktop;
using ::brimvale::testing::LineReadingProcess;
using ::brimvale::testing::waitUntil;
using session_test::Computer;

const QString kEmail = QStringLiteral("person@example.com");
// A host process under a sanitizer on a loaded machine starts slowly; each wait ends at its line.
constexpr auto kPatience = 90s;

class RemoteClientAgainstHostProcessTest : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        SessionAgainstService::SetUp();
        beforeHost();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the host streams this test's display";
        ASSERT_TRUE(desktopFolder_.isValid());
        desktop_ = std::make_unique<HostDesktop>(desktopFolder_.path() + QStringLiteral("/h"));
        ASSERT_TRUE(desktop_->started());
        ASSERT_NO_FATAL_FAILURE(startHost());

        controller_ = start(controllerComputer_);
        signIn(*controller_, kEmail);
    }

    // The host process over the host's desktop and home, signed in and listening. A test that
    // ended the last one starts the next over the same home this way.
    void startHost() {
        QProcessEnvironment environment = desktop_->environment(*server_);
        for (const auto& [name, value] : hostVariables_) {
            environment.insert(name, value);
        }
        host_ = std::make_unique<LineReadingProcess>(
            QStringLiteral(BRIMVALE_REMOTE_HOST_PROCESS),
            QStringList{kEmail, service_->issueVerificationToken(), desktop_->home()} + hostOptions_,
            environment);
        // A host started again over the same home is signed in already.
        ASSERT_TRUE(waitUntil(
            [this] {
                return host_->saw("CODE-REQUESTED") || host_->saw("SIGNED-IN ") || host_->saw("FAILED");
            },
            kPatience))
            << host_->output().toStdString();
        if (!host_->saw("SIGNED-IN ")) {
            ASSERT_TRUE(host_->saw("CODE-REQUESTED")) << host_->output().toStdString();
            const std::optional<QString> code = service_->lastCode(kEmail);
            ASSERT_TRUE(code.has_value());
            host_->tell("CODE " + code->toUtf8());
        }
        const QByteArray signedIn = host_->waitForLine("SIGNED-IN ", kPatience);
        ASSERT_FALSE(signedIn.isEmpty()) << host_->output().toStdString();
        hostDeviceID_ = QString::fromUtf8(signedIn.mid(10).trimmed());
        EXPECT_EQ(hostDeviceID_.size(), 64) << "the host keeps a device key of its own";
        const QList<QByteArray> listening = host_->waitForLine("LISTENING ", kPatience).split(' ');
        ASSERT_EQ(listening.size(), 3) << host_->output().toStdString();
        port_ = listening[1].toUShort();
        code_ = QString::fromUtf8(listening[2]);
        ASSERT_NE(port_, 0);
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

    // `media`: the computer audio and microphone clients it takes up a host's offer with.
    RemoteClient& makeClient(AccountSession& account, const QString& name,
                             InternetService* internet = nullptr, SystemAudioClient* audio = nullptr,
                             RemoteMicrophoneClient* microphone = nullptr) {
        RemoteClient::Dependencies d;
        d.account = &account;
        d.internet = internet;
        d.audio = audio;
        d.microphone = microphone;
        d.clock = clock_;
        d.localDeviceName = name;
        d.deviceIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        d.makeConnection = [port = port_](const SavedMacEndpoint& endpoint, const QString& code) {
            return TolmConnection::make(PskNetwork::system().connect(endpoint.asAddress()->host, port,
                                                                     TolmConnection::makeParameters(code)));
        };
        clients_.push_back(std::make_unique<RemoteClient>(std::move(d)));
        return *clients_.back();
    }

    static SavedMacEndpoint loopback() { return SavedMacEndpoint::address(QStringLiteral("127.0.0.1")); }

    // Connected, refused, or offered to take over a running session: an attempt's outcomes.
    static bool attemptEnded(const RemoteClient& client) {
        return client.connected() || client.error() || client.connectionTakeover();
    }

    static void expectConnected(RemoteClient& client) {
        ASSERT_TRUE(waitUntil([&] { return attemptEnded(client); }, kPatience))
            << "neither welcomed nor refused: " << client.status().toStdString();
        ASSERT_FALSE(client.connectionTakeover().has_value()) << "offered to take over a session";
        ASSERT_TRUE(client.connected()) << client.error().value_or(QString()).toStdString();
    }

    // The controller's state, for a failure's message.
    static std::string describe(const RemoteClient& client, int decoded) {
        return QStringLiteral(
                   "status \"%1\", %2 workspaces, active %3, displayed %4, starting %5, ready %6, "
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

    // App Windows on each of `windowIDs`, every one on a virtual display of 800 x 600; returns
    // once all of them stream (a failure of the test otherwise).
    static void openAppWindows(RemoteClient& client, const std::vector<std::uint32_t>& windowIDs) {
        std::vector<SessionConfiguration> apps;
        for (const std::uint32_t windowID : windowIDs) {
            SessionConfiguration app;
            app.selection = CaptureSelection::application;
            app.windowID = windowID;
            app.size = DesktopSize{800, 600};
            app.preferHEVC = false;
            apps.push_back(app);
        }
        client.openApps(apps);
        ASSERT_TRUE(waitUntil(
            [&] {
                return (client.workspaces().size() == windowIDs.size() && client.streaming() &&
                        !client.starting()) ||
                       client.error();
            },
            kPatience))
            << "App Windows never came up: " << describe(client, 0);
        ASSERT_FALSE(client.error().has_value()) << client.error()->toStdString();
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

// ---- Over the internet ----

// A recorder in memory that outlives every peer session of the process, since a session's queued
// reports may still run after its test has ended.
inline ConnectionDiagnostics& internetTestDiagnostics() {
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

    // Another computer's internet link, for a second controller of the account.
    std::unique_ptr<InternetService> makeInternet(AccountSession& account, Computer& computer) {
        WebRTCSession::Options options;
        options.localAddresses = {QStringLiteral("127.0.0.1")};
        InternetService::Dependencies d;
        d.account = &account;
        d.keyStorage = computer.key;
        d.defaults = &defaults_;
        d.clock = DiagnosticsClock::system();
        d.makeSocket = SignalingWebSocket::factory();
        d.makePeerSession = WebRTCSession::factory(internetTestDiagnostics(), options);
        d.baseAddress = environment_.originText();
        return std::make_unique<InternetService>(std::move(d));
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

}  // namespace brimvale::host_process_test
