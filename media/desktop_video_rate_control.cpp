/*
 * Turns a run of backed-up flags into bit-rate changes. Each call charges the time since the
 * previous call to that earlier flag, and once a second has been gathered the blocked share
 * decides whether the target drops, holds or counts towards a raise. The caller gets a value only
 * when the target moves.
 */
#include "media/desktop_video_rate_control.h"

#include <algorithm>

namespace brimvale {
namespace {

constexpr double kLongestGap = 0.25;
constexpr double kMeasuringTime = 1;
constexpr double kClearRatio = 0.03;
constexpr double kBlockedRatio = 0.2;
constexpr double kClearTimeBeforeRaising = 4;
constexpr std::int64_t kLowCeiling = 500'000;
constexpr std::int64_t kLowestTarget = 250'000;

}  // namespace

std::optional<std::int64_t> DesktopVideoRateControl::update(bool backedUp, double now) {
    const std::optional<Sample> last = previous;
    previous = Sample{now, backedUp};
    if (!last) {
        return std::nullopt;
    }
    const double elapsed = now - last->time;
    if (elapsed < 0 || elapsed > kLongestGap) {
        // A pause in the stream says nothing about the link.
        activeTime = blockedTime = clearTime = 0;
        return std::nullopt;
    }
    activeTime += elapsed;
    // The interval takes the flag seen at its start; the flag passed now counts from the next
    // call.
    if (last->backedUp) {
        blockedTime += elapsed;
    }
    if (activeTime < kMeasuringTime) {
        return std::nullopt;
    }
    const double ratio = blockedTime / activeTime;
    std::int64_t next = target;
    if (ratio <= kClearRatio) {
        clearTime += activeTime;
        activeTime = blockedTime = 0;
        if (clearTime < kClearTimeBeforeRaising) {
            return std::nullopt;
        }
        clearTime = 0;
        next = std::min(target + target / 8, ceiling);
    } else {
        activeTime = blockedTime = clearTime = 0;
        if (ratio < kBlockedRatio) {
            return std::nullopt;
        }
        if (ceiling >= kLowCeiling) {
            next = std::max(3 * target / 4, ceiling / 2);
        } else {
            // A target of 400000 goes to 300000; from there 3 x 300000 = 900000 is under a
            // megabit, so it goes to 250000.
            next = 3 * target < 1'000'000 ? kLowestTarget : 3 * target / 4;
        }
    }
    if (next == target) {
        return std::nullopt;
    }
    target = next;
    return next;
}

}  // namespace brimvale
