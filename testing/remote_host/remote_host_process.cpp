// A host computer as a process of its own, for the controller's two-process tests: it signs in to
// the account service named by BRIMVALE_SERVICE_ORIGIN and BRIMVALE_SERVICE_CA with an e-mail
// code, keeps its items in the secret store of its own session bus, and runs the real host
// controller on 127.0.0.1 (a port the system picks) over the X display it is given, with a
// desktop whose lock the test sets.
//   remote-host-process <e-mail> <verification token> <home folder> [options]
// Options: "--applications <folder>" (where "launchApp" finds desktop entries), "--one-stream"
// (a host whose App Split streams one workspace at a time), "--logind" (the desktop's lock is the
// login session's, read from logind on the system bus the environment names, instead of the one
// the test sets with "LOCK" and "UNLOCK"), "--internet" (controllers may also come through the
// account service's signalling, with WebRTC gathering on 127.0.0.1 only), "--audio" (its computer
// audio and the controllers' microphone through the sound server PULSE_SERVER names, the audio
// channel listening on 127.0.0.1 at a port the system picks, or at the one "--audio-port <n>"
// names), "--sign-in-only" (no host: once
// signed in, a new pairing code is stored where the application keeps its own, the process says
// "CODE-STORED <code>" and ends, leaving a session and a code for `brimvale` started over the
// same secret store and folders).
// Started again over the same home, it comes up signed in without asking for a code.
// Lines it prints: "CODE-REQUESTED", "SIGNED-IN <account device id>", "LISTENING <port> <code>",
// "CONTROLLER <device name>" (each time the controlling device changes; "-" for none),
// "LOCKED" and "UNLOCKED" (the desktop's state was set), "REMOTE-OFF <status>" (remote control
// was switched off), "DESKTOP <state>" (the login session
// changed the desktop's state, with "--logind"), "ONLINE" (the internet link is up, with
// "--internet"), "CODE-STORED <code>" (with "--sign-in-only"), "CONTENT-STOPPED",
// "FAILED <text>". Lines it reads: "CODE <code>", "LOCK", "UNLOCK", "STOP-CONTENT" (the host's
// user ends the remote content), "REMOTE-OFF" and "REMOTE-ON" (remote control switched off, or
// on again, which prints "LISTENING" anew), "QUIT".
#include "account/session/account_session.h"
#include "account/session/memory_data_store.h"
#include "core/cancellable_sleep.h"
#include "core/launch.h"
#include "core/user_defaults.h"
#include "foundation/connections/host_pairing_code_store.h"
#include "foundation/connections/local_device_identifier.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/diagnostics/diagnostics_clock.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"
#include "link/connection/tolm_connection.h"
#include "link/internet/internet_service.h"
#include "link/internet/webrtc_session.h"
#include "link/wire/remote_desktop_availability.h"
#include "media/desktop_media_services.h"
#include "media/remote_microphone_device.h"
#include "media/remote_microphone_host.h"
#include "media/system_audio_host.h"
#include "media/virtual_display_adoption.h"
#include "platform/audio/virtual_microphone.h"
#include "platform/input/input_injector.h"
#include "platform/net/psk_network.h"
#include "platform/power/logind_session_source.h"
#include "platform/process/heap_reuse.h"
#include "platform/windows/x11_window_list.h"
#include "remote/host/desktop_access.h"
#include "remote/host_controller/host_desktop_access.h"
#include "remote/host_controller/remote_host_controller.h"

