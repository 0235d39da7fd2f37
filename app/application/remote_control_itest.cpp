// Remote control end to end, two computers on one machine signed in to one account of the
// stand-in service (running in this process):
// - A, the host: the host controller as a process of its own (remote-host-process) with its own
//   home, session bus and secret store, on a desktop of its own (Xvfb and icewm, started by
//   with-desktop) where a test window shows two marker colours, a click counter and a line edit;
// - B, this process on its display: the app's own "Remote devices" page and "remote-desktop"
//   window over the app's controller, driven through their widgets.
// B connects with A's address and code in the connect sheet (or, over the internet, chooses A
// among the account's computers and gives the code, meeting through the stand-in's signalling
// with WebRTC gathering on 127.0.0.1 only), picks A's display in the content picker, and must
// show A's marker colours where a grab of A's display by ffmpeg shows them; a click and typed
// text (one character of it with no key on the keyboard) reach A's window.
// In the app-host tests A is the real `brimvale` instead, with the host set-up the application
// makes (privacy input gate, microphone host, keyring stores), signed in beforehand by
// remote-host-process over A's secret store (no host of its own, only the session and the
// pairing code the application then restores), and hosting on ports its settings name.
// In the app-to-app tests B is a second `brimvale` too, on a desktop of its own, signed in the
// same way and driven only from outside: its windows read over AT-SPI, its pointer and keys
// moved by xdotool, its screen grabbed by ffmpeg.
#include "app/application/scene_windows.h"
#include "app/application/session_window_page.h"
#include "app/client/client_view.h"
#include "app/lifetime/live_remote_client_controller.h"
#include "app/lifetime/remote_control_port.h"
#include "remote/host_controller/remote_host_controller.h"

#include "account/session/session_against_service.h"
#include "core/run_sync.h"
#include "core/sentence_format.h"
#include "core/user_defaults.h"
#include "files/window/file_browser_pane.h"
#include "files/window/file_transfer_model.h"
#include "foundation/controls/clipboard_controls.h"
#include "foundation/diagnostics/connection_diagnostics.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localized_string.h"
#include "link/internet/internet_service.h"
#include "link/internet/webrtc_session.h"
#include "link/wire/session_geometry.h"
#include "media/remote_microphone_client.h"
#include "platform/audio/virtual_microphone.h"
#include "remote/client/content_picker.h"
#include "remote/client/remote_client.h"
#include "remote/client/screens/device_home_view.h"
#include "remote/client/screens/remote_desktop_canvas.h"
#include "remote/client/screens/session_notice_bar.h"
#include "remote/client/screens/session_tools_view.h"
#include "remote/client/screens/workspace_presentation.h"
#include "sharing/clipboard/clipboard_section.h"
#include "testing/remote_host/host_desktop.h"
#include "testing/standin/standin_signaling.h"
#include "testing/support/cut_texts.h"
#include "testing/support/line_reading_process.h"
#include "testing/support/outside_driver.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/reserved_port.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using ::brimvale::testing::LineReadingProcess;
using ::brimvale::testing::waitUntil;

const QString kEmail = QStringLiteral("person@example.com");
const QSize kHostScreen(1280, 800);
// Wide enough for the application's main window and its session window side by side.
const QSize kControllerScreen(1600, 1000);
constexpr QRgb kLeftMarker = 0xd04020;
constexpr QRgb kRightMarker = 0x2060c0;
// Two processes starting under a sanitizer on a loaded machine are slow; each wait ends at its
// event.
constexpr auto kPatience = 120s;

bool near(QRgb seen, QRgb wanted, int tolerance = 40) {
    return std::abs(qRed(seen) - qRed(wanted)) <= tolerance && std::abs(qGreen(seen) - qGreen(wanted)) <= tolerance &&
           std::abs(qBlue(seen) - qBlue(wanted)) <= tolerance;
}

QString describe(QRgb colour) {
    return QStringLiteral("#%1").arg(colour & 0xffffff, 6, 16, QLatin1Char('0'));
}

// "x,y,width,height" as the test window prints it.
QRect rectangle(const QByteArray& text) {
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() != 4) {
        return {};
    }
    return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()};
}

// Whether some process listens on TCP `port`, read from the kernel's socket tables so that the
// listener sees no connection.
bool someoneListensOn(std::uint16_t port) {
    const QByteArray local = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // "sl local_address rem_address st ...": 0A is LISTEN.
            if (fields.size() > 3 && fields[1].endsWith(local) && fields[3] == "0A") {
                return true;
            }
        }
    }
    return false;
}

