#include "sharing/input/protocol/input_frame_refresh.h"

#include "testing/support/wait_until.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using testing::waitUntil;

// Steps record the clock when they start; the clock is the real one, so these tests check order
// and spacing loosely and wait for the loop to end rather than for a time.
struct Recorder {
    QObject queue;
    QElapsedTimer clock;
    std::vector<double> starts;

    Recorder() { clock.start(); }
    double now() const { return static_cast<double>(clock.nsecsElapsed()) / 1e9; }
};

TEST(InputFrameRefresh, RunsStepsForTheWindowAfterOnePokeThenStops) {
    Recorder recorder;
    const auto refresh = InputFrameRefresh::make(
        &recorder.queue, 100ms, 500ms,
        [&](InputFrameRefresh::Completion done) {
            recorder.starts.push_back(recorder.now());
            done();
        },
        [&] { return recorder.now(); });
    refresh->poke();
    EXPECT_TRUE(refresh->isRunning());
    ASSERT_TRUE(waitUntil([&] { return !refresh->isRunning(); }));
    // Five or six on an idle machine; a loaded one starts fewer, never more.
    ASSERT_GE(recorder.starts.size(), 2u);
    ASSERT_LE(recorder.starts.size(), 6u);
    for (std::size_t i = 1; i < recorder.starts.size(); ++i) {
        EXPECT_GE(recorder.starts[i] - recorder.starts[i - 1], 0.099);
    }
}

TEST(InputFrameRefresh, ASlowStepDelaysTheNextAndStepsNeverOverlap) {
    Recorder recorder;
    std::atomic<bool> inStep = false;
    bool overlapped = false;
    const auto refresh = InputFrameRefresh::make(
        &recorder.queue, 10ms, 400ms,
        [&](InputFrameRefresh::Completion done) {
            overlapped = overlapped || inStep;
            inStep = true;
            recorder.starts.push_back(recorder.now());
            // Completes from another thread after 150 ms, as a capture would.
            std::thread([&inStep, done] {
                std::this_thread::sleep_for(150ms);
                inStep = false;
                done();
            }).detach();
        },
        [&] { return recorder.now(); });
    refresh->poke();
    ASSERT_TRUE(waitUntil([&] { return !refresh->isRunning(); }));
    EXPECT_FALSE(overlapped);
    ASSERT_GE(recorder.starts.size(), 2u);
    for (std::size_t i = 1; i < recorder.starts.size(); ++i) {
        EXPECT_GE(recorder.starts[i] - recorder.starts[i - 1], 0.149);
    }
}

TEST(InputFrameRefresh, PokesExtendTheWindowWithoutASecondLoop) {
    Recorder recorder;
    double clock = 0;
    int steps = 0;
    InputFrameRefresh::Completion pending;
    const auto refresh = InputFrameRefresh::make(
        &recorder.queue, 100ms, 500ms,
        [&](InputFrameRefresh::Completion done) {
            ++steps;
            pending = std::move(done);
        },
        [&] { return clock; });
    refresh->poke();
    EXPECT_EQ(steps, 1);
    clock = 0.2;
    refresh->poke();
    EXPECT_EQ(steps, 1);
    EXPECT_DOUBLE_EQ(refresh->activeUntil(), 0.7);

    refresh->stop();
    clock = 0.3;
    refresh->poke();
    EXPECT_DOUBLE_EQ(refresh->activeUntil(), 0.7);
    // The step already under way completes; the loop then ends without another step.
    pending();
    ASSERT_TRUE(waitUntil([&] { return !refresh->isRunning(); }));
    EXPECT_EQ(steps, 1);
}

TEST(InputFrameRefresh, ACompletionAfterTheTimerIsGoneDoesNothing) {
    QObject queue;
    InputFrameRefresh::Completion pending;
    auto refresh = InputFrameRefresh::make(&queue, 10ms, 500ms,
                                           [&](InputFrameRefresh::Completion done) { pending = std::move(done); });
    refresh->poke();
    refresh.reset();
    // The completion finds nothing to schedule.
    pending();
}

}  // namespace
}  // namespace brimvale