#include <QApplication>
#include <QDBusConnection>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace brimvale {
namespace {

void report(const QByteArray& line) {
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct HostOptions {
    QStringList applicationFolders;
    bool oneStream = false;
    bool logind = false;
    bool internet = false;
    bool audio = false;
    quint16 audioPort = 0;
    bool signInOnly = false;
};

class HostProcess : public QObject {
public:
    HostProcess(QString email, QString token, const QString& home, HostOptions options)
        : email_(std::move(email)), token_(std::move(token)), options_(std::move(options)),
          defaults_(home + QStringLiteral("/defaults.ini")) {
        defaults_.setBool(RemoteHostController::kRemoteControlKey, true);
        input_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(input_.get(), &QSocketNotifier::activated, this, [this] { readInput(); });
    }

    ~HostProcess() override {
        if (controller_) {
            controller_->shutdown();
            controller_->forgetInternet();
        }
    }

    void begin() {
        launch(signIn(), [](std::exception_ptr failure) { fail(failure); });
    }

private:
    static AccountSession& account() { return AccountSession::shared(); }

    static void fail(const std::exception_ptr& failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            report(QByteArray("FAILED ") + error.what());
        }
    }

    QCoro::Task<> signIn() {
        co_await account().restore();
        // Started again over a home where it signed in before: it comes up signed in, as the
        // application does.
        if (account().isSignedIn() && account().localDeviceID() && !options_.signInOnly) {
            report("SIGNED-IN " + account().localDeviceID()->toUtf8());
            startHost();
            co_return;
        }
        co_await account().requestEmailCode(email_, token_);
        if (!account().challenge()) {
            report("FAILED " + account().messageText().toUtf8());
            co_return;
        }
        report("CODE-REQUESTED");
    }

    QCoro::Task<> verify(QString code) {
        co_await account().verifyEmailCode(code);
        if (!account().isSignedIn() || !account().localDeviceID()) {
            report("FAILED " + account().messageText().toUtf8());
            co_return;
        }
        report("SIGNED-IN " + account().localDeviceID()->toUtf8());
        if (options_.signInOnly) {
            storeCodeAndEnd();
            co_return;
        }
        startHost();
    }

    static void storeCodeAndEnd() {
        try {
            HostPairingCodeStore store(std::make_shared<KeychainDataStore>(credentialsKeychainService(),
                                                                           HostPairingCodeStore::kItemName));
            report("CODE-STORED " + store.regenerate(std::nullopt).toUtf8());
        } catch (const std::exception& error) {
            report(QByteArray("FAILED ") + error.what());
        }
        QCoreApplication::quit();
    }

    void startHost() {
        const QByteArray display = qgetenv("DISPLAY");
        // As the application does: what a killed host's virtual displays left is put back.
        adoptVirtualDisplayRecord();
        windows_ = std::make_unique<X11WindowList>(display);
        injector_ = makeInputInjector(display);
        RemoteHostController::Dependencies d;
        d.account = &account();
        d.network = &PskNetwork::system();
        d.listenAddress = QHostAddress::LocalHost;
        d.port = 0;
        d.codeStorage = std::make_shared<MemoryDataStore>();
        d.attemptStorage = std::make_shared<MemoryDataStore>();
        d.defaults = &defaults_;
        d.clock = DiagnosticsClock::system();
        d.computerName = [] { return std::optional<QString>(QStringLiteral("Studio")); };
        d.desktopPresent = [] { return true; };
        d.deviceIdentifier = LocalDeviceIdentifier::shared();
        d.desktopAccess = &desktop_;
        if (options_.logind) {
            login_ = std::make_unique<HostDesktopAccess>(std::make_shared<LogindSessionSource>(
                QDBusConnection::systemBus(), QDBusConnection::sessionBus()));
            d.desktopAccess = login_.get();
        }
        if (options_.internet) {
            WebRTCSession::Options rtc;
            // Loopback only: nothing of the tests leaves the machine.
            rtc.localAddresses = {QStringLiteral("127.0.0.1")};
            internet_ = std::make_unique<InternetService>(InternetService::standardDependencies(
                account(), WebRTCSession::factory(ConnectionDiagnostics::shared(), rtc)));
            connect(internet_.get(), &InternetService::onlineChanged, this, [](bool online) {
                if (online) {
                    report("ONLINE");
                }
            });
            d.internet = internet_.get();
            d.serviceAddress = account().environment().originText();
        }
        if (options_.audio) {
            audio_ = std::make_unique<SystemAudioHost>(SystemAudioHost::Options{
                options_.audioPort, QHostAddress::LocalHost, nullptr, HostClock::system()});
            RemoteMicrophoneDevice::Dependencies microphone;
            microphone.connect = [] { return connectVirtualMicrophone(); };
            microphone.defaults = &defaults_;
            microphone.sleep = [](std::chrono::milliseconds wait) { return sleepFor(wait, CancellationToken()); };
            microphone_ = std::make_unique<RemoteMicrophoneHost>(
                std::make_unique<RemoteMicrophoneDevice>(std::move(microphone)));
            d.audio = audio_.get();
            d.microphone = microphone_.get();
            d.audioPort = options_.audioPort;
        }
        d.applicationFolders = options_.applicationFolders;
        d.streamsEveryWorkspace = !options_.oneStream;
        d.windows = windows_.get();
        d.injector = injector_.get();
        d.makeMedia = [display](std::shared_ptr<TolmConnection> connection) {
            return std::unique_ptr<MediaServices>(std::make_unique<DesktopMediaServices>(
                DesktopMediaServices::Dependencies{std::move(connection), display, {}}));
        };
        d.displays = [display] {
            std::vector<RemoteDisplay> displays;
            for (const PhysicalDisplay& physical :
                 DesktopMediaServices(DesktopMediaServices::Dependencies{nullptr, display, {}}).physicalDisplays()) {
                displays.push_back(physical.display);
            }
            return displays;
        };
        controller_ = std::make_unique<RemoteHostController>(std::move(d));
        connect(controller_.get(), &RemoteHostController::deviceNameChanged, this, [this] {
            report("CONTROLLER " + controller_->deviceName().value_or(QStringLiteral("-")).toUtf8());
        });
        if (internet_) {
            // The internet link only takes sessions while remote control is on.
            controller_->setRemoteControlEnabled(true);
        }
        if (login_) {
            connect(login_.get(), &HostDesktopAccess::stateChanged, this, [this] {
                controller_->desktopStateChanged();
                report("DESKTOP " + rawValue(login_->state()).toUtf8());
            });
        }
        announceWhenListening();
    }

    void announceWhenListening() {
        if (controller_->listening() && controller_->listenerPort()) {
            report("LISTENING " + QByteArray::number(*controller_->listenerPort()) + ' ' +
                   controller_->code().toUtf8());
            return;
        }
        QTimer::singleShot(20, this, [this] { announceWhenListening(); });
    }

    void readInput() {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input_->setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pendingInput_.append(buffer, static_cast<qsizetype>(count));
        qsizetype end = 0;
        while ((end = pendingInput_.indexOf('\n')) >= 0) {
            const QByteArray line = pendingInput_.left(end).trimmed();
            pendingInput_.remove(0, end + 1);
            obey(line);
        }
    }

    void obey(const QByteArray& line) {
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "CODE") {
            launch(verify(QString::fromUtf8(words.value(1))), [](std::exception_ptr failure) { fail(failure); });
        } else if (words[0] == "LOCK" || words[0] == "UNLOCK") {
            if (words[0] == "LOCK") {
                desktop_.block();
            } else {
                desktop_.availability = RemoteDesktopAvailability::available;
            }
            if (controller_) {
                controller_->desktopStateChanged();
            }
            report(words[0] == "LOCK" ? "LOCKED" : "UNLOCKED");
        } else if (words[0] == "STOP-CONTENT" && controller_) {
            // What the host's user does with "End remote control": the content ends, the
            // controller stays.
            controller_->stopRemoteContent();
            report("CONTENT-STOPPED");
        } else if ((words[0] == "REMOTE-OFF" || words[0] == "REMOTE-ON") && controller_) {
            // The host's user turns remote control off (the session ends) or on again (it
            // listens anew and says where).
            controller_->setRemoteControlEnabled(words[0] == "REMOTE-ON");
            if (words[0] == "REMOTE-ON") {
                announceWhenListening();
            } else {
                report("REMOTE-OFF " + controller_->status().toUtf8());
            }
        } else if (words[0] == "QUIT") {
            if (controller_) {
                controller_->shutdown();
            }
            // What the shutdown cancelled ends before the process does, so none of it is left
            // suspended (a sanitizer reports such work as leaked).
            finishLaunchedTasks(std::chrono::seconds(10));
            QCoreApplication::quit();
        }
    }

