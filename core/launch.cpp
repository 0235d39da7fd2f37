#include "core/launch.h"

#include "core/error.h"

#include <QLoggingCategory>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcAsync, "brimvale.Async")

void reportUnhandled(const std::exception_ptr& error, const char* why) {
    try {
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
    supervise(std::move(task), std::move(onError));
}

}  // namespace brimvale
