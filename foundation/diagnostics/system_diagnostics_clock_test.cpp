/*
 * Checks the real clock against direct readings of the system's clocks, and its timers in a
 * running event loop. The callbacks report through captured locals of each test, which the tests
 * then wait on and compare.
 */
#include "foundation/diagnostics/system_diagnostics_clock.h"
#include "testing/support/wait_until.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

using brimvale::testing::waitUntil;

// Takes the reading independently of the class under test: 5 s and 250000000 ns give 5.25.
double boottime() {
    timespec time{};
    ::clock_gettime(CLOCK_BOOTTIME, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

TEST(SystemDiagnosticsClock, ReadsTheWallClockAndTheBootClock) {
    SystemDiagnosticsClock clock;
    // Two direct readings bracket the clock's own. CLOCK_BOOTTIME does not run backwards, so the
    // comparison needs no tolerance.
    const double before = boottime();
    const double continuous = clock.continuousSeconds();
    const double after = boottime();
    EXPECT_LE(before, continuous);
    EXPECT_LE(continuous, after);

    const QDateTime wallBefore = QDateTime::currentDateTimeUtc();
    const QDateTime now = clock.now();
    // QDateTime compares instants, so the comparisons below would hold for local time too; the UTC
    // form needs a check of its own.
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    EXPECT_LE(wallBefore, now);
    EXPECT_LE(now, QDateTime::currentDateTimeUtc());
}

TEST(SystemDiagnosticsClock, FiresOnceOnTheSchedulingThreadAndNotAfterCancelling) {
    SystemDiagnosticsClock clock;
    std::vector<const char*> fired;
    QThread* firedOn = nullptr;
    // Due between the other two, so a failed cancellation would show up ahead of "later".
    auto cancelled = clock.schedule(0.01, [&] { fired.push_back("cancelled"); });
    // A negative delay counts as due at once, but the callback still runs from the event loop and
    // not inside schedule().
    auto immediate = clock.schedule(-5, [&] { fired.push_back("immediate"); });
    auto later = clock.schedule(0.05, [&] {
        fired.push_back("later");
        firedOn = QThread::currentThread();
    });
    cancelled.reset();

    ASSERT_TRUE(waitUntil([&] { return fired.size() == 2; }));
    EXPECT_EQ(fired, (std::vector<const char*>{"immediate", "later"}));
    EXPECT_EQ(firedOn, QThread::currentThread());

    // A fired timer stays quiet, and its handle may go at any time.
    const QDeadlineTimer settle(100);
    // Keeps events flowing for 100 ms, so that a second firing would be noticed.
    while (!settle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(fired.size(), 2u);
    later.reset();
}

TEST(SystemDiagnosticsClock, ATimerMayBeDestroyedFromItsOwnCallback) {
    SystemDiagnosticsClock clock;
    std::unique_ptr<DiagnosticsClock::Timer> timer;
    std::unique_ptr<DiagnosticsClock::Timer> next;
    int fired = 0;
    // Each callback goes on after its handle is destroyed, and the outer one still uses its
    // captures. This works because the timer moves the callback out of itself before calling it.
    timer = clock.schedule(0, [&] {
        ++fired;
        timer.reset();
        next = clock.schedule(0, [&] {
            ++fired;
            next.reset();
        });
    });
    ASSERT_TRUE(waitUntil([&] { return fired == 2; }));
    EXPECT_FALSE(timer);
    EXPECT_FALSE(next);
}

}  // namespace
}  // namespace brimvale
