/*
 * Delivers calls to the QCoreApplication's thread through its event loop and resumes coroutines
 * there by the same route.
 */
#include "platform/dispatch/main_thread.h"

#include "platform/dispatch/dispatch_runtime.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <utility>

namespace brimvale {

bool isMainThread() {
    const auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void runOnMain(std::function<void()> fn) {
    auto* app = QCoreApplication::instance();
    if (app == nullptr) {
        qCWarning(lcDispatch) << "No application: a call for the main thread was dropped.";
        return;
    }
    // The application object is the context, so Qt runs the lambda on that object's thread.
    QMetaObject::invokeMethod(
        app,
        [fn = std::move(fn)] {
            try {
                fn();
            } catch (const std::exception& e) {
                qCCritical(lcDispatch) << "A call on the main thread threw:" << e.what();
            } catch (...) {
                qCCritical(lcDispatch) << "A call on the main thread threw an exception of unknown type.";
            }
        },
        Qt::QueuedConnection);
}

void MainThreadAwaiter::await_suspend(std::coroutine_handle<> coroutine) {
    // Two stages: handOff() decides when the current thread may let go of the coroutine, and
    // runOnMain() then queues the resume. Resuming directly here could finish the coroutine before
    // its caller has registered as awaiter.
    detail::handOff([coroutine] { runOnMain([coroutine] { coroutine.resume(); }); });
}

}  // namespace brimvale
