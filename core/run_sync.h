#pragma once

#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <qcoro/qcorotask.h>

namespace brimvale {

namespace detail {

template <typename T>
struct RunSyncOutcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

template <>
struct RunSyncOutcome<void> {
    std::exception_ptr error;
    bool done = false;
};

// Awaits the task, keeps its value or exception, and ends the wait. `done` and the loop belong to
// the waiting thread: a task that finishes on another thread posts the ending there, after
// which it touches neither, since the waiting thread may return at once.
template <typename T>
QCoro::Task<> settleInto(QCoro::Task<T>& task, RunSyncOutcome<T>& outcome, QEventLoop& loop) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            outcome.value.emplace(co_await task);
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    const auto end = [&outcome, &loop] {
        outcome.done = true;
        loop.quit();
    };
    if (QThread::currentThread() == loop.thread()) {
        end();
    } else {
        QMetaObject::invokeMethod(&loop, end, Qt::QueuedConnection);
    }
}

}  // namespace detail

// Blocks the calling thread, running a local event loop, until task finishes; returns its value
// or rethrows its exception. For tests and main only: the nested loop delivers every other
// event of this thread meanwhile, which code elsewhere must never have to expect. Needs a
// QCoreApplication. A task that is already finished returns without running the loop. Pass
// the task straight from its call (`runSync(work())`): QCoro 0.8 lets a task that is running
// on another thread finish there while a late awaiter is still attaching to it (see handOff in
// platform/dispatch/dispatch_runtime.h).
template <typename T>
T runSync(QCoro::Task<T> task) {
    detail::RunSyncOutcome<T> outcome;
    QEventLoop loop;
    const auto settling = detail::settleInto(task, outcome, loop);
    if (!outcome.done) {
        loop.exec();
    }
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*outcome.value);
    }
}

}  // namespace brimvale
