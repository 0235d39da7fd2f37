/*
 * Exercises the retrying of selection restorations on a clock whose pauses take no real time. Each
 * test registers a callback under a key, and the callback's answer (waiting, restoring or
 * superseded) decides whether that key stays pending. Background retries need turns of the event
 * loop, so the tests let it run through waitUntil or processEvents before they look at the
 * outcome.
 */
#include "sharing/assistant/antigravity_selection_restorations.h"

#include "testing/support/wait_until.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;
using Restorations = AntigravitySelectionRestorations<int>;
using Attempt = Restorations::Attempt;

// A clock that jumps by each pause at once; the pause itself is one turn of the event loop, so
// background retries run as events, as they would on the main thread.
struct JumpingClock {
    // Shared, because the lambdas in the clock and the test itself must see the same moment. It
    // starts at the epoch, so tests compare differences and not absolute times.
    std::shared_ptr<std::chrono::steady_clock::time_point> at =
        std::make_shared<std::chrono::steady_clock::time_point>();

    RestorationClock clock() const {
        RestorationClock made;
        made.now = [at = at] { return *at; };
        // The time is moved on before the co_await, so the captured pointer is read before the
        // coroutine first suspends. Pause and token are parameters and live in the coroutine's own
        // frame.
        made.sleep = [at = at](std::chrono::milliseconds pause, CancellationToken token) -> QCoro::Task<> {
            *at += pause;
            co_await sleepFor(0ms, token);
        };
        return made;
    }
};

QCoro::Task<> confirmed() {
    co_return;
}

// Runs a task to its end on this thread's loop and gives its value.
template <typename T>
T await(QCoro::Task<T> task) {
    std::optional<T> value;
    // The lambda captures nothing: the closure is a temporary, while parameters are kept in the
    // coroutine frame until it ends.
    launch([](QCoro::Task<T> inner, std::optional<T>& out) -> QCoro::Task<> { out = co_await std::move(inner); }(
               std::move(task), value),
           [](std::exception_ptr) {});
    // A task that throws is swallowed by the handler and leaves the value empty, so the failure
    // shows here and the caller gets T{}, which is false for bool.
    EXPECT_TRUE(waitUntil([&] { return value.has_value(); }));
    return value.value_or(T{});
}

void await(QCoro::Task<> task) {
    bool done = false;
    launch([](QCoro::Task<> inner, bool& out) -> QCoro::Task<> {
        co_await std::move(inner);
        out = true;
    }(std::move(task), done),
           [](std::exception_ptr) {});
    EXPECT_TRUE(waitUntil([&] { return done; }));
}

TEST(AntigravitySelectionRestorations, ASecondAbortedReplacementKeepsTheSelectionSavedByTheFirst) {
    JumpingClock time;
    Restorations restorations(time.clock());
    bool composerInFront = false;
    int firstTries = 0;
    int secondTries = 0;
    // The first try answers waiting, so key 7 stays pending and the second registration finds it
    // there.
    await(restorations.registerRecovery(7, [&] {
        ++firstTries;
        return composerInFront ? Attempt::restoring(startSelectionRestoration(confirmed())) : Attempt::waiting();
    }));
    await(restorations.registerRecovery(7, [&] {
        ++secondTries;
        return Attempt::restoring(startSelectionRestoration(confirmed()));
    }));
    EXPECT_EQ(secondTries, 0);
    ASSERT_NE(restorations.pending(7), nullptr);
    composerInFront = true;
    ASSERT_TRUE(waitUntil([&] { return restorations.pending(7) == nullptr; }));
    // One try came from the registration and at least one from a background retry that found the
    // composer in front. The exact number depends on how many turns the loop made in between.
    EXPECT_GE(firstTries, 2) << "retried in the background";
    EXPECT_EQ(secondTries, 0);
}

TEST(AntigravitySelectionRestorations, ASupersededRecoveryIsDroppedAtOnce) {
    JumpingClock time;
    Restorations restorations(time.clock());
    int tries = 0;
    await(restorations.registerRecovery(1, [&] {
        ++tries;
        return Attempt::superseded();  // the user typed or clicked into the composer
    }));
    EXPECT_EQ(restorations.pending(1), nullptr);
    EXPECT_EQ(tries, 1);
}

TEST(AntigravitySelectionRestorations, AComposerLeftBehindIsRetriedEvery160MillisecondsAndDroppedAfterThirtySeconds) {
    JumpingClock time;
    Restorations restorations(time.clock());
    int tries = 0;
    const auto start = *time.at;
    await(restorations.registerRecovery(2, [&] {
        ++tries;
        return Attempt::waiting();
    }));
    ASSERT_TRUE(waitUntil([&] { return restorations.pending(2) == nullptr; }));
    // With 160 ms pauses, 187 of them reach 29.92 s and the 188th reaches 30.08 s, inside the
    // allowed range. The division gives 187, so 188 tries are expected: none follows the pause
    // that passes the deadline.
    EXPECT_GE(*time.at - start, 30s);
    EXPECT_LE(*time.at - start, 30s + 160ms);
    // One try at once, then one per pause until the deadline.
    EXPECT_EQ(tries, 1 + static_cast<int>(30s / 160ms));
}

TEST(AntigravitySelectionRestorations, AReplacementWaitsForAPendingRecoveryAndProceedsOnceItIsOver) {
    JumpingClock time;
    Restorations restorations(time.clock());
    bool possible = false;
    await(restorations.registerRecovery(3, [&] {
        return possible ? Attempt::restoring(startSelectionRestoration(confirmed())) : Attempt::waiting();
    }));
    // Held past the end of the recovery, so that the last call can pass a handle whose key is no
    // longer pending.
    const auto pending = restorations.pending(3);
    ASSERT_NE(pending, nullptr);
    EXPECT_FALSE(await(restorations.runOnce(pending, 3))) << "still waiting: the replacement fails";
    possible = true;
    EXPECT_TRUE(await(restorations.runOnce(pending, 3)));
    EXPECT_EQ(restorations.pending(3), nullptr);
    EXPECT_TRUE(await(restorations.runOnce(pending, 3))) << "a finished recovery no longer holds anyone up";
}

TEST(AntigravitySelectionRestorations, RetriesEndQuietlyWhenTheRestorationsGoAway) {
    JumpingClock time;
    // Declared outside the block because the callback refers to it and it is read after the
    // restorations are gone.
    int tries = 0;
    {
        Restorations restorations(time.clock());
        await(restorations.registerRecovery(4, [&] {
            ++tries;
            return Attempt::waiting();
        }));
    }
    const int afterwards = tries;
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    // One try more is tolerated. Since pauses cost no time here, retries that went on would pass
    // that number within the ten turns.
    EXPECT_LE(tries, afterwards + 1);
}

}  // namespace
}  // namespace brimvale
