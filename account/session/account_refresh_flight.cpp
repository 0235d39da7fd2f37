/*
 * Stores a renewal's outcome, then sets done_ and emits finished() last, so a waiter woken by the
 * signal can call result() at once.
 */
#include "account/session/account_refresh_flight.h"

namespace brimvale {

const AccountTokens& AccountRefreshFlight::result() const {
    if (error_) {
        std::rethrow_exception(error_);
    }
    return *tokens_;
}

void AccountRefreshFlight::succeed(AccountTokens tokens) {
    tokens_ = std::move(tokens);
    done_ = true;
    Q_EMIT finished();
}

void AccountRefreshFlight::fail(std::exception_ptr error) {
    error_ = std::move(error);
    done_ = true;
    Q_EMIT finished();
}

}  // namespace brimvale
