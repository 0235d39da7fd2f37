#pragma once

#include "core/cancellation_token.h"

#include <chrono>
#include <functional>
#include <thread>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The time of the host side of a session: what "now" is and how to wait. Every wait of the
// host's sessions goes through it, so tests can run them on a clock of their own. A wait throws
// CancellationError when its token is cancelled. Main thread.
struct HostClock {
    using TimePoint = std::chrono::steady_clock::time_point;

    std::function<TimePoint()> now;
    std::function<QCoro::Task<>(std::chrono::milliseconds, CancellationToken)> sleep;
    // A short wait that blocks the thread, for what must be over before the caller returns when no
    // event loop will run any more: the windows held at the application's quit.
    std::function<void(std::chrono::milliseconds)> hold = [](std::chrono::milliseconds duration) {
        std::this_thread::sleep_for(duration);
    };

    // The monotonic clock and the event loop's timers.
    static HostClock system();
};

}  // namespace brimvale
