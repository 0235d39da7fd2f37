#pragma once

#include "foundation/diagnostics/diagnostics_clock.h"
#include "link/wire/remote_permit.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace brimvale {

class AccountAPIError;

// Keeps asking the account service whether a permit-authorized session may go on. Renews the
// session's permit at the interval the service asks for (0.25 to 20 seconds), reports a renewal
// that failed for a passing reason through onState(true) and retries every 20 seconds, a good
// one through onState(false), and a refusal through onDenial. A session whose online validity
// runs out without a good renewal is refused too, so a revoked session cannot go on while the
// service is unreachable. Lives on the main thread; callbacks run there. A denial does not stop
// the monitor: its owner stops it while ending the session.
class RemotePermitMonitor {
public:
    static constexpr double kDefaultInterval = 20;
    static constexpr double kLongestInterval = 20;
    static constexpr double kShortestInterval = 0.25;
    static constexpr double kRetryInterval = 20;

    // The outcome of one renewal: the permit the service returned, or what was thrown.
    using RenewalOutcome = std::variant<RemotePermit, std::exception_ptr>;
    // Starts the renewal of the session `sessionID` and calls `done` once, on the main thread,
    // with its outcome. `done` may be called after the monitor is gone; it then does nothing.
    using Renewal = std::function<void(const QString& sessionID, std::function<void(RenewalOutcome)> done)>;

    // A Renewal over a coroutine such as the account session's renewRemotePermit(sessionID).
    static Renewal renewalFromTask(std::function<QCoro::Task<RemotePermit>(QString sessionID)> renew);

    RemotePermitMonitor(Renewal renew, RemotePermit permit,
                        std::shared_ptr<DiagnosticsClock> clock = DiagnosticsClock::system());
    ~RemotePermitMonitor();
    RemotePermitMonitor(const RemotePermitMonitor&) = delete;
    RemotePermitMonitor& operator=(const RemotePermitMonitor&) = delete;

    // True when a renewal failed for a passing reason and the session goes on without the
    // service; false after a good renewal.
    std::function<void(bool offline)> onState;
    std::function<void(const AccountAPIError& error)> onDenial;

    // Schedules the first renewal one interval from now. Called once.
    void start();
    // Ends the monitor for good; a renewal in flight then ends without a callback. Idempotent.
    void stop();

    bool isChecking() const { return checking_; }
    bool hasEnded() const { return ended_; }
    double nextCheck() const { return nextCheck_; }
    const RemotePermit& permit() const { return permit_; }

    // max(0.25, min(20, x)), 20 when the service gave none.
    static double interval(std::optional<double> nextCheckAfterSeconds);
    // Whether a failed renewal leaves the session running (a network failure, a server error,
    // 408, 429, or one of the codes the service uses for passing trouble).
    static bool isPassingFailure(const std::exception_ptr& error);

private:
    void scheduleNext();
    void wake();
    void renew();
    void finishRenewal(RenewalOutcome outcome);
    void fail(const std::exception_ptr& error);
    bool onlineValidityPassed() const;
    double nowSeconds() const;

    Renewal renew_;
    RemotePermit permit_;
    std::shared_ptr<DiagnosticsClock> clock_;
    std::unique_ptr<DiagnosticsClock::Timer> timer_;
    // The service's latest word on how long the session may go on without it.
    std::optional<double> onlineValidUntil_;
    double nextCheck_;
    bool checking_ = false;
    bool ended_ = false;
    bool started_ = false;
    // Lets late answers and callbacks see that the monitor is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace brimvale