// A computer's desktop on `display` with its private bus and secret store.
QProcessEnvironment desktopEnvironment(const testing::HostDesktop& desktop, const testing::StandInServer& server,
                                       const QString& display) {
    QProcessEnvironment environment = desktop.environment(server);
    environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

class RemoteControlEndToEndTest : public session_test::SessionAgainstService {
protected:
    void SetUp() override {
        SessionAgainstService::SetUp();
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the controlling side needs a display";
        ASSERT_TRUE(folder_.isValid());

        // A's desktop and the window on it.
        QProcessEnvironment desktop = QProcessEnvironment::systemEnvironment();
        desktop.insert(QStringLiteral("BRIMVALE_DESKTOP_SCREEN"),
                       QStringLiteral("%1x%2x24").arg(kHostScreen.width()).arg(kHostScreen.height()));
        desktop.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        testWindow_ = std::make_unique<LineReadingProcess>(QStringLiteral(BRIMVALE_WITH_DESKTOP),
                                                           QStringList{QStringLiteral(BRIMVALE_REMOTE_TEST_WINDOW)},
                                                           desktop);
        const QByteArray displayLine = testWindow_->waitForLine("DISPLAY ", kPatience);
        ASSERT_FALSE(displayLine.isEmpty()) << testWindow_->output().toStdString();
        hostDisplay_ = QString::fromUtf8(displayLine.mid(8).trimmed());
        const QList<QByteArray> shown = testWindow_->waitForLine("SHOWN ", kPatience).split(' ');
        ASSERT_EQ(shown.size(), 5) << testWindow_->output().toStdString();
        leftMarker_ = rectangle(shown[1]);
        rightMarker_ = rectangle(shown[2]);
        button_ = rectangle(shown[3]);
        edit_ = rectangle(shown[4]);
        ASSERT_FALSE(leftMarker_.isEmpty() || rightMarker_.isEmpty() || button_.isEmpty() || edit_.isEmpty());

        // A's host, signed in with an e-mail code of the account.
        if (overTheInternet_) {
            signalling_ = std::make_unique<testing::StandInSignaling>(*service_);
        }
        keyring_ = std::make_unique<testing::HostDesktop>(folder_.path() + QStringLiteral("/a"));
        ASSERT_TRUE(keyring_->started());
        QProcessEnvironment hostEnvironment = desktopEnvironment(*keyring_, *server_, hostDisplay_);
        if (withoutSoundServer_) {
            // No sound server answers where the host looks.
            hostEnvironment.insert(QStringLiteral("PULSE_SERVER"),
                                   QStringLiteral("unix:") + folder_.path() + QStringLiteral("/no-pulse/native"));
        }
        int port = 0;
        if (appHost_) {
            ASSERT_NO_FATAL_FAILURE(startAppHost(hostEnvironment));
            port = appHostPort_;
        } else {
            ASSERT_NO_FATAL_FAILURE(startProcessHost(hostEnvironment));
            port = processHostPort_;
        }

        if (appController_) {
            ASSERT_NO_FATAL_FAILURE(startAppController(port));
            return;
        }

        // B: this process, signed in to the same account, its controller on the port A listens on.
        UserDefaults::standard().setInteger(kRemoteControlPortKey, port);
        account_ = start(computer_);
        signIn(*account_, kEmail);
        if (overTheInternet_) {
            WebRTCSession::Options options;
            // Loopback only: nothing of this test leaves the machine.
            options.localAddresses = {QStringLiteral("127.0.0.1")};
            InternetService::Dependencies d = InternetService::standardDependencies(
                *account_, WebRTCSession::factory(ConnectionDiagnostics::shared(), options));
            d.keyStorage = computer_.key;
            internet_ = std::make_unique<InternetService>(std::move(d));
        }
        controller_ = std::make_unique<LiveRemoteClientController>();
        controller_->attach(*account_, internet_.get());
        ASSERT_NE(controller_->client(), nullptr);
    }

    void TearDown() override {
        delete sessionWindow_.data();
        page_.reset();
        if (controller_) {
            controller_->detachInternet();
            controller_->shutdown();
        }
        controller_.reset();
        internet_.reset();
        if (host_) {
            host_->tell("QUIT");
            host_->process().waitForFinished(30'000);
        }
        host_.reset();
        stopApp(appControllerProcess_, appControllerLog_);
        if (accessibilityBus_) {
            accessibilityBus_->terminate();
            accessibilityBus_->waitForFinished(10'000);
        }
        accessibilityBus_.reset();
        controllerKeyring_.reset();
        if (controllerDesktop_) {
            controllerDesktop_->process().closeWriteChannel();
            controllerDesktop_->process().waitForFinished(30'000);
        }
        controllerDesktop_.reset();
        stopApp(appHostProcess_, appHostLog_);
        if (hostAccessibilityBus_) {
            hostAccessibilityBus_->terminate();
            hostAccessibilityBus_->waitForFinished(10'000);
        }
        hostAccessibilityBus_.reset();
        keyring_.reset();
        signalling_.reset();
        if (testWindow_) {
            testWindow_->process().closeWriteChannel();
            testWindow_->process().waitForFinished(30'000);
        }
        testWindow_.reset();
        UserDefaults::standard().remove(kRemoteControlPortKey);
        SessionAgainstService::TearDown();
    }

    RemoteClient& client() { return *controller_->client(); }

    // A as remote-host-process: signs in, hosts, and says where.
    void startProcessHost(const QProcessEnvironment& environment) {
        QStringList hostOptions;
        if (overTheInternet_) {
            hostOptions << QStringLiteral("--internet");
        }
        if (withSoundServer_ || withoutSoundServer_) {
            // Computer audio and the controller's microphone, through the sound server the
            // environment names (or none).
            hostOptions << QStringLiteral("--audio");
        }
        host_ = std::make_unique<LineReadingProcess>(
            QStringLiteral(BRIMVALE_REMOTE_HOST_PROCESS),
            QStringList{kEmail, service_->issueVerificationToken(), keyring_->home()} + hostOptions,
            environment);
        ASSERT_NO_FATAL_FAILURE(signInTheHost(*host_, &hostDeviceID_));
        const QList<QByteArray> listening = host_->waitForLine("LISTENING ", kPatience).split(' ');
        ASSERT_EQ(listening.size(), 3) << host_->output().toStdString();
        processHostPort_ = listening[1].toInt();
        hostCode_ = QString::fromUtf8(listening[2]);
        if (overTheInternet_) {
            ASSERT_FALSE(host_->waitForLine("ONLINE", kPatience).isEmpty()) << host_->output().toStdString();
        }
    }

    // Gives the signing-in process the e-mail code the service sent; its device's id goes to
    // `deviceID`.
    void signInTheHost(LineReadingProcess& process, QString* deviceID) {
        ASSERT_FALSE(process.waitForLine("CODE-REQUESTED", kPatience).isEmpty())
            << process.output().toStdString();
        const std::optional<QString> code = service_->lastCode(kEmail);
        ASSERT_TRUE(code.has_value());
        process.tell("CODE " + code->toUtf8());
        const QByteArray signedIn = process.waitForLine("SIGNED-IN ", kPatience);
        ASSERT_FALSE(signedIn.isEmpty()) << process.output().toStdString();
        *deviceID = QString::fromUtf8(signedIn.mid(10).trimmed());
    }

    // A as the application: its session and pairing code made beforehand over A's secret store,
    // remote control switched on in its settings, then `brimvale` started on A's desktop; ready
    // once it listens.
    void startAppHost(const QProcessEnvironment& environment) {
        {
            LineReadingProcess signIn(QStringLiteral(BRIMVALE_REMOTE_HOST_PROCESS),
                                      {kEmail, service_->issueVerificationToken(), keyring_->home(),
                                       QStringLiteral("--sign-in-only")},
                                      environment);
            ASSERT_NO_FATAL_FAILURE(signInTheHost(signIn, &hostDeviceID_));
            const QByteArray stored = signIn.waitForLine("CODE-STORED ", kPatience);
            ASSERT_FALSE(stored.isEmpty()) << signIn.output().toStdString();
            hostCode_ = QString::fromUtf8(stored.mid(12).trimmed());
            ASSERT_TRUE(signIn.process().waitForFinished(60'000));
        }
        // Both sides read the remote-control port from their settings, so it is one no other test
        // can take before A binds it; the audio port the system picks (the host tells its
        // controllers which).
        appHostPort_ = testing::reservedLoopbackPort();
        const std::uint16_t audioPort = 0;
        ASSERT_NE(appHostPort_, 0);
        {
            UserDefaults settings(environment.value(QStringLiteral("BRIMVALE_HOME")) +
                                  QStringLiteral("/config/Brimvale.conf"));
            settings.setBool(RemoteHostController::kRemoteControlKey, true);
            settings.setInteger(kRemoteControlPortKey, appHostPort_);
            settings.setInteger(kRemoteAudioPortKey, audioPort);
        }
        appHostLog_ = folder_.path() + QStringLiteral("/a-brimvale.log");
        QProcessEnvironment appEnvironment = environment;
        if (hostDriven_) {
            // A's windows read from outside too, over an accessibility bus on A's session bus.
            hostAccessibilityBus_ = std::make_unique<QProcess>();
            hostAccessibilityBus_->setProcessEnvironment(environment);
            hostAccessibilityBus_->setProcessChannelMode(QProcess::ForwardedChannels);
            hostAccessibilityBus_->start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                         {QStringLiteral("--launch-immediately")});
            ASSERT_TRUE(hostAccessibilityBus_->waitForStarted(30'000));
            appEnvironment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
            hostDriver_ = std::make_unique<testing::OutsideDriver>(appEnvironment);
        }
        appHostEnvironment_ = appEnvironment;
        ASSERT_NO_FATAL_FAILURE(startApp(appEnvironment, appHostLog_, appHostProcess_));
        // The application's own sentence for a port another program holds ends the wait at once.
        const QString taken = QString::fromUtf8(RemoteHostController::kPortTakenText).arg(appHostPort_);
        ASSERT_TRUE(waitUntil(
                        [&] {
                            return someoneListensOn(appHostPort_) ||
                                   appHostProcess_->state() == QProcess::NotRunning ||
                                   logOf(appHostLog_).contains(taken);
                        },
                        kPatience) &&
                    appHostProcess_->state() == QProcess::Running && !logOf(appHostLog_).contains(taken))
            << "brimvale never listened on " << appHostPort_ << ": " << logOf(appHostLog_).toStdString();

        // The application's window opened over the test window: the test window comes to the front
        // again, as a user would bring it.
        ASSERT_TRUE(waitUntil(
            [&] {
                QProcess raise;
                QProcessEnvironment onA = QProcessEnvironment::systemEnvironment();
                onA.insert(QStringLiteral("DISPLAY"), hostDisplay_);
                raise.setProcessEnvironment(onA);
                raise.start(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--name"),
                             QStringLiteral("^Remote test window$"), QStringLiteral("windowactivate")});
                if (!raise.waitForFinished(30'000) || raise.exitCode() != 0) {
                    return false;
                }
                const QImage a = grabOfA();
                return a.size() == kHostScreen && near(a.pixel(leftMarker_.center()), kLeftMarker, 8) &&
                       near(a.pixel(rightMarker_.center()), kRightMarker, 8);
            },
            kPatience))
            << "the test window stays covered on A";
    }

    // B as a second `brimvale` on a desktop of its own, signed in to the account as A was, its
    // controller dialling the port A listens on. Its accessibility bus runs on its own session
    // bus, where the secret store is, so that a user's assistive tools (and the test) read its
    // windows.
    void startAppController(int hostPort) {
        QProcessEnvironment desktop = QProcessEnvironment::systemEnvironment();
        desktop.insert(
            QStringLiteral("BRIMVALE_DESKTOP_SCREEN"),
            QStringLiteral("%1x%2x24").arg(kControllerScreen.width()).arg(kControllerScreen.height()));
        // The desktop lasts while its holder reads standard input.
        controllerDesktop_ = std::make_unique<LineReadingProcess>(
            QStringLiteral(BRIMVALE_WITH_DESKTOP),
            QStringList{QStringLiteral("bash"), QStringLiteral("-c"),
                        QStringLiteral("echo \"DISPLAY $DISPLAY\"; exec cat")},
            desktop);
        const QByteArray displayLine = controllerDesktop_->waitForLine("DISPLAY ", kPatience);
        ASSERT_FALSE(displayLine.isEmpty()) << controllerDesktop_->output().toStdString();
        const QString display = QString::fromUtf8(displayLine.mid(8).trimmed());

        controllerKeyring_ = std::make_unique<testing::HostDesktop>(folder_.path() + QStringLiteral("/b"));
        ASSERT_TRUE(controllerKeyring_->started());
        QProcessEnvironment environment = desktopEnvironment(*controllerKeyring_, *server_, display);
        {
            LineReadingProcess signIn(QStringLiteral(BRIMVALE_REMOTE_HOST_PROCESS),
                                      {kEmail, service_->issueVerificationToken(), controllerKeyring_->home(),
                                       QStringLiteral("--sign-in-only")},
                                      environment);
            QString deviceID;
            ASSERT_NO_FATAL_FAILURE(signInTheHost(signIn, &deviceID));
            ASSERT_FALSE(signIn.waitForLine("CODE-STORED ", kPatience).isEmpty())
                << signIn.output().toStdString();
            ASSERT_TRUE(signIn.process().waitForFinished(60'000));
        }
        {
            UserDefaults settings(environment.value(QStringLiteral("BRIMVALE_HOME")) +
                                  QStringLiteral("/config/Brimvale.conf"));
            settings.setInteger(kRemoteControlPortKey, hostPort);
        }

        accessibilityBus_ = std::make_unique<QProcess>();
        accessibilityBus_->setProcessEnvironment(environment);
        accessibilityBus_->setProcessChannelMode(QProcess::ForwardedChannels);
        accessibilityBus_->start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                                 {QStringLiteral("--launch-immediately")});
        ASSERT_TRUE(accessibilityBus_->waitForStarted(30'000));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        appControllerLog_ = folder_.path() + QStringLiteral("/b-brimvale.log");
        ASSERT_NO_FATAL_FAILURE(startApp(environment, appControllerLog_, appControllerProcess_));
        driver_ = std::make_unique<testing::OutsideDriver>(environment);
        controllerDisplayEnvironment_ = environment;
    }

    // `brimvale` started in `environment`, its output to `log`.
    static void startApp(QProcessEnvironment environment, const QString& log,
                         std::unique_ptr<QProcess>& process) {
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardOutputFile(log);
        process->start(QStringLiteral(BRIMVALE_EXECUTABLE), {});
        ASSERT_TRUE(process->waitForStarted(60'000));
    }

    static QString logOf(const QString& log) {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(20'000)) : QString();
    }

    static void stopApp(std::unique_ptr<QProcess>& process, const QString& log) {
        if (!process) {
            return;
        }
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(30'000)) {
                ADD_FAILURE() << "brimvale did not end on SIGTERM: " << logOf(log).toStdString();
                process->kill();
                process->waitForFinished(10'000);
                process.reset();
                return;
            }
        }
        // SIGTERM is a quit like any other: a status that is not 0 (a sanitizer's report) fails.
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit) << logOf(log).toStdString();
        EXPECT_EQ(process->exitCode(), 0) << logOf(log).toStdString();
        process.reset();
    }

    // The "Remote devices" page as the shell builds it, opening the "remote-desktop" window as the
    // shell's open-window action does.
    // The window is the shell's kind: made once, hidden when it closes, shown again for the next
    // session.
    void showClientPage() {
        windows_.setFactory(SceneWindows::kRemoteDesktop, [this](const QString&) -> QWidget* {
            auto* window = new QWidget;
            window->setWindowTitle(client().computerName());
            auto* layout = new QVBoxLayout(window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(makeSessionWindowPage(window, controller_.get(), &presentation_, std::nullopt,
                                                    [](const QString&) {}));
            window->resize(1080, 760);
            return window;
        });
        page_ = std::make_unique<ClientView>(*controller_, [this](const QString& identifier) {
            if (QWidget* opened = windows_.open(identifier); identifier == SceneWindows::kRemoteDesktop) {
                sessionWindow_ = opened;
            }
        });
        RemoteClient* real = controller_->client();
        AccountSession* account = account_.get();
        page_->setPickerFactory([real](QWidget* parent, std::function<void()> onOpen) -> QDialog* {
            return new ContentPicker(*real, std::move(onOpen), parent);
        });
        page_->setHomeFactory(
            [real, account](QWidget* parent) -> QWidget* { return new DeviceHomeView(account, *real, parent); });
        page_->resize(900, 640);
        page_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    }

    // The dialog of `T` named `name` shown over the page; none while there is none.
    template <typename T>
    T* shownDialog(const QString& name) {
        for (T* dialog : page_->findChildren<T*>(name)) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Connects by address, or over the internet to A as a computer of the account, through the
    // connect sheet; then picks A's display in the content picker.
    void connectAndPickTheDisplay() {
        QPushButton* opener = nullptr;
        if (overTheInternet_) {
            // A's card appears once the account lists it as a host.
            const QString name = QStringLiteral("accountComputer-") + hostDeviceID_;
            ASSERT_TRUE(waitUntil([&] {
                if ((opener = page_->findChild<QPushButton*>(name)) != nullptr) {
                    return true;
                }
                runSync(account_->refreshDevices());
                return false;
            }, kPatience)) << "A is not among the account's computers";
        } else {
            opener = page_->findChild<QPushButton*>(QStringLiteral("connectByAddress"));
        }
        ASSERT_NE(opener, nullptr);
        const auto attempt = [&] {
            // The page is rebuilt as the client's state changes: its button is looked up again.
            if (!overTheInternet_) {
                opener = page_->findChild<QPushButton*>(QStringLiteral("connectByAddress"));
            } else {
                opener = page_->findChild<QPushButton*>(QStringLiteral("accountComputer-") + hostDeviceID_);
            }
            ASSERT_NE(opener, nullptr);
            QTest::mouseClick(opener, Qt::LeftButton);
            QDialog* sheet = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (sheet = shownDialog<QDialog>(QStringLiteral("deviceConnectSheet"))); }, 10s));
            auto* addressField = sheet->findChild<QLineEdit*>(QStringLiteral("connectAddress"));
            auto* codeField = sheet->findChild<QLineEdit*>(QStringLiteral("connectCode"));
            auto* connectButton = sheet->findChild<QPushButton*>(QStringLiteral("connectButton"));
            ASSERT_TRUE(codeField && connectButton);
            if (overTheInternet_) {
                EXPECT_EQ(addressField, nullptr) << "an account computer is reached by its id, not an address";
            } else {
                ASSERT_NE(addressField, nullptr);
                addressField->clear();
                QTest::keyClicks(addressField, QStringLiteral("127.0.0.1"));
            }
            codeField->clear();
            QTest::keyClicks(codeField, hostCode_);
            QTest::mouseClick(connectButton, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return client().connected() || client().error(); }, kPatience))
                << "neither welcomed nor refused";
        };
        ASSERT_NO_FATAL_FAILURE(attempt());
        // The application's host binds its port again while it settles after starting (sign-in,
        // the pairing code, the desktop's state): a connection refused in that moment is tried
        // again, as a user would press Connect again. A wrong code or a refusal is not.
        for (int retry = 0; appHost_ && retry < 3 && !client().connected() &&
                            client().error() == QString::fromUtf8(TolmConnection::kConnectFailedReason);
             ++retry) {
            QTest::qWait(1000);
            client().clearError();
            ASSERT_NO_FATAL_FAILURE(attempt());
        }
        ASSERT_TRUE(client().connected())
            << client().error().value_or(QString()).toStdString()
            << (appHost_ ? "\nthe host's log:\n" + logOf(appHostLog_).toStdString() : "");
        EXPECT_EQ(client().isInternetSession(), overTheInternet_);
        if (host_) {
            EXPECT_FALSE(host_->waitForLine("CONTROLLER ", kPatience).isEmpty())
                << host_->output().toStdString();
        }

        ASSERT_NO_FATAL_FAILURE(pickTheDisplay());
    }

    // Chooses A's display in the content picker the page opens, and waits for the session window.
    void pickTheDisplay() {
        // The landing page is rebuilt as the controller's state comes in: the button is looked up
        // each time.
        QAbstractButton* choose = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            choose = page_->findChild<QAbstractButton*>(QStringLiteral("chooseContent"));
            return choose != nullptr && choose->isVisible() && choose->isEnabled();
        }, kPatience)) << "no enabled Choose content";
        QTest::mouseClick(choose, Qt::LeftButton);
        // The page may make its picker again, and the picker rebuilds its controls, as the host's
        // state comes in: both are looked up each time.
        ContentPicker* picker = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (picker = shownDialog<ContentPicker>(QStringLiteral("contentPicker"))); }, 10s));
        QAbstractButton* displayMode = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            picker = shownDialog<ContentPicker>(QStringLiteral("contentPicker"));
            displayMode = picker ? picker->findChild<QAbstractButton*>(QStringLiteral("captureModeDisplay")) : nullptr;
            return displayMode != nullptr && displayMode->isEnabled() && !client().displays().empty();
        }, kPatience)) << "the host's displays never came; connected: " << client().connected() << ", error: "
                       << client().error().value_or(QString()).toStdString()
                       << (appHost_ ? "\nthe host's log:\n" + logOf(appHostLog_).toStdString() : "");
        QTest::mouseClick(displayMode, Qt::LeftButton);
        QPushButton* startButton = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            picker = shownDialog<ContentPicker>(QStringLiteral("contentPicker"));
            startButton = picker ? picker->findChild<QPushButton*>(QStringLiteral("startControl")) : nullptr;
            return startButton != nullptr && startButton->isEnabled();
        }, kPatience));
        QTest::mouseClick(startButton, Qt::LeftButton);
        ASSERT_FALSE(picker->validationError().has_value()) << picker->validationError()->toStdString();
        ASSERT_TRUE(waitUntil([&] { return (sessionWindow_ != nullptr && sessionWindow_->isVisible()) || client().error(); },
                              kPatience))
            << "the remote-desktop window never opened";
        ASSERT_FALSE(client().error().has_value()) << client().error()->toStdString();
        canvas_ = sessionWindow_->findChild<RemoteDesktopCanvas*>();
        ASSERT_NE(canvas_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sessionWindow_));
    }

    // Where a point of A's screen is in the canvas.
    QPoint inCanvas(QPoint onHost) const {
        const QRectF area = canvas_->pictureRect();
        return {static_cast<int>(area.x() + (onHost.x() + 0.5) * area.width() / kHostScreen.width()),
                static_cast<int>(area.y() + (onHost.y() + 0.5) * area.height() / kHostScreen.height())};
    }

    // B's window as the X server shows it.
    QImage screenshotOfB() const {
        QScreen* screen = sessionWindow_->screen();
        return screen->grabWindow(sessionWindow_->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // A's display as ffmpeg grabs it.
    QImage grabOfA() const {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        EXPECT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is not installed";
        const QString file = folder_.path() + QStringLiteral("/a.png");
        QProcess grab;
        grab.setProcessChannelMode(QProcess::ForwardedChannels);
        grab.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                            QStringLiteral("x11grab"), QStringLiteral("-video_size"),
                            QStringLiteral("%1x%2").arg(kHostScreen.width()).arg(kHostScreen.height()),
                            QStringLiteral("-i"), hostDisplay_, QStringLiteral("-frames:v"), QStringLiteral("1"), file});
        EXPECT_TRUE(grab.waitForFinished(60'000) && grab.exitCode() == 0);
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    // Both sides show each marker's colour at the marker's middle.
    bool markersShown(QString* report) {
        const QImage b = screenshotOfB();
        const QPoint offset = canvas_->mapTo(sessionWindow_, QPoint(0, 0));
        bool all = true;
        QString said;
        for (const auto& [marker, colour] : {std::pair{leftMarker_, kLeftMarker}, std::pair{rightMarker_, kRightMarker}}) {
            const QPoint atB = inCanvas(marker.center()) + offset;
            const QRgb seen = b.valid(atB) ? b.pixel(atB) : 0;
            said += QStringLiteral("B shows %1 for %2; ").arg(describe(seen), describe(colour));
            all = all && near(seen, colour);
        }
        *report = said;
        return all;
    }

    bool overTheInternet_ = false;
    bool appHost_ = false;
    bool withoutSoundServer_ = false;
    bool withSoundServer_ = false;
    QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/bv-XXXXXX")};
    std::unique_ptr<testing::StandInSignaling> signalling_;
    std::unique_ptr<LineReadingProcess> testWindow_;
    QString hostDisplay_;
    QRect leftMarker_, rightMarker_, button_, edit_;
    std::unique_ptr<testing::HostDesktop> keyring_;
    std::unique_ptr<LineReadingProcess> host_;
    int processHostPort_ = 0;
    bool appController_ = false;
    std::unique_ptr<LineReadingProcess> controllerDesktop_;
    std::unique_ptr<testing::HostDesktop> controllerKeyring_;
    std::unique_ptr<QProcess> accessibilityBus_;
    std::unique_ptr<QProcess> appControllerProcess_;
    QString appControllerLog_;
    QProcessEnvironment controllerDisplayEnvironment_;
    std::unique_ptr<testing::OutsideDriver> driver_;
    std::unique_ptr<QProcess> appHostProcess_;
    // A's own page driven from outside, as A's user would: its accessibility bus and driver.
    bool hostDriven_ = false;
    std::unique_ptr<QProcess> hostAccessibilityBus_;
    std::unique_ptr<testing::OutsideDriver> hostDriver_;
    std::uint16_t appHostPort_ = 0;
    QString appHostLog_;
    QProcessEnvironment appHostEnvironment_;
    QString hostCode_;
    QString hostDeviceID_;
    session_test::Computer computer_;
    std::unique_ptr<AccountSession> account_;
    std::unique_ptr<InternetService> internet_;
    std::unique_ptr<LiveRemoteClientController> controller_;
    WorkspacePresentation presentation_;
    SceneWindows windows_;
    std::unique_ptr<ClientView> page_;
    QPointer<QWidget> sessionWindow_;
    RemoteDesktopCanvas* canvas_ = nullptr;

    // A's test window, for xdotool on A.
    inline static const QStringList kTestWindow{QStringLiteral("search"), QStringLiteral("--name"),
                                                QStringLiteral("^Remote test window$")};

    // A's visible elements, one a line, for failure messages.
    QString treeOfA() const {
        QString text;
        for (const testing::OutsideElement& e : hostDriver_->tree(appHostProcess_->processId())) {
            if (e.visible) {
                text += e.role + QLatin1Char('|') + e.name + QLatin1Char('\n');
            }
        }
        return text;
    }
    // xdotool on A's display.
    bool onA(const QStringList& arguments) const {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), hostDisplay_);
        xdotool.setProcessEnvironment(environment);
        xdotool.start(QStringLiteral("xdotool"), arguments);
        return xdotool.waitForFinished(30'000) && xdotool.exitCode() == 0;
    }
    // A's element of `name` that is not a label (its title beside it), waiting for it.
    std::optional<testing::OutsideElement> waitOnA(const QString& name) const {
        std::optional<testing::OutsideElement> found;
        waitUntil(
            [&] {
                found = hostDriver_->find(appHostProcess_->processId(), [&](const testing::OutsideElement& e) {
                    return e.name == name && e.role != QLatin1String("label");
                });
                return found.has_value();
            },
            kPatience);
        return found;
    }
    // A's user puts the test window (which covers A's screen) aside and opens "This computer".
    void openThisComputerOnA() {
        ASSERT_TRUE(onA(kTestWindow + QStringList{QStringLiteral("windowminimize"), QStringLiteral("--sync")}));
        const std::optional<testing::OutsideElement> entry = waitOnA(QStringLiteral("This computer"));
        ASSERT_TRUE(entry) << "no This computer in A's sidebar:\n" << treeOfA().toStdString();
        ASSERT_TRUE(hostDriver_->click(*entry));
    }

    // B sees A's desktop and drives its window.
    void seeAndDrive();
    // A's user ends remote control on A's page: B shows nothing, says to choose, and can choose again.
    void endControlOnTheHost();
    // A's user switches remote control off (on A's page when A is the application): B's session
    // ends at once and says A did it.
    void switchOffOnTheHost();
    // The same with B the second `brimvale`, driven from outside.
    void seeAndDriveFromTheOtherApp();
    void connectFromTheOtherApp();
    // B's user opens Remote devices and connects to A by its address and code, typed into the
    // connect sheet with Return at the end; `chosen` is then B's "Choose content".
    void connectByAddressFromTheOtherApp(std::optional<testing::OutsideElement>* chosen);
    // Files opened in B's session window, the session ended by A's user, B connected again.
    void filesFromTheOtherApp();

    // Where A's picture is on B's screen, read from B's accessibility tree.
    struct Picture {
        QRectF area;
        QRect window;
        QPoint moved;
        QPoint at(QPoint onHost) const {
            return {static_cast<int>(area.x() + (onHost.x() + 0.5) * area.width() / kHostScreen.width()),
                    static_cast<int>(area.y() + (onHost.y() + 0.5) * area.height() / kHostScreen.height())};
        }
    };
    std::optional<Picture> pictureOfB() const;

    // A click at `at` in `widget`, made by the X server's pointer (xdotool), so that it meets
    // what a user's click meets: a window that a modal dialog blocks takes none.
    static void clickThroughX(const QWidget* widget, QPoint at) {
        const QPoint global = widget->mapToGlobal(at);
        QProcess xdotool;
        // The pointer comes from elsewhere, as a hand moves it.
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x() + 40),
                       QString::number(global.y() + 40), QStringLiteral("mousemove"), QStringLiteral("--sync"),
                       QString::number(global.x()), QString::number(global.y()), QStringLiteral("click"),
                       QStringLiteral("1")});
        ASSERT_TRUE(xdotool.waitForFinished(30'000) && xdotool.exitCode() == 0) << "xdotool";
    }

    // B's open "Files" sheet of the session window; none while there is none.
    QDialog* shownFilesSheet() const {
        for (QDialog* sheet : sessionWindow_->findChildren<QDialog*>(QStringLiteral("sessionFilesSheet"))) {
            if (sheet->isVisible()) {
                return sheet;
            }
        }
        return nullptr;
    }

    // The dialogs of B's application that are on screen, by title.
    static QStringList shownDialogs() {
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(window) != nullptr && window->isVisible()) {
                shown << window->windowTitle();
            }
        }
        return shown;
    }

    // "Files" in the session window's header, waiting for its sheet.
    QDialog* openFiles() {
        auto* button = sessionWindow_->findChild<QPushButton*>(QStringLiteral("sessionFilesButton"));
        EXPECT_NE(button, nullptr);
        if (button == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        QDialog* sheet = nullptr;
        waitUntil([&] { return (sheet = shownFilesSheet()) != nullptr; }, 10s);
        return sheet;
    }

    // The text of the error banner of B's "Files" sheet; none while it shows none.
    static std::optional<QString> shownFileError(const QDialog* sheet) {
        const auto* text = sheet->findChild<QLabel*>(QStringLiteral("fileErrorText"));
        if (text == nullptr || !text->isVisible() || text->text().isEmpty()) {
            return std::nullopt;
        }
        return text->text();
    }

    // A click through the X server on the row of `name` in `pane` once the pane lists it, in the
    // row's middle, clear of its checkbox: a folder opens, a file is selected.
    static void clickRow(const FileBrowserPane* pane, const QString& name) {
        const auto* list = pane->findChild<QListView*>(QStringLiteral("filePaneList"));
        ASSERT_NE(list, nullptr);
        QRect row;
        ASSERT_TRUE(waitUntil([&] {
            for (int r = 0; r < list->model()->rowCount(); ++r) {
                const QModelIndex index = list->model()->index(r, 0);
                if (index.data().toString() == name) {
                    row = list->visualRect(index);
                    return true;
                }
            }
            return false;
        }, kPatience)) << "no row " << name.toStdString();
        ASSERT_TRUE(list->viewport()->visibleRegion().contains(row.center()))
            << name.toStdString() << " is out of sight";
        // A hand's pause after the last click: two clicks near one place within the interval are a
        // double-click, whose second click the rows leave alone.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        ASSERT_NO_FATAL_FAILURE(clickThroughX(list->viewport(), row.center()));
    }

    // From the shared folders of `pane` (its folder button) into `folders`, one click each;
    // `shown` is the side's folder once it is listed, none while it is being read.
    static void openFolders(const FileBrowserPane* pane, const std::function<std::optional<QString>()>& shown,
                            const QStringList& folders) {
        const auto* roots = pane->findChild<QAbstractButton*>(QStringLiteral("filePaneRoots"));
        ASSERT_NE(roots, nullptr);
        ASSERT_NO_FATAL_FAILURE(clickThroughX(roots, roots->rect().center()));
        QString path;
        const auto arrived = [&] { return shown() == path && pane->inputs().path == path; };
        ASSERT_TRUE(waitUntil(arrived, kPatience)) << "the shared folders never showed";
        for (const QString& folder : folders) {
            ASSERT_NO_FATAL_FAILURE(clickRow(pane, folder));
            path += (path.isEmpty() ? QString() : QStringLiteral("/")) + folder;
            ASSERT_TRUE(waitUntil(arrived, kPatience))
                << path.toStdString() << " never opened; the side shows "
                << shown().value_or(QStringLiteral("(reading)")).toStdString() << ", the pane "
                << pane->inputs().path.toStdString() << " with " << pane->inputs().entries.size() << " rows "
                << pane->inputs().error.value_or(QString()).toStdString();
        }
    }

    // Every thread of process `pid` is stopped.
    static bool stopped(qint64 pid) {
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return !threads.isEmpty() && std::all_of(threads.begin(), threads.end(), [&](const QString& thread) {
            QFile stat(tasks.filePath(thread + QStringLiteral("/stat")));
            if (!stat.open(QIODevice::ReadOnly)) {
                return true;  // ended meanwhile
            }
            // "pid (name) state ...": the name may hold spaces and brackets, the state follows the last.
            const QByteArray line = stat.readAll();
            return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
        });
    }

    // Sends `file`, selected in B's sheet, and deletes it after B offered it and before A takes
    // the offer, as when it is deleted while a slow link carries the offer: B's engine fails as it
    // opens the file for its first chunk. A is held still meanwhile (stopped, and continued once
    // the file is gone) so that its answer cannot come first.
    // `whileStopped` runs after the file was deleted, while A still waits.
    void sendAndDeleteBeforeTheHostTakesIt(const QDialog* sheet, const QString& file,
                                           const std::function<void()>& whileStopped = {}) {
        const FileTransferModel& files = controller_->files();
        const QString name = QFileInfo(file).fileName();
        const auto rows = [&](bool activeOnly) {
            const std::vector<FileTransferItem>& items = files.snapshot().items;
            return std::count_if(items.begin(), items.end(), [&](const FileTransferItem& item) {
                return item.sending && item.name == name && (item.active || !activeOnly);
            });
        };
        const auto before = rows(false);
        const auto* send = sheet->findChild<FileBrowserPane*>(QStringLiteral("fileLocalPane"))
                               ->findChild<QPushButton*>(QStringLiteral("filePaneAction"));
        ASSERT_NE(send, nullptr);
        ASSERT_TRUE(waitUntil([&] { return send->isVisible() && send->isEnabled(); }, kPatience))
            << "Send stays off";
        const qint64 host = appHostProcess_->processId();
        ASSERT_EQ(::kill(static_cast<pid_t>(host), SIGSTOP), 0);
        const auto resume = qScopeGuard([host] { ::kill(static_cast<pid_t>(host), SIGCONT); });
        ASSERT_TRUE(waitUntil([&] { return stopped(host); }, 10s)) << "A never stopped";
        ASSERT_NO_FATAL_FAILURE(clickThroughX(send, send->rect().center()));
        ASSERT_TRUE(waitUntil([&] { return rows(false) > before && rows(true) == 1; }, kPatience))
            << "B never offered " << name.toStdString();
        const std::optional<QString> early = shownFileError(sheet);
        EXPECT_FALSE(early) << "an error shows before the send failed: " << early->toStdString();
        ASSERT_TRUE(QFile::remove(file));
        if (whileStopped) {
            ASSERT_NO_FATAL_FAILURE(whileStopped());
        }
    }

    // How many of A's lines start with `prefix`, and the last of them.
    int hostLines(const QByteArray& prefix, QByteArray* last = nullptr) const {
        int count = 0;
        for (const QByteArray& line : host_->output().split('\n')) {
            if (line.startsWith(prefix)) {
                ++count;
                if (last != nullptr) {
                    *last = line;
                }
            }
        }
        return count;
    }

    // B's accessibility tree, for failure messages; its screen is kept beside them.
    QString treeOfB() const {
        testing::keepScreenshot(driver_->grab(kControllerScreen),
                                QStringLiteral("remote-control-controller-at-failure"));
        QString text;
        for (const testing::OutsideElement& element : driver_->tree(appControllerProcess_->processId())) {
            if (element.visible) {
                text += QStringLiteral("%1|%2|%3,%4,%5,%6\n")
                            .arg(element.role, element.name)
                            .arg(element.frame.x())
                            .arg(element.frame.y())
                            .arg(element.frame.width())
                            .arg(element.frame.height());
            }
        }
        return text;
    }

    // The first of B's visible elements that `matches`, waiting for it.
    std::optional<testing::OutsideElement> waitInB(
        const std::function<bool(const testing::OutsideElement&)>& matches,
        std::chrono::milliseconds patience = kPatience) const {
        std::optional<testing::OutsideElement> found;
        waitUntil(
            [&] { return (found = driver_->find(appControllerProcess_->processId(), matches)).has_value(); },
            patience);
        return found;
    }
    std::optional<testing::OutsideElement> waitInB(const QString& role, const QString& name,
                                                   std::chrono::milliseconds patience = kPatience) const {
        return waitInB([&](const testing::OutsideElement& e) { return e.role == role && e.name == name; },
                       patience);
    }
};

