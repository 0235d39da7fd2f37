#include "remote/host_controller/host_desktop_access.h"

#include "core/cancellation_token.h"
#include "platform/power/login_session_source.h"

#include <qcoro/qcorosignal.h>

#include <utility>

namespace brimvale {

HostDesktopAccess::HostDesktopAccess(std::shared_ptr<LoginSessionSource> session, QObject* parent)
    : QObject(parent), session_(std::move(session)) {
    if (session_) {
        for (auto signal : {&LoginSessionSource::screenLocked, &LoginSessionSource::screenUnlocked,
                            &LoginSessionSource::sessionDidResignActive, &LoginSessionSource::sessionDidBecomeActive,
                            &LoginSessionSource::willSleep, &LoginSessionSource::didWake}) {
            connect(session_.get(), signal, this, &HostDesktopAccess::refresh);
        }
    }
    refresh();
}

HostDesktopAccess::~HostDesktopAccess() = default;

void HostDesktopAccess::refresh() {
    const std::optional<LoginSessionState> login = session_ ? session_->currentState() : std::nullopt;
    const bool consoleAvailable = !login || (login->active && !login->locked);
    const RemoteDesktopAvailability next =
        consoleAvailable ? RemoteDesktopAvailability::available : RemoteDesktopAvailability::systemLocked;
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

QCoro::Task<> HostDesktopAccess::waitUntilUsable() {
    while (isBlocked()) {
        co_await qCoro(this, &HostDesktopAccess::stateChanged);
    }
}

}  // namespace brimvale
