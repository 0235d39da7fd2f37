#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace brimvale {

// A result that one side awaits and another settles exactly once, with a value or an exception;
// the awaiting coroutine resumes on the settling thread (at once when it was settled before).
// Later settlements are ignored. Held in a shared_ptr by both sides.
template <typename T>
class GitOneShot {
public:
    static std::shared_ptr<GitOneShot> make() { return std::make_shared<GitOneShot>(); }

    bool resolve(T value) { return settle(std::move(value), nullptr); }
    bool fail(std::exception_ptr error) { return settle(std::nullopt, std::move(error)); }

    bool settled() const {
        std::scoped_lock lock(mutex_);
        return settled_;
    }

    class Awaiter {
    public:
        explicit Awaiter(GitOneShot& shot) : shot_(shot) {}
        bool await_ready() const {
            std::scoped_lock lock(shot_.mutex_);
            return shot_.settled_;
        }
        bool await_suspend(std::coroutine_handle<> handle) {
            std::scoped_lock lock(shot_.mutex_);
            if (shot_.settled_) {
                return false;
            }
            shot_.waiter_ = handle;
            return true;
        }
        T await_resume() {
            std::scoped_lock lock(shot_.mutex_);
            if (shot_.error_) {
                std::rethrow_exception(shot_.error_);
            }
            return std::move(*shot_.value_);
        }

    private:
        GitOneShot& shot_;
    };

    Awaiter operator co_await() { return Awaiter(*this); }

private:
    bool settle(std::optional<T> value, std::exception_ptr error) {
        std::coroutine_handle<> waiter;
        {
            std::scoped_lock lock(mutex_);
            if (settled_) {
                return false;
            }
            settled_ = true;
            value_ = std::move(value);
            error_ = std::move(error);
            waiter = std::exchange(waiter_, nullptr);
        }
        if (waiter) {
            waiter.resume();
        }
        return true;
    }

    mutable std::mutex mutex_;
    bool settled_ = false;
    std::optional<T> value_;
    std::exception_ptr error_;
    std::coroutine_handle<> waiter_;
};

}  // namespace brimvale
