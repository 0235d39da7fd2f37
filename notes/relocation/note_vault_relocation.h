#pragma once

#include <QString>

#include <functional>

namespace brimvale {

class LocalNoteVault;

namespace NoteRelocation {

// Moves the vault's content into `target`: copies the tree into a staging folder of a hidden
// working folder there, proves the copy, publishes it item by item into the locked target, gives
// the target its final settings and only then runs `commit` (once), which records the target as
// the notes folder. The old folder is only ever read. Every state an interruption may leave is on
// disk in the working folder, and running it again with the same source and target finishes the
// work, keeping what is already in place when the source has not changed.
// Throws NoteDiskError ("signin", "changedRoot", "changedFile", "emptyTarget", "volume", "busy",
// "changed", "permissions", ...), PosixError, FileError or JsonError; the source is left as it was.
// `afterStep`, for tests, is told each step number once that step is done.
void migrate(const LocalNoteVault& vault, const QString& target, const std::function<void()>& commit,
             const std::function<void(int)>& afterStep = {});

}  // namespace NoteRelocation

}  // namespace brimvale
