#pragma once

#include <QLoggingCategory>
#include <QThreadPool>

#include <functional>
#include <vector>

// What the dispatch types share and nothing outside platform/dispatch includes.
namespace brimvale {
// "brimvale.Dispatch": failed jobs and calls, dropped posts.
Q_DECLARE_LOGGING_CATEGORY(lcDispatch)
}  // namespace brimvale

namespace brimvale::detail {

// One job of a SerialQueue as seen by its thread. While it lasts, hand-offs made on this thread
// wait and are posted when it ends.
class Turn {
public:
    Turn();
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

    static Turn* current();
    void defer(std::function<void()> post);

private:
    Turn* previous_;
    std::vector<std::function<void()>> deferred_;
};

// Posts a coroutine's move to another thread once the current turn of this thread is over: the
// end of the current SerialQueue job, or the next pass of the main or network thread's event
// loop; from any other thread at once.
//
// Why wait: a QCoro 0.8 task starts eagerly and, when it finishes, resumes its awaiter without
// locking. A coroutine that moves to another thread and is awaited by its caller in the same
// turn (`co_await work()`) could finish over there while the caller is still registering as
// its awaiter. Delaying the move past the turn puts the registration first and makes the
// queue's or event loop's lock order the two.
void handOff(std::function<void()> post);

// The pool every SerialQueue runs on (see serial_queue.h).
QThreadPool& dispatchPool();

// Starts `job` on that pool. Once the pool is gone (the program's statics being destroyed, after
// every job it had has ended), a job submitted from a destructor runs on the caller's thread.
void startOnPool(std::function<void()> job);

// Drains the pool and stops the network thread; registered to run while QCoreApplication is
// destroyed, so both end while Qt is whole.
void ensureShutdownAtExit();

}  // namespace brimvale::detail
