/*
 * Checks the queue's promises from outside: order, exclusivity, error handling, coroutine hops and
 * life after the queue or the pool is gone. Many tests use an empty or small sync() as a barrier,
 * since it returns only after the jobs submitted before it have run. Checks that depend on timing
 * wait with a deadline, so a broken queue tends to fail them instead of hanging. The last test
 * ends a child process, because it needs the program's statics to be destroyed.
 */
#include "platform/dispatch/serial_queue.h"

#include "core/error.h"
#include "core/run_sync.h"
#include "platform/dispatch/main_thread.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

TEST(SerialQueue, RunsJobsOneAtATimeInEachSubmittersOrder) {
    constexpr int kSubmitters = 6;
    constexpr int kJobsEach = 400;
    SerialQueue queue(QStringLiteral("Ordering"));
    std::atomic<int> running = 0;
    std::atomic<int> overlaps = 0;
    // Written by jobs without a lock: the queue's exclusivity is what keeps it whole.
    std::vector<std::pair<int, int>> seen;

    std::vector<std::thread> submitters;
    for (int s = 0; s < kSubmitters; ++s) {
        submitters.emplace_back([&, s] {
            for (int i = 0; i < kJobsEach; ++i) {
                queue.async([&, s, i] {
                    // fetch_add returns the count before this job, so anything but 0 means another
                    // job was still inside.
                    if (running.fetch_add(1) != 0) {
                        ++overlaps;
                    }
                    seen.emplace_back(s, i);
                    // Gives other threads a chance to run while this job still counts as running,
                    // which makes an overlap easier to catch.
                    if (i % 50 == 0) {
                        std::this_thread::yield();
                    }
                    running.fetch_sub(1);
                });
            }
        });
    }
    for (auto& submitter : submitters) {
        submitter.join();
    }
    // Submitted after the join, so it runs behind all 6 * 400 = 2400 jobs. Its future also makes
    // their unlocked writes to seen visible to this thread.
    const auto total = queue.sync([&] { return seen.size(); });

    EXPECT_EQ(overlaps, 0);
    ASSERT_EQ(total, std::size_t{kSubmitters * kJobsEach});
    // The next index expected from each submitter. Submitters may interleave freely, so (0,0),
    // (3,0), (0,1) passes, while (0,1) before (0,0) fails.
    std::vector<int> next(kSubmitters, 0);
    for (const auto& [submitter, index] : seen) {
        ASSERT_EQ(index, next[submitter]) << "submitter " << submitter;
        ++next[submitter];
    }
}

TEST(SerialQueue, DifferentQueuesRunAtTheSameTime) {
    // Each job waits for the other; were the queues serialised together, neither would end.
    SerialQueue first(QStringLiteral("First"));
    SerialQueue second(QStringLiteral("Second"));
    std::promise<void> firstStarted;
    std::promise<void> secondStarted;
    std::atomic<int> met = 0;
    first.async([&] {
        firstStarted.set_value();
        if (secondStarted.get_future().wait_for(5s) == std::future_status::ready) {
            ++met;
        }
    });
    second.async([&] {
        secondStarted.set_value();
        if (firstStarted.get_future().wait_for(5s) == std::future_status::ready) {
            ++met;
        }
    });
    // Both jobs use locals of this test, so it must not go on until each has finished.
    first.sync([] {});
    second.sync([] {});
    EXPECT_EQ(met, 2);
}

QtMessageHandler previousHandler = nullptr;
std::mutex loggedMutex;
QStringList logged;

// Runs on whichever thread logs, hence the lock. The lock is released before forwarding, so a
// handler that logs again would not block on it.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        const std::scoped_lock lock(loggedMutex);
        logged << message;
    }
    previousHandler(type, context, message);
}

TEST(SerialQueue, LogsAThrowingJobWithItsLabelAndGoesOn) {
    {
        const std::scoped_lock lock(loggedMutex);
        logged.clear();
    }
    previousHandler = qInstallMessageHandler(recordMessage);
    SerialQueue queue(QStringLiteral("Thumbnails"));
    queue.async([] { throw Error(QStringLiteral("The image is damaged.")); });
    // An int is not a std::exception, so this job takes the catch-all branch, which has no message
    // to print but still names the queue.
    queue.async([] { throw 7; });
    // Returns once both throwing jobs have been logged, so the recording handler can be removed
    // right after it.
    const bool later = queue.sync([] { return true; });
    qInstallMessageHandler(previousHandler);

    EXPECT_TRUE(later);
    const std::scoped_lock lock(loggedMutex);
    EXPECT_EQ(
        logged.filter(QStringLiteral("Thumbnails")).filter(QStringLiteral("The image is damaged.")).size(), 1)
        << logged.join(QLatin1Char('\n')).toStdString();
    // Two lines carry the label, one for each throwing job; only the first of them also carries
    // the error's text.
    EXPECT_EQ(logged.filter(QStringLiteral("Thumbnails")).size(), 2);
}

