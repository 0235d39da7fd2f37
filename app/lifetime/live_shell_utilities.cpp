#include "app/lifetime/live_shell_utilities.h"

#include "account/session/account_session.h"
#include "app/lifetime/storage_root_change.h"
#include "canvas/canvas_tools.h"
#include "core/user_defaults.h"
#include "platform/audio/audio_input_list.h"
#include "platform/capture/portal_capture.h"
#include "platform/files/file_manager_revealer.h"
#include "platform/hotkeys/portal_hot_key_registrar.h"
#include "platform/hotkeys/x11_hot_key_registrar.h"
#include "platform/input/local_key_codes.h"
#include "platform/pasteboard/qt_clipboard_pasteboard.h"
#include "platform/power/logind_session_source.h"
#include "sharing/input/ui/shared_input_sharing_session.h"
#include "utilities/annotation/annotation_controller.h"
#include "utilities/coordinator/annotation_window_opener.h"
#include "utilities/coordinator/coordinator_panels.h"
#include "utilities/coordinator/qt_utilities_desktop.h"
#include "utilities/coordinator/utilities_coordinator.h"
#include "utilities/history/capture_history_store.h"
#include "utilities/hotkeys/utility_hot_keys.h"
#include "utilities/panels/utilities_settings_view.h"
#include "utilities/panels/utility_capture_windows.h"
#include "utilities/recording/desktop_recording.h"
#include "utilities/recording/recording_service.h"
#include "utilities/screenshot/screenshot_service.h"
#include "utilities/selection/capture_selection_controller.h"
#include "utilities/settings/utilities_settings.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace brimvale {

namespace {

// The account session as the utilities see it: signed in, and whose.
class SessionUtilitiesAccount : public UtilitiesAccount {
public:
    explicit SessionUtilitiesAccount(AccountSession& session) : session_(session) {
        connect(&session_, &AccountSession::isSignedInChanged, this, &UtilitiesAccount::isSignedInChanged);
    }
    bool isSignedIn() const override { return session_.isSignedIn(); }
    std::optional<QString> ownerID() const override { return session_.currentUserID(); }

private:
    AccountSession& session_;
};

QDBusConnection sessionBusOrNone() {
    // Without a session bus address libdbus would launch a bus of its own.
    return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")
               ? QDBusConnection::sessionBus()
               : QDBusConnection(QStringLiteral("brimvale-utilities-no-session-bus"));
}

bool onWayland() {
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

// X grabs see only X clients' keys, so a Wayland session asks its portal instead; without the
// portal every registration is refused and the settings say so.
std::unique_ptr<HotKeyRegistrar> desktopHotKeyRegistrar() {
    if (onWayland()) {
        return std::make_unique<PortalHotKeyRegistrar>(sessionBusOrNone());
    }
    return X11HotKeyRegistrar::open();
}

// A Wayland desktop shows no program its screen, not even through its X server for X programs,
// which sees only their windows: screenshots and recordings come from its portal there.
std::unique_ptr<PortalCapture> desktopPortal() {
    return onWayland() ? std::make_unique<PortalCapture>(sessionBusOrNone()) : nullptr;
}

ScreenshotService::Dependencies screenshotSources(PortalCapture* portal) {
    return portal ? ScreenshotService::portalDependencies(*portal) : ScreenshotService::x11Dependencies();
}

}  // namespace

struct LiveShellUtilities::Parts {
    explicit Parts(std::function<void()> activate)
        : account(AccountSession::shared()),
          settings(UserDefaults::standard()),
          portal(desktopPortal()),
          recorder(desktopRecordingDependencies({}, portal.get())),
          screenshot(screenshotSources(portal.get())),
          inputs(makeAudioInputList()),
          annotationEditors(pasteboard),
          annotation(annotationEditors),
          panels(*inputs),
          desktop(std::move(activate), UtilityCaptureWindows::shared(),
                  std::make_shared<FileManagerRevealer>()),
          registrar(desktopHotKeyRegistrar()),
          login(QDBusConnection::systemBus(), sessionBusOrNone()) {
        if (registrar) {
            hotKeys = std::make_unique<UtilityHotKeys>(*registrar);
        }
        UtilitiesCoordinator::Dependencies dependencies;
        dependencies.account = &account;
        dependencies.settings = &settings;
        dependencies.history = &history;
        dependencies.recorder = &recorder;
        dependencies.selection = &selection;
        dependencies.screenshot = &screenshot;
        dependencies.pasteboard = &pasteboard;
        dependencies.panels = &panels.presenter();
        dependencies.annotation = &annotation;
        dependencies.desktop = &desktop;
        dependencies.captureWindows = &UtilityCaptureWindows::shared();
        dependencies.hotKeys = hotKeys.get();
        dependencies.loginSession = &login;
        dependencies.inputSharingSession = []() -> InputSharingSession& {
            return sharedInputSharingSession();
        };
        // The canvas tools keep their documents under the storage folder and move with it.
        dependencies.changeStorageRoot = storageRootChange(CanvasTools::shared(), settings);
        coordinator = std::make_unique<UtilitiesCoordinator>(std::move(dependencies));
        panels.attach(*coordinator, UtilityCaptureWindows::shared());
    }

