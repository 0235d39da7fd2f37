#include "utilities/model/clock_duration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brimvale {

namespace {

std::int64_t wholeSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        return 0;
    }
    // Durations past a few centuries are not clocks anyone reads; keep the cast defined.
    return static_cast<std::int64_t>(std::trunc(std::min(seconds, 1e12)));
}

}  // namespace

QString formatClockDuration(double seconds) {
    const std::int64_t s = wholeSeconds(seconds);
    if (s >= 3600) {
        return QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                                 static_cast<long long>((s / 60) % 60), static_cast<long long>(s % 60));
    }
    return QString::asprintf("%02lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
}

QString formatMinuteSecondDuration(double seconds) {
    const std::int64_t s = wholeSeconds(seconds);
    return QString::asprintf("%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
}

}  // namespace brimvale
