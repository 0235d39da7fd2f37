#include "app/lifetime/utilities_coordinator.h"

#include "sharing/input/ui/shared_input_sharing_session.h"

namespace brimvale {

InputSharingSession& UtilitiesCoordinator::sharingSession() {
    return sharedInputSharingSession();
}

bool UtilitiesCoordinator::inputSharingConnected() const {
    return brimvale::inputSharingConnected();
}

}  // namespace brimvale
