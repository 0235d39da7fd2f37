#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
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
    std::atomic<bool> done{false};
};

template <>
struct RunSyncOutcome<void> {
    std::exception_ptr error;
    std::atomic<bool> done{false};
};

// Awaits the task, keeps its value or exception, and stops the waiting loop. The quit is
// queued to the loop's thread because the task may finish on another thread.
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
    outcome.done.store(true, std::memory_order_release);
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
}

}  // namespace detail

// Blocks the calling thread, running a local event loop, until task finishes; returns its value
// or rethrows its exception. For tests and main only: the nested loop delivers every other
// event of this thread meanwhile, which code elsewhere must never have to expect. Needs a
// QCoreApplication. A task that is already finished returns without running the loop.
template <typename T>
T runSync(QCoro::Task<T> task) {
    detail::RunSyncOutcome<T> outcome;
    QEventLoop loop;
    const auto settling = detail::settleInto(task, outcome, loop);
    if (!outcome.done.load(std::memory_order_acquire)) {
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
