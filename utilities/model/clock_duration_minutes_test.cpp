#include "utilities/model/clock_duration.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

TEST(ClockDuration, WholeSecondsAsMinutesOrHours) {
    const struct {
        double seconds;
        const char* clock;
        const char* minutes;
    } cases[] = {
        {0, "00:00", "0:00"},
        {65.9, "01:05", "1:05"},
        {3599.9, "59:59", "59:59"},
        {3600, "1:00:00", "60:00"},
        {3725, "1:02:05", "62:05"},
        {-5, "00:00", "0:00"},
        {-0.5, "00:00", "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00", "0:00"},
        {std::numeric_limits<double>::infinity(), "00:00", "0:00"},
        {36000 * 10 + 1, "100:00:01", "6000:01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatClockDuration(c.seconds).toStdString(), c.clock) << c.seconds;
        EXPECT_EQ(formatMinuteSecondDuration(c.seconds).toStdString(), c.minutes) << c.seconds;
    }
}

}  // namespace
}  // namespace brimvale
