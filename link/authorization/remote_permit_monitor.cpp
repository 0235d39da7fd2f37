#include "link/authorization/remote_permit_monitor.h"

#include "account/api/account_api_error.h"
#include "core/launch.h"

#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcPermitMonitor, "brimvale.PermitMonitor")

QCoro::Task<> deliverRenewal(QCoro::Task<RemotePermit> renewal,
                             std::function<void(RemotePermitMonitor::RenewalOutcome)> done) {
    std::optional<RemotePermitMonitor::RenewalOutcome> outcome;
    try {
        outcome = co_await renewal;
    } catch (...) {
        outcome = std::current_exception();
    }
    done(std::move(*outcome));
}

}  // namespace

RemotePermitMonitor::Renewal RemotePermitMonitor::renewalFromTask(
    std::function<QCoro::Task<RemotePermit>(QString sessionID)> renew) {
    return [renew = std::move(renew)](const QString& sessionID, std::function<void(RenewalOutcome)> done) {
        launch(deliverRenewal(renew(sessionID), std::move(done)), [](const std::exception_ptr&) {
            qCCritical(lcPermitMonitor) << "A permit renewal's outcome could not be delivered";
        });
    };
}

RemotePermitMonitor::RemotePermitMonitor(Renewal renew, RemotePermit permit,
                                         std::shared_ptr<DiagnosticsClock> clock)
    : renew_(std::move(renew)),
      permit_(std::move(permit)),
      clock_(std::move(clock)),
      onlineValidUntil_(permit_.onlineValidUntil),
      nextCheck_(interval(permit_.nextCheckAfterSeconds)) {}

RemotePermitMonitor::~RemotePermitMonitor() = default;

double RemotePermitMonitor::interval(std::optional<double> nextCheckAfterSeconds) {
    const double requested = nextCheckAfterSeconds.value_or(kDefaultInterval);
    // A NaN from the service would pass both comparisons unchanged; the default stands in.
    if (std::isnan(requested)) {
        return kDefaultInterval;
    }
    return std::max(kShortestInterval, std::min(kLongestInterval, requested));
}

bool RemotePermitMonitor::isPassingFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AccountAPIError& accountError) {
        static const QStringList passingCodes = {
            QStringLiteral("service_unavailable"), QStringLiteral("invalid_response"),
            QStringLiteral("storage_unavailable"), QStringLiteral("rate_limited")};
        const auto status = accountError.status();
        if (status && (*status >= 500 || *status == 408 || *status == 429)) {
            return true;
        }
        return passingCodes.contains(accountError.code());
    } catch (...) {
        return true;
    }
    return true;
}

void RemotePermitMonitor::start() {
    if (started_ || ended_) {
        return;
    }
    started_ = true;
    scheduleNext();
}

void RemotePermitMonitor::stop() {
    if (ended_) {
        return;
    }
    ended_ = true;
    timer_.reset();
}

void RemotePermitMonitor::scheduleNext() {
    if (ended_) {
        return;
    }
    timer_ = clock_->schedule(nextCheck_, [this] { wake(); });
}

void RemotePermitMonitor::wake() {
    timer_.reset();
    if (ended_) {
        return;
    }
    renew();
}

void RemotePermitMonitor::renew() {
    if (ended_ || checking_) {
        return;
    }
    checking_ = true;
    renew_(permit_.sessionId, [this, alive = std::weak_ptr<int>(alive_)](RenewalOutcome outcome) {
        if (alive.lock()) {
            finishRenewal(std::move(outcome));
        }
    });
}

void RemotePermitMonitor::finishRenewal(RenewalOutcome outcome) {
    if (ended_) {
        checking_ = false;
        return;
    }
    if (auto* error = std::get_if<std::exception_ptr>(&outcome)) {
        fail(*error);
        return;
    }
    const RemotePermit& renewed = std::get<RemotePermit>(outcome);
    if (!renewed.matches(permit_.userId, permit_.controllerDeviceId, permit_.hostDeviceId,
                         permit_.connectionNonce) ||
        renewed.sessionId != permit_.sessionId) {
        fail(std::make_exception_ptr(AccountAPIError(QStringLiteral("peer_mismatch"))));
        return;
    }
    if (renewed.isExpiredAt(nowSeconds())) {
        fail(std::make_exception_ptr(AccountAPIError(QStringLiteral("ticket_expired"))));
        return;
    }
    if (renewed.onlineValidUntil) {
        onlineValidUntil_ = renewed.onlineValidUntil;
    }
    nextCheck_ = interval(renewed.nextCheckAfterSeconds);
    checking_ = false;
    const std::weak_ptr<int> alive = alive_;
    if (auto callback = onState) {
        callback(false);
    }
    if (alive.lock()) {
        scheduleNext();
    }
}

void RemotePermitMonitor::fail(const std::exception_ptr& error) {
    checking_ = false;
    const std::weak_ptr<int> alive = alive_;
    if (!isPassingFailure(error)) {
        // Only an AccountAPIError is ever a refusal.
        try {
            std::rethrow_exception(error);
        } catch (const AccountAPIError& denial) {
            if (auto callback = onDenial) {
                callback(denial);
            }
        } catch (...) {
        }
    } else if (onlineValidityPassed()) {
        qCInfo(lcPermitMonitor) << "The session's online validity ran out without a renewal";
        if (auto callback = onDenial) {
            callback(AccountAPIError(QStringLiteral("ticket_expired")));
        }
    } else {
        nextCheck_ = kRetryInterval;
        if (auto callback = onState) {
            callback(true);
        }
    }
    // The loop goes on until the owner stops it, also after a denial.
    if (alive.lock()) {
        scheduleNext();
    }
}

bool RemotePermitMonitor::onlineValidityPassed() const {
    return onlineValidUntil_ && nowSeconds() > *onlineValidUntil_ + RemotePermit::kClockSkewSeconds;
}

double RemotePermitMonitor::nowSeconds() const {
    return static_cast<double>(clock_->now().toMSecsSinceEpoch()) / 1000.0;
}

}  // namespace brimvale
