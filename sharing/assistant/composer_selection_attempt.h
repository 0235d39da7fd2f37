#pragma once

#include "sharing/assistant/accessibility_text_target.h"
#include "sharing/assistant/antigravity_selection_restorations.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace brimvale {

using ComposerSelectionRestorations = AntigravitySelectionRestorations<AccessibleElement, AccessibleElementHash>;

// The one set of pending restorations of the process, keyed by composer element.
ComposerSelectionRestorations& composerSelectionRestorations();

// What a composer replacement knew when it gave up after selecting the composer's whole text.
struct ComposerSelectionCapture {
    std::int64_t processID = 0;
    std::shared_ptr<AccessibilityTextTarget> target;
    QString original;                // the composer's text then
    AccessibleTextRange selected;    // what the replacement selected
    AccessibleTextRange previous;    // the user's own selection before it
    std::function<bool()> composerInFront;
    std::function<bool(std::int64_t processID)> isRunning;
    RestorationClock clock;
};

// One try at putting the user's selection back: superseded once the app is gone, the text
// changed or the user selected something else in the composer; waiting while the text or the
// selection cannot be read, or the composer is not in front; otherwise the selection is written
// and its confirmation (at most 0.8 s, looked at every 40 ms) runs.
std::function<ComposerSelectionRestorations::Attempt()> makeComposerSelectionAttempt(ComposerSelectionCapture capture);

// Whether a process of that number still runs.
bool processIsRunning(std::int64_t processID);

}  // namespace brimvale
