/*
 * Hands out one process-wide NullMacUtilitiesCoordinator, which keeps a navigation request and
 * announces its changes but has nothing to wait for at quit.
 */
#include "app/lifetime/utilities_coordinator.h"

#include "account/session/account_session.h"
#include "app/lifetime/shared_instance.h"

namespace brimvale {

UtilitiesCoordinator& UtilitiesCoordinator::shared() {
    static UtilitiesCoordinator* const instance = makeSharedInstance<NullMacUtilitiesCoordinator>();
    return *instance;
}

AccountSession& NullMacUtilitiesCoordinator::account() {
    return AccountSession::shared();
}

void NullMacUtilitiesCoordinator::setNavigationRequest(std::optional<UtilityTool> tool) {
    // The has_value() test comes first, so the stored tool is dereferenced only when both sides
    // hold one. Repeating a request emits nothing.
    const bool changed = navigationRequest_.has_value() != tool.has_value() ||
                         (tool.has_value() && *navigationRequest_ != *tool);
    navigationRequest_ = tool;
    if (changed) {
        Q_EMIT navigationRequestChanged();
    }
}

QCoro::Task<> NullMacUtilitiesCoordinator::prepareForQuit() {
    co_return;
}

}  // namespace brimvale