    QString email_;
    QString token_;
    HostOptions options_;
    UserDefaults defaults_;
    FakeDesktopAccess desktop_;
    std::unique_ptr<HostDesktopAccess> login_;
    std::unique_ptr<InternetService> internet_;
    std::unique_ptr<X11WindowList> windows_;
    std::unique_ptr<InputInjector> injector_;
    std::unique_ptr<SystemAudioHost> audio_;
    std::unique_ptr<RemoteMicrophoneHost> microphone_;
    std::unique_ptr<RemoteHostController> controller_;
    std::unique_ptr<QSocketNotifier> input_;
    QByteArray pendingInput_;
};

}  // namespace
}  // namespace brimvale

int main(int argc, char** argv) {
    // The heap as the application's main sets it, so a host's memory and speed are the application's.
    brimvale::keepFreedHeapForReuse();
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    brimvale::HostOptions options;
    bool understood = arguments.size() >= 4;
    for (qsizetype i = 4; understood && i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--applications") && i + 1 < arguments.size()) {
            options.applicationFolders << arguments[++i];
        } else if (arguments[i] == QStringLiteral("--one-stream")) {
            options.oneStream = true;
        } else if (arguments[i] == QStringLiteral("--logind")) {
            options.logind = true;
        } else if (arguments[i] == QStringLiteral("--internet")) {
            options.internet = true;
        } else if (arguments[i] == QStringLiteral("--audio")) {
            options.audio = true;
        } else if (arguments[i] == QStringLiteral("--audio-port") && i + 1 < arguments.size()) {
            options.audioPort = arguments[++i].toUShort();
        } else if (arguments[i] == QStringLiteral("--sign-in-only")) {
            options.signInOnly = true;
        } else {
            understood = false;
        }
    }
    if (!understood) {
        std::fputs(
            "usage: remote-host-process <e-mail> <verification token> <home folder> "
            "[--applications <folder>] [--one-stream] [--logind] [--internet] [--audio] [--audio-port <n>] "
            "[--sign-in-only]\n",
            stderr);
        return 2;
    }
    brimvale::HostProcess host(arguments[1], arguments[2], arguments[3], std::move(options));
    host.begin();
    return app.exec();
}
