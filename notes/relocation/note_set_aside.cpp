/*
 * Moves items out of the way into a fresh folder inside the working folder, and later checks that
 * what was set aside is still what its receipt says. setAside writes the receipt, then makes the
 * "files" folder, then moves the items in; reconcileSetAside depends on that order to tell an
 * unfinished start from a damaged folder. Items that no longer match go back to the destination,
 * under a conflict name if their own is taken, and the call then ends with "changed". The moves
 * themselves are journaled in the working folder.
 */
#include "notes/relocation/note_set_aside.h"

#include "notes/relocation/note_directory_move.h"
#include "notes/relocation/note_inventory.h"
#include "notes/vault/local_note_vault.h"
#include "notes/vault/note_directory.h"
#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_publish_steps.h"
#include "platform/files/file_status.h"
#include "platform/files/posix_error.h"

#include <QFile>
#include <QUuid>

#include <cerrno>

#include <sys/stat.h>

namespace brimvale::NoteSetAside {

namespace Records = NoteRelocationRecords;
namespace Inventories = NoteInventories;

namespace {

QString under(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

QString newUuidText() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void makeFolder(const QString& path) {
    // An existing folder is an error here (EEXIST), so a set-aside folder is never shared between
    // two calls.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
        PosixError::throwErrno();
    }
}

// "Migration conflict <UUID>" with the item's extension, when its name has one.
QString conflictName(const QString& name) {
    QString result = QStringLiteral("Migration conflict ") + newUuidText();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "plan.md" keeps ".md" and "a.tar.gz" keeps ".gz"; ".profile" and "plan." count as having no
    // extension.
    if (dot > 0 && dot + 1 < name.size()) {
        result += name.mid(dot);
    }
    return result;
}

// One move with the checks of a guarded step, the lease's lock held throughout.
void checkedMove(const LocalNoteVault& vault, const NoteDirectory& handle, const std::function<void()>& move) {
    NoteLeaseLock lock(*vault.lease);
    vault.verifyRootLocked();
    handle.verifyChain();
    move();
    // Catches a folder chain that changed while the move ran. The move has been made by then, and
    // nothing here takes it back.
    handle.verifyChain();
}

void moveBack(const QString& item, const QString& destination, const QString& workingFolder,
              const LocalNoteVault& vault) {
    const QString name = item.section(QLatin1Char('/'), -1);
    try {
        NoteDirectoryMoves::journaledMove(item, under(destination, name), workingFolder, vault);
    } catch (const PosixError& error) {
        // Only a taken name leads to the second attempt; other errors reach the caller with the
        // item's own name still in use.
        if (error.code() != EEXIST) {
            throw;
        }
        NoteDirectoryMoves::journaledMove(item, under(destination, conflictName(name)), workingFolder, vault);
    }
}

}  // namespace

void setAside(const NoteInventory& receipt, const QStringList& items, const QString& workingFolder,
              const NoteDirectory& destinationHandle, bool unchecked, const LocalNoteVault& vault) {
    const QString folder = under(workingFolder, QString::fromLatin1(kPrefix) + newUuidText());
    makeFolder(folder);
    // The receipt comes first: a set-aside folder that has "files" always has its receipt.
    Records::writeRecord(under(folder, QString::fromLatin1(Records::kReceipt)), Records::toJson(receipt));
    const QString files = under(folder, QString::fromLatin1(kFiles));
    makeFolder(files);
    for (const QString& item : items) {
        // Items land flat under their last path component, so "Work/plan.md" becomes
        // "files/plan.md" and the names in `items` have to differ.
        const QString destination = under(files, item.section(QLatin1Char('/'), -1));
        // Unchecked moves skip the lease lock and the tests of the root and the folder chain, but
        // are journaled all the same.
        if (unchecked) {
            NoteDirectoryMoves::journaledMove(item, destination, workingFolder, vault);
        } else {
            checkedMove(vault, destinationHandle,
                        [&] { NoteDirectoryMoves::journaledMove(item, destination, workingFolder, vault); });
        }
    }
}

void reconcileSetAside(const QString& workingFolder, const QString& destination, const NoteDirectory& destinationHandle,
                       const NoteInventory& freshSource, const LocalNoteVault& vault) {
    for (const QString& child : vault.listFolder(workingFolder)) {
        if (!child.section(QLatin1Char('/'), -1).startsWith(QLatin1String(kPrefix))) {
            continue;
        }
        const QString files = under(child, QString::fromLatin1(kFiles));
        // Without "files" the run stopped before it moved anything, so there is nothing to
        // compare.
        if (!statusIfPresent(files)) {
            continue;
        }
        const QString receiptFile = under(child, QString::fromLatin1(Records::kReceipt));
        if (!vault.itemValues(receiptFile).isRegular()) {
            throwNoteDisk(NoteDiskError::kInvalid);
        }
        const NoteInventory receipt =
            Inventories::fillLockingFlags(Records::inventoryFromJson(Records::readRecord(receiptFile)), freshSource);
        const NoteInventory present = Inventories::scan(files, vault);
        // The receipt may name more than is here, as when the moves stopped halfway: with "a" and
        // "b" in the receipt and an unchanged "a" present, this matches.
        if (Inventories::restrictToNames(receipt, Inventories::topLevelNames(present)) == present) {
            continue;
        }
        for (const QString& item : vault.listFolder(files)) {
            const NoteInventory sub = Inventories::entriesUnder(present, Inventories::nameKey(item));
            // Judged item by item, so an unchanged "a" stays while an edited "b" goes back. An
            // item the receipt does not know goes back too, since its entries are compared with
            // none.
            if (Inventories::restrictToNames(receipt, Inventories::topLevelNames(sub)) == sub) {
                continue;
            }
            checkedMove(vault, destinationHandle, [&] { moveBack(item, destination, workingFolder, vault); });
        }
        // Thrown once this folder's differing items are back, before later set-aside folders are
        // looked at. On the next call this folder matches and the loop goes on.
        throwNoteDisk(NoteDiskError::kChanged);
    }
}

}  // namespace brimvale::NoteSetAside
