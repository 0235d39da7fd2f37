#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>

namespace brimvale {

// Runs fn on the shared thread pool; the future holds its value. For pure computations whose
// inputs are copies (body formatting, schema parsing) so the main thread stays free.
template <typename F>
QFuture<std::invoke_result_t<F>> apiInBackground(F fn) {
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
