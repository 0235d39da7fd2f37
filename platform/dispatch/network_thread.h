#pragma once

#include <QObject>
#include <QThread>

#include <coroutine>
#include <functional>
#include <memory>

namespace brimvale {

// The one network thread of the process: a thread with its own Qt event loop that owns every
// socket, listener, WebSocket and their timers. A connection's "queue" is its object living
// here, so the loop serialises its events.
//
// Started by the first instance() call. Stopped, with its loop quit and the thread joined,
// while QCoreApplication is destroyed (a post routine); if no application ends after it
// started, when static objects are destroyed. Once stopped it stays stopped and what is posted
// to it is dropped. Objects still parented to context() are destroyed on the thread as it
// stops; any other object left living here must be gone before then.
class NetworkThread {
public:
    static NetworkThread& instance();
    // Stops the thread if instance() ever started it; idempotent, and a no-op on the thread
    // itself.
    static void stopIfStarted();
    // True on the network thread; never starts it.
    static bool isCurrentThread();

    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;
    ~NetworkThread();

    QThread* thread() const;
    // Lives on the network thread: the parent for objects that should end with it, and the
    // context for connections whose slots must run there.
    QObject* context() const;

    // Posts fn to the thread's event loop, always queued, even from the thread itself. An
    // exception from fn is logged and dropped, so none reaches Qt.
    void run(std::function<void()> fn);
    // Posts fn to run once the thread has nothing else posted: after what was posted before it,
    // and what those calls post in turn (within a bounded number of rounds, so sockets and
    // timers still get their turn). For work that gains from being done once for all of them,
    // such as pushing the bytes several calls wrote to a socket.
    void runWhenIdle(std::function<void()> fn);
    // Blocks until everything posted before the call has run (or was dropped by a stop). An
    // owner that cancels a connection waits with it before its handlers' state goes away, since
    // a cancel runs, and calls its close handler, on the thread. A no-op on the thread itself.
    void waitForPosted();

private:
    class LoopThread;
    NetworkThread();
    void stop();

    std::unique_ptr<LoopThread> thread_;
};

// `co_await onNetworkThread()` continues the coroutine on the network thread: at once if it
// is there already, otherwise from that thread's event loop (see handOff in
// dispatch_runtime.h for when the move is posted).
class NetworkThreadAwaiter {
public:
    bool await_ready() const noexcept { return NetworkThread::isCurrentThread(); }
    void await_suspend(std::coroutine_handle<> coroutine);
    void await_resume() const noexcept {}
};

inline NetworkThreadAwaiter onNetworkThread() {
    return {};
}

}  // namespace brimvale
