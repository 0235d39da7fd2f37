/*
 * Ends a completion once and hands its waiting coroutines to the main event loop.
 */
#include "media/task_completion.h"

#include "platform/dispatch/main_thread.h"

namespace brimvale {

void TaskCompletion::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    std::vector<std::coroutine_handle<>> waiters;
    // Leaves the completion holding no handle that was handed over.
    waiters.swap(waiters_);
    for (const std::coroutine_handle<> waiter : waiters) {
        runOnMain([waiter] { waiter.resume(); });
    }
}

}  // namespace brimvale