// The session window itself over the local link, against remote-host-process.
class RemoteControlSessionWindowTest : public RemoteControlEndToEndTest {};

class RemoteControlOverTheInternetTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlOverTheInternetTest() { overTheInternet_ = true; }
};

class RemoteControlOverTheInternetSwitchedOffTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlOverTheInternetSwitchedOffTest() { overTheInternet_ = true; }
};

class RemoteControlWithoutASoundServerTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlWithoutASoundServerTest() { withoutSoundServer_ = true; }
};

class RemoteControlWithASoundServerTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlWithASoundServerTest() { withSoundServer_ = true; }
};

// A is the application itself, without a sound server and with one.
class RemoteControlAppHostTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlAppHostTest() {
        appHost_ = true;
        withoutSoundServer_ = true;
    }
};

// A and B are both the application, B driven from outside as a user would.
class RemoteControlAppToAppTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlAppToAppTest() {
        appHost_ = true;
        appController_ = true;
        withoutSoundServer_ = true;
    }
};

// The same, with A's page driven from outside too.
class RemoteControlAppToAppFilesTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlAppToAppFilesTest() {
        appHost_ = true;
        appController_ = true;
        withoutSoundServer_ = true;
        hostDriven_ = true;
    }
};

class RemoteControlAppToAppWithASoundServerTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlAppToAppWithASoundServerTest() {
        appHost_ = true;
        appController_ = true;
        withSoundServer_ = true;
    }
};

class RemoteControlAppHostEndsControlTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlAppHostEndsControlTest() {
        appHost_ = true;
        withSoundServer_ = true;
        hostDriven_ = true;
    }
};

class RemoteControlAppHostSwitchesOffTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlAppHostSwitchesOffTest() {
        appHost_ = true;
        withoutSoundServer_ = true;
        hostDriven_ = true;
    }
};

class RemoteControlAppHostWithASoundServerTest : public RemoteControlEndToEndTest {
protected:
    RemoteControlAppHostWithASoundServerTest() {
        appHost_ = true;
        withSoundServer_ = true;
    }
};

void RemoteControlEndToEndTest::seeAndDrive() {
    ASSERT_NO_FATAL_FAILURE(showClientPage());
    ASSERT_NO_FATAL_FAILURE(connectAndPickTheDisplay());

    // The picture: B shows A's marker colours where ffmpeg's grab of A's display has them.
    const QImage a = grabOfA();
    ASSERT_EQ(a.size(), kHostScreen);
    for (const auto& [marker, colour] : {std::pair{leftMarker_, kLeftMarker}, std::pair{rightMarker_, kRightMarker}}) {
        EXPECT_TRUE(near(a.pixel(marker.center()), colour, 8))
            << "A's grab shows " << describe(a.pixel(marker.center())).toStdString() << " for "
            << describe(colour).toStdString();
    }
    QString seen;
    ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();
    const QString road = overTheInternet_ ? QStringLiteral("internet")
                         : appHost_       ? QStringLiteral("app-host")
                                          : QStringLiteral("local");
    testing::keepScreenshot(screenshotOfB(), QStringLiteral("remote-control-controller-") + road);
    testing::keepScreenshot(a, QStringLiteral("remote-control-host-") + road);

    // A click on the counter in B's canvas clicks it on A.
    QTest::mouseClick(canvas_, Qt::LeftButton, Qt::NoModifier, inCanvas(button_.center()));
    EXPECT_FALSE(testWindow_->waitForLine("CLICKS 1", kPatience).isEmpty()) << testWindow_->output().toStdString();

    // Typed keys and a character no key makes, as an input method commits it, reach A's edit.
    QTest::mouseClick(canvas_, Qt::LeftButton, Qt::NoModifier, inCanvas(edit_.center()));
    sessionWindow_->activateWindow();
    canvas_->setFocus();
    ASSERT_TRUE(waitUntil([&] { return canvas_->hasFocus(); }, 10s));
    QProcess keys;
    keys.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("h"), QStringLiteral("i")});
    ASSERT_TRUE(keys.waitForFinished(30'000) && keys.exitCode() == 0) << "xdotool";
    EXPECT_FALSE(testWindow_->waitForLine("TEXT hi", kPatience).isEmpty()) << testWindow_->output().toStdString();
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("\u20ac"));
    QCoreApplication::sendEvent(canvas_, &committed);
    EXPECT_FALSE(testWindow_->waitForLine(QString::fromUtf8("TEXT hi\u20ac").toUtf8(), kPatience).isEmpty())
        << testWindow_->output().toStdString();

    if (withoutSoundServer_) {
        // The session window says why the microphone is missing, while input went through.
        auto* bar = sessionWindow_->findChild<SessionNoticeBar*>(QStringLiteral("sessionNoticeBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(waitUntil([&] {
            return bar->shownText().startsWith(
                QStringLiteral("No sound server answers on the controlled computer (PulseAudio or PipeWire)"));
        }, kPatience)) << "the session window shows: " << bar->shownText().toStdString();
        testing::keepScreenshot(screenshotOfB(), QStringLiteral("remote-control-controller-no-sound-server") +
                                                     (appHost_ ? QStringLiteral("-app-host") : QString()));
    }

    if (withSoundServer_) {
        // The host made its virtual input and answered the controller's microphone link.
        RemoteMicrophoneClient* microphone = controller_->microphone();
        ASSERT_NE(microphone, nullptr);
        EXPECT_TRUE(waitUntil([&] { return microphone->ready(); }, kPatience))
            << "the microphone says: " << microphone->status().toStdString();
        auto* bar = sessionWindow_->findChild<SessionNoticeBar*>(QStringLiteral("sessionNoticeBar"));
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->shownText().startsWith(QStringLiteral("No sound server"))) << bar->shownText().toStdString();
    }

    client().disconnect();
    if (host_) {
        EXPECT_FALSE(host_->waitForLine("CONTROLLER -", kPatience).isEmpty())
            << host_->output().toStdString();
    }
}

