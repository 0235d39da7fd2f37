/*
 * Keeps one fixed window per peer address, opened by its first failure and not extended by later
 * ones. Both public calls drop ended windows before they look anything up, so old counts cannot
 * refuse a peer and the table does not keep growing with addresses that have gone quiet.
 */
#include "platform/net/handshake_failure_limiter.h"

namespace brimvale {

HandshakeFailureLimiter::HandshakeFailureLimiter(Clock clock) : clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] { return std::chrono::steady_clock::now(); };
    }
}

QString HandshakeFailureLimiter::keyOf(const QHostAddress& address) {
    // A dual-stack listener sees IPv4 peers as ::ffff:a.b.c.d; one peer is one key either way.
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

void HandshakeFailureLimiter::forgetEndedWindows(std::chrono::steady_clock::time_point now) {
    for (auto it = windows_.begin(); it != windows_.end();) {
        // A window opened at 0 s is over at exactly 600 s, not just after it.
        if (now - it->start >= kWindow) {
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
}

bool HandshakeFailureLimiter::isRefused(const QHostAddress& address) {
    forgetEndedWindows(clock_());
    const auto it = windows_.constFind(keyOf(address));
    return it != windows_.constEnd() && it->failures >= kMaximumFailures;
}

void HandshakeFailureLimiter::recordFailure(const QHostAddress& address) {
    const auto now = clock_();
    forgetEndedWindows(now);
    auto it = windows_.find(keyOf(address));
    if (it == windows_.end()) {
        windows_.insert(keyOf(address), Window{now, 1});
    } else {
        ++it->failures;
    }
}

}  // namespace brimvale
