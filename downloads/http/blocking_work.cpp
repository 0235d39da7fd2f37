/*
 * Pairs a QPromise, which signals completion, with a shared exception_ptr, which carries the
 * failure: the coroutine awaits the first and then rethrows the second.
 */
#include "downloads/http/blocking_work.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>

#include <qcoro/qcorofuture.h>

namespace brimvale {

QCoro::Task<> runBlocking(std::function<void()> work) {
    auto promise = std::make_shared<QPromise<void>>();
    auto error = std::make_shared<std::exception_ptr>();
    QFuture<void> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, error, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            *error = std::current_exception();
        }
        // Comes after the store to *error, so the resumed coroutine reads a settled value.
        promise->finish();
    });
    co_await done;
    if (*error) {
        std::rethrow_exception(*error);
    }
}

}  // namespace brimvale
