/*
 * Holds the completion of one save request until the test supplies a path or a cancellation.
 */
#include "foundation/diagnostics/scripted_save_panel.h"

#include <stdexcept>
#include <utility>

namespace brimvale {

void ScriptedSavePanel::chooseLocation(QWidget* parent, const Request& request, Completion done) {
    if (pending_) {
        throw std::logic_error("A save panel is already open.");
    }
    requests_.push_back(request);
    parent_ = parent;
    pending_ = std::move(done);
}

void ScriptedSavePanel::answer(std::optional<QString> path) {
    if (!pending_) {
        throw std::logic_error("No save panel is open.");
    }
    // Emptied first, so the completion can ask for another location at once.
    auto done = std::exchange(pending_, nullptr);
    // With a null or destroyed parent the request closes without its completion being called.
    if (parent_) {
        done(std::move(path));
    }
}

}  // namespace brimvale
