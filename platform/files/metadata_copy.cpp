/*
 * Carries the settings of one open file to another, working on descriptors throughout, so a rename
 * in the meantime cannot redirect a step.
 */
#include "platform/files/metadata_copy.h"

#include "platform/files/access_list.h"
#include "platform/files/extended_attributes.h"
#include "platform/files/file_status.h"
#include "platform/files/locking_flags.h"
#include "platform/files/posix_error.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

void copyMetadata(int fromFd, int toFd) {
    const FileStatus from = statusOfDescriptor(fromFd);
    // Without the privilege to give files away, EPERM is expected and the copy goes on.
    if (::fchown(toFd, from.owner, from.group) != 0 && errno != EPERM) {
        PosixError::throwErrno();
    }
    // Comes after fchown, which can clear the set-user-ID and set-group-ID bits. The mask drops
    // the file type: 0100640 becomes 0640.
    if (::fchmod(toFd, from.mode & 07777) != 0) {
        PosixError::throwErrno();
    }
    ExtendedAttributes::copy(fromFd, toFd);
    AccessList::copy(fromFd, toFd);
    LockingFlags::copyUnlocked(fromFd, toFd);
    const struct timespec times[2] = {{from.modified.seconds, from.modified.nanoseconds},
                                      {from.modified.seconds, from.modified.nanoseconds}};
    if (::futimens(toFd, times) != 0) {
        PosixError::throwErrno();
    }
}

}  // namespace brimvale
