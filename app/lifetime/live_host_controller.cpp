/*
 * Assembles the hosting side in attach() and afterwards passes calls on to the
 * RemoteHostController made there. The controller receives plain pointers to many objects owned
 * here, so those must outlive it. Without a DISPLAY the screen, input, clipboard and media parts
 * stay unset, while audio, microphone, Git, shared note and file transfer are wired all the same.
 * Before attach() the queries report no peer and no name, and the commands do nothing.
 */
#include "app/lifetime/live_host_controller.h"


#include "account/session/account_session.h"
#include "app/lifetime/remote_control_port.h"
#include "core/data_folder.h"
#include "core/user_defaults.h"
#include "files/file_transfer_coordinator.h"
#include "foundation/connections/computer_name.h"
#include "foundation/connections/host_pairing_code_store.h"
#include "foundation/connections/local_device_identifier.h"
#include "foundation/secure_storage/credentials_keychain_service.h"
#include "foundation/secure_storage/keychain_data_store.h"
#include "git/host/git_host_router.h"
#include "git/service/git_repository_service.h"
#include "link/authorization/host_code_attempt_limiter.h"
#include "link/connection/tolm_connection.h"
#include "link/internet/internet_service.h"
#include "core/cancellable_sleep.h"
#include "media/desktop_media_services.h"
#include "media/remote_microphone_device.h"
#include "media/remote_microphone_host.h"
#include "media/system_audio_host.h"
#include "media/virtual_display_adoption.h"
#include "platform/audio/virtual_microphone.h"
#include "platform/bonjour/bonjour_client.h"
#include "platform/auth/password_check.h"
#include "platform/display/monitor_list.h"
#include "platform/accessibility/accessibility.h"
#include "platform/input/input_injector.h"
#include "platform/pasteboard/pasteboard.h"
#include "platform/input/keyboard_grab.h"
#include "platform/input/keyboard_grab_cache.h"
#include "platform/input/local_input_devices.h"
#include "platform/input/recorded_local_input_devices.h"
#include "platform/net/psk_network.h"
#include "platform/power/dbus_power_assertions.h"
#include "platform/power/logind_session_source.h"
#include "platform/windows/x11_window_list.h"
#include "remote/host_controller/host_desktop_access.h"
#include "remote/host_controller/privacy_input_gate.h"
#include "remote/host_controller/privacy_screen.h"
#include "remote/host_controller/remote_host_controller.h"
#include "sharing/clipboard/clipboard_file_handoff.h"
#include "sharing/clipboard/desktop_clipboard.h"
#include "sharing/clipboard/text_clipboard.h"

#include <QDBusConnection>

#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace brimvale {

LiveHostController::LiveHostController(QObject* parent) : HostController(parent) {}

// Defined here, where the types held by the smart pointers are complete.
LiveHostController::~LiveHostController() = default;