    ~Parts() {
        // The coordinator closes its panels as it goes; they must still be there.
        coordinator.reset();
        panels.detach();
    }

    SessionUtilitiesAccount account;
    UtilitiesSettings settings;
    CaptureHistoryStore history;
    // Before the services that read the screen through it.
    std::unique_ptr<PortalCapture> portal;
    RecordingService recorder;
    CaptureSelectionController selection;
    ScreenshotService screenshot;
    QtClipboardPasteboard pasteboard;
    std::unique_ptr<AudioInputList> inputs;
    AnnotationController annotationEditors;
    AnnotationWindowOpener annotation;
    CoordinatorPanels panels;
    QtUtilitiesDesktop desktop;
    std::unique_ptr<HotKeyRegistrar> registrar;
    std::unique_ptr<UtilityHotKeys> hotKeys;
    LogindSessionSource login;
    std::unique_ptr<UtilitiesCoordinator> coordinator;
    std::unique_ptr<LocalKeyCodes> keyCodes;
};

LiveShellUtilities::LiveShellUtilities() {
    connect(&navigation_, &ShellUtilities::navigationRequestChanged, this,
            &ShellUtilities::navigationRequestChanged);
}

// Never reached for the shared instance, which lives as long as the process.
LiveShellUtilities::~LiveShellUtilities() = default;

UtilitiesCoordinator* LiveShellUtilities::coordinator() {
    if (!parts_) {
        parts_ = std::make_unique<Parts>([this] {
            if (activate_) {
                activate_();
            }
        });
    }
    return parts_->coordinator.get();
}

CaptureActionsTarget* LiveShellUtilities::captureActions() {
    coordinator();
    return parts_->panels.captureActions();
}

QWidget* LiveShellUtilities::makeSettingsPage(QWidget* parent) {
    coordinator();
    if (!parts_->keyCodes) {
        parts_->keyCodes = readX11LocalKeyCodes();
        if (!parts_->keyCodes) {
            // No X keyboard map: the recorder then takes no key, which the page still shows.
            parts_->keyCodes = std::make_unique<FakeLocalKeyCodes>(std::map<std::uint32_t, std::uint16_t>{});
        }
    }
    return new UtilitiesSettingsView(parts_->settings, *parts_->panels.settingsTarget(), *parts_->inputs,
                                     *parts_->keyCodes, parent);
}

void LiveShellUtilities::setActivation(std::function<void()> activate) {
    activate_ = std::move(activate);
}

bool LiveShellUtilities::isBusy() const {
    return parts_ && parts_->coordinator->isBusy();
}

RecordingPhase LiveShellUtilities::recordingPhase() const {
    return parts_ ? parts_->coordinator->recordingPhase() : RecordingPhase::idle;
}

bool LiveShellUtilities::isFinishingRecording() const {
    return parts_ && parts_->coordinator->isFinishingRecording();
}

AccountSession& LiveShellUtilities::account() {
    return AccountSession::shared();
}

InputSharingSession& LiveShellUtilities::sharingSession() {
    return coordinator()->inputSharingSession();
}

bool LiveShellUtilities::inputSharingConnected() const {
    return parts_ ? parts_->coordinator->inputSharingConnected() : brimvale::inputSharingConnected();
}

QCoro::Task<> LiveShellUtilities::finishPendingWork() {
    if (parts_) {
        co_await parts_->coordinator->finishPendingWork();
    }
}

void LiveShellUtilities::shutdown() {
    if (parts_) {
        parts_->coordinator->shutdown();
    }
}

}  // namespace brimvale
