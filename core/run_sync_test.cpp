/*
 * Checks that runSync drives a QCoro task to its end and hands back its outcome: a value, a
 * move-only value or an exception. The helper coroutines skip their co_await at 0ms, so one loop
 * covers tasks that finish at once and tasks that need a timer to fire.
 */
#include "core/run_sync.h"

#include "core/error.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <qcoro/qcorotimer.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

QCoro::Task<int> answerAfter(std::chrono::milliseconds delay) {
    if (delay > 0ms) {
        co_await QCoro::sleepFor(delay);
    }
    co_return 42;
}

QCoro::Task<int> failAfter(std::chrono::milliseconds delay) {
    if (delay > 0ms) {
        co_await QCoro::sleepFor(delay);
    }
    throw Error(QStringLiteral("The disk is full."));
}

QCoro::Task<> failWithoutValueAfter(std::chrono::milliseconds delay) {
    if (delay > 0ms) {
        co_await QCoro::sleepFor(delay);
    }
    throw Error(QStringLiteral("The disk is full."));
}

TEST(RunSync, ReturnsTheValueOfTasksThatSuspendOrNot) {
    for (const auto delay : {0ms, 1ms, 20ms}) {
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(runSync(answerAfter(delay)), 42) << delay.count() << " ms";
        // Proves the wait lasted the whole delay. There is no upper bound, so a slow machine
        // cannot fail it.
        EXPECT_GE(elapsed.elapsed(), delay.count());
    }
}

TEST(RunSync, RethrowsTheTasksExceptionWithItsTypeAndSentence) {
    for (const auto delay : {0ms, 5ms}) {
        try {
            runSync(failAfter(delay));
            // Without this line, a runSync that swallowed the exception would skip the catch block
            // and pass.
            ADD_FAILURE() << "no exception after " << delay.count() << " ms";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), QStringLiteral("The disk is full."));
        }
        EXPECT_THROW(runSync(failWithoutValueAfter(delay)), Error) << delay.count() << " ms";
    }
}

// `text` is taken by value so that the coroutine frame owns it across the sleep.
QCoro::Task<std::unique_ptr<std::string>> boxLater(std::string text) {
    co_await QCoro::sleepFor(1ms);
    co_return std::make_unique<std::string>(std::move(text));
}

TEST(RunSync, PassesMoveOnlyValuesThrough) {
    const auto value = runSync(boxLater("moved"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, "moved");
}

QCoro::Task<int> nested() {
    // A nested wait inside a task that is itself being waited on.
    const int inner = runSync(answerAfter(1ms));
    // Suspends again after the nested wait has returned, so the outer wait must still deliver
    // timers.
    co_await QCoro::sleepFor(1ms);
    co_return inner + 1;
}

TEST(RunSync, NestsInsideAnotherWait) {
    EXPECT_EQ(runSync(nested()), 43);
}

}  // namespace
}  // namespace brimvale
