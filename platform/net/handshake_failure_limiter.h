#pragma once

#include <QHash>
#include <QHostAddress>
#include <QString>

#include <chrono>
#include <functional>

namespace brimvale {

// Counts failed TLS handshakes per peer address for a listener. A failed pre-shared-key
// handshake names no device or account, so nothing above the listener can count wrong codes
// tried this way: 5 failures within 600 seconds of an address's first one refuse that address
// until those 600 seconds are over. Not thread-safe: the listener uses it on the network thread.
class HandshakeFailureLimiter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr int kMaximumFailures = 5;
    static constexpr std::chrono::seconds kWindow{600};

    // An empty clock means the steady clock.
    explicit HandshakeFailureLimiter(Clock clock = {});

    bool isRefused(const QHostAddress& address);
    void recordFailure(const QHostAddress& address);

private:
    struct Window {
        std::chrono::steady_clock::time_point start;
        int failures = 0;
    };

    static QString keyOf(const QHostAddress& address);
    void forgetEndedWindows(std::chrono::steady_clock::time_point now);

    Clock clock_;
    QHash<QString, Window> windows_;
};

}  // namespace brimvale
