#pragma once

#include <coroutine>
#include <functional>

namespace brimvale {

// True on the thread of the QCoreApplication (false when there is none).
bool isMainThread();

// Posts fn to the main thread's event loop, always queued, even from the main thread: calls run
// in the order they were posted and never inside the caller. An exception from fn is logged and
// dropped, so none reaches Qt. Without an application fn is dropped with a warning.
void runOnMain(std::function<void()> fn);

// `co_await onMain()` continues the coroutine on the main thread. On the main thread already it
// goes on at once without suspending; otherwise it resumes from the main event loop (see
// handOff in dispatch_runtime.h for when the move is posted).
class MainThreadAwaiter {
public:
    bool await_ready() const noexcept { return isMainThread(); }
    void await_suspend(std::coroutine_handle<> coroutine);
    void await_resume() const noexcept {}
};

inline MainThreadAwaiter onMain() {
    return {};
}

}  // namespace brimvale
