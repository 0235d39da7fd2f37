#pragma once

#include <QString>

namespace brimvale {

// The clock text of a duration: "%d:%02d:%02d" from one hour on, else "%02d:%02d". Truncated to
// whole seconds; a value that is not finite counts as 0, a negative one as 0 seconds.
QString formatClockDuration(double seconds);

}  // namespace brimvale