// Whether the sound server of the environment lists the source the host makes for the
// controller's microphone.
bool theMicrophoneSourceIsThere() {
    QProcess sources;
    sources.start(QStringLiteral("pactl"),
                  {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")});
    return sources.waitForFinished(30'000) &&
           sources.readAllStandardOutput().contains(VirtualMicrophone::kSourceName);
}

// What the sound server of the environment answers to `arguments` of pactl.
QString pactl(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    process.waitForFinished(30'000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// B's user connects by address and chooses A's desktop, until B's session window shows a canvas.
void RemoteControlEndToEndTest::connectByAddressFromTheOtherApp(std::optional<testing::OutsideElement>* chosen) {
    using testing::OutsideElement;
    const auto button = [](const QString& name) {
        return [name](const OutsideElement& e) {
            return e.role == QLatin1String("push button") && e.name == name;
        };
    };
    // B's "Remote devices" page, from its sidebar.
    std::optional<OutsideElement> entry = waitInB([](const OutsideElement& e) {
        return e.name == QLatin1String("Remote devices") && e.role != QLatin1String("label");
    });
    ASSERT_TRUE(entry) << "no Remote devices in B's sidebar:\n"
                       << treeOfB().toStdString();
    ASSERT_TRUE(driver_->click(*entry));

    // The connect sheet: A's address and code typed, Return presses Connect. The application's
    // host binds its port again while it settles after starting: a refused connection is tried
    // again, as a user would press Connect again.
    const QString refused = QString::fromUtf8(TolmConnection::kConnectFailedReason);
    std::optional<OutsideElement> choose;
    for (int attempt = 0; attempt < 4 && !choose; ++attempt) {
        std::optional<OutsideElement> byAddress = waitInB(button(QStringLiteral("Connect by IP address")));
        ASSERT_TRUE(byAddress) << treeOfB().toStdString();
        ASSERT_TRUE(driver_->click(*byAddress));
        std::optional<OutsideElement> address = waitInB([](const OutsideElement& e) {
            return e.role == QLatin1String("text") && e.name == QLatin1String("IP address") && e.focused;
        });
        ASSERT_TRUE(address) << "the sheet's address field has no focus:\n" << treeOfB().toStdString();
        ASSERT_TRUE(driver_->type(QStringLiteral("127.0.0.1")));
        ASSERT_TRUE(driver_->keys({QStringLiteral("Tab")}));
        ASSERT_TRUE(driver_->type(hostCode_));
        ASSERT_TRUE(driver_->keys({QStringLiteral("Return")}));
        std::optional<OutsideElement> outcome = waitInB([&](const OutsideElement& e) {
            return (e.role == QLatin1String("push button") && e.name == QLatin1String("Choose content")) ||
                   (e.role == QLatin1String("label") && e.name == refused);
        });
        ASSERT_TRUE(outcome) << "neither welcomed nor refused:\n" << treeOfB().toStdString();
        if (outcome->name == refused) {
            // The refusal stays on the sheet; it is closed and opened again.
            ASSERT_TRUE(driver_->keys({QStringLiteral("Escape")}));
            QTest::qWait(1000);
            continue;
        }
        choose = outcome;
    }
    ASSERT_TRUE(choose) << "A never took the connection:\n" << logOf(appHostLog_).toStdString();
    *chosen = choose;
}

void RemoteControlEndToEndTest::connectFromTheOtherApp() {
    using testing::OutsideElement;
    std::optional<OutsideElement> choose;
    ASSERT_NO_FATAL_FAILURE(connectByAddressFromTheOtherApp(&choose));

    // The content picker: Desktop (one of a choice, read as a radio button), then its start
    // button. Desktop is enabled once A's displays came, so it is pressed until the picker offers
    // to start.
    ASSERT_TRUE(driver_->click(*choose));
    // The picker is placed again by the window manager as its contents change size, so where
    // its buttons are is read again each time.
    const QString pickerTitle = QStringLiteral("Remote content");
    std::optional<OutsideElement> canvas;
    bool desktopChosen = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<OutsideElement> tree = driver_->tree(appControllerProcess_->processId());
            const auto shown = [&](const std::function<bool(const OutsideElement&)>& matches)
                -> std::optional<OutsideElement> {
                for (const OutsideElement& e : tree) {
                    if (e.visible && !e.frame.isEmpty() && matches(e)) {
                        return e;
                    }
                }
                return std::nullopt;
            };
            if ((canvas = shown([](const OutsideElement& e) {
                     return e.name == QLatin1String("remoteDesktopCanvas");
                 }))) {
                return true;
            }
            const std::optional<OutsideElement> picker = shown([&](const OutsideElement& e) {
                return e.role == QLatin1String("dialog") && e.name == pickerTitle;
            });
            if (!picker) {
                return false;
            }
            const QPoint moved = driver_->misplacement(*picker, pickerTitle);
            // "Mirror the computer's existing desktop." says Desktop is chosen; "Add and open" on a
            // host with workspaces, "Start control" on one without.
            desktopChosen =
                shown([](const OutsideElement& e) {
                    return e.name == QString::fromUtf8("Mirror the computer\u2019s existing desktop.");
                }).has_value();
            if (!desktopChosen) {
                if (const auto desktop = shown([](const OutsideElement& e) {
                        return e.name == QLatin1String("Desktop") && e.role == QLatin1String("radio button");
                    })) {
                    driver_->click(desktop->frame.center() + moved);
                }
                return false;
            }
            if (const auto start = shown([](const OutsideElement& e) {
                    return e.role == QLatin1String("push button") &&
                           (e.name == QLatin1String("Add and open") ||
                            e.name == QLatin1String("Start control"));
                })) {
                driver_->click(start->frame.center() + moved);
            }
            return false;
        },
        kPatience))
        << "the remote-desktop window never opened:\n"
        << treeOfB().toStdString() << "\nB's log:\n"
        << logOf(appControllerLog_).toStdString() << "\nA's log:\n"
        << logOf(appHostLog_).toStdString();
}

// Where A's picture is on B's screen, read again before each use: the session window is
// placed by the window manager and its bar of notices moves the picture when it shows.
// The window is the first element holding the canvas, named by its title.
std::optional<RemoteControlEndToEndTest::Picture> RemoteControlEndToEndTest::pictureOfB() const {
    using testing::OutsideElement;
    const QList<OutsideElement> tree = driver_->tree(appControllerProcess_->processId());
    const auto canvasIn = std::find_if(tree.begin(), tree.end(), [](const OutsideElement& e) {
        return e.visible && e.name == QLatin1String("remoteDesktopCanvas");
    });
    if (canvasIn == tree.end()) {
        return std::nullopt;
    }
    const auto windowIn = std::find_if(tree.begin(), tree.end(), [&](const OutsideElement& e) {
        return e.visible && !e.name.isEmpty() && e.frame.contains(canvasIn->frame) &&
               e.frame != canvasIn->frame;
    });
    if (windowIn == tree.end()) {
        return std::nullopt;
    }
    Picture picture;
    picture.moved = driver_->misplacement(*windowIn, windowIn->name);
    picture.window = windowIn->frame;
    picture.area = aspectFitRect(QSizeF(kHostScreen), QRectF(canvasIn->frame.translated(picture.moved)));
    return picture;
}

void RemoteControlEndToEndTest::seeAndDriveFromTheOtherApp() {
    using testing::OutsideElement;
    if (withSoundServer_) {
        ASSERT_FALSE(theMicrophoneSourceIsThere()) << "left over from before";
    }
    ASSERT_NO_FATAL_FAILURE(connectFromTheOtherApp());
    const auto pictureOnB = [this] { return pictureOfB(); };
    if (withoutSoundServer_) {
        // The host's notice about its microphone, inside B's session window.
        const QString notice =
            QStringLiteral("No sound server answers on the controlled computer (PulseAudio or PipeWire)");
        std::optional<OutsideElement> shown;
        std::optional<Picture> picture;
        ASSERT_TRUE(waitUntil(
            [&] {
                picture = pictureOnB();
                // The main window's page says it too; the one looked for is in the session window.
                shown = picture ? driver_->find(appControllerProcess_->processId(),
                                                [&](const OutsideElement& e) {
                                                    return e.role == QLatin1String("label") &&
                                                           e.name.startsWith(notice) &&
                                                           picture->window.contains(e.frame);
                                                })
                                : std::nullopt;
                return shown.has_value();
            },
            kPatience))
            << "B's windows show:\n"
            << treeOfB().toStdString() << "\nA's log:\n"
            << logOf(appHostLog_).toStdString();
        // And the screen shows text there: dark letters on a light ground, nothing over them.
        const QImage screen = driver_->grab(kControllerScreen);
        const QRect area = shown->frame.translated(picture->moved) & screen.rect();
        int darkest = 255;
        int lightest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const int grey = qGray(screen.pixel(x, y));
                darkest = std::min(darkest, grey);
                lightest = std::max(lightest, grey);
            }
        }
        EXPECT_TRUE(!area.isEmpty() && darkest < 100 && lightest > 200)
            << "the notice's place on B's screen spans greys " << darkest << " to " << lightest;
        testing::keepScreenshot(screen,
                                QStringLiteral("remote-control-controller-no-sound-server-app-to-app"));
    }

    // B's session window shows A's marker colours where A's own screen has them.
    const QImage a = grabOfA();
    ASSERT_EQ(a.size(), kHostScreen);
    QImage b;
    QString seen;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::optional<Picture> picture = pictureOnB();
            b = driver_->grab(kControllerScreen);
            seen.clear();
            bool all = picture && !b.isNull();
            for (const auto& [marker, colour] :
                 {std::pair{leftMarker_, kLeftMarker}, std::pair{rightMarker_, kRightMarker}}) {
                const QPoint at = picture ? picture->at(marker.center()) : QPoint(-1, -1);
                const QRgb shown = b.valid(at) ? b.pixel(at) : 0;
                seen += QStringLiteral("B shows %1 for %2; ").arg(describe(shown), describe(colour));
                all = all && near(shown, colour) && near(a.pixel(marker.center()), colour, 8);
            }
            return all;
        },
        kPatience))
        << seen.toStdString() << "\n"
        << treeOfB().toStdString();
    testing::keepScreenshot(b, QStringLiteral("remote-control-controller-app-to-app"));
    testing::keepScreenshot(a, QStringLiteral("remote-control-host-app-to-app"));

    // A click on the counter in B's picture clicks it on A; typed text reaches A's edit. (A
    // character without a key is left to the in-process tests: xdotool makes one by changing the
    // keymap for the moment of the press, which B may read before or after it.)
    // A read of the tree can come back empty on a loaded machine (AT-SPI answers late): it is
    // read again.
    std::optional<Picture> picture;
    const auto readPicture = [&] {
        return waitUntil([&] { return (picture = pictureOnB()).has_value(); }, kPatience);
    };
    ASSERT_TRUE(readPicture()) << treeOfB().toStdString();
    ASSERT_TRUE(driver_->click(picture->at(button_.center())));
    EXPECT_FALSE(testWindow_->waitForLine("CLICKS 1", kPatience).isEmpty())
        << testWindow_->output().toStdString();
    ASSERT_TRUE(readPicture()) << treeOfB().toStdString();
    ASSERT_TRUE(driver_->click(picture->at(edit_.center())));
    ASSERT_TRUE(driver_->type(QStringLiteral("hi")));
    EXPECT_FALSE(testWindow_->waitForLine("TEXT hi", kPatience).isEmpty())
        << testWindow_->output().toStdString();
    if (withSoundServer_) {
        // A made the controller's microphone on the sound server, as its tools list it, and B's
        // session window does not say it could not.
        ASSERT_TRUE(waitUntil(theMicrophoneSourceIsThere, kPatience))
            << "no microphone source on the host's sound server:\n"
            << logOf(appHostLog_).toStdString();
        EXPECT_FALSE(driver_->find(appControllerProcess_->processId(), [](const OutsideElement& e) {
            return e.name.startsWith(QLatin1String("No sound server"));
        })) << treeOfB().toStdString();
    }
}

