#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <vector>

namespace brimvale {

// The end of one job of a queue entry, which the entry's next job waits for. Waiters resume
// from the event loop, never inside finish(), so the ending job is done before the next begins.
// Main thread only.
class DownloadsJobEnd {
public:
    bool hasEnded() const { return ended_; }

    void finish() {
        ended_ = true;
        for (const std::coroutine_handle<> waiter : waiters_) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
        waiters_.clear();
    }

    struct Awaiter {
        DownloadsJobEnd* end;
        bool await_ready() const noexcept { return end->ended_; }
        void await_suspend(std::coroutine_handle<> waiter) { end->waiters_.push_back(waiter); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter{this}; }

private:
    bool ended_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace brimvale
