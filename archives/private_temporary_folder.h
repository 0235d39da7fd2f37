#pragma once

#include <QString>

namespace brimvale::archives {

// Points TMPDIR at a new folder only this user can enter (mode 0700), inside the TMPDIR the
// process was started with (else /tmp). libarchive's 7-Zip writer spools compressed streams to
// TMPDIR; a private folder keeps other users from reading or swapping those files. At exit, once
// the application and what it ran have ended, the folder goes with everything they left in it,
// and nothing outside it. Call it once from main before any thread starts (setenv is not
// thread-safe). Returns the folder, or an empty string when it could not be made (TMPDIR is left
// as it was).
QString usePrivateTemporaryFolder();

}  // namespace brimvale::archives
