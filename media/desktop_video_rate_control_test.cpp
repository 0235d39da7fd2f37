/*
 * Drives the rate control with made-up clock values, so seconds of streaming pass without waiting.
 * Each test gives one sample at time zero first, because that one has no interval to measure, then
 * feeds evenly spaced samples and checks the targets that come back.
 */
#include "media/desktop_video_rate_control.h"

#include <gtest/gtest.h>

#include <vector>

namespace brimvale {
namespace {

struct RateRun {
    DesktopVideoRateControl control;
    double now = 0;
    std::vector<std::int64_t> changes;

    // Samples every `step` seconds for `seconds`, backed up or not.
    void feed(double seconds, bool backedUp, double step = 0.1) {
        // The small margin keeps rounding in t from adding a sample: 1.05 s gives 11 samples and
        // 3.9 s gives 39.
        for (double t = 0; t < seconds - 1e-9; t += step) {
            now += step;
            if (const auto next = control.update(backedUp, now)) {
                changes.push_back(*next);
            }
        }
    }
};

TEST(DesktopVideoRateControl, LowersABlockedLinkAndRaisesAClearOneAfterFourSeconds) {
    RateRun run{DesktopVideoRateControl::starting(4'000'000)};
    run.control.update(false, 0);
    // The eleventh sample is there because ten steps of 0.1 can add up to a hair less than the
    // full second a measure needs.
    run.feed(1.05, true);
    EXPECT_EQ(run.changes, (std::vector<std::int64_t>{3'000'000}));
    run.feed(1.05, true);
    EXPECT_EQ(run.changes.back(), 2'250'000);
    // Three quarters of 2250000 is 1687500, so half the ceiling, 2000000, wins.
    run.feed(1.05, true);
    EXPECT_EQ(run.changes.back(), 2'000'000) << "never below half the ceiling";
    run.changes.clear();
    run.feed(3.9, false);
    EXPECT_TRUE(run.changes.empty());
    // The first second after the backlog still counts some blocked time, so four clear seconds
    // are complete between five and six seconds in.
    run.feed(2.5, false);
    EXPECT_EQ(run.changes, (std::vector<std::int64_t>{2'250'000}));
}

TEST(DesktopVideoRateControl, RulesOfTheSteps) {
    const struct {
        std::int64_t ceiling, target;
        double blockedShare;  // of one second of samples
        std::optional<std::int64_t> expected;
        const char* why;
    } cases[] = {
        {4'000'000, 4'000'000, 0.25, 3'000'000, "a fifth or more blocked lowers by a quarter"},
        {4'000'000, 4'000'000, 0.1, std::nullopt, "between 3 % and 20 % holds"},
        {400'000, 400'000, 0.5, 300'000, "a low ceiling lowers by a quarter"},
        {400'000, 300'000, 0.5, 250'000, "three targets below a megabit fall to the floor"},
        {400'000, 250'000, 0.5, std::nullopt, "at the floor nothing changes"},
    };
    for (const auto& c : cases) {
        DesktopVideoRateControl control{c.ceiling, c.target};
        std::optional<std::int64_t> result;
        control.update(false, 0);
        // A share of 0.25 becomes 5 backed-up samples, each charged with the 0.05 s that follows
        // it, which blocks 0.25 s of the measure.
        const int blocked = static_cast<int>(c.blockedShare * 20 + 0.5);
        for (int i = 1; i <= 21; ++i) {
            const auto next = control.update(i <= blocked, i * 0.05);
            if (next) {
                result = next;
            }
        }
        EXPECT_EQ(result, c.expected) << c.why;
    }
}

TEST(DesktopVideoRateControl, AGapOrABackwardClockStartsTheMeasureAgain) {
    DesktopVideoRateControl control = DesktopVideoRateControl::starting(4'000'000);
    EXPECT_FALSE(control.update(true, 0));
    // Stops at 0.75 s, short of a full measure, so the sums are still filled when the gap comes.
    for (int i = 1; i <= 15; ++i) {
        control.update(true, i * 0.05);
    }
    EXPECT_FALSE(control.update(true, 2.0)) << "a gap over 0.25 s";
    EXPECT_EQ(control.activeTime, 0);
    EXPECT_EQ(control.blockedTime, 0);
    EXPECT_FALSE(control.update(true, 1.9)) << "a clock that went back";
    EXPECT_EQ(control.activeTime, 0);
    EXPECT_EQ(control.target, 4'000'000);
}

TEST(DesktopVideoRateControl, RaisesNoHigherThanTheCeiling) {
    RateRun run{DesktopVideoRateControl{4'000'000, 3'800'000}};
    run.control.update(false, 0);
    // 3800000 plus an eighth is 4275000, which the ceiling cuts to 4000000; the longer feed
    // afterwards reports nothing because the target is already there.
    run.feed(4.5, false);
    EXPECT_EQ(run.changes, (std::vector<std::int64_t>{4'000'000}));
    run.feed(8.5, false);
    EXPECT_EQ(run.changes.size(), 1u);
}

}  // namespace
}  // namespace brimvale
