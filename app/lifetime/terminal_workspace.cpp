/*
 * Hands out the process's one LiveTerminalWorkspace; the null workspace only tracks its owner.
 */
#include "app/lifetime/terminal_workspace.h"

#include "app/lifetime/live_terminal_workspace.h"
#include "app/lifetime/shared_instance.h"

namespace brimvale {

TerminalWorkspace& TerminalWorkspace::shared() {
    static TerminalWorkspace* const instance = makeSharedInstance<LiveTerminalWorkspace>();
    return *instance;
}

void NullMacTerminalWorkspace::setOwner(const std::optional<QString>& owner) {
    if (owner == owner_) {
        return;
    }
    // Stored before the signal, so a slot calling ownerID() gets the new owner.
    owner_ = owner;
    Q_EMIT ownerIDChanged();
}

QCoro::Task<> NullMacTerminalWorkspace::prepareForQuit() {
    co_return;
}

}  // namespace brimvale
