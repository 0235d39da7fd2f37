#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace brimvale {

// The byte pipe under an internet link (the data channel of a peer session implements it).
//
// Threads: the link installs the callbacks on its own thread while the transport may already be
// running on its own (a session that closes at once ends its pipe there), so the callbacks are
// handed over under a lock: the setters may be called from any thread, and the transport takes a
// copy of a callback before it runs it. Callbacks run on the transport's thread; the link moves to
// its own.
class TolmByteTransport {
public:
    using ReadyCallback = std::function<void()>;
    using BytesCallback = std::function<void(const QByteArray& bytes)>;
    using CloseCallback = std::function<void(const std::optional<QString>& reason)>;

    virtual ~TolmByteTransport() = default;

    // The transport can carry bytes.
    void setOnReady(ReadyCallback callback) {
        const std::scoped_lock guard(callbacksLock_);
        onReady_ = std::move(callback);
    }
    // Each received chunk, in order.
    void setOnBytes(BytesCallback callback) {
        const std::scoped_lock guard(callbacksLock_);
        onBytes_ = std::move(callback);
    }
    // The transport has closed, with the user-facing reason (none for an orderly close).
    void setOnClose(CloseCallback callback) {
        const std::scoped_lock guard(callbacksLock_);
        onClose_ = std::move(callback);
    }

    // Copies of the callbacks as set now; empty when unset. Run outside the lock, so a callback
    // may set another.
    ReadyCallback onReady() const {
        const std::scoped_lock guard(callbacksLock_);
        return onReady_;
    }
    BytesCallback onBytes() const {
        const std::scoped_lock guard(callbacksLock_);
        return onBytes_;
    }
    CloseCallback onClose() const {
        const std::scoped_lock guard(callbacksLock_);
        return onClose_;
    }

    // Begins delivering events; bytes that arrived earlier are delivered after it, in order.
    virtual void start() = 0;
    // Queues bytes; `bufferLimit` bounds how much the transport may hold unsent. `completion`
    // runs exactly once, when the bytes have been handed on or dropped.
    virtual void send(const QByteArray& bytes, std::optional<std::uint64_t> bufferLimit,
                      std::function<void()> completion) = 0;
    virtual void close() = 0;

protected:
    TolmByteTransport() = default;

private:
    mutable std::mutex callbacksLock_;
    ReadyCallback onReady_;
    BytesCallback onBytes_;
    CloseCallback onClose_;
};

}  // namespace brimvale
