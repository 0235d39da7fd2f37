#include "remote/host_controller/host_desktop_access.h"

#include "core/cancellation_token.h"
#include "core/error.h"
#include "core/signal_or_gone.h"
#include "platform/power/login_session_source.h"
#include "remote/host_controller/privacy_screen.h"

#include <utility>

namespace brimvale {

HostDesktopAccess::HostDesktopAccess(std::shared_ptr<LoginSessionSource> session, PrivacyScreen* privacy,
                                     QObject* parent)
    : QObject(parent), session_(std::move(session)), privacy_(privacy) {
    if (privacy_ != nullptr) {
        privacy_->onChange = [this] { refresh(); };
    }
    if (session_) {
        for (auto signal : {&LoginSessionSource::screenLocked, &LoginSessionSource::screenUnlocked,
                            &LoginSessionSource::sessionDidResignActive, &LoginSessionSource::sessionDidBecomeActive}) {
            connect(session_.get(), signal, this, &HostDesktopAccess::refresh);
        }
        // Sleep (logind's PrepareForSleep) and dark displays (the screen saver) pause the privacy
        // screen's keep-awake; waking also looks at the desktop again.
        const auto pause = [this](PrivacyScreen::PowerPause reason, bool paused) {
            if (privacy_ != nullptr) {
                privacy_->setPowerPaused(reason, paused);
            }
            if (!paused) {
                refresh();
            }
        };
        using Pause = PrivacyScreen::PowerPause;
        connect(session_.get(), &LoginSessionSource::willSleep, this, [pause] { pause(Pause::sleeping, true); });
        connect(session_.get(), &LoginSessionSource::didWake, this, [pause] { pause(Pause::sleeping, false); });
        connect(session_.get(), &LoginSessionSource::displaysDidSleep, this,
                [pause] { pause(Pause::displayAsleep, true); });
        connect(session_.get(), &LoginSessionSource::displaysDidWake, this,
                [pause] { pause(Pause::displayAsleep, false); });
    }
    refresh();
}

HostDesktopAccess::~HostDesktopAccess() {
    if (privacy_ != nullptr) {
        privacy_->onChange = nullptr;
    }
}

bool HostDesktopAccess::consoleAvailable() const {
    const std::optional<LoginSessionState> login = session_ ? session_->currentState() : std::nullopt;
    return !login || (login->active && !login->locked);
}

void HostDesktopAccess::refresh() {
    // The screen reports its own changes through here; one pass at a time.
    if (refreshing_) {
        return;
    }
    refreshing_ = true;
    const bool console = consoleAvailable();
    RemoteDesktopAvailability next =
        console ? RemoteDesktopAvailability::available : RemoteDesktopAvailability::systemLocked;
    if (privacy_ != nullptr) {
        privacy_->setConsoleAvailable(console);
        if (console && privacyRequested_ && !privacy_->isShowing() &&
            privacy_->start(false) == PrivacyScreenStart::started) {
            privacyRequested_ = false;
        }
        if (console && privacy_->isShowing()) {
            next = privacy_->availability();
        } else if (console && privacyRequested_) {
            next = RemoteDesktopAvailability::privacyUnavailable;
        }
    }
    refreshing_ = false;
    if (next == state_) {
        return;
    }
    const RemoteDesktopAvailability previous = state_;
    state_ = next;
    if (brimvale::isBlocked(next) && !brimvale::isBlocked(previous)) {
        ++interruption_;
    }
    if (onChange) {
        onChange(previous, next);
    }
    Q_EMIT stateChanged();
}

void HostDesktopAccess::setPrivacyRequested(bool requested) {
    privacyRequested_ = requested && privacy_ != nullptr && !privacy_->isShowing();
    refresh();
}

PrivacyScreenStart HostDesktopAccess::showPrivacyScreen() {
    if (privacy_ == nullptr || !consoleAvailable()) {
        refresh();
        return PrivacyScreenStart::unavailable;
    }
    // Locked by hand, the computer stays awake behind the covers.
    const PrivacyScreenStart result = privacy_->start(true, true);
    if (result == PrivacyScreenStart::started) {
        privacyRequested_ = false;
    }
    refresh();
    return result;
}

bool HostDesktopAccess::privacyScreenShowing() const {
    return privacy_ != nullptr && privacy_->isShowing();
}

QCoro::Task<> HostDesktopAccess::waitUntilUsable() {
    while (isBlocked()) {
        const bool changed = co_await signalOrGone(this, &HostDesktopAccess::stateChanged);
        if (!changed) {
            throw CancellationError();
        }
    }
}

}  // namespace brimvale
