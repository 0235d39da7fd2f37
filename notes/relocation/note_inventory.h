#pragma once

#include "notes/relocation/note_relocation_records.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <set>
#include <utility>

namespace brimvale {

class LocalNoteVault;

// Inventories of folder trees (every file and folder with its content digest, settings,
// attribute digests and locking flags), their comparison by top-level name, and the copy of an
// inventory's entries from one root to another. Each step tests the vault's lease ("signin").
namespace NoteInventories {

using Names = std::set<QByteArray>;

// Adds everything below `folder` to `inventory`. `prefix` is the folder's path relative to the
// scanned root with a final "/", empty at the root; `excludedName` is left out at the top level
// only. A regular ".DS_Store" is never recorded. Throws NoteDiskError ("pending" for a cloud
// placeholder name, "unsupported" for links and special files) or PosixError; the partial
// inventory is then worthless.
void scan(const QString& folder, const QByteArray& prefix, const LocalNoteVault& vault,
          const std::optional<QString>& excludedName, NoteInventory& inventory);
NoteInventory scan(const QString& root, const LocalNoteVault& vault, const std::optional<QString>& excludedName = {});

QByteArray nameKey(const QString& path);
QByteArray firstComponent(const QByteArray& key);
Names topLevelNames(const NoteInventory& inventory);
NoteInventory restrictToNames(const NoteInventory& inventory, const Names& names);
NoteInventory excludeNames(const NoteInventory& inventory, const Names& names);
NoteInventory entriesUnder(const NoteInventory& inventory, const QByteArray& name);
// Everything `current` holds is, top-level item by top-level item, exactly what `recorded` says.
bool matchesOnTopLevelNames(const NoteInventory& current, const NoteInventory& recorded);
// Entries recorded without locking flags take them from `fresh` (0 when it has none).
NoteInventory fillLockingFlags(const NoteInventory& recorded, const NoteInventory& fresh);
std::pair<QString, QString> entryLocations(const QByteArray& key, const QString& sourceRoot, const QString& targetRoot);

// Makes below `targetRoot` a copy of every entry found below `sourceRoot`: content, mode, access
// lists, extended attributes, locking flags and times; folders get their settings last, deepest
// first. Never replaces anything (EEXIST). Throws.
void copyEntries(const NoteInventory& inventory, const QString& sourceRoot, const QString& targetRoot,
                 const LocalNoteVault& vault);

}  // namespace NoteInventories

}  // namespace brimvale
