/*
 * Forwards the shell's input-sharing calls to free functions.
 */
#include "app/lifetime/shell_utilities.h"

#include "sharing/input/ui/shared_input_sharing_session.h"

namespace brimvale {

InputSharingSession& ShellUtilities::sharingSession() {
    return sharedInputSharingSession();
}

bool ShellUtilities::inputSharingConnected() const {
    // Qualified because the bare name would find this member and recurse without end.
    return brimvale::inputSharingConnected();
}

}  // namespace brimvale
