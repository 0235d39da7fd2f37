/*
 * Gives the runner its first lease, and ends each one before replacing it.
 */
#include "notes/host/note_disk_work_runner.h"

namespace brimvale {

NoteDiskWorkRunner::NoteDiskWorkRunner() : lease_(NoteAccessLease::make()) {}

void NoteDiskWorkRunner::renewLease() {
    lease_->end();
    lease_ = NoteAccessLease::make();
}

}  // namespace brimvale
