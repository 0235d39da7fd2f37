#pragma once

#include <chrono>
#include <optional>

namespace brimvale {

// Turns capture times on the monotonic clock into recording times that start at zero with the
// first picture and leave out every paused stretch. A value; the recording writer keeps one per
// recording and uses it on its own queue only.
class RecordingTimeline {
public:
    using Time = std::chrono::nanoseconds;  // CLOCK_MONOTONIC

    // The first picture's time; later calls change nothing.
    void begin(Time at);
    // A pause before the first picture, or while paused, changes nothing.
    void pause(Time at);
    // Only while paused, and not before the pause began.
    void resume(Time at);
    // None before the first picture, while paused, or for a moment before the current stretch.
    std::optional<Time> recordingTime(Time at) const;
    // Seconds recorded by `now`; the clock stands still while paused.
    double elapsed(Time now) const;

    bool isPaused() const { return pausedAt_.has_value(); }

private:
    std::optional<Time> origin_;
    std::optional<Time> pausedAt_;
    Time accumulatedPause_{0};
    std::optional<Time> segmentStartedAt_;
};

}  // namespace brimvale