// Only the first call has an effect: a later one returns at once and does not take up its account
// or internet. The order inside matters, because objects are handed pointers to ones made earlier:
// injector, privacy screen, gate, desktop access and, last, the controller.
void LiveHostController::attach(AccountSession& account, InternetService* internet) {
    if (controller_) {
        return;
    }
    // An unset DISPLAY and an empty one count alike as having no display.
    const bool hasDisplay = !qgetenv("DISPLAY").isEmpty();
    login_ = std::make_shared<LogindSessionSource>(QDBusConnection::systemBus(), QDBusConnection::sessionBus());
    if (hasDisplay) {
        // What an earlier run's virtual displays left on the screen, when it could not give it back.
        adoptVirtualDisplayRecord();
        windows_ = std::make_unique<X11WindowList>();
        injector_ = makeInputInjector();
        PrivacyScreen::Dependencies privacy;
        // Reads the monitors anew on each call, so a changed layout is seen without building the
        // privacy screen again.
        privacy.monitors = [] {
            std::vector<QRect> rects;
            for (const Monitor& monitor : readMonitors()) {
                rects.push_back(monitor.geometry);
            }
            return rects;
        };
        // Floated devices are recorded, so that a run that ended while holding them gives them back
        // at the next start.
        if (std::shared_ptr<LocalInputDevices> devices = makeLocalInputDevices()) {
            auto recorded = std::make_shared<RecordedLocalInputDevices>(
                std::move(devices), dataFolder() + QStringLiteral("/privacy-floated-input.json"));
            // Done before the PrivacyScreen exists, so devices left over from an earlier run are
            // given back before this run can float any.
            recorded->restore();
            privacy.devices = recorded;
        }
        privacy.makeListener = [] { return makeRawInputListener(); };
        // Holds a plain pointer to the injector, which therefore has to outlive the privacy
        // screen. The tag is asked for at each call, not copied once.
        privacy.injectedDevices = [injector = injector_.get()] {
            const std::vector<std::uint16_t> tag = injector->sessionInputTag();
            return std::set<std::uint16_t>(tag.begin(), tag.end());
        };
        privacy.passwordCheck = std::make_shared<PamPasswordCheck>();
        privacy.power = DBusPowerAssertions::live(QStringLiteral("Brimvale Privacy Screen"));
        // getpwuid returns null when the user has no entry; userName then keeps its default. The
        // name is copied at once because later calls may overwrite the returned record.
        if (const passwd* user = getpwuid(getuid())) {
            privacy.userName = QString::fromLocal8Bit(user->pw_name);
        }
        // Asked at each remote keystroke while the screen shows: a recent reading serves.
        privacy.secureInput = [grab = std::make_shared<KeyboardGrabCache>([] { return keyboardHeldByAnotherClient(); })] {
            return grab->held();
        };
        privacy_ = std::make_unique<PrivacyScreen>(std::move(privacy));
        // The gate gets a function that looks up privacy_, so it would see null after a reset
        // instead of an old pointer.
        gate_ = std::make_unique<PrivacyInputGate>(*injector_, [this] { return privacy_.get(); });
    }
    // Made with or without a display; without one the privacy screen passed here is null.
    desktop_ = std::make_unique<HostDesktopAccess>(login_, privacy_.get());
    RemoteHostController::Dependencies d;
    d.account = &account;
    d.internet = internet;
    d.network = &PskNetwork::system();
    d.port = remoteControlPort(UserDefaults::standard());
    d.bonjour = BonjourClient::system();
    d.codeStorage = std::make_shared<KeychainDataStore>(credentialsKeychainService(), HostPairingCodeStore::kItemName);
    d.attemptStorage = HostCodeAttemptLimiter::storageFor(account.environment().name);
    d.attemptSetAside = HostCodeAttemptLimiter::setAsideStorageFor(account.environment().name);
    d.defaults = &UserDefaults::standard();
    d.clock = DiagnosticsClock::system();
    d.computerName = [] { return localComputerName(); };
    // On X11, capture and input need no grant: a display is all hosting needs.
    d.desktopPresent = [] { return !qgetenv("DISPLAY").isEmpty(); };
    d.deviceIdentifier = LocalDeviceIdentifier::shared();
    d.desktopAccess = desktop_.get();
    d.windows = windows_.get();
    // With a display, remote input goes through the gate, so the privacy screen can have its say
    // before the injector. Without one, gate_ and injector_ are both empty and the controller gets
    // null.
    d.injector = gate_ ? static_cast<InputInjector*>(gate_.get()) : injector_.get();
    if (hasDisplay) {
        // The members keep ownership and d carries plain pointers. The pasteboard comes before
        // both clipboards, whose hooks are made from it.
        accessibility_ = makeAccessibility();
        pasteboard_ = makeSystemPasteboard();
        d.accessibility = accessibility_.get();
        d.pasteboard = pasteboard_.get();
        textClipboard_ = std::make_unique<TextClipboard>(TextClipboard::hooksFor(*pasteboard_));
        desktopClipboard_ = std::make_unique<DesktopClipboard>(DesktopClipboard::hooksFor(*pasteboard_));
        handFetchedFilesTo(*desktopClipboard_, files_);
        d.textClipboard = textClipboard_.get();
        d.desktopClipboard = desktopClipboard_.get();
        // Run later, when the controller has a connection to serve. It captures the window list as
        // a plain pointer, so windows_ must still exist then.
        d.makeMedia = [windows = windows_.get()](std::shared_ptr<TolmConnection> connection) {
            DesktopMediaServices::Dependencies media;
            media.connection = std::move(connection);
            // A window that cannot be read gives no frame, which differs from an empty rectangle.
            media.windowFrame = [windows](std::uint32_t id) -> std::optional<QRect> {
                if (const std::optional<DesktopWindow> window = windows->readWindow(id)) {
                    return window->frame;
                }
                return std::nullopt;
            };
            return std::unique_ptr<MediaServices>(std::make_unique<DesktopMediaServices>(std::move(media)));
        };
        d.displays = [] {
            std::vector<RemoteDisplay> displays;
            // A temporary instance with default dependencies, and so without a connection, is
            // enough to list the displays. Nothing is cached between calls.
            for (const PhysicalDisplay& display : DesktopMediaServices(DesktopMediaServices::Dependencies{}).physicalDisplays()) {
                displays.push_back(display.display);
            }
            return displays;
        };
    }
    // Read once and used twice, for the listener and for d.audioPort, so the controller is told
    // the same port the audio host was given.
    const std::uint16_t audioPort = remoteAudioPort(UserDefaults::standard());
    SystemAudioHost::Options audio;
    audio.listeningPort = audioPort;
    audio_ = std::make_unique<SystemAudioHost>(std::move(audio));
    RemoteMicrophoneDevice::Dependencies microphone;
    microphone.connect = [] { return connectVirtualMicrophone(); };
    microphone.defaults = &UserDefaults::standard();
    // The token is created on the spot and held by nobody else, so nothing here can cut the wait
    // short.
    microphone.sleep = [](std::chrono::milliseconds wait) { return sleepFor(wait, CancellationToken()); };
    auto microphoneDevice = std::make_unique<RemoteMicrophoneDevice>(std::move(microphone));
    // What a run killed while the controller's microphone was on left with the sound server.
    microphoneDevice->tidyAfterAnEarlierRun();
    // Ownership moves into the host, leaving microphoneDevice null, so the tidying has to come
    // before this.
    microphone_ = std::make_unique<RemoteMicrophoneHost>(std::move(microphoneDevice));
    d.audio = audio_.get();
    d.microphone = microphone_.get();
    d.audioPort = audioPort;
    gitRouter_ = std::make_unique<GitHostRouter>(GitRepositoryService::shared());
    d.git = gitRouter_.get();
    d.sharedNote = &sharedNote_;
    d.serviceAddress = account.environment().originText();
    d.files = files_.sessionHandle();
    // Opens the store only when a key is asked for. Reading and writing both happen inside the
    // try, so an exception from either ends in the empty key.
    d.fileTransferKey = [] {
        KeychainDataStore store(credentialsKeychainService(), kFileTransferScopeSecretName);
        try {
            // Both callbacks borrow the local store and are valid only during this call.
            return fileTransferScopeSecret([&store] { return store.read(); },
                                           [&store](const QByteArray& key) { store.write(key); });
        } catch (const std::exception&) {
            return QByteArray();  // no vault: transfers still run, only not resumably
        }
    };
    // Comes last because d is moved from here. Setting controller_ is also what makes later
    // attach() calls return early.
    controller_ = std::make_unique<RemoteHostController>(std::move(d));
    // Signal to signal: the controller's change is emitted again as this object's own.
    connect(controller_.get(), &RemoteHostController::deviceNameChanged, this, &HostController::deviceNameChanged);
    // The controller is the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    connect(desktop_.get(), &HostDesktopAccess::stateChanged, controller_.get(),
            [controller = controller_.get()] { controller->desktopStateChanged(); });
}

