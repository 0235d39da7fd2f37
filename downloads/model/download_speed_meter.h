#pragma once

#include <cstdint>
#include <optional>
#include <QString>

namespace brimvale {

// Figures shown beside a running entry; never stored.
struct DownloadLiveStats {
    std::optional<double> speed;
    std::optional<double> eta;
    std::optional<int> connections;
    std::optional<int> peers;
    std::optional<double> uploadSpeed;
    std::optional<QString> detail;
    // While every connection waits to try again: the try it waits for (2 for the first retry)
    // and the most tries there are; no speed or time left is shown then.
    std::optional<int> retryingTry;
    std::optional<int> maxTries;
    bool operator==(const DownloadLiveStats&) const = default;
};

// The smoothed transfer rate of one entry: an exponential average with time constant
// `smoothing` seconds, fed with byte counts and readings of a monotonic clock.
struct DownloadSpeedMeter {
    std::optional<std::int64_t> lastBytes;
    std::optional<double> lastTime;
    std::optional<double> bytesPerSecond;
    double smoothing = 2.0;

    // The rate in bytes per second, or nullopt while there is none yet. A sample within 50 ms
    // of the previous one moves the reference point without changing the rate; a byte count
    // lower than the previous one counts as no progress.
    std::optional<double> update(std::int64_t bytes, double time);
    void reset();
};

}  // namespace brimvale
