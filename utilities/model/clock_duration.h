#pragma once

#include <QString>

namespace brimvale {

// A duration as a clock: whole seconds (fractions dropped, not-a-number and negatives as 0),
// "1:02:05" from an hour on, "01:05" below.
QString formatClockDuration(double seconds);

// The recording controls' elapsed time: minutes, not padded and never folded into hours, a colon
// and two-digit seconds ("0:07", "75:00"); fractions dropped, negatives as 0.
QString formatMinuteSecondDuration(double seconds);

}  // namespace brimvale