void RemoteControlEndToEndTest::filesFromTheOtherApp() {
    using testing::OutsideElement;
    ASSERT_NO_FATAL_FAILURE(seeAndDriveFromTheOtherApp());
    const qint64 b = appControllerProcess_->processId();
    const auto fileSheetOnB = [&] {
        return driver_->find(b, QStringLiteral("dialog"), QStringLiteral("File transfer"));
    };

    // B's user opens "Files" in the session window's header.
    std::optional<Picture> picture;
    std::optional<OutsideElement> files;
    ASSERT_TRUE(waitUntil(
        [&] {
            picture = pictureOfB();
            files = picture ? driver_->find(b,
                                            [&](const OutsideElement& e) {
                                                return e.role == QLatin1String("push button") &&
                                                       e.name == QLatin1String("Files") &&
                                                       picture->window.contains(e.frame);
                                            })
                            : std::nullopt;
            return files.has_value();
        },
        kPatience))
        << "no Files in B's session window:\n"
        << treeOfB().toStdString();
    ASSERT_TRUE(driver_->click(files->frame.center() + picture->moved));
    ASSERT_TRUE(waitUntil([&] { return fileSheetOnB().has_value(); }, kPatience))
        << "no File transfer sheet on B:\n"
        << treeOfB().toStdString();
    testing::keepScreenshot(driver_->grab(kControllerScreen), QStringLiteral("remote-control-app-files-sheet"));

    // A's user turns remote control off: B's session ends, its window and the sheet with it.
    ASSERT_TRUE(onA(kTestWindow + QStringList{QStringLiteral("windowminimize"), QStringLiteral("--sync")}));
    const std::optional<OutsideElement> entry = waitOnA(QStringLiteral("This computer"));
    ASSERT_TRUE(entry) << "no This computer in A's sidebar:\n" << treeOfA().toStdString();
    ASSERT_TRUE(hostDriver_->click(*entry));
    std::optional<OutsideElement> allow = waitOnA(QStringLiteral("Allow remote control"));
    ASSERT_TRUE(allow) << "no Allow remote control on A's page:\n" << treeOfA().toStdString();
    ASSERT_TRUE(hostDriver_->click(*allow));
    ASSERT_TRUE(waitUntil([&] { return !someoneListensOn(appHostPort_); }, kPatience)) << "A listens on";
    EXPECT_TRUE(waitUntil([&] { return !pictureOfB() && !fileSheetOnB(); }, kPatience))
        << "B keeps its session window or its sheet:\n"
        << treeOfB().toStdString();
    testing::keepScreenshot(driver_->grab(kControllerScreen), QStringLiteral("remote-control-app-after-remote-off"));

    // On again, and B connects anew: its session window takes the click that reaches A's window.
    allow = waitOnA(QStringLiteral("Allow remote control"));
    ASSERT_TRUE(allow);
    ASSERT_TRUE(hostDriver_->click(*allow));
    const QString taken = QString::fromUtf8(RemoteHostController::kPortTakenText).arg(appHostPort_);
    ASSERT_TRUE(waitUntil([&] { return someoneListensOn(appHostPort_) || logOf(appHostLog_).contains(taken); },
                          kPatience) &&
                !logOf(appHostLog_).contains(taken))
        << "A never listened again:\n" << logOf(appHostLog_).toStdString();
    ASSERT_TRUE(onA(kTestWindow + QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync")}));
    ASSERT_NO_FATAL_FAILURE(connectFromTheOtherApp());
    QString seen;
    const QImage a = grabOfA();
    ASSERT_TRUE(waitUntil(
        [&] {
            picture = pictureOfB();
            const QImage screen = driver_->grab(kControllerScreen);
            const QPoint at = picture ? picture->at(leftMarker_.center()) : QPoint(-1, -1);
            seen = describe(screen.valid(at) ? screen.pixel(at) : 0);
            return picture && screen.valid(at) && near(screen.pixel(at), kLeftMarker) &&
                   near(a.pixel(leftMarker_.center()), kLeftMarker, 8);
        },
        kPatience))
        << "B shows " << seen.toStdString() << " for A's left marker:\n"
        << treeOfB().toStdString();
    EXPECT_FALSE(fileSheetOnB().has_value());
    testing::keepScreenshot(driver_->grab(kControllerScreen), QStringLiteral("remote-control-app-next-session"));
    ASSERT_TRUE(driver_->click(picture->at(button_.center())));
    EXPECT_FALSE(testWindow_->waitForLine("CLICKS 2", kPatience).isEmpty())
        << "the click never reached A: " << testWindow_->output().toStdString();
}

void RemoteControlEndToEndTest::endControlOnTheHost() {
    using testing::OutsideElement;
    ASSERT_NO_FATAL_FAILURE(showClientPage());
    ASSERT_NO_FATAL_FAILURE(connectAndPickTheDisplay());
    QString seen;
    ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();
    RemoteMicrophoneClient* microphone = controller_->microphone();
    ASSERT_NE(microphone, nullptr);
    ASSERT_TRUE(waitUntil([&] { return microphone->ready(); }, kPatience))
        << "the microphone says: " << microphone->status().toStdString();

    // On A: its window in front, "This computer" in its sidebar, then "End remote control".
    ASSERT_NO_FATAL_FAILURE(openThisComputerOnA());
    const qint64 pid = appHostProcess_->processId();
    // A's "Files" sheet closes by its own ✕.
    const std::optional<OutsideElement> files = waitOnA(QStringLiteral("Files"));
    ASSERT_TRUE(files) << "no Files on A's page:\n" << treeOfA().toStdString();
    ASSERT_TRUE(hostDriver_->click(*files));
    const std::optional<OutsideElement> cross = waitOnA(QStringLiteral("Close file transfer"));
    ASSERT_TRUE(cross) << "no ✕ on A's File transfer sheet:\n" << treeOfA().toStdString();
    testing::keepScreenshot(grabOfA(), QStringLiteral("remote-control-host-files-sheet"));
    // The window manager may place the sheet after the toolkit did: the ✕ is where the sheet is.
    const std::optional<OutsideElement> sheetOnA =
        hostDriver_->find(pid, QStringLiteral("dialog"), QStringLiteral("File transfer"));
    const QPoint moved = sheetOnA ? hostDriver_->misplacement(*sheetOnA, QStringLiteral("File transfer")) : QPoint();
    ASSERT_TRUE(hostDriver_->click(cross->frame.center() + moved));
    EXPECT_TRUE(waitUntil(
        [&] {
            return !hostDriver_->find(pid, [](const OutsideElement& e) {
                return e.name == QLatin1String("Close file transfer");
            });
        },
        kPatience))
        << "A's File transfer sheet stays after its ✕:\n" << treeOfA().toStdString();

    const std::optional<OutsideElement> end = waitOnA(QStringLiteral("End remote control"));
    ASSERT_TRUE(end) << "no End remote control on A's page:\n" << treeOfA().toStdString();
    testing::keepScreenshot(grabOfA(), QStringLiteral("remote-control-host-page-before-ending"));
    ASSERT_TRUE(hostDriver_->click(*end));

    // B: the picture is gone, nothing streams or starts, and the session window says to choose.
    ASSERT_TRUE(waitUntil(
        [&] {
            return client().workspaces().empty() && !client().streaming() && !client().starting() &&
                   client().status() == QStringLiteral("Choose an app or window");
        },
        kPatience))
        << "B's status: " << client().status().toStdString();
    EXPECT_TRUE(client().connected()) << "the connection stays";
    auto* chooseAgain = sessionWindow_->findChild<QPushButton*>(QStringLiteral("sessionChooseContent"));
    ASSERT_NE(chooseAgain, nullptr);
    EXPECT_TRUE(waitUntil([&] { return chooseAgain->isVisible(); }, 10s))
        << "the session window offers no choice";
    EXPECT_FALSE(canvas_->isVisible()) << "the last picture is still shown";
    auto* bar = sessionWindow_->findChild<SessionNoticeBar*>(QStringLiteral("sessionNoticeBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->shownText().contains(QStringLiteral("microphone"), Qt::CaseInsensitive))
        << "the session window shows: " << bar->shownText().toStdString();
    // And it says who ended the content.
    EXPECT_TRUE(waitUntil(
        [&] { return bar->shownText() == client().computerName() + QStringLiteral(" stopped sharing this content."); },
        10s))
        << "the session window shows: " << bar->shownText().toStdString();
    EXPECT_FALSE(microphone->ready()) << "the microphone still streams";
    const QImage b = screenshotOfB();
    testing::keepScreenshot(b, QStringLiteral("remote-control-controller-after-the-host-ended"));
    testing::keepScreenshot(grabOfA(), QStringLiteral("remote-control-host-page-after-ending"));
    // Neither of A's marker colours is left on B.
    const QPoint offset = canvas_->mapTo(sessionWindow_, QPoint(0, 0));
    for (const auto& [marker, colour] :
         {std::pair{leftMarker_, kLeftMarker}, std::pair{rightMarker_, kRightMarker}}) {
        const QPoint at = inCanvas(marker.center()) + offset;
        EXPECT_FALSE(b.valid(at) && near(b.pixel(at), colour))
            << "B still shows " << describe(colour).toStdString();
    }

    // B chooses A's display again, and sees it.
    ASSERT_TRUE(onA(kTestWindow + QStringList{QStringLiteral("windowactivate"), QStringLiteral("--sync")}));
    ASSERT_NO_FATAL_FAILURE(pickTheDisplay());
    ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();
}

// The user's road: "Files" opened in the session window, closed by its own ✕, opened again, and
// the session ended by a Disconnect on the main window, then by A's user turning remote control
// off. Each time the sheet goes with the session window, and the next session's window takes the
// click that reaches A's test window.
TEST_F(RemoteControlSessionWindowTest, AFilesSheetGoesWithItsSessionAndTheNextWindowTakesClicks) {
    ASSERT_NO_FATAL_FAILURE(showClientPage());
    ASSERT_NO_FATAL_FAILURE(connectAndPickTheDisplay());
    QString seen;
    ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();

    QDialog* sheet = openFiles();
    ASSERT_NE(sheet, nullptr) << "no File transfer sheet";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    QAbstractButton* cross = nullptr;
    for (auto* button : sheet->findChildren<QAbstractButton*>()) {
        if (button->accessibleName() == QStringLiteral("Close file transfer") && button->isVisible()) {
            cross = button;
        }
    }
    ASSERT_NE(cross, nullptr) << "the sheet has no ✕";
    testing::keepScreenshot(sheet->screen()->grabWindow(0).toImage(),
                            QStringLiteral("remote-control-controller-files-sheet"));
    ASSERT_NO_FATAL_FAILURE(clickThroughX(cross, cross->rect().center()));
    EXPECT_TRUE(waitUntil([&] { return shownFilesSheet() == nullptr; }, 10s)) << "the ✕ left the sheet open";

    int clicks = 0;
    for (const bool hostTurnsItOff : {false, true}) {
        SCOPED_TRACE(hostTurnsItOff ? "A turns remote control off" : "a Disconnect on B");
        ASSERT_NE(openFiles(), nullptr) << "no File transfer sheet";
        const int endedBefore = hostLines("CONTROLLER -");
        if (hostTurnsItOff) {
            const int listenedBefore = hostLines("LISTENING ");
            host_->tell("REMOTE-OFF");
            ASSERT_TRUE(waitUntil([&] { return !client().connected(); }, kPatience)) << "B stays connected";
            host_->tell("REMOTE-ON");
            QByteArray listening;
            ASSERT_TRUE(waitUntil([&] { return hostLines("LISTENING ", &listening) > listenedBefore; }, kPatience))
                << host_->output().toStdString();
            const QList<QByteArray> words = listening.split(' ');
            ASSERT_EQ(words.size(), 3) << listening.toStdString();
            UserDefaults::standard().setInteger(kRemoteControlPortKey, words[1].toInt());
            hostCode_ = QString::fromUtf8(words[2]);
        } else {
            QAbstractButton* disconnect = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                disconnect = page_->findChild<QAbstractButton*>(QStringLiteral("landingDisconnect"));
                return disconnect != nullptr && disconnect->isVisible();
            }, 10s));
            QTest::mouseClick(disconnect, Qt::LeftButton);
        }
        ASSERT_TRUE(waitUntil([&] { return hostLines("CONTROLLER -") > endedBefore; }, kPatience))
            << host_->output().toStdString();
        // The session window closed and took its sheet with it: nothing modal is left.
        EXPECT_TRUE(waitUntil([&] { return !sessionWindow_->isVisible() && shownDialogs().isEmpty(); }, 10s))
            << "left on screen: " << shownDialogs().join(QStringLiteral(", ")).toStdString();

        // The next session's window is live: a click on A's counter through the X server reaches A.
        ASSERT_NO_FATAL_FAILURE(connectAndPickTheDisplay());
        ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();
        EXPECT_EQ(shownFilesSheet(), nullptr);
        testing::keepScreenshot(screenshotOfB(), hostTurnsItOff
                                                     ? QStringLiteral("remote-control-controller-after-remote-off")
                                                     : QStringLiteral("remote-control-controller-after-disconnect"));
        ASSERT_NO_FATAL_FAILURE(clickThroughX(canvas_, inCanvas(button_.center())));
        ++clicks;
        EXPECT_FALSE(testWindow_->waitForLine("CLICKS " + QByteArray::number(clicks), kPatience).isEmpty())
            << "the click never reached A: " << testWindow_->output().toStdString();
    }
    client().disconnect();
}

// The user's road with a send that fails: in B's session window "Files" is opened, a file is sent
// to A and deleted on B before A took it, and the sheet says so. The sheet closed with its ✕ and
// opened again in the same session says nothing of that failure, also once it has read both
// sides' folders again and a few seconds have passed; a send that fails in it then shows.
TEST_F(RemoteControlAppHostTest, AFilesSheetOpenedAgainShowsOnlyTheSendErrorsOfItsOwnTime) {
    ASSERT_NO_FATAL_FAILURE(showClientPage());
    ASSERT_NO_FATAL_FAILURE(connectAndPickTheDisplay());
    QString seen;
    ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();

    // B's file, in a folder of its own in B's Downloads.
    const QString downloads = QDir::home().filePath(QStringLiteral("Downloads"));
    ASSERT_TRUE(QDir().mkpath(downloads));
    QTemporaryDir outbox(downloads + QStringLiteral("/outbox-XXXXXX"));
    ASSERT_TRUE(outbox.isValid());
    const QString file = outbox.filePath(QStringLiteral("small.txt"));
    const auto write = [&](const QByteArray& content) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
    };
    ASSERT_TRUE(write("small"));
    const QString failure = QString::fromUtf8(
        "\u201Csmall.txt\u201D could not be sent: it was moved or deleted on this computer.");

    const FileTransferModel& files = controller_->files();
    const std::function<std::optional<QString>()> localFolder = [&]() -> std::optional<QString> {
        return files.local().loading() ? std::nullopt : std::optional(files.local().path());
    };
    const std::function<std::optional<QString>()> remoteFolder = [&]() -> std::optional<QString> {
        return files.snapshot().listing ? std::nullopt : std::optional(files.snapshot().path);
    };
    // The user opens both sides' folders, picks the file and sends it; it fails.
    const auto failASend = [&](QDialog* sheet) {
        const auto* local = sheet->findChild<FileBrowserPane*>(QStringLiteral("fileLocalPane"));
        const auto* remote = sheet->findChild<FileBrowserPane*>(QStringLiteral("fileRemotePane"));
        ASSERT_TRUE(local && remote);
        ASSERT_NO_FATAL_FAILURE(openFolders(remote, remoteFolder, {QStringLiteral("Brimvale")}));
        const QStringList outboxFolders{QStringLiteral("Downloads"), QFileInfo(outbox.path()).fileName()};
        ASSERT_NO_FATAL_FAILURE(openFolders(local, localFolder, outboxFolders));
        ASSERT_NO_FATAL_FAILURE(clickRow(local, QStringLiteral("small.txt")));
        const QSet<QString> picked{QStringLiteral("small.txt")};
        ASSERT_TRUE(waitUntil([&] { return local->selection() == picked; }, 10s))
            << "the file was not selected";
        ASSERT_NO_FATAL_FAILURE(sendAndDeleteBeforeTheHostTakesIt(sheet, file));
        std::optional<QString> shown;
        EXPECT_TRUE(waitUntil([&] { return (shown = shownFileError(sheet)) == failure; }, kPatience))
            << "the sheet shows " << shown.value_or(QStringLiteral("no error")).toStdString();
    };

    QDialog* sheet = openFiles();
    ASSERT_NE(sheet, nullptr) << "no File transfer sheet";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    ASSERT_TRUE(waitUntil([&] { return files.snapshot().available; }, kPatience)) << "A offers no files";
    ASSERT_NO_FATAL_FAILURE(failASend(sheet));

    // Closed with its ✕, through the X server, and opened again.
    QAbstractButton* cross = nullptr;
    for (auto* button : sheet->findChildren<QAbstractButton*>()) {
        if (button->accessibleName() == QStringLiteral("Close file transfer") && button->isVisible()) {
            cross = button;
        }
    }
    ASSERT_NE(cross, nullptr) << "the sheet has no ✕";
    ASSERT_NO_FATAL_FAILURE(clickThroughX(cross, cross->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return shownFilesSheet() == nullptr; }, 10s)) << "the ✕ left the sheet open";
    sheet = openFiles();
    ASSERT_NE(sheet, nullptr) << "no File transfer sheet the second time";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    const std::optional<QString> opened = shownFileError(sheet);
    EXPECT_FALSE(opened) << "the last sheet's failure shows as it opens: " << opened->toStdString();

    // Whatever the model publishes next, the sheet reads it without bringing the failure back: the
    // lists read anew as it opens, the folders the user opens, and what comes later.
    int updates = 0;
    std::optional<QString> cameBack;
    const QMetaObject::Connection watch =
        QObject::connect(&files, &FileTransferModel::snapshotChanged, sheet, [&] {
            ++updates;
            cameBack = cameBack ? cameBack : shownFileError(sheet);
        });
    const auto* remote = sheet->findChild<FileBrowserPane*>(QStringLiteral("fileRemotePane"));
    ASSERT_NE(remote, nullptr);
    ASSERT_NO_FATAL_FAILURE(openFolders(remote, remoteFolder, {QStringLiteral("Brimvale")}));
    QElapsedTimer since;
    since.start();
    while (since.elapsed() < 3000 && !cameBack) {
        QTest::qWait(50);
        cameBack = shownFileError(sheet);
    }
    QObject::disconnect(watch);
    EXPECT_GT(updates, 0) << "the model published nothing while the sheet was watched";
    EXPECT_FALSE(cameBack) << "the last sheet's failure came back: " << cameBack->toStdString();
    testing::keepScreenshot(sheet->screen()->grabWindow(0).toImage(),
                            QStringLiteral("remote-control-controller-files-sheet-opened-again"));

    // The same file sent again from the reopened sheet fails again: that failure shows.
    ASSERT_TRUE(write("small, once more"));
    ASSERT_NO_FATAL_FAILURE(failASend(sheet));
    testing::keepScreenshot(sheet->screen()->grabWindow(0).toImage(),
                            QStringLiteral("remote-control-controller-files-sheet-new-failure"));

    // Sent once more from a sheet opened anew, and the sheet closed with its ✕ before the send
    // fails: the session window's notice bar says it, once, and opening "Files" takes it away.
    const auto closeWithItsCross = [&](QDialog* shown) {
        QAbstractButton* close = nullptr;
        for (auto* button : shown->findChildren<QAbstractButton*>()) {
            if (button->accessibleName() == QStringLiteral("Close file transfer") && button->isVisible()) {
                close = button;
            }
        }
        ASSERT_NE(close, nullptr);
        ASSERT_NO_FATAL_FAILURE(clickThroughX(close, close->rect().center()));
        ASSERT_TRUE(waitUntil([&] { return shownFilesSheet() == nullptr; }, 10s));
    };
    auto* bar = sessionWindow_->findChild<SessionNoticeBar*>(QStringLiteral("sessionNoticeBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NO_FATAL_FAILURE(closeWithItsCross(sheet));
    sheet = openFiles();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    ASSERT_TRUE(write("small, a third time"));
    {
        const auto* local = sheet->findChild<FileBrowserPane*>(QStringLiteral("fileLocalPane"));
        const auto* remotePane = sheet->findChild<FileBrowserPane*>(QStringLiteral("fileRemotePane"));
        ASSERT_TRUE(local && remotePane);
        ASSERT_NO_FATAL_FAILURE(openFolders(remotePane, remoteFolder, {QStringLiteral("Brimvale")}));
        ASSERT_NO_FATAL_FAILURE(openFolders(
            local, localFolder, {QStringLiteral("Downloads"), QFileInfo(outbox.path()).fileName()}));
        ASSERT_NO_FATAL_FAILURE(clickRow(local, QStringLiteral("small.txt")));
        const QSet<QString> picked{QStringLiteral("small.txt")};
        ASSERT_TRUE(waitUntil([&] { return local->selection() == picked; }, 10s));
    }
    ASSERT_NO_FATAL_FAILURE(sendAndDeleteBeforeTheHostTakesIt(sheet, file, [&] {
        ASSERT_NO_FATAL_FAILURE(closeWithItsCross(sheet));
        EXPECT_NE(bar->shownText(), failure) << "said before it failed";
    }));
    EXPECT_TRUE(waitUntil([&] { return bar->shownText() == failure; }, kPatience))
        << "the session window shows: " << bar->shownText().toStdString();
    testing::keepScreenshot(screenshotOfB(), QStringLiteral("remote-control-controller-send-failed-sheet-closed"));
    sheet = openFiles();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_NE(bar->shownText(), failure) << "the bar still says it with the sheet open";
    client().disconnect();
}

// A's user ends the content while B shows it: B's session window says A ended it, in the stopped
// state that offers to choose again; B's own removal of its content says nothing of the kind.
TEST_F(RemoteControlSessionWindowTest, TheHostEndingTheContentIsSaidInTheSessionWindow) {
    ASSERT_NO_FATAL_FAILURE(showClientPage());
    ASSERT_NO_FATAL_FAILURE(connectAndPickTheDisplay());
    QString seen;
    ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();
    auto* bar = sessionWindow_->findChild<SessionNoticeBar*>(QStringLiteral("sessionNoticeBar"));
    ASSERT_NE(bar, nullptr);
    auto* chooseAgain = sessionWindow_->findChild<QPushButton*>(QStringLiteral("sessionChooseContent"));
    ASSERT_NE(chooseAgain, nullptr);

    host_->tell("STOP-CONTENT");
    const QString said = QStringLiteral("Studio stopped sharing this content.");
    EXPECT_TRUE(waitUntil([&] { return bar->shownText() == said && bar->isVisible() && chooseAgain->isVisible(); },
                          kPatience))
        << "the session window shows: " << bar->shownText().toStdString();
    testing::keepScreenshot(screenshotOfB(), QStringLiteral("remote-control-controller-host-stopped-content"));

    // B chooses the display again: the sentence goes with the new content.
    ASSERT_NO_FATAL_FAILURE(pickTheDisplay());
    ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();
    EXPECT_NE(bar->shownText(), said);

    // B closes its own content: the stopped state, with nothing said of A.
    ASSERT_FALSE(client().workspaces().empty());
    client().removeWorkspace(client().workspaces().front().id);
    ASSERT_TRUE(waitUntil([&] { return client().workspaces().empty() && !client().starting(); }, kPatience));
    EXPECT_TRUE(waitUntil([&] { return chooseAgain->isVisible(); }, 10s));
    EXPECT_NE(bar->shownText(), said);
    client().disconnect();
}

// The session window at its first size with its Tools panel open and Send local text pressed, in
// English and after a live switch to Chinese: every text of the panel whole or wrapped whole, no
// button pressed flatter than its own height; the sentence of the send read in each language.
TEST_F(RemoteControlSessionWindowTest, TheToolsPanelAtTheWindowsFirstSizeIsWholeAfterASend) {
    ASSERT_NO_FATAL_FAILURE(showClientPage());
    ASSERT_NO_FATAL_FAILURE(connectAndPickTheDisplay());
    QString seen;
    ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();
    EXPECT_EQ(sessionWindow_->size(), QSize(1080, 760));
    auto* toolsButton = sessionWindow_->findChild<QPushButton*>(QStringLiteral("sessionToolsButton"));
    ASSERT_NE(toolsButton, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickThroughX(toolsButton, toolsButton->rect().center()));
    SessionToolsView* tools = sessionWindow_->findChild<SessionToolsView*>();
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tools->isVisible(); }, 10s));
    ClipboardSection* section = tools->clipboardSection();
    ASSERT_NE(section, nullptr) << "the session has no clipboard rows";
    // The panel settles through its layout requests (a new sentence, the scroll area taking the
    // content's new height, the bar's width): those pending are handled first, so that the rows
    // are read as laid out however far behind the session's frames the event loop runs.
    const auto faults = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QStringList found = testing::cutTexts(*tools);
        for (const QAbstractButton* button : tools->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(tools) && button->height() < button->sizeHint().height()) {
                found << QStringLiteral("flattened: ") + button->text();
            }
        }
        return found;
    };
    const QString before = AppLanguage::current().rawValue();
    AppLanguageModel language;
    for (const AppLanguage::Value shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        SCOPED_TRACE(AppLanguage(shown).rawValue().toStdString());
        language.setLanguage(shown);
        const QString sent =
            localizedStringForAppLanguage(QStringLiteral("Text sent to the other device’s clipboard."));
        QPushButton* send = section->controls()->sendButton();
        ASSERT_TRUE(waitUntil(
            [&] { return send->text() == localizedStringForAppLanguage(QStringLiteral("Send local text")); },
            10s))
            << send->text().toStdString();
        QApplication::clipboard()->setText(QStringLiteral("a note ") + AppLanguage(shown).rawValue());
        ASSERT_TRUE(waitUntil([&] { return send->isEnabled(); }, 10s));
        ASSERT_NO_FATAL_FAILURE(clickThroughX(send, send->rect().center()));
        ASSERT_TRUE(waitUntil([&] { return section->controls()->statusShown() == sent; }, kPatience))
            << section->controls()->statusShown().toStdString();
        // At the first size and at the smallest the window takes, where the panel scrolls.
        for (const QSize size : {QSize(1080, 760), QSize(640, 420)}) {
            sessionWindow_->resize(size);
            EXPECT_TRUE(waitUntil([&] { return sessionWindow_->size() == size; }, kPatience))
                << "the panel holds the window at " << sessionWindow_->width() << "x"
                << sessionWindow_->height();
            QStringList found;
            // A panel that stays clipped ends the test here, inside its time limit.
            ASSERT_TRUE(waitUntil([&] { return (found = faults()).isEmpty(); }, kPatience))
                << found.join(QLatin1Char('\n')).toStdString();
            // The panel ends within the window, so a row below its fold is reached by scrolling.
            const QRect panel(tools->mapTo(sessionWindow_, QPoint(0, 0)), tools->size());
            EXPECT_TRUE(sessionWindow_->rect().contains(panel))
                << "the panel spans " << panel.top() << " to " << panel.bottom() << " of " << size.height();
            // What lies below the fold is offered by the panel's scroll bar.
            auto* scroll = tools->findChild<QScrollArea*>(QStringLiteral("sessionToolsScroll"));
            ASSERT_NE(scroll, nullptr);
            const QScrollBar* bar = scroll->verticalScrollBar();
            EXPECT_TRUE(waitUntil(
                [&] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    return bar->isVisible() == (bar->maximum() > 0) &&
                           (size.height() > 600 || bar->isVisible());
                },
                kPatience))
                << "the scroll bar is " << (bar->isVisible() ? "shown" : "hidden") << " with "
                << bar->maximum() << " to scroll";
            testing::keepScreenshot(sessionWindow_->grab().toImage(),
                                    QStringLiteral("remote-session-tools-sent-%1-%2")
                                        .arg(AppLanguage(shown).rawValue())
                                        .arg(size.width()));
        }
        sessionWindow_->resize(1080, 760);
    }
    language.setLanguageRawValue(before);
    client().disconnect();
}

