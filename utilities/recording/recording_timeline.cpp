/*
 * Keeps the first picture's time, the sum of finished pauses and the pause now open, and subtracts
 * the first two from a clock time to get a recording time.
 */
#include "utilities/recording/recording_timeline.h"

namespace brimvale {

void RecordingTimeline::begin(Time at) {
    if (!origin_) {
        origin_ = at;
        segmentStartedAt_ = at;
    }
}

void RecordingTimeline::pause(Time at) {
    if (origin_ && !pausedAt_) {
        pausedAt_ = at;
    }
}

void RecordingTimeline::resume(Time at) {
    if (!pausedAt_ || at < *pausedAt_) {
        return;
    }
    // Begun at 10 s, paused at 14 s and resumed at 20 s, this adds 6 s, so clock time 21 s becomes
    // 21 - 10 - 6 = 5 s.
    accumulatedPause_ += at - *pausedAt_;
    pausedAt_.reset();
    segmentStartedAt_ = at;
}

std::optional<RecordingTimeline::Time> RecordingTimeline::recordingTime(Time at) const {
    if (!origin_ || pausedAt_ || (segmentStartedAt_ && at < *segmentStartedAt_)) {
        return std::nullopt;
    }
    const Time recorded = at - *origin_ - accumulatedPause_;
    if (recorded < Time(0)) {
        return std::nullopt;
    }
    return recorded;
}

double RecordingTimeline::elapsed(Time now) const {
    if (!origin_) {
        return 0;
    }
    const Time end = pausedAt_ ? *pausedAt_ : now;
    const Time recorded = end - *origin_ - accumulatedPause_;
    return recorded < Time(0) ? 0 : std::chrono::duration<double>(recorded).count();
}

}  // namespace brimvale
