#include "remote/host_controller/session_operations.h"

#include "core/cancellable_sleep.h"
#include "testing/support/wait_until.h"

#include <QString>

#include <chrono>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using ::brimvale::testing::waitUntil;

// What the operations saw, in the order they did it.
struct Journal {
    std::vector<QString> lines;
    int running = 0;
    int mostAtOnce = 0;
};

// An operation that takes a while (its wait ignores cancellation, as a clean-up step would) and
// notes its start, whether it saw itself cancelled, and its end.
SessionOperations::Operation slowOperation(Journal& journal, QString name) {
    return [&journal, name](CancellationToken cancel) -> QCoro::Task<> {
        return [](Journal& j, QString n, CancellationToken c) -> QCoro::Task<> {
            ++j.running;
            j.mostAtOnce = std::max(j.mostAtOnce, j.running);
            j.lines.push_back(n + QStringLiteral(" start"));
            co_await sleepFor(30ms, CancellationToken());
            j.lines.push_back(n + (c.isCancelled() ? QStringLiteral(" cancelled") : QStringLiteral(" done")));
            --j.running;
        }(journal, name, cancel);
    };
}

TEST(SessionOperations, RunOneAfterAnotherInOrderAndCancelledOnesStillRunSeeingItself) {
    Journal journal;
    SessionOperations operations;
    operations.enqueue(slowOperation(journal, QStringLiteral("a")));
    operations.enqueue(slowOperation(journal, QStringLiteral("b")));
    operations.enqueue(slowOperation(journal, QStringLiteral("c")));
    EXPECT_FALSE(operations.idle());
    operations.cancelAll();
    ASSERT_TRUE(waitUntil([&] { return operations.idle(); }, 10s));
    EXPECT_EQ(journal.mostAtOnce, 1) << "never two at once";
    EXPECT_EQ(journal.lines, (std::vector<QString>{"a start", "a cancelled", "b start", "b cancelled",
                                                   "c start", "c cancelled"}));
}

TEST(SessionOperations, AnOperationAfterTheQueueDrainedStartsAtOnceAndAFailureDoesNotStopTheQueue) {
    Journal journal;
    SessionOperations operations;
    operations.enqueue([](CancellationToken) -> QCoro::Task<> {
        throw std::runtime_error("a failed start");
        co_return;
    });
    operations.enqueue(slowOperation(journal, QStringLiteral("after the failure")));
    ASSERT_TRUE(waitUntil([&] { return operations.idle(); }, 10s));
    EXPECT_EQ(journal.lines, (std::vector<QString>{"after the failure start", "after the failure done"}));

    journal.lines.clear();
    operations.enqueue(slowOperation(journal, QStringLiteral("late")));
    EXPECT_EQ(journal.lines, std::vector<QString>{"late start"}) << "nothing before it to wait for";
    ASSERT_TRUE(waitUntil([&] { return operations.idle(); }, 10s));
    EXPECT_EQ(journal.lines.back(), QStringLiteral("late done")) << "a cancel before it does not reach it";
}

TEST(SessionOperations, CancelAllReachesOnlyWhatIsQueuedOrRunningThen) {
    Journal journal;
    SessionOperations operations;
    operations.enqueue(slowOperation(journal, QStringLiteral("old")));
    operations.cancelAll();
    operations.enqueue(slowOperation(journal, QStringLiteral("new")));
    ASSERT_TRUE(waitUntil([&] { return operations.idle(); }, 10s));
    EXPECT_EQ(journal.lines, (std::vector<QString>{"old start", "old cancelled", "new start", "new done"}));
}

}  // namespace
}  // namespace brimvale
