#pragma once

#include <coroutine>
#include <memory>
#include <vector>

namespace brimvale {

// The end of a task nobody awaits directly (started with launch()), for later tasks that must
// wait until it is over: `co_await completion->finished()`. Main thread; waiters resume from the
// main event loop, never inside finish().
class TaskCompletion {
public:
    bool isFinished() const { return finished_; }
    // Idempotent.
    void finish();

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<TaskCompletion> completion) : completion_(std::move(completion)) {}
        bool await_ready() const noexcept { return !completion_ || completion_->finished_; }
        void await_suspend(std::coroutine_handle<> waiter) { completion_->waiters_.push_back(waiter); }
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<TaskCompletion> completion_;
    };

    // Awaiting null goes on at once.
    static Awaiter waitFor(std::shared_ptr<TaskCompletion> completion) { return Awaiter(std::move(completion)); }

    // Finishes the completion when the scope of a task body ends, however it ends.
    class Guard {
    public:
        explicit Guard(std::shared_ptr<TaskCompletion> completion) : completion_(std::move(completion)) {}
        ~Guard() { completion_->finish(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::shared_ptr<TaskCompletion> completion_;
    };

private:
    bool finished_ = false;
    std::vector<std::coroutine_handle<>> waiters_;
};

}  // namespace brimvale
