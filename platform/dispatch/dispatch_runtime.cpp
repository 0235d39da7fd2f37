#include "platform/dispatch/dispatch_runtime.h"

#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/network_thread.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>
#include <utility>

namespace brimvale {
Q_LOGGING_CATEGORY(lcDispatch, "brimvale.Dispatch")
}  // namespace brimvale

namespace brimvale::detail {

namespace {

thread_local Turn* currentTurn = nullptr;
// Set once the pool has been destroyed with the program's statics.
std::atomic<bool> poolGone{false};

// Jobs block on files, hashing and codecs, so the pool is ours rather than Qt's global one
// (whose idealThreadCount threads a few blocking jobs would fill) and it may grow well past
// the number of cores; a queue never uses more than one thread at a time.
constexpr int kMaxPoolThreads = 64;

void shutDown() {
    dispatchPool().waitForDone();
    NetworkThread::stopIfStarted();
}

}  // namespace

Turn::Turn() : previous_(std::exchange(currentTurn, this)) {}

Turn::~Turn() {
    currentTurn = previous_;
    for (auto& post : deferred_) {
        try {
            post();
        } catch (const std::exception& e) {
            qCCritical(lcDispatch) << "A hand-off failed:" << e.what();
        }
    }
}

Turn* Turn::current() {
    return currentTurn;
}

void Turn::defer(std::function<void()> post) {
    deferred_.push_back(std::move(post));
}

void handOff(std::function<void()> post) {
    if (auto* turn = Turn::current()) {
        turn->defer(std::move(post));
    } else if (isMainThread()) {
        runOnMain(std::move(post));
    } else if (NetworkThread::isCurrentThread()) {
        NetworkThread::instance().run(std::move(post));
    } else {
        post();
    }
}

QThreadPool& dispatchPool() {
    struct Pool {
        Pool() {
            pool.setObjectName(QStringLiteral("brimvale.SerialQueue"));
            pool.setMaxThreadCount(kMaxPoolThreads);
            ensureShutdownAtExit();
        }
        // Waits for running jobs when statics are destroyed without an application having ended.
        ~Pool() {
            pool.waitForDone();
            poolGone.store(true);
        }
        QThreadPool pool;
    };
    static Pool instance;
    return instance.pool;
}

void startOnPool(std::function<void()> job) {
    if (poolGone.load()) {
        job();
        return;
    }
    dispatchPool().start(std::move(job));
}

void ensureShutdownAtExit() {
    static std::once_flag once;
    std::call_once(once, [] { qAddPostRoutine(shutDown); });
}

}  // namespace brimvale::detail
