#pragma once

#include <QMetaObject>
#include <QObject>

#include <coroutine>

namespace brimvale {

// One coroutine waits until someone calls wake(). The waiter resumes from the event loop, never
// inside wake(): a signal's slot that resumed it directly would run the rest of the coroutine
// within the emitter's call, and could destroy what the emitter still uses. Main thread; the
// object must outlive the wait (it lives in the waiting coroutine's frame or beside it).
class TasksWakeup : public QObject {
public:
    struct Awaiter {
        TasksWakeup* wakeup;
        bool await_ready() const noexcept { return wakeup->woken_; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { wakeup->waiting_ = handle; }
        void await_resume() const noexcept { wakeup->woken_ = false; }
    };

    // Ready at once when wake() came since the last wait.
    Awaiter wait() { return Awaiter{this}; }

    void wake() {
        woken_ = true;
        if (!waiting_) {
            return;
        }
        const std::coroutine_handle<> handle = waiting_;
        waiting_ = {};
        QMetaObject::invokeMethod(
            this,
            [this, handle] {
                woken_ = false;
                handle.resume();
            },
            Qt::QueuedConnection);
    }

private:
    std::coroutine_handle<> waiting_;
    bool woken_ = false;
};

}  // namespace brimvale
