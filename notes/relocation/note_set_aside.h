#pragma once

#include "notes/relocation/note_relocation_records.h"

#include <QString>
#include <QStringList>

namespace brimvale {

class LocalNoteVault;
class NoteDirectory;

// Items that must leave the target during a relocation are never deleted on the spot: they go to a
// "previous-<UUID>" folder of the working folder with a receipt (the inventory of what was moved),
// and are deleted only with the working folder once a reconciliation found them unchanged.
namespace NoteSetAside {

constexpr const char* kPrefix = "previous-";
constexpr const char* kFiles = "files";

// Moves `items` (top-level items of the target) into a new set-aside folder of `workingFolder`
// after writing `receipt`. Unless `unchecked`, each move runs under the lease's lock between root
// and handle checks. The first failure ends it; items moved so far stay set aside.
void setAside(const NoteInventory& receipt, const QStringList& items, const QString& workingFolder,
              const NoteDirectory& destinationHandle, bool unchecked, const LocalNoteVault& vault);

// Returns when every set-aside folder still holds exactly what its receipt says. Otherwise the
// items that differ go back into `destination` (as "Migration conflict <UUID>[.ext]" when their
// name is taken) and it fails with "changed": they may hold the user's edits.
void reconcileSetAside(const QString& workingFolder, const QString& destination, const NoteDirectory& destinationHandle,
                       const NoteInventory& freshSource, const LocalNoteVault& vault);

}  // namespace NoteSetAside

}  // namespace brimvale
