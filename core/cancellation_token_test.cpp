/*
 * Exercises a CancellationSource together with its tokens, the callbacks registered through them,
 * and sleepFor driven by runSync. Tokens report the state of the source they came from, and a
 * callback is expected to run only while its registration object is alive, so the tests keep each
 * registration in a named variable.
 */
#include "core/cancellation_token.h"

#include "core/cancellable_sleep.h"
#include "core/error.h"
#include "core/run_sync.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

TEST(Cancellation, TokensShareTheSourcesFlag) {
    CancellationSource source;
    const auto token = source.token();
    const auto copy = token;
    EXPECT_FALSE(token.isCancelled());
    EXPECT_NO_THROW(token.throwIfCancelled());

    source.cancel();
    // Cancelling twice must be harmless; the callback test below also checks that it does not call
    // back twice.
    source.cancel();
    EXPECT_TRUE(source.isCancelled());
    EXPECT_TRUE(copy.isCancelled());
    EXPECT_THROW(copy.throwIfCancelled(), CancellationError);
    EXPECT_FALSE(CancellationToken().isCancelled());
}

TEST(Cancellation, CallsEachLiveCallbackOnceOnTheCancellingThread) {
    CancellationSource source;
    std::atomic<int> calls = 0;
    std::thread::id callingThread;
    const auto kept = source.token().onCancel([&] {
        ++calls;
        callingThread = std::this_thread::get_id();
    });
    bool droppedCalled = false;
    {
        // The inner scope destroys this registration before cancel(), so its callback must stay
        // silent.
        const auto dropped = source.token().onCancel([&] { droppedCalled = true; });
    }

    std::thread canceller([&] {
        source.cancel();
        source.cancel();
    });
    // Read before join(), after which get_id() returns an id that names no thread.
    const auto cancellerId = canceller.get_id();
    // Also orders the callback's plain write to callingThread before the read below.
    canceller.join();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callingThread, cancellerId);
    EXPECT_FALSE(droppedCalled);
}

TEST(Cancellation, CallsALateRegistrationAtOnce) {
    CancellationSource source;
    source.cancel();
    bool called = false;
    const auto registration = source.token().onCancel([&] { called = true; });
    EXPECT_TRUE(called);
}

TEST(Cancellation, EndsASleepEarlyWhenCancelledFromAnotherThread) {
    CancellationSource source;
    QElapsedTimer elapsed;
    elapsed.start();
    auto sleeping = sleepFor(10s, source.token());
    std::thread canceller([&] { source.cancel(); });
    EXPECT_THROW(runSync(std::move(sleeping)), CancellationError);
    canceller.join();
    // Half of the 10 s asked for, so a sleep that ran its full time fails here while a slow
    // machine still has room.
    EXPECT_LT(elapsed.elapsed(), 5000);
}

TEST(Cancellation, SleepsItsTimeWhenNotCancelledAndNotAtAllWhenCancelledBefore) {
    CancellationSource source;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_NO_THROW(runSync(sleepFor(20ms, source.token())));
    EXPECT_GE(elapsed.elapsed(), 20);
    EXPECT_NO_THROW(runSync(sleepFor(1ms, CancellationToken())));

    source.cancel();
    elapsed.restart();
    EXPECT_THROW(runSync(sleepFor(10s, source.token())), CancellationError);
    EXPECT_LT(elapsed.elapsed(), 5000);
}

}  // namespace
}  // namespace brimvale
