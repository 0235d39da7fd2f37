#include "utilities/model/clock_duration.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

TEST(ClockDuration, ShortBelowAnHourLongFromItTruncatedAndNeverNegative) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00"},
        {59.99, "00:59"},
        {61, "01:01"},
        {3599.9, "59:59"},
        {3600, "1:00:00"},
        {36061, "10:01:01"},
        {-5, "00:00"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00"},
        {std::numeric_limits<double>::infinity(), "00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatClockDuration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
    }
}

}  // namespace
}  // namespace brimvale
