/*
 * Decides from the switch, the set of pauses and the stopped flag whether the power requests
 * should be held. The setters change one input and then call apply(), which takes or gives back
 * the requests and sets error and status to match. Once stop() has set the flag, these calls
 * return before they touch anything. The service also owns the monitor that feeds it pauses, made
 * by startMonitoring() and ended by shutdown().
 */
#include "app/keepawake/keep_awake_service.h"

#include "account/session/account_session.h"
#include "app/keepawake/keep_awake_monitor.h"
#include "core/error.h"
#include "core/user_defaults.h"
#include "platform/power/dbus_power_assertions.h"

namespace brimvale {

namespace {

// The application's own errors carry a ready message; other exceptions give their what() text,
// read as UTF-8.
QString describe(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const Error*>(&failure)) {
        return error->message();
    }
    return QString::fromUtf8(failure.what());
}

}  // namespace

KeepAwakeService& KeepAwakeService::shared() {
    // Never destroyed: the lifetime objects outlive every window and are stopped, not freed.
    static auto* const instance = new KeepAwakeService(
        UserDefaults::standard(), std::make_unique<KeepAwakeRequests>(
                                      DBusPowerAssertions::live(QStringLiteral("Brimvale Keep awake"))));
    return *instance;
}

KeepAwakeService::KeepAwakeService(UserDefaults& defaults,
                                         std::unique_ptr<KeepAwakeRequesting> requests, QObject* parent)
    : QObject(parent), defaults_(defaults), requests_(std::move(requests)) {
    enabled_ = defaults_.boolValue(QString::fromLatin1(kEnabledKey), false);
    // pauses_ starts with signedOut, so this can end in off or paused but never takes a request,
    // even with the switch stored as on.
    apply();
}

KeepAwakeService::~KeepAwakeService() = default;

void KeepAwakeService::setEnabled(bool on) {
    if (stopped_) {
        return;
    }
    if (enabled_ != on) {
        enabled_ = on;
        Q_EMIT enabledChanged(on);
    }
    // Stored even when the value is unchanged; only the signal depends on a change.
    defaults_.setBool(QString::fromLatin1(kEnabledKey), on);
    apply();
}

void KeepAwakeService::apply() {
    if (stopped_) {
        return;
    }
    if (!enabled_ || !pauses_.empty()) {
        try {
            requests_->releaseAll();
        } catch (const std::exception& failure) {
            setError(describe(failure));
            setStatus(Status::failed);
            return;
        }
        // The error is settled before the status, so a statusChanged listener already reads the
        // matching text.
        setError(std::nullopt);
        setStatus(enabled_ ? Status::paused : Status::off);
        return;
    }
    if (status_ == Status::active) {
        return;
    }
    try {
        requests_->acquire();
    } catch (const std::exception& acquireFailure) {
        QString message = describe(acquireFailure);
        try {
            // acquire() may have left a request held. If it still cannot be given back, that
            // failure is the one to show.
            requests_->releaseAll();
        } catch (const std::exception& releaseFailure) {
            message = describe(releaseFailure);
        }
        setError(message);
        setStatus(Status::failed);
        return;
    }
    setError(std::nullopt);
    setStatus(Status::active);
}

void KeepAwakeService::pause(PauseReason reason) {
    if (stopped_) {
        return;
    }
    updatePauses(reason, true);
    apply();
}

void KeepAwakeService::resume(PauseReason reason) {
    if (stopped_) {
        return;
    }
    updatePauses(reason, false);
    apply();
}

void KeepAwakeService::applySession(bool locked, bool active) {
    if (stopped_) {
        return;
    }
    // Both reasons change before the single apply(), so going from locked to inactive never takes
    // the requests for a moment in between.
    updatePauses(PauseReason::locked, locked);
    updatePauses(PauseReason::inactiveSession, !active);
    apply();
}

void KeepAwakeService::stop() {
    // Set first, so a listener that reacts to the signals below cannot switch anything back on.
    stopped_ = true;
    try {
        requests_->releaseAll();
    } catch (const std::exception& failure) {
        setError(describe(failure));
        setStatus(Status::failed);
        return;
    }
    setStatus(Status::off);
    setError(std::nullopt);
}

void KeepAwakeService::startMonitoring() {
    if (monitor_ || stopped_) {
        return;
    }
    monitor_ = std::make_unique<KeepAwakeMonitor>(*this, AccountSession::shared());
}

void KeepAwakeService::shutdown() {
    if (monitor_) {
        // Stopping the monitor also stops this service.
        monitor_->stop();
    } else {
        stop();
    }
}

void KeepAwakeService::setStatus(Status status) {
    if (status_ == status) {
        return;
    }
    status_ = status;
    Q_EMIT statusChanged(status);
}

void KeepAwakeService::setError(std::optional<QString> error) {
    if (error_ == error) {
        return;
    }
    error_ = std::move(error);
    Q_EMIT errorChanged();
}

void KeepAwakeService::updatePauses(PauseReason reason, bool present) {
    // insert and erase tell whether the set really changed, so a repeated reason sends no signal.
    // Listeners run before apply() and still see the old status.
    const bool changed = present ? pauses_.insert(reason).second : pauses_.erase(reason) > 0;
    if (changed) {
        Q_EMIT pausesChanged();
    }
}

}  // namespace brimvale
