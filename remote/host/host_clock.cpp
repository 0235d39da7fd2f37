/*
 * Supplies the real clock; hold is not set here, so it keeps its default, which blocks the thread.
 */
#include "remote/host/host_clock.h"

#include "core/cancellable_sleep.h"

namespace brimvale {

HostClock HostClock::system() {
    return HostClock{
        .now = [] { return std::chrono::steady_clock::now(); },
        .sleep = [](std::chrono::milliseconds duration,
                    CancellationToken token) { return sleepFor(duration, token); },
    };
}

}  // namespace brimvale
