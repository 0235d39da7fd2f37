/*
 * Drives the process's network thread and records where and in what order work ran on it.
 * Coroutines hop between the network thread, a serial queue and main while runSync() waits for
 * their result, and plain posted calls report back through promises or a call on main. The tests
 * share the one thread behind instance(), which stays stopped once stopped, so stopping it is left
 * to the death tests, which end a child process and check its exit code and stderr.
 */
#include "platform/dispatch/network_thread.h"

#include "core/run_sync.h"
#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>

#include <qcoro/qcorotimer.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

struct Sightings {
    bool onNetwork = false;
    bool timerFiredOnNetwork = false;
    bool backOnMain = false;
};

QCoro::Task<Sightings> visitTheNetworkThread() {
    Sightings sightings;
    co_await onNetworkThread();
    sightings.onNetwork = QThread::currentThread() == NetworkThread::instance().thread();
    // The timer is awaited from the network thread, so the coroutine resumes from that thread's
    // loop; the next check would fail if it came back elsewhere.
    co_await QCoro::sleepFor(5ms);
    sightings.timerFiredOnNetwork = NetworkThread::isCurrentThread();
    co_await onMain();
    sightings.backOnMain = isMainThread();
    co_return sightings;
}

TEST(NetworkThread, RunsCoroutinesAndTheirTimersOnItsOwnLoop) {
    const auto sightings = runSync(visitTheNetworkThread());
    EXPECT_NE(NetworkThread::instance().thread(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(sightings.onNetwork);
    EXPECT_TRUE(sightings.timerFiredOnNetwork);
    EXPECT_TRUE(sightings.backOnMain);
}

// The posted lambdas refer to locals in this coroutine's frame, so it must not return before the
// timer's slot is done with them. The slot writes firedOn first and then sets fired through main,
// and the loop below polls fired between short sleeps that let main's events run.
QCoro::Task<QThread*> timerThreadOfContextChild() {
    auto& network = NetworkThread::instance();
    QThread* firedOn = nullptr;
    bool fired = false;
    network.run([&] {
        // Parented to the context, so it lives on the network thread and ends with it.
        auto* timer = new QTimer(network.context());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
            firedOn = QThread::currentThread();
            // Deletion waits for the event loop because the timer is still emitting timeout here.
            timer->deleteLater();
            runOnMain([&] { fired = true; });
        });
        timer->start(1);
    });
    while (!fired) {
        co_await QCoro::sleepFor(1ms);
    }
    co_return firedOn;
}

TEST(NetworkThread, ObjectsPlacedThereFireThere) {
    EXPECT_EQ(runSync(timerThreadOfContextChild()), NetworkThread::instance().thread());
}

QCoro::Task<int> fromQueueToNetworkAndBack(SerialQueue& queue) {
    co_await queue.schedule();
    co_await onNetworkThread();
    const bool onNetwork = NetworkThread::isCurrentThread();
    co_await queue.schedule();
    const bool onQueue = queue.isCurrent();
    co_await onMain();
    // Packs both checks into one number: 1 for the network thread plus 2 for the queue, so 3 means
    // that both hops landed.
    co_return (onNetwork ? 1 : 0) + (onQueue ? 2 : 0);
}

TEST(NetworkThread, HopsBetweenQueueNetworkAndMain) {
    SerialQueue queue(QStringLiteral("Hops"));
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(runSync(fromQueueToNetworkAndBack(queue)), 3);
    }
}

TEST(NetworkThread, IdleCallsRunAfterWhatWasPostedAndWhatThatPosts) {
    auto& network = NetworkThread::instance();
    std::string order;
    std::promise<void> done;
    network.run([&] {
        order += 'a';
        network.run([&] {
            order += 'b';
            network.run([&] { order += 'c'; });
        });
        network.runWhenIdle([&] {
            order += 'x';
            done.set_value();
        });
        network.run([&] { order += 'd'; });
    });
    ASSERT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
    // The first call writes a and leaves b and d pending with x idle. The next round runs b, which
    // posts c, and then d from the same batch; c gets the round after, and x runs once nothing is
    // pending.
    EXPECT_EQ(order, "abdcx");
}

// A sender that never lets the thread go idle must not hold back what waits for idleness.
TEST(NetworkThread, AnIdleCallStillRunsWhileCallsKeepComing) {
    auto& network = NetworkThread::instance();
    constexpr int kChain = 10000;
    std::atomic<int> steps{0};
    std::atomic<int> stepsWhenIdleRan{-1};
    std::promise<void> done;
    std::function<void()> step = [&] {
        if (steps.fetch_add(1) + 1 < kChain) {
            network.run(step);
        } else {
            done.set_value();
        }
    };
    network.run([&] {
        network.run(step);
        // If the outer call runs in round 0 of an event, steps 1 to 31 take rounds 1 to 31, and
        // round 32 turns to the idle calls, so 31 is stored here.
        network.runWhenIdle([&] { stepsWhenIdleRan = steps.load(); });
    });
    ASSERT_EQ(done.get_future().wait_for(30s), std::future_status::ready);
    // The last step signals from inside its own call. Waiting once more lets that call return
    // before the locals it refers to are destroyed.
    network.waitForPosted();
    EXPECT_GE(stepsWhenIdleRan.load(), 0);
    EXPECT_LT(stepsWhenIdleRan.load(), kChain);
}

// Prints from the destructor, so the parent process sees where the object ended.
class Witness : public QObject {
public:
    using QObject::QObject;
    ~Witness() override {
        // Silent on other threads, so the death tests find their text only if the context deleted
        // its child on the network thread. That works during shutdown because runningThread is
        // cleared only after stop() has joined the thread.
        if (NetworkThread::isCurrentThread()) {
            std::fputs("witness destroyed on the network thread\n", stderr);
        }
    }
};

void placeWorkOnTheNetworkThreadAndQueue() {
    auto& network = NetworkThread::instance();
    network.run([&network] {
        new Witness(network.context());
        auto* timer = new QTimer(network.context());
        timer->start(1);
    });
    SerialQueue queue(QStringLiteral("Exit"));
    queue.async([] { std::this_thread::sleep_for(10ms); });
    // This hop is posted after the call above, so the witness and the repeating timer exist by the
    // time it returns.
    runSync(visitTheNetworkThread());
}

TEST(NetworkThreadDeathTest, StopsCleanlyWhenTheApplicationEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            placeWorkOnTheNetworkThreadAndQueue();
            delete QCoreApplication::instance();
            std::exit(NetworkThread::instance().thread()->isFinished() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "witness destroyed on the network thread");
}

TEST(NetworkThreadDeathTest, StopsCleanlyWhenExitSkipsTheApplicationsEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            placeWorkOnTheNetworkThreadAndQueue();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "witness destroyed on the network thread");
}

}  // namespace
}  // namespace brimvale
