/*
 * Runs each queue's jobs in order on shared pool threads, without giving a queue a thread of its
 * own. A submission appends to the queue's list and starts a drain if none is active; the drain
 * then takes jobs until the list is empty. The SerialQueue object is a thin handle: list, lock and
 * label live in a shared state that drains and suspended hops keep alive.
 */
#include "platform/dispatch/serial_queue.h"

#include "platform/dispatch/dispatch_runtime.h"

#include <deque>
#include <mutex>

namespace brimvale {

namespace detail {

namespace {
// Set while a job runs and null otherwise; isCurrent() compares it by address, so it needs no
// lock.
thread_local const SerialQueueState* currentQueue = nullptr;
}  // namespace

// Shared by the queue and every pool run draining it, so jobs outlive a destroyed queue.
class SerialQueueState : public std::enable_shared_from_this<SerialQueueState> {
public:
    explicit SerialQueueState(QString label) : label_(std::move(label)) {}

    const QString& label() const { return label_; }
    bool isCurrent() const { return currentQueue == this; }

    void enqueue(std::function<void()> job) {
        bool startDraining = false;
        {
            const std::scoped_lock lock(mutex_);
            jobs_.push_back(std::move(job));
            startDraining = !std::exchange(draining_, true);
        }
        // Called with mutex_ released: the drain may run right here on the caller's thread, and
        // drain() takes the same lock.
        if (startDraining) {
            startOnPool([self = shared_from_this()] { self->drain(); });
        }
    }

private:
    // One pool thread runs a queue's jobs until none is left, so a queue never holds two.
    void drain() {
        for (;;) {
            std::function<void()> job;
            {
                const std::scoped_lock lock(mutex_);
                if (jobs_.empty()) {
                    // Cleared under the lock that saw the list empty, so a job pushed afterwards
                    // finds false and starts a new drain instead of being stranded.
                    draining_ = false;
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            runOne(job);
        }
    }

    void runOne(const std::function<void()>& job) {
        // Saved and restored because a drain can run inside another queue's job, which must find
        // itself current again afterwards.
        const auto* previous = std::exchange(currentQueue, this);
        {
            Turn turn;
            try {
                job();
            } catch (const std::exception& e) {
                qCWarning(lcDispatch).noquote() << "A job on queue" << label_ << "threw:" << e.what();
            } catch (...) {
                qCWarning(lcDispatch).noquote()
                    << "A job on queue" << label_ << "threw an exception of unknown type.";
            }
        }
        currentQueue = previous;
    }

    const QString label_;
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    bool draining_ = false;
};

}  // namespace detail

SerialQueue::SerialQueue(QString label)
    : state_(std::make_shared<detail::SerialQueueState>(std::move(label))) {}

SerialQueue::~SerialQueue() = default;

const QString& SerialQueue::label() const {
    return state_->label();
}

bool SerialQueue::isCurrent() const {
    return state_->isCurrent();
}

void SerialQueue::async(std::function<void()> job) {
    state_->enqueue(std::move(job));
}

SerialQueue::ScheduleAwaiter SerialQueue::schedule() {
    return ScheduleAwaiter(state_);
}

SerialQueue::ScheduleAwaiter::ScheduleAwaiter(std::shared_ptr<detail::SerialQueueState> state)
    : state_(std::move(state)) {}

bool SerialQueue::ScheduleAwaiter::await_ready() const noexcept {
    return state_->isCurrent();
}

void SerialQueue::ScheduleAwaiter::await_suspend(std::coroutine_handle<> coroutine) {
    // Holds the state, not the queue, so the hop still works if the queue is destroyed first.
    detail::handOff([state = state_, coroutine] { state->enqueue([coroutine] { coroutine.resume(); }); });
}

}  // namespace brimvale
