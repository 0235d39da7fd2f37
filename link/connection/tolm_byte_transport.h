#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace brimvale {

// The byte pipe under an internet link (the data channel of a peer session implements it). The
// callbacks are set before start() and may run on any thread; the link moves to its own.
class TolmByteTransport {
public:
    virtual ~TolmByteTransport() = default;

    // The transport can carry bytes.
    std::function<void()> onReady;
    // Each received chunk, in order.
    std::function<void(const QByteArray& bytes)> onBytes;
    // The transport has closed, with the user-facing reason (none for an orderly close).
    std::function<void(const std::optional<QString>& reason)> onClose;

    // Begins delivering events; bytes that arrived earlier are delivered after it, in order.
    virtual void start() = 0;
    // Queues bytes; `bufferLimit` bounds how much the transport may hold unsent. `completion`
    // runs exactly once, when the bytes have been handed on or dropped.
    virtual void send(const QByteArray& bytes, std::optional<std::uint64_t> bufferLimit,
                      std::function<void()> completion) = 0;
    virtual void close() = 0;
};

}  // namespace brimvale
