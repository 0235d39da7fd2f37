#pragma once

#include <QString>

namespace brimvale::archives {

// Points TMPDIR at a new folder only this user can enter (mode 0700), inside the TMPDIR the
// process was started with (else /tmp). libarchive's 7-Zip writer spools compressed streams to
// TMPDIR; a private folder keeps other users from reading or swapping those files. At exit, once
// the application and what it ran have ended, the folder goes with everything they left in it,
// and nothing outside it. While the process lives it holds a lock on the folder's ".lock", which
// its end releases however it ends (a kill too). Call it once from main before any thread starts
// (setenv is not thread-safe). Returns the folder, or an empty string when it could not be made
// (TMPDIR is left as it was).
QString usePrivateTemporaryFolder();

// Removes the private folders of processes that ended without removing theirs (killed, crashed):
// the "brimvale-XXXXXX" folders of this user beside the one usePrivateTemporaryFolder made (in
// `parent` when given) whose ".lock" no process holds. Folders without a lock (being made now, or
// made by a version that kept none) and anything not a folder of this user stay. Returns how many
// went.
int removeStalePrivateTemporaryFolders(const QString& parent = {});

}  // namespace brimvale::archives
