#pragma once

#include "core/cancellation_token.h"
#include "platform/dispatch/serial_queue.h"
#include "sharing/assistant/accessibility_helpers.h"
#include "sharing/assistant/accessibility_text_target.h"
#include "sharing/assistant/screenshot_composer_tree_walk.h"

#include <QRectF>

#include <memory>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Finds the chat composer of an Antigravity window, which need not have the keyboard focus when
// a request comes. One per host session; the walks run on its queue "Brimvale.antigravity-text",
// everything else on the main thread.
class AntigravityTextScanner {
public:
    static constexpr int kScans = 3;
    static constexpr std::chrono::milliseconds kRetryPause{120};

    AntigravityTextScanner(const AccessibilityHelpers& helpers, AccessibilityTextTarget::IdentifierOfProcess identifierOfProcess);

    // The composer of `window` as a target bounded by the streamed area, or nothing (also when
    // cancelled). A minimized or off-stream window is tried again, up to three scans.
    QCoro::Task<std::unique_ptr<AccessibilityTextTarget>> composer(AccessibleElement window, std::int64_t processID,
                                                                   QRectF bounds, CancellationToken cancel = {});

    // One scan; on the queue only (tests call it directly).
    ScreenshotComposerTreeWalk::Result scan(const AccessibleElement& window, std::int64_t processID, const QRectF& bounds);

private:
    const AccessibilityHelpers& helpers_;
    AccessibilityTextTarget::IdentifierOfProcess identifierOfProcess_;
    SerialQueue queue_{QStringLiteral("Brimvale.antigravity-text")};
    AppActionAccessibilityActivation activation_;
};

}  // namespace brimvale
