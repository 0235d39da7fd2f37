#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>

namespace brimvale {

// Runs blocking file or process work on the global thread pool; the queue's jobs await the
// future, so the main thread never waits on a disk or a dying process. `fn` must not throw.
template <typename F>
QFuture<std::invoke_result_t<F>> downloadsInBackground(F fn) {
    using R = std::invoke_result_t<F>;
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, fn = std::move(fn)]() mutable {
        promise->addResult(fn());
        promise->finish();
    });
    return future;
}

}  // namespace brimvale