// attach() passed the internet service on as a plain pointer; this tells the controller to let go
// of it.
void LiveHostController::detachInternet() {
    if (controller_) {
        controller_->forgetInternet();
    }
}

// False before attach(), which keeps isHosting() false as well.
bool LiveHostController::hasPeer() const {
    return controller_ && controller_->hasPeer();
}

void LiveHostController::cancelPeer() {
    if (controller_) {
        controller_->cancelPeer();
    }
}

std::optional<QString> LiveHostController::deviceName() const {
    return controller_ ? controller_->deviceName() : std::nullopt;
}

// The status goes to endSession() even when no peer is attached. shutdown() is left to stop(), so
// the controller can take another session.
void LiveHostController::resetSession(const std::optional<QString>& status) {
    if (controller_) {
        controller_->cancelPeer();
        controller_->endSession(status);
    }
}

// controller_ is shut down but not destroyed: queries still reach it, and a later attach() returns
// without starting hosting again.
void LiveHostController::stop() {
    if (controller_) {
        controller_->shutdown();
    }
    // The local keyboards and pointers never stay floating after the host is gone.
    if (privacy_) {
        // privacy_ exists only when attach() found a display, and it is stopped after the
        // controller has been shut down.
        privacy_->stop();
    }
}

}  // namespace brimvale
