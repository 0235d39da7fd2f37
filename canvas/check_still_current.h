#pragma once

#include "core/cancellation_token.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace brimvale {

// The step check of long-running work: throws CancellationError when the work was cancelled
// (without asking `current`), or when `current` yields nothing or a value other than
// `expected`. Keeps no state; runs on the caller's thread.
void checkStillCurrent(const std::function<std::optional<qint64>()>& current, qint64 expected,
                       const CancellationToken& cancellation = {});

}  // namespace brimvale