TEST(SerialQueue, SyncReturnsRethrowsAndRunsInlineOnItsOwnQueue) {
    SerialQueue queue(QStringLiteral("Sync"));
    EXPECT_EQ(queue.sync([] { return 41 + 1; }), 42);
    // The packaged_task inside sync() catches the exception and hands it to the future, so it is
    // rethrown here and not logged by the queue.
    EXPECT_THROW(queue.sync([] { throw Error(QStringLiteral("No.")); }), Error);
    // The inner sync() finds itself on its own queue and calls the function directly. Queued
    // instead, it would wait for a job that cannot start until the outer one ends.
    const auto nested = queue.sync([&] { return queue.sync([&] { return queue.isCurrent(); }); });
    EXPECT_TRUE(nested);
    EXPECT_FALSE(queue.isCurrent());
}

// Each flag starts at the value the test rejects, which is why the last one starts true: a step
// that is skipped shows up as a failure.
struct Hops {
    bool startedOnMain = false;
    bool onQueueThread = false;
    bool queueCurrent = false;
    bool backOnMain = false;
    bool queueCurrentOnMain = true;
};

QCoro::Task<Hops> hopToQueueAndBack(SerialQueue& queue) {
    Hops hops;
    hops.startedOnMain = QThread::currentThread() == qApp->thread();
    co_await queue.schedule();
    hops.onQueueThread = QThread::currentThread() != qApp->thread();
    hops.queueCurrent = queue.isCurrent();
    co_await onMain();
    hops.backOnMain = QThread::currentThread() == qApp->thread();
    hops.queueCurrentOnMain = queue.isCurrent();
    co_return hops;
}

TEST(SerialQueue, ScheduleMovesACoroutineThereAndOnMainBringsItBack) {
    SerialQueue queue(QStringLiteral("Hops"));
    const auto hops = runSync(hopToQueueAndBack(queue));
    EXPECT_TRUE(hops.startedOnMain);
    EXPECT_TRUE(hops.onQueueThread);
    EXPECT_TRUE(hops.queueCurrent);
    EXPECT_TRUE(hops.backOnMain);
    EXPECT_FALSE(hops.queueCurrentOnMain);
}

class EventLog {
public:
    void note(const QString& event) {
        const std::scoped_lock lock(mutex_);
        events_.push_back(event);
    }
    std::vector<QString> events() const {
        // Returns a copy, so the caller can read it without the lock while other threads go on
        // noting events.
        const std::scoped_lock lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<QString> events_;
};

QCoro::Task<> holdQueueWhileSubmitting(SerialQueue& queue, EventLog& log) {
    co_await queue.schedule();
    // The coroutine is itself the queue's running job here, so this one has to wait in line. It
    // captures the log's address because it may run after the coroutine has finished.
    queue.async([log = &log] { log->note(QStringLiteral("job")); });
    log.note(QStringLiteral("submitted"));
    // Leaves time for the waiting job to slip in between the two notes if the queue failed to hold
    // it back.
    std::this_thread::sleep_for(5ms);
    log.note(QStringLiteral("leaving"));
    co_await onMain();
    log.note(QStringLiteral("on main"));
}

TEST(SerialQueue, AScheduledCoroutineHoldsTheQueueUntilItSuspends) {
    SerialQueue queue(QStringLiteral("Hold"));
    EventLog log;
    runSync(holdQueueWhileSubmitting(queue, log));
    // Waits for the submitted job, which may still be pending when the coroutine has already
    // returned on main.
    queue.sync([] {});
    const auto events = log.events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], QStringLiteral("submitted"));
    EXPECT_EQ(events[1], QStringLiteral("leaving"));
    // Once the coroutine leaves the queue, the job and its arrival on main race, so the job may be
    // at index 2 or 3.
    EXPECT_NE(std::find(events.begin() + 2, events.end(), QStringLiteral("job")), events.end());
}

QCoro::Task<int> finishOnQueue(SerialQueue& queue, int value) {
    co_await queue.schedule();
    co_return value;
}

