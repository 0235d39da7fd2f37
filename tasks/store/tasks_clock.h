#pragma once

#include "core/cancellation_token.h"

#include <QDateTime>

#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The time the tasks store waits by: the upload retries (5, 10, 15 s) and the 20 s before the
// live events connect again. Main thread. Tests hand in a clock they advance themselves.
class TasksClock {
public:
    virtual ~TasksClock() = default;
    // Throws CancellationError when the token is cancelled before the time is up.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration, CancellationToken token) = 0;
    virtual QDateTime now() const = 0;
};

// Sleeps on the event loop's monotonic timers; now() is the system's time.
std::shared_ptr<TasksClock> systemTasksClock();

}  // namespace brimvale
