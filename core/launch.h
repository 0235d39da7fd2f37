#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace brimvale {

using LaunchErrorHandler = std::function<void(std::exception_ptr)>;

// Starts work nobody awaits: the one fire-and-forget path. The task runs on; when it throws,
// onError receives the exception on the thread where the task failed (post to the main thread
// yourself if the handler touches models). A CancellationError is not a failure: it is
// dropped (logged at debug level), since cancelling means nobody wants the outcome. Nothing
// escapes: an empty handler or one that throws is logged as critical. Pass the task straight
// from its call (`launch(work(), ...)`), for the reason runSync() gives.
void launch(QCoro::Task<> task, LaunchErrorHandler onError);

// How many launched tasks have not ended yet, on every thread.
int launchedTasksRunning();
// Runs this thread's event loop until every launched task has ended, or `limit` has passed;
// whether they all ended. A program calls it as it ends, after it asked its work to stop
// (cancelled what waits), so that no task is left suspended in the middle of its work: such a
// task's frame, and whatever it holds, would never be freed.
bool finishLaunchedTasks(std::chrono::milliseconds limit);

namespace detail {
template <typename T>
QCoro::Task<> discardValue(QCoro::Task<T> task) {
    co_await task;
}
}  // namespace detail

// The value of the task is discarded.
template <typename T>
void launch(QCoro::Task<T> task, LaunchErrorHandler onError) {
    launch(detail::discardValue(std::move(task)), std::move(onError));
}

}  // namespace brimvale
