#pragma once

#include <functional>
#include <memory>
#include <stop_token>

namespace brimvale {

// Ends a registration made with CancellationToken::onCancel(). Destroying it unregisters the
// callback; if the callback is running on another thread at that moment, the destructor waits
// for it, so whatever the callback touches may be destroyed right after.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationRegistration&&) noexcept = default;
    CancellationRegistration& operator=(CancellationRegistration&&) noexcept = default;
    ~CancellationRegistration();

private:
    friend class CancellationToken;
    using Callback = std::stop_callback<std::function<void()>>;
    explicit CancellationRegistration(std::unique_ptr<Callback> callback);

    std::unique_ptr<Callback> callback_;
};

// The side of a cancellation that work observes. Copies share one flag; a default-constructed
// token is never cancelled. Thread-safe: read and register from any thread.
class CancellationToken {
public:
    CancellationToken() = default;

    bool isCancelled() const noexcept;
    // Throws CancellationError once cancelled; work calls it after each await.
    void throwIfCancelled() const;

    // Calls callback once when cancellation is requested: on the thread that calls
    // CancellationSource::cancel(), or at once on this thread if that has already happened.
    // The callback must not throw and should only nudge the waiting work (post to its thread,
    // abort a reply, restart a timer); the work then sees isCancelled() and stops.
    [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::stop_token token);

    std::stop_token token_;
};

// The side that decides to cancel. Copies share one flag. Thread-safe.
class CancellationSource {
public:
    CancellationSource() = default;

    CancellationToken token() const;
    // Idempotent; runs the registered callbacks on this thread before returning.
    void cancel();
    bool isCancelled() const noexcept;

private:
    std::stop_source source_;
};

}  // namespace brimvale