void RemoteControlEndToEndTest::switchOffOnTheHost() {
    ASSERT_NO_FATAL_FAILURE(showClientPage());
    ASSERT_NO_FATAL_FAILURE(connectAndPickTheDisplay());
    QString seen;
    ASSERT_TRUE(waitUntil([&] { return markersShown(&seen); }, kPatience)) << seen.toStdString();
    const QString hostName = client().computerName();

    if (appHost_) {
        ASSERT_NO_FATAL_FAILURE(openThisComputerOnA());
        const std::optional<testing::OutsideElement> allow = waitOnA(QStringLiteral("Allow remote control"));
        ASSERT_TRUE(allow) << "no Allow remote control on A's page:\n" << treeOfA().toStdString();
        ASSERT_TRUE(hostDriver_->click(*allow));
    } else {
        host_->tell("REMOTE-OFF");
        ASSERT_FALSE(host_->waitForLine("REMOTE-OFF ", kPatience).isEmpty()) << host_->output().toStdString();
    }

    // B: the session has ended within a second, in words that say who ended it.
    ASSERT_TRUE(waitUntil([&] { return !client().connected(); }, 1s))
        << "B still shows the session a second later";
    EXPECT_EQ(client().error().value_or(QString()).toStdString(),
              (hostName + QStringLiteral(" turned remote control off.")).toStdString());
    QLabel* said = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        said = page_->findChild<QLabel*>(QStringLiteral("homeError"));
        return said != nullptr && said->isVisible();
    }, 10s)) << "B's page shows no sentence";
    EXPECT_EQ(said->text(), *client().error());
    const QString road = overTheInternet_ ? QStringLiteral("internet") : QStringLiteral("local");

    // B's language changed live: the page says it again in Chinese, and in English once more.
    {
        const QString before = AppLanguage::current().rawValue();
        AppLanguageModel language;
        for (const AppLanguage::Value shown : {AppLanguage::simplifiedChinese, AppLanguage::english}) {
            language.setLanguage(shown);
            const QString expected = fillSentence(
                localizedStringForAppLanguage(QStringLiteral("%1 turned remote control off.")), {hostName});
            EXPECT_TRUE(waitUntil(
                [&] {
                    said = page_->findChild<QLabel*>(QStringLiteral("homeError"));
                    return said != nullptr && said->isVisible() && said->text() == expected;
                },
                10s))
                << "B's page reads "
                << (said != nullptr ? said->text().toStdString() : std::string("nothing")) << " in "
                << AppLanguage(shown).rawValue().toStdString();
            if (shown == AppLanguage::simplifiedChinese) {
                EXPECT_FALSE(said->text().contains(QStringLiteral("turned"))) << said->text().toStdString();
            }
            // The page's room in the main window at its smallest size and at 1024 x 700.
            for (const QSize size : {QSize(880 - 230, 620), QSize(1024 - 230, 700)}) {
                page_->resize(size);
                QApplication::processEvents();
                testing::keepScreenshot(page_->grab().toImage(),
                                        QStringLiteral("remote-control-controller-switched-off-%1-%2-%3")
                                            .arg(AppLanguage(shown).rawValue(), road)
                                            .arg(size.width()));
            }
        }
        language.setLanguageRawValue(before);
    }
    testing::keepScreenshot(page_->grab().toImage(),
                            QStringLiteral("remote-control-controller-after-the-host-switched-off-") + road);
    if (appHost_) {
        testing::keepScreenshot(grabOfA(), QStringLiteral("remote-control-host-page-switched-off"));
    }
    if (!overTheInternet_ || !host_) {
        return;
    }

    // A's user turns remote control on again, and B's Connect on A's card connects at once: the
    // code A let B in with still holds, and B asks for it no more.
    const int online = hostLines("ONLINE");
    host_->tell("REMOTE-ON");
    ASSERT_TRUE(waitUntil([&] { return hostLines("ONLINE") > online; }, kPatience))
        << host_->output().toStdString();
    QPushButton* connect = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            connect = page_->findChild<QPushButton*>(QStringLiteral("accountComputer-") + hostDeviceID_);
            return connect != nullptr && connect->isVisible();
        },
        kPatience))
        << "A's card is gone from B's page";
    QTest::mouseClick(connect, Qt::LeftButton);
    EXPECT_EQ(shownDialog<QDialog>(QStringLiteral("deviceConnectSheet")), nullptr)
        << "B asked for the code again";
    ASSERT_TRUE(waitUntil([&] { return client().connected() || client().error(); }, kPatience))
        << "neither welcomed nor refused";
    EXPECT_TRUE(client().connected()) << client().error().value_or(QString()).toStdString();
    EXPECT_EQ(shownDialog<QDialog>(QStringLiteral("deviceConnectSheet")), nullptr);
    testing::keepScreenshot(page_->grab().toImage(),
                            QStringLiteral("remote-control-controller-after-the-host-switched-on-again"));
    client().disconnect();
}

