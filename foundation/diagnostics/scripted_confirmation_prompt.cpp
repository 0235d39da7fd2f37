/*
 * Stores a completion in confirm() as the open prompt and runs it in answer() with the test's
 * choice.
 */
#include "foundation/diagnostics/scripted_confirmation_prompt.h"

#include <stdexcept>
#include <utility>

namespace brimvale {

void ScriptedConfirmationPrompt::confirm(QWidget* parent, const QString& title,
                                         const QString& destructiveAction, const QString& cancelAction,
                                         Completion done) {
    // The check comes first, so a refused prompt is not recorded.
    if (pending_) {
        throw std::logic_error("A confirmation is already open.");
    }
    prompts_.push_back({title, destructiveAction, cancelAction});
    parent_ = parent;
    pending_ = std::move(done);
}

void ScriptedConfirmationPrompt::answer(bool confirmed) {
    if (!pending_) {
        throw std::logic_error("No confirmation is open.");
    }
    // Cleared before the call so that the completion may open another prompt.
    auto done = std::exchange(pending_, nullptr);
    // The QPointer turns null when the parent is destroyed, and the answer is then dropped.
    if (parent_) {
        done(confirmed);
    }
}

}  // namespace brimvale
