/*
 * Replaces the text of a target, with a guarded path for composers that have bounds. That path
 * brings window and composer to the front, settles an earlier selection recovery, selects the
 * whole text, types over it and reads the result back. The app and the user can change things
 * during each wait, so focus, text and selection are read again before typing and a mismatch ends
 * the attempt. When a selection made here cannot be used, the user's own range goes to the
 * restorations. One context carries the clock, the cancellation and the test for a current request
 * through these steps.
 */
#include "sharing/assistant/composer_replacement.h"

#include "core/cancellable_sleep.h"
#include "core/error.h"

#include <cmath>
#include <utility>

namespace brimvale {
namespace {

using namespace std::chrono_literals;

// Eight looks have seven pauses between them, so a wait lasts about 280 ms plus the time of the
// calls.
constexpr std::chrono::milliseconds kComposerCheckPause{40};
constexpr int kComposerChecks = 8;
// Both limits count from the start of the selection step. Between them a selection is still
// watched for, but only to undo it.
constexpr std::chrono::milliseconds kSelectAllConfirmBy{320};
constexpr std::chrono::milliseconds kSelectAllGiveUpAt{1600};

// Where the composer stands: its app, its window and whether both are in front.
struct ComposerFront {
    std::shared_ptr<AccessibilityTextTarget> target;
    std::int64_t processID = 0;
    AccessibleElement window;
    AccessibleElement application;

    const AccessibilityHelpers& helpers() const { return target->helpers(); }

