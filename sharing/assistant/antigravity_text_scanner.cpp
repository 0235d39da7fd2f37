/*
 * Looks for the composer by walking a window's accessibility tree on a serial queue and wraps the
 * field it finds as a text target on the main thread. The coroutine hops to the queue for one
 * scan, comes back to check for cancellation and log, and then returns a target, gives up or
 * pauses and scans again. The status of the scan makes that choice, so the early exits of the scan
 * also decide what is retried.
 */
#include "sharing/assistant/antigravity_text_scanner.h"

#include "core/cancellable_sleep.h"
#include "core/error.h"
#include "platform/dispatch/main_thread.h"
#include "sharing/assistant/assistant_logging.h"

namespace brimvale {

using Status = ScreenshotComposerTreeWalk::Status;

// The helpers are held by reference and must outlive the scanner.
AntigravityTextScanner::AntigravityTextScanner(const AccessibilityHelpers& helpers,
                                               AccessibilityTextTarget::IdentifierOfProcess identifierOfProcess)
    : helpers_(helpers), identifierOfProcess_(std::move(identifierOfProcess)) {}

ScreenshotComposerTreeWalk::Result AntigravityTextScanner::scan(const AccessibleElement& window, std::int64_t processID,
                                                                const QRectF& bounds) {
    Accessibility& accessibility = helpers_.accessibility();
    const AccessibleElement application = accessibility.applicationElement(processID);
    application.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    // Switched on once per process; the record remembers the outcome.
    activation_.activate(accessibility, processID, application);
    ScreenshotComposerTreeWalk::Result result;
    const auto frame = helpers_.elementFrame(window);
    // A window without a frame, outside the stream or minimized counts as unavailable, which the
    // caller retries. This comes before the sheet check, so a minimized window with a sheet is
    // retried too.
    if (!frame || !frame->intersects(bounds) || helpers_.boolAttribute(QStringLiteral("AXMinimized"), window)) {
        result.status = Status::unavailable;
        return result;
    }
    const auto sheets = accessibleAs<std::vector<AccessibleElement>>(accessibility.attribute(window, QStringLiteral("AXSheets")));
    if (sheets && !sheets->empty()) {
        // An open sheet ends the search at once, since modal is not among the retried statuses.
        result.status = Status::modal;
        return result;
    }
    const AccessibilityHelpers& helpers = helpers_;
    // The search area is the part of the window inside the stream: a window at x 1000, 800 wide,
    // in a stream 1400 wide is searched from 1000 to 1400.
    return ScreenshotComposerTreeWalk::find(window, 2000, bounds.intersected(*frame), 1.0,
                                            [&helpers, &window](const AccessibleElement& element) -> std::optional<ScreenshotComposerNode> {
                                                const auto structure = helpers.readActionNode(element, false);
                                                if (!structure) {
                                                    return std::nullopt;
                                                }
                                                // Hidden elements skip the composer check, which may
                                                // need further reads from the app.
                                                const bool composer = !structure->hidden &&
                                                    AccessibilityTextTarget::isAntigravityComposer(helpers, element, window);
                                                return ScreenshotComposerNode{*structure, composer, composer, false};
                                            });
}

// Window, bounds and token are taken by value, because the coroutine goes on after the caller's
// arguments may be gone.
QCoro::Task<std::unique_ptr<AccessibilityTextTarget>> AntigravityTextScanner::composer(AccessibleElement window,
                                                                                       std::int64_t processID,
                                                                                       QRectF bounds,
                                                                                       CancellationToken cancel) {
    if (!helpers_.accessibility().isTrusted()) {
        co_return std::unique_ptr<AccessibilityTextTarget>();
    }
    for (int scans = 1;; ++scans) {
        co_await queue_.schedule();
        const ScreenshotComposerTreeWalk::Result result = scan(window, processID, bounds);
        co_await onMain();
        // Nothing interrupts a scan that has begun, so a cancellation during it is noticed here
        // and the result is thrown away.
        if (cancel.isCancelled()) {
            co_return std::unique_ptr<AccessibilityTextTarget>();
        }
        qCInfo(lcScreenshotPaste).noquote() << QStringLiteral("Antigravity composer scan: status=%1 visited=%2")
                                                   .arg(ScreenshotComposerTreeWalk::rawValue(result.status))
                                                   .arg(result.visited);
        if (result.field) {
            AccessibleElement field = *result.field;
            field.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
            // The target gets the whole streamed area and not the part cut to the window that was
            // searched.
            co_return std::make_unique<AccessibilityTextTarget>(helpers_, field, bounds, identifierOfProcess_);
        }
        // With three scans allowed there are at most two pauses, 240 ms in all. The third miss
        // returns nothing without a further pause.
        if ((result.status != Status::missing && result.status != Status::unavailable) || scans >= kScans) {
            co_return std::unique_ptr<AccessibilityTextTarget>();
        }
        try {
            co_await sleepFor(kRetryPause, cancel);
        } catch (const CancellationError&) {
            // A cancelled pause ends in the same empty result as a cancelled scan, so callers need
            // not handle an exception for it.
            co_return std::unique_ptr<AccessibilityTextTarget>();
        }
    }
}

}  // namespace brimvale
