#pragma once

#include "core/cancellation_token.h"

#include <chrono>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Waits for duration on this thread's event loop (so not on a SerialQueue job, whose pool
// thread has none). Throws CancellationError at once when token is already cancelled, and
// shortly after it is cancelled during the wait, from whichever thread cancels.
QCoro::Task<> sleepFor(std::chrono::milliseconds duration, CancellationToken token);

}  // namespace brimvale
