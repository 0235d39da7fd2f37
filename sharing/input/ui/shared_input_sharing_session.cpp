#include "sharing/input/ui/shared_input_sharing_session.h"

#include "core/user_defaults.h"
#include "foundation/localization/localizer.h"
#include "platform/input/input_injector.h"
#include "platform/power/logind_session_source.h"
#include "sharing/input/capture/desktop_input_sharing_capture.h"
#include "sharing/input/capture/input_sharing_receiver.h"
#include "sharing/input/capture/monitor_sharing_displays.h"
#include "sharing/input/capture/unavailable_input_sharing_capture.h"
#include "sharing/input/protocol/bluez_input_radio.h"
#include "sharing/input/protocol/input_sharing_medium.h"
#include "sharing/input/protocol/lan_input_radio.h"
#include "sharing/input/session/input_sharing_session.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>

namespace brimvale {

namespace {

// Our own key: the identifier this computer answers discovery with, so the other computer can
// remember its code across restarts.
const QString kInstanceKey = QStringLiteral("inputSharingInstanceIdentifier");

}  // namespace

SharingDisplays desktopSharingDisplays() {
    // The server's monitors, read at each call: they are X pixels, as the capture's and the
    // injector's coordinates are, and a monitor set while we run counts at once.
    if (const std::vector<Monitor> monitors = readMonitors(); !monitors.empty()) {
        return monitorSharingDisplays(monitors);
    }
    // No RandR (a desktop without X): Qt's screens, the primary first.
    std::vector<SharingDisplay> displays;
    QList<QScreen*> screens = QGuiApplication::screens();
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (QScreen* screen : screens) {
        displays.push_back({QRectF(screen->geometry()), SharingDisplay::Kind::external});
    }
    return SharingDisplays(displays);
}

namespace {

QUuid instanceIdentifier(UserDefaults& defaults) {
    const QUuid stored = QUuid::fromString(defaults.stringValue(kInstanceKey));
    if (!stored.isNull()) {
        return stored;
    }
    const QUuid fresh = QUuid::createUuid();
    defaults.setString(kInstanceKey, fresh.toString(QUuid::WithoutBraces));
    return fresh;
}

struct SharedSession {
    std::unique_ptr<InputInjector> injector = makeInputInjector();
    std::unique_ptr<InputSharingRadio> radio;
    std::unique_ptr<InputSharingReceiver> receiver;
    std::unique_ptr<InputSharingSession> session;
    std::unique_ptr<LogindSessionSource> login;

    SharedSession() {
        UserDefaults& defaults = UserDefaults::standard();
        // Bluetooth LE through BlueZ where the computer has an adapter; the local network otherwise.
        if (inputSharingMedium() == InputSharingRadio::Medium::bluetooth) {
            radio = std::make_unique<BluezInputRadio>(QDBusConnection::systemBus(), makeKernelL2capChannels(),
                                                      QSysInfo::machineHostName());
        } else {
            LanInputRadio::Options options;
            options.instance = instanceIdentifier(defaults);
            options.computerName = QSysInfo::machineHostName();
            radio = std::make_unique<LanInputRadio>(options);
        }
        receiver = std::make_unique<InputSharingReceiver>(InputSharingReceiver::Dependencies{injector.get(), desktopSharingDisplays});

        InputSharingSession::Dependencies dependencies;
        dependencies.radio = radio.get();
        dependencies.receiver = receiver.get();
        dependencies.capture = QGuiApplication::platformName() == QLatin1String("xcb")
                                   ? makeDesktopInputSharingCapture()
                                   : std::make_unique<UnavailableInputSharingCapture>();
        InputInjector* posting = injector.get();
        // Posting needs XTest; reading input needs an X11 desktop with XInput 2 and XFixes, which
        // is when the desktop's capture could open.
        const bool canRead = dynamic_cast<UnavailableInputSharingCapture*>(dependencies.capture.get()) == nullptr;
        dependencies.eventAccess = {[posting] { return posting->mechanism() == QLatin1String("x11-xtest"); },
                                    [canRead] { return canRead; }, [] {}, [] {}};
        dependencies.codes = std::make_shared<InputSharingCodeStore>(InputSharingCodeStore::system());
        dependencies.uptime = [] {
            static QElapsedTimer clock = [] {
                QElapsedTimer timer;
                timer.start();
                return timer;
            }();
            return static_cast<double>(clock.nsecsElapsed()) / 1e9;
        };
        dependencies.defaults = &defaults;
        dependencies.currentDisplays = desktopSharingDisplays;
        session = std::make_unique<InputSharingSession>(std::move(dependencies));

        InputSharingSession* running = session.get();
        // Without a session bus address libdbus would launch a bus of its own; the screen saver's
        // signal is then simply not heard.
        const QDBusConnection sessionBus = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
                                               ? QDBusConnection::sessionBus()
                                               : QDBusConnection(QStringLiteral("brimvale-no-session-bus"));
        login = std::make_unique<LogindSessionSource>(QDBusConnection::systemBus(), sessionBus);
        for (const auto signal : {&LoginSessionSource::willSleep, &LoginSessionSource::displaysDidSleep,
                                  &LoginSessionSource::sessionDidResignActive, &LoginSessionSource::screenLocked}) {
            QObject::connect(login.get(), signal, running, [running] { running->systemBecameInactive(); });
        }
        const auto displaysChanged = [running] { running->displaysChanged(); };
        // A monitor moved or resized changes the layout as much as one added or removed.
        const auto watch = [running, displaysChanged](QScreen* screen) {
            QObject::connect(screen, &QScreen::geometryChanged, running, displaysChanged);
        };
        for (QScreen* screen : QGuiApplication::screens()) {
            watch(screen);
        }
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, running,
                         [watch, displaysChanged](QScreen* screen) {
                             watch(screen);
                             displaysChanged();
                         });
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, running, displaysChanged);
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, running, displaysChanged);
        QObject::connect(qGuiApp, &QCoreApplication::aboutToQuit, running,
                         [running] { running->stop(InputSharingSession::choosePrompt()); });
    }
};

SharedSession*& slot() {
    static SharedSession* shared = nullptr;
    return shared;
}

}  // namespace

InputSharingSession& sharedInputSharingSession() {
    if (slot() == nullptr) {
        // Kept for the life of the process: the session owns sockets on the network thread and
        // stops itself at quit.
        slot() = new SharedSession();
    }
    return *slot()->session;
}

bool inputSharingConnected() {
    return slot() != nullptr && slot()->session->isConnected();
}

}  // namespace brimvale
