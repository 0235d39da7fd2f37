#pragma once

#include <QString>

#include <coroutine>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace brimvale {

namespace detail {
class SerialQueueState;
}

// A strand for blocking work (files, hashing, codecs): jobs run one at a time, in the order
// they were submitted, on the dispatch pool shared by every queue (see dispatch_runtime.cpp).
//
// What a queue guarantees:
// - Jobs of one queue never overlap, and each sees everything the previous one wrote.
// - Jobs submitted with async() run in submission order; between two submitters, in the order
//   their submissions took the queue's lock.
// - A coroutine moved here with `co_await queue.schedule()` runs as one job of the queue from
//   that point until its next suspension; no other job of the queue runs meanwhile. Its place
//   in line is taken when the current turn of the thread that scheduled it ends (handOff in
//   dispatch_runtime.h).
// - A job that throws is logged with the queue's label; the queue goes on with the next job.
// - Different queues run in parallel. A pool thread has no event loop: a coroutine here must
//   not await timers, sockets or signals before moving to onMain() or onNetworkThread().
//
// Destroying the queue does not cancel anything: jobs already submitted still run.
class SerialQueue {
public:
    class ScheduleAwaiter;

    explicit SerialQueue(QString label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const;
    // True while the calling code runs as a job of this queue.
    bool isCurrent() const;

    void async(std::function<void()> job);

    // Runs fn as a job and blocks until it has run, returning its value or rethrowing its
    // exception; runs it inline when called from this queue's own job. Must not be called
    // from a thread the job itself waits for (such as the main thread when the job hops
    // there), which would never finish.
    template <typename F>
    std::invoke_result_t<F&> sync(F fn);

    // `co_await queue.schedule()` continues the coroutine as a job of this queue; from a job of
    // this queue it goes on without suspending.
    ScheduleAwaiter schedule();

private:
    std::shared_ptr<detail::SerialQueueState> state_;
};

class SerialQueue::ScheduleAwaiter {
public:
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> coroutine);
    void await_resume() const noexcept {}

private:
    friend class SerialQueue;
    explicit ScheduleAwaiter(std::shared_ptr<detail::SerialQueueState> state);

    std::shared_ptr<detail::SerialQueueState> state_;
};

template <typename F>
std::invoke_result_t<F&> SerialQueue::sync(F fn) {
    using Result = std::invoke_result_t<F&>;
    if (isCurrent()) {
        return fn();
    }
    // std::function needs a copyable job, and a packaged_task is not.
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(fn));
    auto result = task->get_future();
    async([task] { (*task)(); });
    return result.get();
}

}  // namespace brimvale
