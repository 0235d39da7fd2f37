#pragma once

#include "notes/vault/note_permissions.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace brimvale {

class LocalNoteVault;

// The low-level steps of a relocation inside the target folder: a rename that still succeeds when
// the item's mode or locking flags forbid it, journaled in "directory-move.json" so that an
// interruption at any point can be repaired; and the target's lock, proved later by
// "working-root.json". Paths are absolute; nothing here follows a symbolic link at the item.
// Failures throw PosixError or NoteDiskError.
namespace NoteDirectoryMoves {

// Name of a top-level item of the target -> the file identity it had when it was placed there.
using PlacedNames = std::map<QString, QString>;

// mkdir 0700 and no access list; the folder is removed again when it cannot be made private.
void makePrivateDirectory(const QString& path);

// Renames `source` to `destination`, never replacing anything (EEXIST). When the rename is refused
// (EACCES, EPERM) a folder, or a single-link file with locking flags, is unlocked, moved and given
// its settings back, under a journal in `journalFolder` whose paths are relative to its parent.
void journaledMove(const QString& source, const QString& destination, const QString& journalFolder,
                   const LocalNoteVault& vault);
// Repairs what an interrupted journaledMove left, wherever the item was left; nothing without a
// journal. The journal stays when the item is found nowhere or in a state no move leaves ("changed").
void recoverDirectoryMove(const QString& journalFolder, const LocalNoteVault& vault);
// `item`'s path below its nearest ancestor with file identity `ancestorIdentity` ("invalid" when
// there is none up to "/").
QString pathBelowAncestor(const QString& item, const QString& ancestorIdentity);

// The target lock. Each checks first that the folder still has `expected` ("permissions").
void writeWorkingRoot(const QString& folder, const NotePermissions& expected, const QString& recordFile);
void lockFolder(const QString& folder, const NotePermissions& expected, bool& lockedFlag, const NotePermissions& locked,
                const QString& recordFile);
void moveIntoLockedFolder(const QString& folder, const NotePermissions& expected, const LocalNoteVault& vault,
                          const QString& item, const QString& destination, const QString& journalFolder,
                          PlacedNames& placedNames, const QString& itemIdentity, const QString& recordFile);
// Gives the folder its final settings, runs `commit`, sets `committedFlag` and removes the whole
// working folder (a failure of that removal is still thrown).
void unlockFolder(const QString& folder, const NotePermissions& expected, const NotePermissions& final,
                  const std::function<void()>& commit, bool& committedFlag, const QString& journalFolder);
// `folder`/`name` when it is still the object with `identity`.
std::optional<QString> placedItemIfUnchanged(const QString& name, const QString& identity, const QString& folder);

}  // namespace NoteDirectoryMoves

}  // namespace brimvale
