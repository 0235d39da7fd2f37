/*
 * Throws once the lease has ended; callers must not already hold its lock.
 */
#include "notes/vault/note_access_lease.h"

#include "notes/vault/note_disk_error.h"

namespace brimvale {

void NoteAccessLease::check() {
    if (!isActive()) {
        throwNoteDisk(NoteDiskError::kSignIn);
    }
}

}  // namespace brimvale
