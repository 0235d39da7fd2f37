#include "sharing/assistant/composer_selection_attempt.h"

#include <cerrno>

#include <signal.h>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using Attempt = ComposerSelectionRestorations::Attempt;

constexpr std::chrono::milliseconds kConfirmationTime{800};

// Ends when the selection is back, when the user moved on (the text changed or another
// selection came), or when the time is up.
QCoro::Task<> confirmSelection(ComposerSelectionCapture capture) {
    const auto deadline = capture.clock.now() + kConfirmationTime;
    while (true) {
        if (capture.target->text() != capture.original) {
            co_return;
        }
        const auto selection = capture.target->selectedRange();
        if (selection == capture.previous || (selection && *selection != capture.selected)) {
            co_return;
        }
        if (capture.clock.now() >= deadline) {
            co_return;
        }
        co_await capture.clock.sleep(ComposerSelectionRestorations::kConfirmationLook, CancellationToken());
    }
}

}  // namespace

ComposerSelectionRestorations& composerSelectionRestorations() {
    static ComposerSelectionRestorations* const shared = new ComposerSelectionRestorations;  // lives with the process
    return *shared;
}

bool processIsRunning(std::int64_t processID) {
    return processID > 0 && (::kill(static_cast<pid_t>(processID), 0) == 0 || errno == EPERM);
}

std::function<Attempt()> makeComposerSelectionAttempt(ComposerSelectionCapture capture) {
    return [capture = std::move(capture)]() -> Attempt {
        const auto isRunning = capture.isRunning ? capture.isRunning : processIsRunning;
        if (!isRunning(capture.processID)) {
            return Attempt::superseded();
        }
        const auto text = capture.target->text();
        const auto current = capture.target->selectedRange();
        if (text && *text != capture.original) {
            return Attempt::superseded();  // the user typed
        }
        if (current && *current != capture.selected && capture.target->contains(*current)) {
            return Attempt::superseded();  // the user chose another selection in the composer
        }
        if (!text || !current) {
            return Attempt::waiting();
        }
        if (*current == capture.selected && capture.composerInFront && capture.composerInFront()) {
            const AccessibilityStatus status = capture.target->select(capture.previous);
            if (status != AccessibilityStatus::success && status != AccessibilityStatus::cannotComplete) {
                return Attempt::superseded();
            }
            return Attempt::restoring(startSelectionRestoration(confirmSelection(capture)));
        }
        return Attempt::waiting();
    };
}

}  // namespace brimvale
