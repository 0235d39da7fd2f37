/*
 * Works out what a stream's received bytes, packets and ping answers say about its speed and
 * delay. Callers pass in the time, so no clock is read here. The meter gathers counts between two
 * samples; the probe matches answers to send times and follows a run of high latency, judged by
 * the same bands that decide the displayed text.
 */
#include "media/stream_statistics.h"

#include <cmath>

namespace brimvale {
namespace {

constexpr double kHighLatencyMilliseconds = 300;
constexpr double kSampleLifetime = 6;
constexpr double kSustainedTime = 10;

}  // namespace

void VideoTrafficMeter::begin(double now) {
    beganAt = now;
    bytes = 0;
    frames = 0;
}

void VideoTrafficMeter::count(std::int64_t payloadBytes) {
    bytes += payloadBytes;
    frames += 1;
}

std::pair<double, double> VideoTrafficMeter::sample(double now) {
    if (!beganAt || !(now > *beganAt)) {
        return {0, 0};
    }
    const double elapsed = now - *beganAt;
    // 1,250,000 bytes in 1 second give 1,250,000 * 8 / 1 / 1,000,000 = 10 megabits per second.
    const std::pair<double, double> result{static_cast<double>(bytes) * 8 / elapsed / 1'000'000,
                                           static_cast<double>(frames) / elapsed};
    begin(now);
    return result;
}

std::int64_t LatencyProbe::nextPing(double now) {
    std::erase_if(pending, [now](const auto& entry) { return !isRecent(entry.second, now); });
    sequence += 1;
    pending[sequence] = now;
    return sequence;
}

void LatencyProbe::receive(std::int64_t ping, double now) {
    const auto found = pending.find(ping);
    if (found == pending.end()) {
        return;
    }
    const double sent = found->second;
    pending.erase(found);
    // The ping is already erased here, so a late answer uses it up without becoming a sample.
    if (now < sent || now - sent >= 10) {
        return;
    }
    const double milliseconds = (now - sent) * 1000;
    if (latencyBand(milliseconds) == 4) {
        // A gap of 6 seconds or more breaks the run: high samples at 4.351 and 11.35 are 6.999
        // seconds apart, so the run restarts at 11.35.
        if (!highLatencySince || !lastSample || now - lastSample->first >= kSampleLifetime) {
            highLatencySince = now;
        }
    } else {
        highLatencySince.reset();
    }
    lastSample = std::make_pair(now, milliseconds);
}

std::pair<std::optional<double>, bool> LatencyProbe::roundTrip(double now) const {
    if (!lastSample || now - lastSample->first >= kSampleLifetime) {
        return {std::nullopt, false};
    }
    // Measured up to the last sample, not to now, so time without answers does not lengthen the
    // run.
    const bool sustained = highLatencySince && lastSample->first - *highLatencySince >= kSustainedTime;
    return {lastSample->second, sustained};
}

int latencyBand(std::optional<double> milliseconds) {
    if (!milliseconds || !std::isfinite(*milliseconds) || *milliseconds < 0) {
        return 0;
    }
    if (*milliseconds < 100) {
        return 1;
    }
    if (*milliseconds < 200) {
        return 2;
    }
    return *milliseconds <= kHighLatencyMilliseconds ? 3 : 4;
}

std::optional<QString> roundTripText(std::optional<double> milliseconds) {
    if (latencyBand(milliseconds) == 0) {
        return std::nullopt;
    }
    const double rounded = std::round(*milliseconds);
    QString text = QString::asprintf("%.0f", rounded);
    // 99.6 rounds to 100 and moves from band 1 to 2, which gives "<100"; 300.4 rounds to 300,
    // drops from band 4 to 3 and gives ">300".
    if (latencyBand(rounded) != latencyBand(milliseconds)) {
        text.prepend(*milliseconds < rounded ? QLatin1Char('<') : QLatin1Char('>'));
    }
    return text;
}

}  // namespace brimvale
