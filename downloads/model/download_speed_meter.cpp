/*
 * Turns successive byte counts into a smoothed rate by measuring each sample against the one
 * before, so the first sample after a reset yields none.
 */
#include "downloads/model/download_speed_meter.h"

#include <algorithm>
#include <cmath>

namespace brimvale {

std::optional<double> DownloadSpeedMeter::update(std::int64_t bytes, double time) {
    std::optional<double> result = bytesPerSecond;
    if (lastBytes && lastTime) {
        const double elapsed = time - *lastTime;
        if (elapsed > 0.05) {
            const double increase = double(std::max<std::int64_t>(bytes - *lastBytes, 0));
            const double sample = increase / elapsed;
            // Depends on the gap, so uneven sampling still averages evenly: with `smoothing` at 2,
            // one second weighs about 0.39.
            const double weight = 1.0 - std::exp(-elapsed / smoothing);
            bytesPerSecond = bytesPerSecond ? *bytesPerSecond + (sample - *bytesPerSecond) * weight : sample;
            result = bytesPerSecond;
        }
    }
    lastBytes = bytes;
    lastTime = time;
    return result;
}

void DownloadSpeedMeter::reset() {
    lastBytes.reset();
    lastTime.reset();
    bytesPerSecond.reset();
}

}  // namespace brimvale
