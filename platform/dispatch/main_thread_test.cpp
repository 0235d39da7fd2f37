/*
 * Covers posting to the main thread from several threads and from itself, and the coroutine form,
 * both when already there and from a foreign thread. Posted calls run once the main thread
 * processes events, so the tests post first, then wait, and check the results afterwards.
 */
#include "platform/dispatch/main_thread.h"
#include "testing/support/wait_until.h"

#include "core/run_sync.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

using brimvale::testing::waitUntil;

TEST(MainThread, RunsPostedCallsOnMainInEachPostersOrder) {
    constexpr int kPosters = 4;
    constexpr int kCallsEach = 200;
    // Only touched on the main thread, by the posted calls.
    std::vector<std::vector<int>> received(kPosters);
    int offMain = 0;
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        // p is captured by value because the loop changes it while the threads run; the rest
        // outlives them and can be referenced.
        posters.emplace_back([&, p] {
            for (int i = 0; i < kCallsEach; ++i) {
                runOnMain([&, p, i] {
                    if (!isMainThread()) {
                        ++offMain;
                    }
                    received[p].push_back(i);
                });
            }
        });
    }
    for (auto& poster : posters) {
        poster.join();
    }
    // The posters have ended, so all 800 calls are posted by now and the wait is just for the main
    // thread to work through them.
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& calls : received) {
            if (calls.size() != std::size_t{kCallsEach}) {
                return false;
            }
        }
        return true;
    }));
    EXPECT_EQ(offMain, 0);
    for (const auto& calls : received) {
        // With 200 entries per poster, ascending order means 0 to 199 arrived as posted; order
        // between posters is left open.
        EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
    }
}

TEST(MainThread, PostsEvenFromMainAndSurvivesACallThatThrows) {
    std::vector<int> order;
    runOnMain([&] { order.push_back(1); });
    runOnMain([] { throw std::runtime_error("broken call"); });
    runOnMain([&] { order.push_back(2); });
    // Runs before the three posted calls although it comes last in the source, so 0 must lead; an
    // immediate call would put 1 in front.
    order.push_back(0);
    ASSERT_TRUE(waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

QCoro::Task<> noteOnMain(bool& continued) {
    co_await onMain();
    continued = true;
}

TEST(MainThread, OnMainGoesOnWithoutSuspendingWhenAlreadyThere) {
    bool continued = false;
    auto task = noteOnMain(continued);
    // No events were processed since the call, so true means the coroutine ran straight through.
    EXPECT_TRUE(continued);
    EXPECT_TRUE(task.isReady());
}

QCoro::Task<bool> fromAThreadToMain() {
    co_await onMain();
    co_return isMainThread();
}

TEST(MainThread, OnMainResumesAForeignThreadsCoroutineOnMain) {
    std::optional<QCoro::Task<bool>> task;
    // A plain thread has no turn to wait for, so the resume is posted at once. By the time join()
    // returns, the starting thread is gone and the coroutine can finish only on the main thread.
    std::thread([&] { task.emplace(fromAThreadToMain()); }).join();
    EXPECT_TRUE(runSync(std::move(*task)));
}

}  // namespace
}  // namespace brimvale
