#include "remote/host_controller/source_attempt_limiter.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(SourceAttemptLimiterTest, FiveFailuresTurnOnlyThatSourceAwayUntilTheOldestIsTenMinutesOld) {
    double now = 1000;
    SourceAttemptLimiter limiter([&now] { return now; });
    const QString source = QStringLiteral("192.0.2.1");
    for (int i = 0; i < 4; ++i) {
        limiter.recordFailure(source);
        now += 10;
    }
    EXPECT_TRUE(limiter.allows(source));
    limiter.recordFailure(source);
    EXPECT_FALSE(limiter.allows(source));
    EXPECT_TRUE(limiter.allows(QStringLiteral("192.0.2.2"))) << "another source is untouched";

    now = 1000 + 600 - 1;
    EXPECT_FALSE(limiter.allows(source));
    now = 1000 + 600;
    EXPECT_TRUE(limiter.allows(source)) << "the first failure has left the window";
}

}  // namespace
}  // namespace brimvale
