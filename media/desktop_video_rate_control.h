#pragma once

#include <cstdint>
#include <optional>

namespace brimvale {

// The adaptive bit rate of a desktop stream: it watches, frame by frame, whether the link is
// backed up, lowers the target when it was blocked for a fifth or more of a second, and raises it
// by an eighth, up to the plan's ceiling, after four clear seconds. A value used on the stream's
// own thread.
struct DesktopVideoRateControl {
    struct Sample {
        double time = 0;
        bool backedUp = false;
    };

    std::int64_t ceiling = 0;  // bits per second: the plan's target
    std::int64_t target = 0;   // bits per second: the current target
    std::optional<Sample> previous;
    double activeTime = 0;
    double blockedTime = 0;
    double clearTime = 0;

    static DesktopVideoRateControl starting(std::int64_t bitRate) { return {bitRate, bitRate}; }

    // Takes one sample at `now` (seconds of a monotonic clock); the new target when it changes.
    std::optional<std::int64_t> update(bool backedUp, double now);
};

}  // namespace brimvale