TEST_F(RemoteControlEndToEndTest, Local) {
    seeAndDrive();
}

TEST_F(RemoteControlOverTheInternetTest, Internet) {
    seeAndDrive();
}

// Over the internet, A switches remote control off while B's session window shows A's desktop,
// then on again, and B connects again with the code it remembered.
TEST_F(RemoteControlOverTheInternetSwitchedOffTest, InternetSwitchedOff) {
    switchOffOnTheHost();
}

// A host with a sound server: the controller's microphone reaches the host's virtual input.
TEST_F(RemoteControlWithASoundServerTest, WithSoundServer) {
    seeAndDrive();
}

// A host without a sound server: remote input is not held for a microphone that cannot be made.
TEST_F(RemoteControlWithoutASoundServerTest, NoSoundServer) {
    seeAndDrive();
}

// The application as the host, on a desktop without a sound server: input is not held for the
// microphone, and the host's notice about it shows in the session window.
TEST_F(RemoteControlAppHostTest, AppHost) {
    seeAndDrive();
}

// The application controlled by a second one, each on a desktop of its own: what the user does
// on B reaches A's window, and A's notice about its missing sound server shows in B's session
// window.
TEST_F(RemoteControlAppToAppTest, AppToApp) {
    seeAndDriveFromTheOtherApp();
}

// B's user connects with Return in the connect sheet: as B's page is made for the connection and
// again as the session's state comes in, the keyboard stays on the page's first control, "Choose
// content" (before, the page's rebuild left it on the scrolling area around the page, framed
// whole). Return there opens the picker with its list holding the keyboard on A's window, and
// Return picks it: A is asked for that window (A answers that it covers A's screen, which is
// what A says of its test window).
TEST_F(RemoteControlAppToAppTest, TheKeyboardAfterTheFirstConnectionAndReturnInThePicker) {
    using testing::OutsideElement;
    std::optional<OutsideElement> choose;
    ASSERT_NO_FATAL_FAILURE(connectByAddressFromTheOtherApp(&choose));
    const auto focusedInB = [this] {
        std::optional<OutsideElement> focused;
        for (const OutsideElement& e : driver_->tree(appControllerProcess_->processId())) {
            if (e.visible && e.focused) {
                focused = e;  // the innermost: a list's row after its list
            }
        }
        return focused;
    };
    const auto describe = [](const std::optional<OutsideElement>& e) {
        return e ? (e->role + QLatin1Char('|') + e->name).toStdString() : std::string("nothing");
    };
    // The session's state comes in after the welcome ("Connected" under A's name, its windows):
    // the keyboard is read once it has, and again after each of the page's later rebuilds.
    ASSERT_TRUE(waitInB(QStringLiteral("label"), QStringLiteral("Connected"))) << treeOfB().toStdString();
    std::optional<OutsideElement> focused;
    ASSERT_TRUE(waitUntil([&] { return (focused = focusedInB()).has_value(); }, kPatience)) << treeOfB().toStdString();
    EXPECT_EQ(describe(focused), "push button|Choose content") << treeOfB().toStdString();
    testing::keepScreenshot(driver_->grab(kControllerScreen), QStringLiteral("remote-devices-after-first-connection"));

    // Return where the keyboard is opens the picker, whose list holds the keyboard on a row.
    ASSERT_TRUE(driver_->keys({QStringLiteral("Return")}));
    std::optional<OutsideElement> row;
    ASSERT_TRUE(waitUntil(
        [&] {
            row = focusedInB();
            return row && row->role == QLatin1String("list item");
        },
        kPatience))
        << "the keyboard is on " << describe(row) << " as the picker shows:\n"
        << treeOfB().toStdString();
    EXPECT_EQ(row->name, QStringLiteral("Not selected"));
    testing::keepScreenshot(driver_->grab(kControllerScreen), QStringLiteral("remote-content-picker-keyboard"));

    // Return picks the row: the picker closes, and A's answer to the request for its window shows.
    ASSERT_TRUE(driver_->keys({QStringLiteral("Return")}));
    const QString answer = QStringLiteral("Exit fullscreen for this window on the remote computer before starting control.");
    EXPECT_TRUE(waitInB(QStringLiteral("label"), answer))
        << treeOfB().toStdString() << "\nB's log:\n"
        << logOf(appControllerLog_).toStdString() << "\nA's log:\n"
        << logOf(appHostLog_).toStdString();
    EXPECT_FALSE(driver_->find(appControllerProcess_->processId(), [](const OutsideElement& e) {
        return e.role == QLatin1String("dialog") && e.name == QLatin1String("Remote content");
    })) << "the picker stays open:\n" << treeOfB().toStdString();
}

// The session window closed through the window manager, as its title bar's close does: the
// session ends, the connection stays, and B's keyboard is back on "Choose content", where it was
// as the window opened. A Space then opens the content picker again and leaves A connected (the
// keyboard left on "Disconnect" ended the connection with the next Space).
TEST_F(RemoteControlAppToAppTest, ASessionWindowClosedByTheWindowManagerGivesTheKeyboardBackToChooseContent) {
    using testing::OutsideElement;
    ASSERT_NO_FATAL_FAILURE(connectFromTheOtherApp());
    const qint64 b = appControllerProcess_->processId();
    const auto focusedInB = [&] {
        std::optional<OutsideElement> focused;
        for (const OutsideElement& e : driver_->tree(b)) {
            if (e.visible && e.focused) {
                focused = e;
            }
        }
        return focused;
    };
    const auto describe = [](const std::optional<OutsideElement>& e) {
        return e ? (e->role + QLatin1Char('|') + e->name).toStdString() : std::string("nothing");
    };
    // The session window's title, as the window manager lists it.
    QString title;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<OutsideElement> tree = driver_->tree(b);
            const auto canvas = std::find_if(tree.begin(), tree.end(), [](const OutsideElement& e) {
                return e.visible && e.name == QLatin1String("remoteDesktopCanvas");
            });
            const auto window = canvas == tree.end() ? tree.end()
                                                     : std::find_if(tree.begin(), tree.end(), [&](const OutsideElement& e) {
                                                           return e.visible && !e.name.isEmpty() &&
                                                                  e.frame.contains(canvas->frame) &&
                                                                  e.frame != canvas->frame;
                                                       });
            title = window != tree.end() ? window->name : QString();
            return !title.isEmpty();
        },
        kPatience))
        << treeOfB().toStdString();
    QProcess close;
    close.setProcessEnvironment(controllerDisplayEnvironment_);
    close.start(QStringLiteral("wmctrl"), {QStringLiteral("-c"), title});
    ASSERT_TRUE(close.waitForFinished(30'000) && close.exitCode() == 0) << "wmctrl could not close " << title.toStdString();
    ASSERT_TRUE(waitUntil([&] { return !pictureOfB().has_value(); }, kPatience))
        << "the session window stays:\n" << treeOfB().toStdString();
    std::optional<OutsideElement> focused;
    EXPECT_TRUE(waitUntil(
        [&] {
            focused = focusedInB();
            return focused && focused->role == QLatin1String("push button") &&
                   focused->name == QLatin1String("Choose content");
        },
        kPatience))
        << "after the session window, the keyboard is on " << describe(focused) << ":\n"
        << treeOfB().toStdString();
    testing::keepScreenshot(driver_->grab(kControllerScreen), QStringLiteral("remote-devices-after-the-session-window-closed"));
    ASSERT_TRUE(focused.has_value());
    ASSERT_NE(focused->name, QStringLiteral("Disconnect")) << "the next Space ends the connection";
    ASSERT_TRUE(driver_->keys({QStringLiteral("space")}));
    EXPECT_TRUE(waitInB(QStringLiteral("dialog"), QStringLiteral("Remote content")))
        << "Space did not open the content picker:\n" << treeOfB().toStdString();
    EXPECT_TRUE(waitInB(QStringLiteral("label"), QStringLiteral("Connected"))) << treeOfB().toStdString();
    ASSERT_TRUE(driver_->keys({QStringLiteral("Escape")}));
}

// The user's road in two applications: "Files" opened in B's session window, the session ended by
// A's user turning remote control off, and on again: the sheet went with B's session window, and
// B's next session window takes the click that reaches A's window.
TEST_F(RemoteControlAppToAppFilesTest, AppToAppFiles) {
    filesFromTheOtherApp();
}

// The same two applications with a sound server: the host makes the controller's microphone.
TEST_F(RemoteControlAppToAppWithASoundServerTest, AppToAppWithSoundServer) {
    seeAndDriveFromTheOtherApp();
}

// The application as the host with a sound server: its user ends remote control on its page while
// B shows A's desktop and B's microphone is linked.
TEST_F(RemoteControlAppHostEndsControlTest, HostEndsControl) {
    endControlOnTheHost();
}

// The application as the host: its user switches remote control off on its page while B shows
// A's desktop.
TEST_F(RemoteControlAppHostSwitchesOffTest, HostSwitchesOff) {
    switchOffOnTheHost();
}

// The same application host with a sound server: the controller's microphone link opens.
TEST_F(RemoteControlAppHostWithASoundServerTest, AppHostWithSoundServer) {
    seeAndDrive();
}

// The application as the host, killed (SIGKILL) while B's microphone fed its input, then started
// again: before any session its sound server holds no input of ours and the default input is the
// one before the session, so the host's own recording programs hear their microphone again.
TEST_F(RemoteControlAppHostWithASoundServerTest, AHostKilledWithTheMicrophoneOnGivesItsInputBackAtItsNextStart) {
    ASSERT_EQ(pactl({QStringLiteral("set-default-source"), QStringLiteral("microphone")}), QString());
    ASSERT_NO_FATAL_FAILURE(showClientPage());
    ASSERT_NO_FATAL_FAILURE(connectAndPickTheDisplay());
    RemoteMicrophoneClient* microphone = controller_->microphone();
    ASSERT_NE(microphone, nullptr);
    ASSERT_TRUE(waitUntil([&] { return microphone->ready(); }, kPatience))
        << "the microphone says: " << microphone->status().toStdString();
    const QString ours = QString::fromLatin1(VirtualMicrophone::kSourceName);
    ASSERT_TRUE(waitUntil([&] { return pactl({QStringLiteral("get-default-source")}) == ours; }, kPatience));

    const QString pid = QString::number(appHostProcess_->processId());
    appHostProcess_->kill();
    ASSERT_TRUE(appHostProcess_->waitForFinished(30'000));
    // As the next start finds it: the input stays loaded and the default, and the server has
    // dropped the killed client.
    ASSERT_TRUE(waitUntil([&] {
        return !pactl({QStringLiteral("list"), QStringLiteral("clients")})
                    .contains(QStringLiteral("application.process.id = \"%1\"").arg(pid));
    }, kPatience));
    ASSERT_TRUE(theMicrophoneSourceIsThere()) << "the killed host's input was not left behind";
    ASSERT_EQ(pactl({QStringLiteral("get-default-source")}), ours);
    ASSERT_TRUE(waitUntil([&] { return !client().connected(); }, kPatience));

    ASSERT_NO_FATAL_FAILURE(startApp(appHostEnvironment_, appHostLog_, appHostProcess_));
    ASSERT_TRUE(waitUntil([&] { return someoneListensOn(appHostPort_); }, kPatience))
        << logOf(appHostLog_).toStdString();
    const QString modules = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")});
    EXPECT_FALSE(modules.contains(QStringLiteral("source_name=") + ours)) << modules.toStdString();
    EXPECT_EQ(pactl({QStringLiteral("get-default-source")}).toStdString(), "microphone");
}

}  // namespace
}  // namespace brimvale
