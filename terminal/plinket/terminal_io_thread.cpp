/*
 * Keeps one QThread and an object that lives on it, both created under a mutex on first use. post
 * and runAndWait reach the thread by invoking functions on that object, and the application's
 * teardown runs stopIOThread to end the loop and join.
 */
#include "terminal/plinket/terminal_io_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace brimvale {

namespace {

struct IOThread {
    std::mutex mutex;
    QThread* thread = nullptr;
    QObject* context = nullptr;
};

IOThread& ioThread() {
    static IOThread state;
    return state;
}

void stopIOThread() {
    auto& state = ioThread();
    QThread* thread = nullptr;
    {
        // The lock covers only the read. Work still running on the thread may call
        // isCurrentThread, which needs the same mutex, so waiting with it held could deadlock.
        const std::scoped_lock lock(state.mutex);
        thread = state.thread;
    }
    if (thread == nullptr) {
        return;
    }
    thread->quit();
    thread->wait();
}

QObject* startedContext() {
    auto& state = ioThread();
    const std::scoped_lock lock(state.mutex);
    if (state.thread == nullptr) {
        state.thread = new QThread;
        state.thread->setObjectName(QStringLiteral("brimvale.TerminalIO"));
        state.context = new QObject;
        state.context->moveToThread(state.thread);
        // The finished signal is emitted on the ending thread, which still handles deferred
        // deletions afterwards, so the context is destroyed on its own thread.
        QObject::connect(state.thread, &QThread::finished, state.context, &QObject::deleteLater, Qt::DirectConnection);
        state.thread->start();
        if (QCoreApplication::instance() != nullptr) {
            qAddPostRoutine(&stopIOThread);
        }
    }
    return state.context;
}

}  // namespace

QObject* TerminalIOThread::context() {
    return startedContext();
}

bool TerminalIOThread::isCurrentThread() {
    auto& state = ioThread();
    const std::scoped_lock lock(state.mutex);
    return state.thread != nullptr && QThread::currentThread() == state.thread;
}

void TerminalIOThread::post(std::function<void()> fn) {
    QMetaObject::invokeMethod(context(), std::move(fn), Qt::QueuedConnection);
}

void TerminalIOThread::runAndWait(const std::function<void()>& fn) {
    QObject* const target = context();
    // A blocking queued call from the thread to itself would wait forever.
    if (isCurrentThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(target, fn, Qt::BlockingQueuedConnection);
}

}  // namespace brimvale
