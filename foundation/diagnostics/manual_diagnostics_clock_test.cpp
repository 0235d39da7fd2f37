/*
 * Checks the simulated clock by letting callbacks note the continuous time at which they run,
 * which shows both the firing order and the time each callback sees. Time moves through advance()
 * alone, so no test waits.
 */
#include "foundation/diagnostics/manual_diagnostics_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace brimvale {
namespace {

TEST(ManualDiagnosticsClock, FiresDueTimersInDeadlineOrderAtTheirDeadlines) {
    ManualDiagnosticsClock clock;
    const QDateTime start = clock.now();
    std::vector<std::pair<int, double>> fired;
    const auto note = [&](int id) {
        return [&fired, &clock, id] { fired.emplace_back(id, clock.continuousSeconds()); };
    };
    // The scheduling order differs from the deadline order, so the expected result can come only
    // from the deadlines; ids 1 and 10 share deadline 1 and keep their scheduling order.
    auto three = clock.schedule(3, note(3));
    auto one = clock.schedule(1, note(1));
    auto tie = clock.schedule(1, note(10));
    auto cancelled = clock.schedule(2, note(2));
    auto beyond = clock.schedule(9, note(9));
    cancelled.reset();
    // Five were scheduled and one was cancelled by dropping its handle.
    EXPECT_EQ(clock.pendingTimers(), 4);

    clock.advance(5);
    EXPECT_EQ(fired, (std::vector<std::pair<int, double>>{{1, 1.0}, {10, 1.0}, {3, 3.0}}));
    EXPECT_EQ(clock.continuousSeconds(), 5);
    EXPECT_EQ(clock.now(), start.addSecs(5));
    EXPECT_EQ(clock.pendingTimers(), 1);
}

TEST(ManualDiagnosticsClock, TimersScheduledByACallbackFireWithinTheSameAdvance) {
    ManualDiagnosticsClock clock;
    std::unique_ptr<DiagnosticsClock::Timer> first;
    std::unique_ptr<DiagnosticsClock::Timer> second;
    std::vector<double> fired;
    first = clock.schedule(1, [&] {
        fired.push_back(clock.continuousSeconds());
        // Dropping the handle inside its own callback is harmless because the entry has already
        // left the map.
        first.reset();
        second = clock.schedule(2, [&] { fired.push_back(clock.continuousSeconds()); });
    });
    // The inner delay of 2 counts from the callback's time, 1, and not from the end of this
    // advance, so its deadline is 3: 2.5 falls short and the further 0.5 reaches it exactly.
    clock.advance(2.5);
    EXPECT_EQ(fired, std::vector<double>{1.0});
    clock.advance(0.5);
    EXPECT_EQ(fired, (std::vector<double>{1.0, 3.0}));
}

TEST(ManualDiagnosticsClock, TheWallClockMovesAloneWhenSet) {
    ManualDiagnosticsClock clock;
    int fired = 0;
    auto timer = clock.schedule(10, [&] { ++fired; });
    // Two days would far exceed the delay of 10 seconds if deadlines were measured on the wall
    // clock.
    clock.setWallClock(clock.now().addDays(2));
    EXPECT_EQ(clock.continuousSeconds(), 0);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace brimvale
