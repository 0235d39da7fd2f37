/*
 * Hands out the process's one LiveShellUtilities and implements the null variant, which stores a
 * navigation request but has no work to finish.
 */
#include "app/lifetime/shell_utilities.h"

#include "account/session/account_session.h"
#include "app/lifetime/live_shell_utilities.h"
#include "app/lifetime/shared_instance.h"

namespace brimvale {

ShellUtilities& ShellUtilities::shared() {
    static ShellUtilities* const instance = makeSharedInstance<LiveShellUtilities>();
    return *instance;
}

AccountSession& NullShellUtilities::account() {
    return AccountSession::shared();
}

void NullShellUtilities::setNavigationRequest(std::optional<UtilityTool> tool) {
    // Compared before the assignment overwrites the old value: pdf to pdf stays silent, pdf to
    // none signals. Slots run after the store, so they read the new request.
    const bool changed = navigationRequest_.has_value() != tool.has_value() ||
                         (tool.has_value() && *navigationRequest_ != *tool);
    navigationRequest_ = tool;
    if (changed) {
        Q_EMIT navigationRequestChanged();
    }
}

QCoro::Task<> NullShellUtilities::finishPendingWork() {
    co_return;
}

}  // namespace brimvale
