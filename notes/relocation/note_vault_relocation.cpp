/*
 * Turns one relocation into numbered steps, each leaving a state on disk that a later call can
 * pick up. Unsuitable targets are refused first; then the working folder is locked, what an
 * earlier run left is settled, and a journal is written before anything new is placed. The tree is
 * copied to a payload folder, compared with the source and moved item by item into the target
 * while that is locked. Two flags, locked and committed, decide what a failure in that last part
 * does: rethrow, roll the target back, or count as success.
 */
#include "notes/relocation/note_vault_relocation.h"

#include "notes/relocation/note_directory_move.h"
#include "notes/relocation/note_inventory.h"
#include "notes/relocation/note_relocation_records.h"
#include "notes/relocation/note_set_aside.h"
#include "notes/vault/local_note_vault.h"
#include "notes/vault/note_directory.h"
#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"
#include "notes/vault/note_permissions.h"
#include "notes/vault/note_publish_steps.h"
#include "platform/files/file_status.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::NoteRelocation {

namespace Records = NoteRelocationRecords;
namespace Inventories = NoteInventories;
namespace Moves = NoteDirectoryMoves;

namespace {

QString inside(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

QString baseName(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

// The comparison form of a folder path: composed, lower case, with a final "/".
QString nestingForm(const QString& path) {
    // The final slash makes a prefix test compare whole folder names: "/a/notes2/" does not start
    // with "/a/notes/", while two equal paths are prefixes of each other.
    return path.normalized(QString::NormalizationForm_C).toLower() + QLatin1Char('/');
}

// Lease lock, lease test, root and target handle checks around one step.
void guarded(const LocalNoteVault& vault, const NoteDirectory& handle, const std::function<void()>& step) {
    NoteLeaseLock lock(*vault.lease);
    NotePublish::withVerifiedRoot(vault, &handle, [&] {
        step();
        return true;
    });
}

void requireSame(bool same) {
    if (!same) {
        throwNoteDisk(NoteDiskError::kChanged);
    }
}

bool isRegularDsStore(const QString& item) {
    return baseName(item) == QLatin1String(".DS_Store") && statusOfPath(item).isRegular();
}

// Po: the target's own settings, or the journal's record of them when the target is still in the
// locked state this relocation left it in.
NotePermissions recordedTargetPermissions(const NoteMigrationJournal& journal, const NotePermissions& current,
                                          const QString& target, const QString& workingRootFile) {
    if (!journal.targetPermissions) {
        return current;
    }
    const NotePermissions& recorded = *journal.targetPermissions;
    if (current != NotePermissions::locked(recorded.owner, recorded.group)) {
        return current;
    }
    std::optional<NoteWorkingRoot> proof;
    try {
        proof = Records::workingRootFromJson(Records::readRecord(workingRootFile));
    } catch (const std::exception&) {
        // Without a readable proof the locked settings are taken for the target's own; the run
        // goes on instead of failing.
        return current;
    }
    // Both the folder's identity and its change time must match: a later change of its settings or
    // entries gives it a new change time, and the journal's record is then not used.
    const FileStatus status = statusOfPath(target);
    const bool same = status.identity() == proof->identity && status.changed.seconds == proof->seconds &&
                      status.changed.nanoseconds == proof->nanoseconds;
    return same ? recorded : current;
}

struct Run {
    const LocalNoteVault& vault;
    const std::function<void(int)>& afterStep;

    void done(int step) const {
        if (afterStep) {
            afterStep(step);
        }
    }
};

}  // namespace

void migrate(const LocalNoteVault& vault, const QString& target, const std::function<void()>& commit,
             const std::function<void(int)>& afterStep) {
    const Run run{vault, afterStep};
    vault.verifyAccess();
    run.done(1);

    const QString source = standardizedPath(vault.root);
    const QString chosen = standardizedPath(target);
    // With source "/home/a/Notes" and target "/home/a/notes/new" the forms are "/home/a/notes/"
    // and "/home/a/notes/new/", so the target is refused even where the file system tells the two
    // cases apart.
    const QString sourceForm = nestingForm(source);
    const QString targetForm = nestingForm(chosen);
    if (sourceForm.startsWith(targetForm) || targetForm.startsWith(sourceForm)) {
        throwNoteDisk(NoteDiskError::kEmptyTarget);
    }
    run.done(2);
    if (!NoteFileIO::volumeSupportsSafeReplace(chosen)) {
        throwNoteDisk(NoteDiskError::kVolume);
    }
    run.done(3);

    const NoteDirectory::Ptr handle = NoteDirectory::open(chosen, nullptr, baseName(chosen));
    const QString location = handle->currentUrl();
    statusOfPath(source);
    const QString key = Records::sourceKey(source);
    const QString workName = Records::workingFolderName(key);
    const QString working = inside(location, workName);
    const QString journalFile = inside(working, QString::fromLatin1(Records::kJournal));
    const QString workingRootFile = inside(working, QString::fromLatin1(Records::kWorkingRoot));
    const QString payload = inside(working, QString::fromLatin1(Records::kPayload));
    run.done(5);

    QStringList others;
    for (const QString& item : vault.listFolder(location)) {
        if (baseName(item) != workName && !isRegularDsStore(item)) {
            others << item;
        }
    }
    const bool workingExisted = NoteFileIO::itemExists(working);
    if (workingExisted) {
        const FileStatus status = statusOfPath(working);
        // Only a folder private to the effective user is resumed: mode 0750 gives 0750 & 077 = 050
        // and is refused, 0700 gives 0.
        if (!status.isDirectory() || status.owner != ::geteuid() || (status.mode & 077) != 0) {
            throwNoteDisk(NoteDiskError::kEmptyTarget);
        }
    } else if (!others.isEmpty()) {
        // With no working folder, nothing shows that these items came from an earlier run, so they
        // are treated as somebody's own.
        throwNoteDisk(NoteDiskError::kEmptyTarget);
    }
    run.done(7);

    const NoteInventory sourceInventory = Inventories::scan(source, vault);
    const NotePermissions sourcePermissions = NotePermissions::read(source);
    // The working folder sits in the target beside the placed items, so a source item of the same
    // name would collide with it.
    if (sourceInventory.contains(workName.toUtf8())) {
        throwNoteDisk(NoteDiskError::kEmptyTarget);
    }
    run.done(8);
    if (!workingExisted) {
        guarded(vault, *handle, [&] { Moves::makePrivateDirectory(working); });
    }
    run.done(9);

    // The lock lives as long as this descriptor, whichever way the run ends.
    const UniqueFd workingLock(::open(QFile::encodeName(working).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!workingLock) {
        PosixError::throwErrno();
    }
    // Does not wait: a second run on the same working folder fails at once. The journal and the
    // leftovers are read only after this, when no other run can be changing them.
    if (::flock(workingLock.get(), LOCK_EX | LOCK_NB) != 0) {
        throwNoteDisk(NoteDiskError::kBusy);
    }
    run.done(10);

    const bool journalExists = NoteFileIO::itemExists(journalFile);
    const NotePermissions targetPermissions = NotePermissions::read(location);
    if (journalExists) {
        guarded(vault, *handle, [&] { Moves::recoverDirectoryMove(working, vault); });
    }
    run.done(12);
    NoteInventory current = Inventories::scan(location, vault, workName);

    NotePermissions originalTarget = targetPermissions;
    if (journalExists) {
        vault.checkFileReady(journalFile);
        const NoteMigrationJournal journal = Records::journalFromJson(Records::readRecord(journalFile));
        originalTarget = recordedTargetPermissions(journal, targetPermissions, location, workingRootFile);
        if (journal.source != key) {
            throwNoteDisk(NoteDiskError::kEmptyTarget);
        }
        const NoteInventory recorded = Inventories::fillLockingFlags(journal.entries, sourceInventory);
        // A stopped run may have placed only some of the items, so a partial tree passes; content
        // that disagrees with the journal ends the run.
        if (!Inventories::matchesOnTopLevelNames(current, recorded)) {
            throwNoteDisk(NoteDiskError::kChanged);
        }
        NoteSetAside::reconcileSetAside(working, location, *handle, sourceInventory, vault);
        // One edit anywhere in the source is enough to give up all placed items, since the whole
        // inventories are compared.
        const bool keepPlaced = recorded == sourceInventory && sourcePermissions == journal.sourcePermissions;
        if (!current.empty() && !keepPlaced) {
            NoteSetAside::setAside(current, others, working, *handle, false, vault);
            NoteSetAside::reconcileSetAside(working, location, *handle, sourceInventory, vault);
            current.clear();
        }
    } else if (!others.isEmpty() || !current.empty() || !vault.listFolder(working).isEmpty()) {
        // Without a journal the working folder may exist but must be empty, the state of a run
        // stopped between steps 9 and 16.
        throwNoteDisk(NoteDiskError::kEmptyTarget);
    }
    run.done(14);

    const Inventories::Names placedNames = Inventories::topLevelNames(current);
    // If the source has Archive, Projects, locked.md and plan.md and Projects is in place, the
    // other three are still to be copied.
    const NoteInventory pending = Inventories::excludeNames(sourceInventory, placedNames);
    const NotePermissions finalPermissions = NotePermissions::merged(originalTarget, sourcePermissions);
    run.done(16);

    // Written before the target is locked, with the settings it had earlier: once it is locked,
    // they can no longer be read from the folder itself.
    const NoteMigrationJournal journal{key, sourcePermissions, originalTarget, sourceInventory};
    guarded(vault, *handle, [&] { Records::writeRecord(journalFile, Records::toJson(journal)); });
    run.done(17);

    if (NoteFileIO::itemExists(payload)) {
        NotePermissions::removeWithUnlock(payload);
    }
    if (::mkdir(QFile::encodeName(payload).constData(), 0700) != 0) {
        PosixError::throwErrno();
    }
    Inventories::copyEntries(pending, source, payload, vault);
    run.done(19);
    requireSame(Inventories::scan(payload, vault) == pending);
    // The source is read again after the copy: an edit made meanwhile ends the run here, before
    // anything from this copy is placed.
    requireSame(Inventories::scan(source, vault) == sourceInventory);
    requireSame(NotePermissions::read(source) == sourcePermissions);
    run.done(20);

    Moves::PlacedNames placed;
    for (const QByteArray& name : placedNames) {
        const QString text = QString::fromUtf8(name);
        placed[text] = statusOfPath(inside(location, text)).identity();
    }
    run.done(21);

    const NotePermissions lockedPermissions{0700, originalTarget.owner, targetPermissions.group, {}};
    // Moves::lockFolder and Moves::unlockFolder are handed these flags, and the catch block reads
    // them to choose its way out.
    bool locked = false;
    bool committed = false;
    try {
        guarded(vault, *handle, [&] {
            Moves::lockFolder(location, targetPermissions, locked, lockedPermissions, workingRootFile);
        });
        run.done(22);

        for (const QString& item : vault.listFolder(payload)) {
            const QString name = baseName(item);
            const QString destination = inside(location, name);
            const QString identity = statusOfPath(item).identity();
            if (vault.willPublish) {
                vault.willPublish(inside(chosen, name));
            }
            guarded(vault, *handle, [&] {
                Moves::moveIntoLockedFolder(location, lockedPermissions, vault, item, destination, working, placed, identity,
                                            workingRootFile);
            });
            run.done(23);
        }

        requireSame(Inventories::scan(location, vault, workName) == sourceInventory);
        requireSame(Inventories::scan(source, vault) == sourceInventory);
        requireSame(NotePermissions::read(source) == sourcePermissions);
        run.done(24);
        // Last look at the set-aside items, as the loop below deletes them.
        NoteSetAside::reconcileSetAside(working, location, *handle, sourceInventory, vault);
        run.done(25);
        for (const QString& item : vault.listFolder(working)) {
            const QString name = baseName(item);
            // The journal and the proof stay until the target is unlocked; after a stop here the
            // next run still needs them to tell the target's earlier settings.
            if (name != QLatin1String(Records::kJournal) && name != QLatin1String(Records::kWorkingRoot)) {
                NotePermissions::removeWithUnlock(item);
            }
        }
        run.done(26);
        // A grant of the right to delete the working folder has no counterpart in POSIX access
        // lists: its owner may always remove it.
        guarded(vault, *handle, [&] {
            Moves::unlockFolder(location, lockedPermissions, finalPermissions, commit, committed, working);
        });
        run.done(28);
    } catch (...) {
        // After the commit the target is the notes folder, so a late error is dropped: taking
        // items out again would empty the folder in use.
        if (committed) {
            return;
        }
        if (!locked) {
            throw;
        }
        const QString currentLocation = handle->currentUrl();
        const QString currentWorking = inside(currentLocation, workName);
        // When both settings are equal the items may stay where they are, and the next run can
        // keep them.
        if (finalPermissions != originalTarget) {
            QStringList items;
            Inventories::Names names;
            for (const auto& [name, identity] : placed) {
                if (const std::optional<QString> item = Moves::placedItemIfUnchanged(name, identity, currentLocation)) {
                    items << *item;
                    names.insert(name.toUtf8());
                }
            }
            if (!items.isEmpty()) {
                // The checks are left out here because a failed check or an ended lease may be the
                // very reason for the rollback.
                NoteSetAside::setAside(Inventories::restrictToNames(sourceInventory, names), items, currentWorking, *handle,
                                       true, vault);
            }
        }
        if (NotePermissions::read(currentLocation) == lockedPermissions) {
            NotePermissions::apply(currentLocation, originalTarget);
        }
        // Removed after the settings are back: as long as the target is locked, the next run needs
        // the proof to believe the journal.
        const QString proof = inside(currentWorking, QString::fromLatin1(Records::kWorkingRoot));
        if (NoteFileIO::itemExists(proof) && ::unlink(QFile::encodeName(proof).constData()) != 0) {
            PosixError::throwErrno();
        }
        throw;
    }
}

}  // namespace brimvale::NoteRelocation
