/*
 * Runs tasks that nobody awaits and keeps count of them. launch hands each task to supervise, a
 * coroutine that awaits it and sends any failure through deliver to the handler or the log. The
 * shared atomic count spans that whole path, and finishLaunchedTasks polls it while it runs the
 * event loop.
 */
#include "core/launch.h"

#include "core/error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QThread>

#include <atomic>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcAsync, "brimvale.Async")

std::atomic<int> running{0};

// Counts a supervised task from its start to its end, however it ends.
struct Running {
    // Relaxed order is enough for a bare count; reading it does not make a task's other writes
    // visible.
    Running() { running.fetch_add(1, std::memory_order_relaxed); }
    ~Running() { running.fetch_sub(1, std::memory_order_relaxed); }
    // A copy would be subtracted twice after being added once.
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

void reportUnhandled(const std::exception_ptr& error, const char* why) {
    try {
        // Rethrowing is how the stored exception's type is found; the pointer must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCCritical(lcAsync) << why << e.what();
    } catch (...) {
        qCCritical(lcAsync) << why << "an exception of unknown type";
    }
}

void deliver(const LaunchErrorHandler& onError, const std::exception_ptr& error) {
    if (!onError) {
        reportUnhandled(error, "A launched task failed and has no error handler:");
        return;
    }
    try {
        onError(error);
    } catch (...) {
        reportUnhandled(std::current_exception(), "The error handler of a launched task threw:");
    }
}

// Owns the task in its frame and ends on its own: QCoro frees a finished frame whose Task
// handle is gone.
QCoro::Task<> supervise(QCoro::Task<> task, LaunchErrorHandler onError) {
    // Lives in the coroutine frame across suspensions and is destroyed after the try block, so a
    // task still counts as running while its error handler runs.
    const Running counted;
    try {
        co_await task;
    } catch (const CancellationError&) {
        qCDebug(lcAsync) << "A launched task was cancelled.";
    } catch (...) {
        deliver(onError, std::current_exception());
    }
}

}  // namespace

void launch(QCoro::Task<> task, LaunchErrorHandler onError) {
    // Both arguments move into the supervising frame, so they outlive this call.
    supervise(std::move(task), std::move(onError));
}

int launchedTasksRunning() {
    return running.load(std::memory_order_relaxed);
}

bool finishLaunchedTasks(std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    // The count is checked before the deadline, so with nothing running the result is true even
    // for a limit of zero.
    while (launchedTasksRunning() > 0) {
        if (deadline.hasExpired()) {
            qCWarning(lcAsync) << launchedTasksRunning()
                               << "launched tasks had not ended when the program ended";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the short sleep keeps the loop
        // from spinning.
        QThread::usleep(500);
    }
    return true;
}

}  // namespace brimvale
