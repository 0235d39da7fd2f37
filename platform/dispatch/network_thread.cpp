#include "platform/dispatch/network_thread.h"

#include "platform/dispatch/dispatch_runtime.h"

#include <QMetaObject>

#include <openssl/crypto.h>

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <utility>

namespace brimvale {

namespace {

std::atomic<NetworkThread*> started{nullptr};
std::atomic<QThread*> runningThread{nullptr};

// An exception must not reach Qt's event loop: it is logged and dropped.
std::function<void()> loggingWhatItThrows(std::function<void()> fn) {
    return [fn = std::move(fn)] {
        try {
            fn();
        } catch (const std::exception& e) {
            qCCritical(lcDispatch) << "A call on the network thread threw:" << e.what();
        } catch (...) {
            qCCritical(lcDispatch) << "A call on the network thread threw an exception of unknown type.";
        }
    };
}

}  // namespace

// Runs the loop, then destroys the context and its children on this thread before it ends, as
// Qt requires of objects living here.
class NetworkThread::LoopThread : public QThread {
public:
    LoopThread() : context_(new QObject) {
        setObjectName(QStringLiteral("brimvale.Network"));
        context_->moveToThread(this);
    }

    ~LoopThread() override { delete context_; }

    QObject* context() const {
        const std::scoped_lock lock(mutex_);
        return context_;
    }

    // Posts while the context exists, so a post never races the context's deletion. Calls
    // posted before the loop gets to them share one event: each event costs the loop a wake-up
    // (a system call) and the link posts a few calls per packet.
    bool post(std::function<void()> fn) {
        const std::scoped_lock lock(mutex_);
        if (context_ == nullptr) {
            return false;
        }
        pending_.push_back(std::move(fn));
        scheduleLocked();
        return true;
    }

    // Like post(), for a call that waits until nothing else is posted.
    bool postWhenIdle(std::function<void()> fn) {
        const std::scoped_lock lock(mutex_);
        if (context_ == nullptr) {
            return false;
        }
        idle_.push_back(std::move(fn));
        scheduleLocked();
        return true;
    }

protected:
    void run() override {
        exec();
        QObject* context = nullptr;
        std::deque<std::function<void()>> dropped;
        std::deque<std::function<void()>> droppedIdle;
        {
            const std::scoped_lock lock(mutex_);
            context = std::exchange(context_, nullptr);
            dropped.swap(pending_);
            droppedIdle.swap(idle_);
        }
        droppedIdle.clear();
        // What the dropped calls hold goes here, on this thread, and may post (in vain) as it goes.
        dropped.clear();
        delete context;
        // This thread's OpenSSL state (TLS sockets and libcurl drew random bytes here) is freed
        // now, while stop() still waits. Left to the thread-exit handler, it is freed after
        // wait() has returned, when the process may already be inside OpenSSL's own cleanup at
        // exit: the two then free the same structures, and the program crashed on its way out.
        OPENSSL_thread_stop();
    }

private:
    // With mutex_ held: makes sure runPending() will run, with one Qt event for everything
    // posted before it gets there.
    void scheduleLocked() {
        if (!running_ && !scheduled_ && context_ != nullptr) {
            scheduled_ = true;
            QMetaObject::invokeMethod(context_, [this] { runPending(); }, Qt::QueuedConnection);
        }
    }

    // Runs what was posted, including what those calls post, for a few rounds, and the calls
    // waiting for idleness once nothing else is left (or the rounds are used up); then, if more
    // came, posts itself again so sockets and timers get their turn in between.
    void runPending() {
        // Each event costs the loop an eventfd write, a poll and a read; a sending link takes
        // about two rounds per packet.
        constexpr int kRoundsPerEvent = 32;
        for (int round = 0;; ++round) {
            std::deque<std::function<void()>> batch;
            {
                const std::scoped_lock lock(mutex_);
                scheduled_ = false;
                if (!pending_.empty() && round < kRoundsPerEvent) {
                    batch.swap(pending_);
                } else if (round <= kRoundsPerEvent) {
                    batch.swap(idle_);
                }
                if (batch.empty()) {
                    running_ = false;
                    if (!pending_.empty() || !idle_.empty()) {
                        scheduleLocked();
                    }
                    return;
                }
                running_ = true;
            }
            for (auto& fn : batch) {
                // A throw here would leave running_ set and stall every later call.
                try {
                    fn();
                } catch (...) {
                    qCCritical(lcDispatch) << "A call posted to the network thread threw.";
                }
                fn = nullptr;
            }
        }
    }

    mutable std::mutex mutex_;
    QObject* context_;
    std::deque<std::function<void()>> pending_;
    // Posted with postWhenIdle(): run once pending_ is empty.
    std::deque<std::function<void()>> idle_;
    bool running_ = false;    // runPending() is at work and picks up what is posted meanwhile
    bool scheduled_ = false;  // a runPending() event is on its way
};

NetworkThread::NetworkThread() : thread_(std::make_unique<LoopThread>()) {
    runningThread.store(thread_.get());
    thread_->start();
    started.store(this);
    detail::ensureShutdownAtExit();
}

NetworkThread::~NetworkThread() {
    started.store(nullptr);
    stop();
    runningThread.store(nullptr);
}

NetworkThread& NetworkThread::instance() {
    // Destroyed with the other statics, which stops the thread when no application ended.
    static NetworkThread thread;
    return thread;
}

void NetworkThread::stopIfStarted() {
    if (auto* thread = started.load()) {
        thread->stop();
    }
}

bool NetworkThread::isCurrentThread() {
    const auto* thread = runningThread.load();
    return thread != nullptr && QThread::currentThread() == thread;
}

void NetworkThread::stop() {
    if (QThread::currentThread() == thread_.get()) {
        return;
    }
    thread_->quit();
    thread_->wait();
}

QThread* NetworkThread::thread() const {
    return thread_.get();
}

QObject* NetworkThread::context() const {
    return thread_->context();
}

void NetworkThread::waitForPosted() {
    if (isCurrentThread()) {
        return;
    }
    auto reached = std::make_shared<std::promise<void>>();
    auto future = reached->get_future();
    // A call dropped by a stop abandons the promise, which ends the wait as well.
    if (thread_->post([reached] { reached->set_value(); })) {
        future.wait();
    }
}

void NetworkThread::run(std::function<void()> fn) {
    const bool posted = thread_->post(loggingWhatItThrows(std::move(fn)));
    if (!posted) {
        qCWarning(lcDispatch) << "The network thread has stopped: a call for it was dropped.";
    }
}

void NetworkThread::runWhenIdle(std::function<void()> fn) {
    const bool posted = thread_->postWhenIdle(loggingWhatItThrows(std::move(fn)));
    if (!posted) {
        qCWarning(lcDispatch) << "The network thread has stopped: a call for it was dropped.";
    }
}

void NetworkThreadAwaiter::await_suspend(std::coroutine_handle<> coroutine) {
    detail::handOff([coroutine] { NetworkThread::instance().run([coroutine] { coroutine.resume(); }); });
}

}  // namespace brimvale
