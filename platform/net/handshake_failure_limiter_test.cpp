/*
 * Drives the limiter with a hand-moved clock to check the failure limit, the exact end of a window
 * and the treatment of mapped IPv4 addresses, all without waiting.
 */
#include "platform/net/handshake_failure_limiter.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

// The returned function captures this, so the clock must outlive the limiter and is declared
// before it.
struct ManualClock {
    std::chrono::steady_clock::time_point now{};
    HandshakeFailureLimiter::Clock function() {
        return [this] { return now; };
    }
};

TEST(HandshakeFailureLimiter, RefusesAnAddressForTheRestOfItsWindowAfterFiveFailures) {
    ManualClock clock;
    HandshakeFailureLimiter limiter(clock.function());
    const QHostAddress peer(QStringLiteral("192.168.1.20"));
    // Failures fall at 0, 10, 20 and 30 s, leaving the clock at 40 s for the fifth.
    for (int i = 0; i < 4; ++i) {
        limiter.recordFailure(peer);
        clock.now += 10s;
    }
    EXPECT_FALSE(limiter.isRefused(peer)) << "four failures";
    limiter.recordFailure(peer);
    EXPECT_TRUE(limiter.isRefused(peer));
    EXPECT_FALSE(limiter.isRefused(QHostAddress(QStringLiteral("192.168.1.21")))) << "another peer";

    // 40 s + 560 s - 1 ms is 599.999 s after the first failure.
    clock.now += 600s - 40s - 1ms;
    EXPECT_TRUE(limiter.isRefused(peer)) << "just before the window ends";
    clock.now += 1ms;
    EXPECT_FALSE(limiter.isRefused(peer)) << "a new window";
    limiter.recordFailure(peer);
    EXPECT_FALSE(limiter.isRefused(peer)) << "the old failures no longer count";
}

TEST(HandshakeFailureLimiter, FailuresSpreadOverMoreThanTheWindowNeverRefuse) {
    ManualClock clock;
    HandshakeFailureLimiter limiter(clock.function());
    const QHostAddress peer(QStringLiteral("fe80::1"));
    for (int i = 0; i < 20; ++i) {
        limiter.recordFailure(peer);
        // A window holds failures at 0, 150, 300 and 450 s; the one at 600 s opens a new window,
        // so the count stops at four.
        clock.now += 150s;
        EXPECT_FALSE(limiter.isRefused(peer)) << "failure " << i;
    }
}

TEST(HandshakeFailureLimiter, CountsAnIPv4PeerOnceWhetherMappedOrNot) {
    ManualClock clock;
    HandshakeFailureLimiter limiter(clock.function());
    // Three mapped and two plain failures: neither form reaches five alone.
    for (int i = 0; i < 5; ++i) {
        limiter.recordFailure(
            QHostAddress(i % 2 == 0 ? QStringLiteral("::ffff:10.0.0.7") : QStringLiteral("10.0.0.7")));
    }
    EXPECT_TRUE(limiter.isRefused(QHostAddress(QStringLiteral("10.0.0.7"))));
    EXPECT_TRUE(limiter.isRefused(QHostAddress(QStringLiteral("::ffff:10.0.0.7"))));
}

}  // namespace
}  // namespace brimvale
