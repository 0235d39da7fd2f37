/*
 * Asks the cancellation token first and `current` second, and reports either failure as one
 * exception type, so callers unwind through a single path.
 */
#include "canvas/check_still_current.h"

#include "core/error.h"

namespace brimvale {

void checkStillCurrent(const std::function<std::optional<qint64>()>& current, qint64 expected,
                       const CancellationToken& cancellation) {
    cancellation.throwIfCancelled();
    // An empty function counts as yielding nothing and ends in CancellationError, not
    // std::bad_function_call.
    const std::optional<qint64> value = current ? current() : std::nullopt;
    if (value != expected) {
        throw CancellationError();
    }
}

}  // namespace brimvale
