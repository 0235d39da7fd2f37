#pragma once

#include "core/cancellation_token.h"
#include "platform/dispatch/serial_queue.h"
#include "sharing/assistant/accessibility_helpers.h"
#include "sharing/assistant/screenshot_composer_tree_walk.h"

#include <QRectF>

#include <functional>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Finds ChatGPT's message field in the streamed window and gives it the keyboard focus, falling
// back to one checked click. One per host session; discovery passes run on its queue
// "Brimvale.screenshot-composer", everything else on the main thread.
class ScreenshotComposerScanner {
public:
    struct Target {
        AccessibleElement field;
        AccessibleElement window;
        QRectF bounds;
    };

    static inline const QString kNotFound =
        QStringLiteral("No available ChatGPT message field was found. Open a conversation and tap the screenshot again.");
    static inline const QString kFocusFailure = QStringLiteral(
        "The ChatGPT message field could not receive focus. Close any dialogs on the computer and try again.");

    explicit ScreenshotComposerScanner(const AccessibilityHelpers& helpers);

    // Throws CancellationError, or TolmError with one of the two sentences.
    QCoro::Task<Target> prepareTarget(AccessibleElement window, std::int64_t processID, QRectF bounds,
                                      bool includeApplication, std::function<bool()> isCurrent,
                                      CancellationToken cancel = {});
    // One discovery pass; on the queue only (tests call it directly).
    std::pair<std::optional<Target>, ScreenshotComposerTreeWalk::Status> discover(const AccessibleElement& window,
                                                                                 std::int64_t processID,
                                                                                 const QRectF& bounds,
                                                                                 bool includeApplication);

    bool isWindowReady(const AccessibleElement& window, std::int64_t processID) const;
    bool isStillValid(const Target& target, std::int64_t processID) const;
    bool focusReaches(const AccessibleElement& start, const AccessibleElement& target) const;
    bool hitTestReaches(const Target& target, std::int64_t processID) const;

private:
    QCoro::Task<> waitForFocus(QString label, std::function<bool()> check, std::function<bool()> isCurrent,
                               CancellationToken cancel);
    bool editorFocused(const Target& target, std::int64_t processID) const;

    const AccessibilityHelpers& helpers_;
    SerialQueue queue_{QStringLiteral("Brimvale.screenshot-composer")};
    AppActionAccessibilityActivation activation_;
};

}  // namespace brimvale
