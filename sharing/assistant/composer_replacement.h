#pragma once

#include "core/cancellation_token.h"
#include "sharing/assistant/accessibility_text_target.h"
#include "sharing/assistant/composer_selection_attempt.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// What a composer replacement runs under: the clock of its waits, the request's cancellation,
// the session's check that it still streams the same app, and where an aborted selection goes
// to be put back.
struct ComposerReplacementContext {
    RestorationClock clock;
    CancellationToken cancel;
    std::function<bool()> isCurrent = [] { return true; };
    ComposerSelectionRestorations* restorations = nullptr;  // none: the process's own set
    std::function<bool(std::int64_t processID)> isRunning;  // none: a real process check
};

// Writes `text` into the target and tells whether the field now holds it. An ordinary field is
// replaced at once; the Antigravity composer (a target with composer bounds) is brought to the
// front with its window, its whole text selected through its text markers and typed over with
// the new text in one insertion, then read back. Every wait is bounded and ends at the next
// check once the request is cancelled or no longer current. Main thread.
QCoro::Task<bool> performReplacement(std::shared_ptr<AccessibilityTextTarget> target, QString text, QString original,
                                     ComposerReplacementContext context);

// Selects the composer's whole text and gives the confirmed selection, or none: the selection
// must be seen within 0.32 s (looked for up to 1.6 s). A selection confirmed too late is put back
// to `previous` through the restorations.
QCoro::Task<std::optional<AccessibleTextRange>> selectAll(std::shared_ptr<AccessibilityTextTarget> target,
                                                          AccessibleTextRange wholeRange,
                                                          std::optional<AccessibleTextRange> previous, QString original,
                                                          QString whole, ComposerReplacementContext context);

}  // namespace brimvale
