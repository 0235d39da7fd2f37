// The one input-sharing session of the process: made on first use, followed for the menu's
// "connected" state, stopped on screen lock, sign-out and shutdown.
#include "utilities/coordinator/utilities_coordinator.h"

#include "sharing/input/session/input_sharing_session.h"

namespace brimvale {

InputSharingSession& UtilitiesCoordinator::inputSharingSession() {
    if (sharingSession_ != nullptr) {
        return *sharingSession_;
    }
    InputSharingSession& session = d_.inputSharingSession();
    sharingSession_ = &session;
    const QPointer<UtilitiesCoordinator> self(this);
    // Only changes count: the value at subscription is the starting one.
    connect(&session, &InputSharingSession::changed, this, [self, &session] {
        if (self && self->inputSharingConnected_ != session.isConnected()) {
            self->inputSharingConnected_ = session.isConnected();
            Q_EMIT self->stateChanged();
        }
    });
    return session;
}

void UtilitiesCoordinator::stopInputSharing() {
    if (sharingSession_ != nullptr) {
        sharingSession_->stop(InputSharingSession::chooseText());
    }
}

}  // namespace brimvale
