/*
 * Checks both ways a signalOrGone await can end, and that the waiting coroutine then finishes. The
 * launched task writes its answer into a local of the test, and the count of running tasks must
 * return to its starting value.
 */
#include "core/signal_or_gone.h"

#include "core/launch.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace brimvale {
namespace {

class Door : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened(int times);
};

// `came` refers to the caller's local, which must outlive the suspended task.
QCoro::Task<> waitForDoor(Door* door, std::optional<bool>& came) {
    came = co_await signalOrGone(door, &Door::opened);
}

TEST(SignalOrGoneTest, EndsWithTheSignalOrWithTheObjectThatWent) {
    struct Case {
        const char* name;
        bool destroy;
        int emissions;
    };
    // Twice: both calls are queued before the loop runs, and the second finds the await over.
    for (const Case& c : {Case{"the signal", false, 1}, Case{"the signal twice", false, 2},
                          Case{"the object destroyed", true, 0}}) {
        SCOPED_TRACE(c.name);
        const int before = launchedTasksRunning();
        auto door = std::make_unique<Door>();
        std::optional<bool> came;
        launch(waitForDoor(door.get(), came), [](std::exception_ptr) {});
        ASSERT_FALSE(came) << "the await resumed before anything happened";
        if (c.destroy) {
            // The await resumes inside this call, while the door is being destroyed.
            door.reset();
        } else {
            for (int emission = 0; emission < c.emissions; ++emission) {
                Q_EMIT door->opened(emission);
            }
            // The signal's call is queued, so it runs only once the event loop does.
            EXPECT_FALSE(came) << "the emitter is not re-entered";
        }
        ASSERT_TRUE(testing::waitUntil([&] { return came.has_value(); }));
        EXPECT_EQ(*came, !c.destroy);
        EXPECT_TRUE(testing::waitUntil([&] { return launchedTasksRunning() == before; }));
        QCoreApplication::processEvents();  // what else was queued meets an await that is over
        // Does nothing where the door has already been destroyed.
        door.reset();
    }
}

}  // namespace
}  // namespace brimvale

#include "signal_or_gone_test.moc"
