/*
 * Checks how launched tasks end: with a failure, a value, a cancellation, or a handler that is
 * missing or itself throws. Small coroutines produce each ending, and handlers record what they
 * receive in locals of the test. Since a task may finish long after launch returned, the tests
 * wait for those locals to change before they compare them.
 */
#include "core/launch.h"
#include "testing/support/wait_until.h"

#include "core/cancellable_sleep.h"
#include "core/cancellation_token.h"
#include "core/error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include <qcoro/qcorotimer.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

using brimvale::testing::waitUntil;

// QCoro starts a task at once, so with a delay of 0 it throws before its caller gets the task
// back; with a longer delay it throws after a timer has resumed it.
QCoro::Task<> failAfter(std::chrono::milliseconds delay, QString sentence) {
    if (delay > 0ms) {
        co_await QCoro::sleepFor(delay);
    }
    throw Error(sentence);
}

QCoro::Task<> cancelAfter(std::chrono::milliseconds delay) {
    if (delay > 0ms) {
        co_await QCoro::sleepFor(delay);
    }
    throw CancellationError();
}

// Holds a reference to the counter across the suspension, so the counter must outlive the task.
QCoro::Task<int> countAfter(std::chrono::milliseconds delay, int& runs) {
    co_await QCoro::sleepFor(delay);
    co_return ++runs;
}

QCoro::Task<int> failWithValueType() {
    co_await QCoro::sleepFor(1ms);
    throw Error(QStringLiteral("No value."));
}

// Gives nullopt for an exception that is not an Error, which keeps a wrong type apart from a wrong
// sentence.
std::optional<QString> sentenceOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.message();
    } catch (...) {
        return std::nullopt;
    }
}

TEST(Launch, HandsTheFailureToTheHandler) {
    // Covers both paths: at 0 ms the handler runs inside the launch call, at 5 ms it runs later
    // from the event loop.
    for (const auto delay : {0ms, 5ms}) {
        std::optional<QString> received;
        launch(failAfter(delay, QStringLiteral("The link was lost.")),
               [&](std::exception_ptr error) { received = sentenceOf(error); });
        ASSERT_TRUE(waitUntil([&] { return received.has_value(); })) << delay.count() << " ms";
        EXPECT_EQ(*received, QStringLiteral("The link was lost."));
    }
}

TEST(Launch, KeepsTheTaskRunningAfterTheCallReturns) {
    int runs = 0;
    bool failed = false;
    launch(countAfter(5ms, runs), [&](std::exception_ptr) { failed = true; });
    // The task is suspended on its timer, which cannot fire before the event loop runs again.
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(waitUntil([&] { return runs == 1; }));
    EXPECT_FALSE(failed);
}

TEST(Launch, ReportsFailuresOfTasksWithAValue) {
    std::optional<QString> received;
    // A Task<int> picks the template overload, so the exception has to pass through discardValue
    // before it is supervised.
    launch(failWithValueType(), [&](std::exception_ptr error) { received = sentenceOf(error); });
    ASSERT_TRUE(waitUntil([&] { return received.has_value(); }));
    EXPECT_EQ(*received, QStringLiteral("No value."));
}

TEST(Launch, DropsCancellation) {
    // Each cancelled task is followed by a later failure on the same handler: once the failure
    // arrives, the cancellation has long been dealt with.
    for (const auto delay : {0ms, 5ms}) {
        QStringList received;
        const auto record = [&](std::exception_ptr error) { received << sentenceOf(error).value_or("?"); };
        launch(cancelAfter(delay), record);
        launch(failAfter(delay + 20ms, QStringLiteral("Later.")), record);
        ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); })) << delay.count() << " ms";
        // Exactly one entry is expected; a delivered cancellation would have added another ahead
        // of "Later.".
        EXPECT_EQ(received, QStringList{QStringLiteral("Later.")}) << delay.count() << " ms";
    }
}

// A program that ends asks its work to stop and lets it end: a launched task waiting on a
// cancellable sleep ends once cancelled, and one that does not end is reported after the limit.
TEST(Launch, FinishingWaitsForCancelledTasksAndGivesUpOnOthers) {
    const int before = launchedTasksRunning();
    CancellationSource stop;
    launch(sleepFor(std::chrono::hours(1), stop.token()), [](std::exception_ptr) {});
    // The count has already risen when launch returns, because supervision starts within the call.
    EXPECT_EQ(launchedTasksRunning(), before + 1);
    stop.cancel();
    EXPECT_TRUE(finishLaunchedTasks(10s));
    EXPECT_EQ(launchedTasksRunning(), before);

    CancellationSource later;
    launch(sleepFor(2s, later.token()), [](std::exception_ptr) {});
    // The limit of 50 ms ends well before the 2 s sleep. Giving up does not stop the task, which
    // remains counted.
    EXPECT_FALSE(finishLaunchedTasks(50ms));
    later.cancel();
    // Drains the cancelled task so that it does not run on into a later test.
    EXPECT_TRUE(finishLaunchedTasks(10s));
}

TEST(Launch, ContainsAHandlerThatThrowsAndAMissingHandler) {
    launch(failAfter(0ms, QStringLiteral("First.")),
           [](std::exception_ptr) { throw Error(QStringLiteral("x")); });
    launch(failAfter(1ms, QStringLiteral("Second.")), nullptr);
    bool reached = false;
    // The third task is the witness: its handler can run only if the throwing handler and the
    // missing one before it brought nothing down. The first task fails within launch itself, so an
    // escaping exception would land in this test's body.
    launch(failAfter(10ms, QStringLiteral("Third.")), [&](std::exception_ptr) { reached = true; });
    EXPECT_TRUE(waitUntil([&] { return reached; }));
}

}  // namespace
}  // namespace brimvale