QCoro::Task<int> sumOfTasksFinishingOnQueues(SerialQueue& first, SerialQueue& second) {
    int sum = 0;
    for (int i = 0; i < 200; ++i) {
        // Awaiting a task that ends on a queue resumes this coroutine on that pool thread, so each
        // pass goes back to main before starting the next task.
        co_await onMain();
        sum += co_await finishOnQueue(i % 2 == 0 ? first : second, 1);
    }
    co_await onMain();
    co_return sum;
}

TEST(SerialQueue, TasksThatFinishOnAQueueCanBeAwaitedFromMain) {
    // Each task moves away before its caller awaits it and ends on a pool thread.
    SerialQueue first(QStringLiteral("First"));
    SerialQueue second(QStringLiteral("Second"));
    EXPECT_EQ(runSync(sumOfTasksFinishingOnQueues(first, second)), 200);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(runSync(finishOnQueue(first, i)), i);
    }
}

QCoro::Task<> markOnQueue(SerialQueue& queue, std::atomic<bool>& ran) {
    co_await queue.schedule();
    ran = true;
}

TEST(SerialQueue, ACoroutineTakesItsPlaceWhenTheTurnThatMovedItEnds) {
    // Its caller must be able to await it before it can finish over there; a job submitted
    // later in the same turn therefore runs first.
    SerialQueue queue(QStringLiteral("Target"));
    std::atomic<bool> ran = false;

    auto fromMain = markOnQueue(queue, ran);
    // The task has run as far as schedule(), but its move is held until main's turn ends. This
    // sync() job therefore reaches the queue first and reads false.
    EXPECT_FALSE(queue.sync([&] { return ran.load(); }));
    runSync(std::move(fromMain));
    EXPECT_TRUE(ran);

    ran = false;
    SerialQueue origin(QStringLiteral("Origin"));
    std::optional<QCoro::Task<>> fromJob;
    const bool ranDuringTheJob = origin.sync([&] {
        // Kept outside the job, so the task object is still there after the job that started it
        // returns.
        fromJob.emplace(markOnQueue(queue, ran));
        return queue.sync([&] { return ran.load(); });
    });
    EXPECT_FALSE(ranDuringTheJob);
    // Not awaited from here: this is another turn, while the task may be running on the queue.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // origin.sync() can return just before the job's turn ends, and only that end submits the
    // coroutine to the queue, so its effect has to be waited for.
    while (!ran && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100us);
    }
    EXPECT_TRUE(ran);
}

TEST(SerialQueue, PendingJobsRunAfterTheQueueIsDestroyed) {
    std::promise<void> release;
    std::promise<int> result;
    {
        SerialQueue queue(QStringLiteral("Short-lived"));
        // Blocks the queue until release is set, so the second job is certainly still pending when
        // the queue is destroyed. The future is shared because std::function needs copyable
        // captures, and a plain std::future is not copyable.
        queue.async([gate = release.get_future().share()] { gate.wait(); });
        queue.async([&] { result.set_value(7); });
    }
    release.set_value();
    auto future = result.get_future();
    ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(future.get(), 7);
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Made before the pool, so destroyed after it when the program ends: its destructor's job comes
// when the pool is gone.
struct SavesWhenTheProgramEnds {
    ~SavesWhenTheProgramEnds() {
        SerialQueue queue(QStringLiteral("test.atExit"));
        bool ran = false;
        // With the pool gone, the submission drains the queue on this thread, so the result is
        // ready before sync() starts to wait for it.
        queue.sync([&ran] { ran = true; });
        // Ends the process from within exit(), so 7 or 8 replaces the 0 passed there and the
        // remaining statics are left alone.
        std::_Exit(ran ? 7 : 8);
    }
};

void endAfterThePool() {
    // Statics are destroyed in reverse order of construction, so this must be built before the
    // first job creates the pool.
    static SavesWhenTheProgramEnds saves;
    SerialQueue first(QStringLiteral("test.first"));
    first.sync([] {});  // the pool is made now, after `saves`
    std::exit(0);
}

// A job submitted while the program's statics are destroyed, after the pool, still runs (on the
// caller's thread) instead of reaching a destroyed pool.
TEST(SerialQueueDeathTest, AJobSubmittedAfterThePoolIsGoneRunsWhereItIsSubmitted) {
    // This style starts the test program anew for the child. A forked copy could inherit a pool
    // made by earlier tests, which would then be older than the static above and outlive it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endAfterThePool(), ::testing::ExitedWithCode(7), "");
}

}  // namespace
}  // namespace brimvale