    // A sheet or another focused window could take the input, so either fails the test. An
    // unreadable sheet list passes, while an unreadable focused window fails.
    bool windowInFront() const {
        if (!helpers().isApplicationFrontmost(processID)) {
            return false;
        }
        const auto sheets = accessibleAs<std::vector<AccessibleElement>>(
            helpers().accessibility().attribute(window, QStringLiteral("AXSheets")));
        if (sheets && !sheets->empty()) {
            return false;
        }
        if (helpers().boolAttribute(QStringLiteral("AXMinimized"), window)) {
            return false;
        }
        const auto focusedWindow = helpers().elementAttribute(application, QStringLiteral("AXFocusedWindow"));
        return focusedWindow && *focusedWindow == window;
    }
    // Call this only for a target with composer bounds, which are dereferenced here without a
    // test. Frames that are empty or not finite fail.
    bool centreInsideBounds() const {
        const auto frame = helpers().elementFrame(target->element());
        if (!frame || !std::isfinite(frame->x()) || !std::isfinite(frame->y()) || !std::isfinite(frame->width()) ||
            !std::isfinite(frame->height()) || frame->width() <= 0 || frame->height() <= 0) {
            return false;
        }
        return target->composerBounds()->contains(frame->center());
    }
    std::optional<AccessibleElement> focusedElement() const {
        return helpers().elementAttribute(application, QStringLiteral("AXFocusedUIElement"));
    }
    bool composerFocused() const {
        const auto focused = focusedElement();
        return focused && *focused == target->element();
    }
    bool composerInFront() const { return windowInFront() && centreInsideBounds() && composerFocused(); }
};

bool stillWanted(const ComposerReplacementContext& context) {
    return !context.cancel.isCancelled() && context.isCurrent();
}

// Looks at once, then after each pause, at most kComposerChecks times; gives up as soon as
// `keepGoing` fails or the request is cancelled.
QCoro::Task<bool> awaitComposerCheck(const ComposerReplacementContext& context, std::function<bool()> condition,
                                     std::function<bool()> keepGoing) {
    for (int check = 1;; ++check) {
        // This is asked before the condition, so a dropped request gives false even when the
        // condition already holds.
        if (!keepGoing()) {
            co_return false;
        }
        if (condition()) {
            co_return true;
        }
        if (check == kComposerChecks) {
            co_return false;
        }
        try {
            co_await context.clock.sleep(kComposerCheckPause, context.cancel);
        } catch (const CancellationError&) {
            co_return false;
        }
    }
}

ComposerSelectionRestorations& restorationsOf(const ComposerReplacementContext& context) {
    return context.restorations ? *context.restorations : composerSelectionRestorations();
}

// Hands the putting back of the user's selection to the restorations, which retry it later
// when it cannot be done now.
QCoro::Task<> restoreLater(const ComposerFront& front, const ComposerReplacementContext& context, QString original,
                           AccessibleTextRange selected, AccessibleTextRange previous) {
    ComposerSelectionCapture capture;
    capture.processID = front.processID;
    capture.target = front.target;
    capture.original = std::move(original);
    capture.selected = selected;
    capture.previous = previous;
    // The front is captured by value because a retry can run after this coroutine has ended. The
    // copy also keeps the target alive.
    capture.composerInFront = [front] { return front.composerInFront(); };
    capture.isRunning = context.isRunning;
    capture.clock = context.clock;
    co_await restorationsOf(context).registerRecovery(front.target->element(), makeComposerSelectionAttempt(std::move(capture)));
}

// Gives nothing unless process, window and application element are all found, so the later front
// checks can use them directly.
std::optional<ComposerFront> findFront(const std::shared_ptr<AccessibilityTextTarget>& target) {
    const AccessibilityHelpers& helpers = target->helpers();
    const auto processID = helpers.accessibility().processID(target->element());
    const auto window = helpers.elementAttribute(target->element(), QStringLiteral("AXWindow"));
    if (!processID || !window) {
        return std::nullopt;
    }
    AccessibleElement application = helpers.accessibility().applicationElement(*processID);
    if (application.isNull()) {
        return std::nullopt;
    }
    application.setMessagingTimeout(AccessibilityHelpers::kElementTimeout);
    return ComposerFront{target, *processID, *window, application};
}

QCoro::Task<std::optional<AccessibleTextRange>> selectAllAt(ComposerFront front, AccessibleTextRange wholeRange,
                                                            std::optional<AccessibleTextRange> previous,
                                                            QString original, QString whole,
                                                            ComposerReplacementContext context) {
    const auto& clock = context.clock;
    const auto confirmBy = clock.now() + kSelectAllConfirmBy;
    const auto giveUpAt = clock.now() + kSelectAllGiveUpAt;
    const std::shared_ptr<AccessibilityTextTarget>& target = front.target;
    // The caller read `previous` earlier. If the selection has moved since, it would be the wrong
    // range to put back, so nothing is written.
    if (target->selectedRange() != previous || !front.composerInFront() || !context.isCurrent()) {
        co_return std::nullopt;
    }
    const AccessibilityStatus written = target->select(wholeRange);
    // cannotComplete does not prove that the selection was not made: the app may still apply it
    // after the call gave up. The loop below therefore watches for it.
    if (written != AccessibilityStatus::success && written != AccessibilityStatus::cannotComplete) {
        co_return std::nullopt;
    }
    // Tells whether the selection may be used once it shows up. After cannotComplete this starts
    // false, so a selection that appears can only be undone.
    bool clean = written == AccessibilityStatus::success && front.composerInFront() && context.isCurrent() &&
                 clock.now() < confirmBy;
    for (;;) {
        const auto currentWhole = target->wholeRange();
        const auto wholeNow = currentWhole ? target->string(*currentWhole) : std::nullopt;
        const auto current = target->selectedRange();
        const auto selectedText = current ? target->string(*current) : std::nullopt;
        // A range equal to `previous` is no evidence that the write took effect, so it does not
        // count as moved.
        const bool movedInComposer = current && current != previous && target->contains(*current);
        // A whole text that cannot be read is not taken as a change. Nothing is restored on this
        // path, since that would overwrite what the user just did.
        if ((wholeNow && *wholeNow != whole) ||
            (movedInComposer && selectedText && *selectedText != whole && *selectedText != original)) {
            co_return std::nullopt;  // the user changed the text or chose a selection of their own
        }
        if (movedInComposer && selectedText && (*selectedText == whole || *selectedText == original)) {
            if (clean && clock.now() < confirmBy && stillWanted(context)) {
                co_return current;
            }
            // Seen too late to trust: the user's selection goes back.
            if (previous) {
                co_await restoreLater(front, context, original, *current, *previous);
            }
            co_return std::nullopt;
        }
        // Nothing is handed to the restorations here, because no selection of the whole text was
        // read.
        if (clock.now() >= giveUpAt) {
            co_return std::nullopt;
        }
        try {
            co_await clock.sleep(kComposerCheckPause, context.cancel);
        } catch (const CancellationError&) {
            co_return std::nullopt;
        }
        // Once false, this stays false. If the composer loses focus at one look and has it back at
        // the next, a selection seen within 320 ms is still put back.
        clean = clean && front.composerInFront() && context.isCurrent() && clock.now() < confirmBy;
    }
}

}  // namespace

QCoro::Task<std::optional<AccessibleTextRange>> selectAll(std::shared_ptr<AccessibilityTextTarget> target,
                                                          AccessibleTextRange wholeRange,
                                                          std::optional<AccessibleTextRange> previous, QString original,
                                                          QString whole, ComposerReplacementContext context) {
    // The bounds are tested first because the front checks dereference them.
    const std::optional<ComposerFront> front = target->composerBounds() ? findFront(target) : std::nullopt;
    if (!front) {
        co_return std::nullopt;
    }
    co_return co_await selectAllAt(*front, wholeRange, previous, std::move(original), std::move(whole), std::move(context));
}

QCoro::Task<bool> performReplacement(std::shared_ptr<AccessibilityTextTarget> target, QString text, QString original,
                                     ComposerReplacementContext context) {
    // Without composer bounds the target does the whole job itself, and the context is not
    // consulted.
    if (!target->composerBounds()) {
        co_return target->replace(text);
    }
    if (text == original) {
        co_return true;
    }
    if (!context.isCurrent()) {
        co_return false;
    }
    const std::optional<ComposerFront> found = findFront(target);
    if (!found) {
        co_return false;
    }
    const ComposerFront front = *found;
    const AccessibilityHelpers& helpers = target->helpers();
    Accessibility& accessibility = helpers.accessibility();
    // Capturing by reference works because `context` lives in this coroutine's frame, which
    // outlasts the waits that use it.
    const auto wanted = [&context] { return stillWanted(context); };

    // The window first, then the composer in it.
    if (!front.windowInFront()) {
        helpers.raiseApplicationWindow(front.processID, front.window);
        if (!co_await awaitComposerCheck(context, [&front] { return front.windowInFront(); }, wanted)) {
            co_return false;
        }
    }
    // `text` is meant to replace `original` only, so a composer that reads differently by now is
    // left alone. The test is repeated after later waits.
    if (target->text() != original) {
        co_return false;
    }
    if (!front.windowInFront() || !front.centreInsideBounds() || !front.composerFocused()) {
        accessibility.setAttribute(target->element(), QStringLiteral("AXFocused"), true);
        // Losing the window during this wait ends the attempt at the next look; the window is not
        // raised a second time.
        if (!co_await awaitComposerCheck(
                context, [&front] { return front.composerInFront(); },
                [&front, &context] { return stillWanted(context) && front.windowInFront(); })) {
            co_return false;
        }
    }
    if (!stillWanted(context) || !front.composerInFront()) {
        co_return false;
    }
    ComposerSelectionRestorations& restorations = restorationsOf(context);
    // An earlier attempt may still owe this composer its old selection. That is settled first,
    // since a leftover selection would otherwise be read below as the user's own.
    if (const auto recovery = restorations.pending(target->element())) {
        if (!co_await restorations.runOnce(recovery, target->element())) {
            co_return false;
        }
    }
    // The recovery may have waited, so the front is checked again before the text is read.
    if (!stillWanted(context) || !front.windowInFront() || !front.centreInsideBounds()) {
        co_return false;
    }
    const auto focused = front.focusedElement();
    if (!focused || *focused != target->element()) {
        co_return false;
    }

    if (target->text() != original) {
        co_return false;
    }
    const auto wholeRange = target->wholeRange();
    // `whole` can differ from `original`, as an empty composer may read as a lone line break. The
    // selection checks therefore accept either text.
    const auto whole = wholeRange ? target->string(*wholeRange) : std::nullopt;
    if (!whole) {
        co_return false;
    }
    // The new text goes in as one insertion over the selection; a field that takes none cannot
    // be typed into.
    if (!accessibility.isSettable(target->element(), QStringLiteral("AXSelectedText"))) {
        co_return false;
    }

    // The selection to type over.
    const auto previous = target->selectedRange();
    // Having no range is valid too: for an empty original, the last look then expects that there
    // is still none.
    std::optional<AccessibleTextRange> chosen = previous;
    bool selectedByUs = false;
    // An empty original needs no select-all, because typing at the caret is enough. A selection
    // equal to `whole`, such as a lone line break, may be typed over; other selected text or a
    // range outside the composer ends the attempt.
    if (original.isEmpty()) {
        const auto selectedText = accessibleAs<QString>(accessibility.attribute(target->element(), QStringLiteral("AXSelectedText")));
        if ((selectedText && !selectedText->isEmpty() && *selectedText != *whole) ||
            (previous && !target->contains(*previous))) {
            co_return false;
        }
    } else {
        // The user's range must be readable and inside the composer, since it is what gets
        // restored if the attempt is dropped later.
        const auto previousText = previous && target->contains(*previous) ? target->string(*previous) : std::nullopt;
        if (!previousText) {
            co_return false;
        }
        // With the original "abc", a selected "b" leads to a select-all, while a selected "abc" is
        // typed over as it stands.
        if (*previousText != *whole && *previousText != original) {
            chosen = co_await selectAllAt(front, *wholeRange, previous, original, *whole, context);
            if (!chosen) {
                co_return false;
            }
            selectedByUs = true;
        }
    }

    // One last look before typing.
    if (target->text() != original || target->selectedRange() != chosen || !front.windowInFront() ||
        !front.centreInsideBounds() || !front.composerFocused() || !stillWanted(context)) {
        // Only a selection made here is undone; a range that the user had already chosen stays.
        if (selectedByUs && chosen != previous && previous) {
            co_await restoreLater(front, context, original, *chosen, *previous);
        }
        co_return false;
    }
    // The status of this call is not used, as the reading below decides. If the request is dropped
    // meanwhile, the result is false although the text may already be in the field.
    accessibility.setAttribute(target->element(), QStringLiteral("AXSelectedText"), text);

    // The field must now read the new text; an emptied composer reads a lone line break.
    co_return co_await awaitComposerCheck(
        context,
        [&target, &text] {
            const auto range = target->wholeRange();
            const auto now = range ? target->string(*range) : std::nullopt;
            return now && (*now == text || (text.isEmpty() && *now == QLatin1String("\n")));
        },
        wanted);
}

}  // namespace brimvale
