#pragma once

#include "core/cancellation_token.h"
#include "link/wire/git_wire.h"

#include <QString>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Answers one credential prompt ("authPrompt") of a running git: the typed text, or none when the
// user declined. `cancel` fires when git no longer waits for the answer. May be called from any
// thread; the callee moves to its own.
using GitAuthenticate =
    std::function<QCoro::Task<std::optional<QString>>(GitWire prompt, CancellationToken cancel)>;

}  // namespace brimvale
