/*
 * Checks the rate, latency and text calculations with hand-picked times, so that no test has to
 * wait. Many cases sit on or near a limit, and some write send times straight into the probe's
 * pending map instead of going through nextPing.
 */
#include "media/stream_statistics.h"

#include <gtest/gtest.h>

#include <limits>

namespace brimvale {
namespace {

TEST(VideoTrafficMeter, SamplesRatesOverTheWindowAndRestartsIt) {
    VideoTrafficMeter meter;
    EXPECT_EQ(meter.sample(5), (std::pair<double, double>{0, 0}));
    meter.begin(10);
    for (int i = 0; i < 30; ++i) {
        // 1,250,000 does not divide by 30: a packet gets 41,666 bytes and the first 20 get one
        // more, so the sum is exact and the rate is exactly 10.
        meter.count(1'250'000 / 30 + (i < 1'250'000 % 30 ? 1 : 0));
    }
    EXPECT_EQ(meter.sample(11), (std::pair<double, double>{10, 30}));
    EXPECT_EQ(meter.sample(11), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(meter.beganAt, 11);
}

TEST(LatencyProbe, TracksRoundTripsAndRunsOfHighLatency) {
    LatencyProbe probe;
    EXPECT_EQ(probe.nextPing(0), 1);
    probe.receive(1, 0.35);
    EXPECT_EQ(probe.highLatencySince, 0.35);
    probe.pending[2] = 4.0;
    probe.receive(2, 4.351);
    EXPECT_EQ(probe.highLatencySince, 0.35) << "the run goes on";
    // The answer at 11.35 comes 6.999 seconds after the sample at 4.351, so the old run has lapsed
    // although both samples are high.
    probe.pending[3] = 11.0;
    probe.receive(3, 11.35);
    EXPECT_EQ(probe.highLatencySince, 11.35) << "seven seconds without samples start a new run";
    probe.pending[4] = 12.0;
    probe.receive(4, 12.25);
    EXPECT_FALSE(probe.highLatencySince) << "300 ms or less ends the run";
}

TEST(LatencyProbe, IgnoresUnknownAnsweredAndLatePongs) {
    LatencyProbe probe;
    probe.receive(7, 1);
    EXPECT_FALSE(probe.lastSample);
    const auto ping = probe.nextPing(0);
    // Ten seconds is already too late, yet the ping leaves pending, so the second answer below
    // finds nothing.
    probe.receive(ping, 10);
    EXPECT_FALSE(probe.lastSample) << "10 seconds or more";
    EXPECT_TRUE(probe.pending.empty());
    probe.receive(ping, 10.1);
    EXPECT_FALSE(probe.lastSample);
}

TEST(LatencyProbe, ReportsSustainedLatencyAfterTenSecondsAndForgetsOldSamples) {
    LatencyProbe probe;
    // Samples land at 0.4, 2.4 and so on up to 10.4; the run from 0.4 to 10.4 just reaches the 10
    // seconds needed.
    for (int second = 0; second <= 10; second += 2) {
        probe.pending[second] = second;
        probe.receive(second, second + 0.4);
    }
    const auto [milliseconds, sustained] = probe.roundTrip(10.5);
    EXPECT_NEAR(milliseconds.value_or(0), 400, 1e-6);
    EXPECT_TRUE(sustained);
    // The last sample, from 10.4, is 6.1 seconds old here and has outlived its 6 seconds.
    EXPECT_EQ(probe.roundTrip(16.5), (std::pair<std::optional<double>, bool>{std::nullopt, false}));
}

TEST(LatencyProbe, DropsStalePendingPingsBeforeTheNext) {
    LatencyProbe probe;
    probe.nextPing(0);
    probe.nextPing(5);
    // Ping 1 is 10.5 seconds old and dropped; ping 2, at 5.5 seconds, stays beside the new one.
    EXPECT_EQ(probe.nextPing(10.5), 3);
    EXPECT_EQ(probe.pending.size(), 2u);
}

TEST(LatencyText, BandsAndRoundedTexts) {
    const struct {
        std::optional<double> ms;
        int band;
        std::optional<QString> text;
    } cases[] = {
        {std::nullopt, 0, std::nullopt},
        {-1, 0, std::nullopt},
        {std::numeric_limits<double>::infinity(), 0, std::nullopt},
        {99.6, 1, QStringLiteral("<100")},
        {150.2, 2, QStringLiteral("150")},
        {199.5, 2, QStringLiteral("<200")},
        {200.4, 3, QStringLiteral("200")},
        {300, 3, QStringLiteral("300")},
        {300.4, 4, QStringLiteral(">300")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(latencyBand(c.ms), c.band) << c.ms.value_or(-99);
        EXPECT_EQ(roundTripText(c.ms), c.text) << c.ms.value_or(-99);
    }
}

}  // namespace
}  // namespace brimvale
