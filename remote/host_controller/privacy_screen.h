#pragma once

#include "media/privacy_cover_windows.h"
#include "link/wire/remote_desktop_availability.h"
#include "remote/host/desktop_access.h"
#include "platform/auth/password_check.h"
#include "platform/input/input_events.h"
#include "platform/input/local_input_devices.h"
#include "platform/power/power_assertion_api.h"
#include "remote/host_controller/privacy_cover_keyboard.h"
#include "remote/host_controller/privacy_tap_mode.h"

#include <QObject>
#include <QRect>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace brimvale {

class PrivacyCoverWindow;
class PrivacyInputTap;

// The privacy screen: while a controller works on this computer, its displays are covered and the
// local keyboards and pointers are taken away (they float), while the remote user's injected
// input goes on. The local user lifts it only with the login password, typed into a prompt on a
// cover after a click or a key press. Main thread, apart from the tap's listener thread.
class PrivacyScreen : public QObject {
    Q_OBJECT

public:
    using Start = PrivacyScreenStart;
    enum class Phase { hidden, covered, draining, prompt };

    struct Dependencies {
        // The monitors to cover, in root coordinates.
        std::function<std::vector<QRect>()> monitors;
        // The local devices to float; none when this desktop has no XInput 2.
        std::shared_ptr<LocalInputDevices> devices;
        std::function<std::unique_ptr<RawInputListener>()> makeListener;
        // The devices the remote user's input comes through.
        std::function<std::set<std::uint16_t>()> injectedDevices;
        std::shared_ptr<PasswordCheck> passwordCheck;
        QString userName;
        std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
        // Another client holds the keyboard for a secret.
        std::function<bool()> secureInput = [] { return false; };
        // The prompt takes the keyboard grab; tests that share a display leave it off.
        bool grabKeyboard = true;
        // The power requests that keep the computer and its displays awake while the screen
        // shows, under a name of their own; empty: none are taken.
        PowerAssertionApi power;
        // Where the covers' windows are published for the screen capture to leave out.
        PrivacyCoverWindows* captureExclusions = &PrivacyCoverWindows::shared();
    };

    static constexpr std::chrono::seconds kCheckSpacing{2};

    explicit PrivacyScreen(Dependencies dependencies, QObject* parent = nullptr);
    ~PrivacyScreen() override;

    // `checkDisplays`: with no monitor the screen does not start (the user asked by hand).
    // `keepAwake`: the computer stays awake while the screen shows and its console is here.
    Start start(bool checkDisplays, bool keepAwake = false);
    void stop();
    bool isShowing() const { return showing_; }
    // The keep-awake requests are held.
    bool keepsAwake() const { return !powerAssertions_.empty(); }
    Phase phase() const;
    bool isAuthenticating() const { return !attempt_.isNull(); }
    // What the controller is told while the screen shows.
    RemoteDesktopAvailability availability() const;
    void setConsoleAvailable(bool available);
    // Why the computer or its displays are going to sleep: while any reason holds, the keep-awake
    // requests are given back, so the system's own sleep is not fought.
    enum class PowerPause { sleeping, displayAsleep };
    void setPowerPaused(PowerPause reason, bool paused);
    // The monitors changed.
    void layoutCovers();

    // The local user asked for the prompt (a click or a key press on the covers).
    void beginUnlock();
    void cancelAuthentication();

    // The remote user's input, before it is injected: whether a pointer event may go on, and where
    // a keystroke goes (none: held back).
    bool admitsInjectedPointer(const PointerEvent& event) const;
    std::optional<KeyEvent> routeInjectedKey(const KeyEvent& event);

    PrivacyTapMode tapMode() const;
    const std::vector<std::unique_ptr<PrivacyCoverWindow>>& covers() const { return covers_; }
    PrivacyCoverWindow* authenticationWindow() const { return authenticationWindow_; }
    const UnlockBackoff& backoff() const { return backoff_; }
    // The raw-input filter while showing (tests feed it events).
    PrivacyInputTap* tap() const { return tap_.get(); }

    // Called whenever the state may have changed.
    std::function<void()> onChange;

private:
    // The covers' windows, for the screen capture to leave out.
    void publishCoverWindows();
    void presentPasswordPrompt(QUuid attempt);
    void submitPassword(const QString& password, QUuid attempt);
    void finishVerification(bool accepted, QUuid attempt);
    void endAuthentication();
    void updateTapMode();
    void changed();

    Dependencies d_;
    // Holds the power requests exactly while showing, asked to keep awake and the console is
    // here; a failure is logged and the next change tries again.
    void updatePowerAssertions();

    bool showing_ = false;
    bool keepAwakeRequested_ = false;
    std::vector<std::uint32_t> powerAssertions_;
    bool consoleAvailable_ = true;
    std::set<PowerPause> powerPauses_;
    std::vector<std::unique_ptr<PrivacyCoverWindow>> covers_;
    std::unique_ptr<PrivacyInputTap> tap_;
    std::unique_ptr<LocalInputHold> hold_;
    PrivacyCoverWindow* authenticationWindow_ = nullptr;
    QUuid attempt_;
    bool passwordPresented_ = false;
    bool verifying_ = false;
    std::chrono::steady_clock::time_point nextAttempt_{};
    UnlockBackoff backoff_;
    PrivacyCoverKeyboard keyboard_;
    // Delivers results from the worker thread; outlives the screen until they are in.
    std::shared_ptr<QObject> mailbox_;
};

}  // namespace brimvale
