/*
 * Moves one item under a journal and keeps a folder's permission lock provable. A move first tries
 * a plain exclusive rename; when that is refused, it writes the journal, loosens the item, renames
 * it and then runs the same recovery that repairs an interrupted move, so settings are restored in
 * one place. A locked folder goes through lockFolder, then moveIntoLockedFolder as often as
 * needed, then unlockFolder, and each step checks the permissions the step before left. Items are
 * recognised by file identity, because a path can come to name another object.
 */
#include "notes/relocation/note_directory_move.h"

#include "notes/relocation/note_relocation_records.h"
#include "notes/vault/local_note_vault.h"
#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"
#include "platform/files/exclusive_rename.h"
#include "platform/files/file_status.h"
#include "platform/files/locking_flags.h"
#include "platform/files/object_handle.h"
#include "platform/files/posix_error.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::NoteDirectoryMoves {

namespace Records = NoteRelocationRecords;

namespace {

QString childPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString parentPath(const QString& path) {
    // "/a/b" gives "/a". For "/a" the slash is at index 0, so "/" is returned instead of an empty
    // string.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString lastComponent(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

std::uint32_t lockingFlagsOf(const QString& path) {
    return LockingFlags::read(ObjectHandle::open(path));
}

void requirePermissions(const QString& folder, const NotePermissions& expected) {
    if (NotePermissions::read(folder) != expected) {
        throwNoteDisk(NoteDiskError::kPermissions);
    }
}

// The item a journal names, at `from` or `to` below `base`, by identity; none when at neither.
std::optional<QString> journaledItem(const NoteDirectoryMove& move, const QString& base) {
    // One of the two names is normally missing, so a PosixError from the lookup means "not here"
    // and the search goes on.
    for (const QString& relative : {move.from, move.to}) {
        const QString candidate = childPath(base, relative);
        try {
            if (statusOfPath(candidate).identity() == move.identity) {
                return candidate;
            }
        } catch (const PosixError&) {
        }
    }
    return std::nullopt;
}

}  // namespace

void makePrivateDirectory(const QString& path) {
    // An existing folder is not adopted: mkdir fails with EEXIST. The umask can narrow the mode
    // given here, so it is set again below.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
        PosixError::throwErrno();
    }
    try {
        NotePermissions::setModeClearingAcl(path, 0700);
    } catch (...) {
        ::rmdir(QFile::encodeName(path).constData());
        throw;
    }
}

QString pathBelowAncestor(const QString& item, const QString& ancestorIdentity) {
    QStringList components{lastComponent(item)};
    QString current = parentPath(item);
    for (;;) {
        // The item itself is never looked up, only its parents, so a destination that does not
        // exist yet works too.
        if (statusOfPath(current).identity() == ancestorIdentity) {
            std::reverse(components.begin(), components.end());
            return components.join(QLatin1Char('/'));
        }
        if (current == QLatin1String("/")) {
            throwNoteDisk(NoteDiskError::kInvalid);
        }
        components << lastComponent(current);
        current = parentPath(current);
    }
}

void journaledMove(const QString& source, const QString& destination, const QString& journalFolder,
                   const LocalNoteVault& vault) {
    try {
        renameExclusive(source, destination);
        return;
    } catch (const PosixError& error) {
        // Just these two codes can come from the item's own mode or flags. Others, such as EEXIST,
        // leave here before a journal exists.
        if (error.code() != EACCES && error.code() != EPERM) {
            throw;
        }
    }
    const LocalNoteVault::ItemValues values = vault.itemValues(source);
    const FileStatus status = values.status;
    const std::uint32_t flags = lockingFlagsOf(source);
    const bool folder = values.isDirectory();
    // Flags belong to the file, not to one of its names, so unlocking a file with a second link
    // would also unlock it under that other name. A file without flags has nothing here that could
    // be loosened.
    if (!folder && !(values.isRegular() && status.links == 1 && flags != 0)) {
        throwNoteDisk(NoteDiskError::kPermissions);
    }
    const QString base = parentPath(journalFolder);
    const QString baseIdentity = statusOfPath(base).identity();
    NoteDirectoryMove move;
    // Both paths are computed before anything changes, so an item or destination outside the base
    // stops the move with no journal and no altered settings.
    move.from = pathBelowAncestor(source, baseIdentity);
    move.to = pathBelowAncestor(destination, baseIdentity);
    move.identity = status.identity();
    move.access = NotePermissions::read(source);
    move.lockingFlags = flags;
    // The journal must be on disk before the first setting changes; after that it is the sole
    // record of the original permissions and flags.
    Records::writeRecord(childPath(journalFolder, QString::fromLatin1(Records::kDirectoryMove)), Records::toJson(move));

    try {
        // Flags go first, since an immutable item refuses a permission change. Recovery restores
        // in the opposite order.
        if (flags != 0) {
            LockingFlags::write(ObjectHandle::open(source), 0);
        }
        // Moving a folder to another parent needs write permission on the folder itself, because
        // its ".." entry changes.
        if (folder) {
            NotePermissions::apply(source, NotePermissions::locked(move.access.owner, move.access.group));
        }
        renameExclusive(source, destination);
    } catch (...) {
        // The item goes back to its settings wherever it is; a failing repair is what the caller
        // must hear about, since the journal then still describes an unfinished move.
        recoverDirectoryMove(journalFolder, vault);
        throw;
    }
    recoverDirectoryMove(journalFolder, vault);
}

void recoverDirectoryMove(const QString& journalFolder, const LocalNoteVault& vault) {
    const QString journal = childPath(journalFolder, QString::fromLatin1(Records::kDirectoryMove));
    if (!NoteFileIO::itemExists(journal)) {
        return;
    }
    if (!vault.itemValues(journal).isRegular()) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    const NoteDirectoryMove move = Records::directoryMoveFromJson(Records::readRecord(journal));
    const std::optional<QString> item = journaledItem(move, parentPath(journalFolder));
    if (!item) {
        throwNoteDisk(NoteDiskError::kChanged);
    }
    const NotePermissions now = NotePermissions::read(*item);
    // A move leaves either the recorded permissions or the locked ones. For a folder recorded with
    // mode 0550, both 0550 and the locked 0700 pass, while 0711 means somebody else changed it and
    // nothing is overwritten.
    if (now != move.access && now != NotePermissions::locked(move.access.owner, move.access.group)) {
        throwNoteDisk(NoteDiskError::kChanged);
    }
    const std::uint32_t present = lockingFlagsOf(*item);
    const std::uint32_t recorded = move.lockingFlags.value_or(0);
    // Likewise the flags are either cleared or still as recorded.
    if (present != 0 && present != recorded) {
        throwNoteDisk(NoteDiskError::kChanged);
    }
    NotePermissions::apply(*item, move.access);
    if (present != recorded) {
        LockingFlags::write(ObjectHandle::open(*item), recorded);
    }
    // The journal goes last, so an interruption during the repair leaves it in place and the next
    // call can start over.
    if (::unlink(QFile::encodeName(journal).constData()) != 0) {
        PosixError::throwErrno();
    }
}

void writeWorkingRoot(const QString& folder, const NotePermissions& expected, const QString& recordFile) {
    requirePermissions(folder, expected);
    // Adding an entry to a folder changes its status-change time, so recordFile must not lie
    // directly in `folder`: writing it would outdate the time just read.
    const FileStatus status = statusOfPath(folder);
    Records::writeRecord(recordFile, Records::toJson(NoteWorkingRoot{status.identity(), status.changed.seconds,
                                                                     status.changed.nanoseconds}));
}

void lockFolder(const QString& folder, const NotePermissions& expected, bool& lockedFlag, const NotePermissions& locked,
                const QString& recordFile) {
    requirePermissions(folder, expected);
    // Set before the permissions change, so the caller also knows to undo the lock when apply or
    // the record fails partway.
    lockedFlag = true;
    NotePermissions::apply(folder, locked);
    writeWorkingRoot(folder, locked, recordFile);
}

void moveIntoLockedFolder(const QString& folder, const NotePermissions& expected, const LocalNoteVault& vault,
                          const QString& item, const QString& destination, const QString& journalFolder,
                          PlacedNames& placedNames, const QString& itemIdentity, const QString& recordFile) {
    requirePermissions(folder, expected);
    journaledMove(item, destination, journalFolder, vault);
    placedNames[lastComponent(item)] = itemIdentity;
    // The move changed the folder's status-change time, which the record proves the lock by.
    writeWorkingRoot(folder, expected, recordFile);
}

void unlockFolder(const QString& folder, const NotePermissions& expected, const NotePermissions& final,
                  const std::function<void()>& commit, bool& committedFlag, const QString& journalFolder) {
    requirePermissions(folder, expected);
    NotePermissions::apply(folder, final);
    // If commit throws, committedFlag stays false and the journal folder is kept, though the
    // folder already has its final permissions. Once the flag is true, a failure can only concern
    // the cleanup.
    commit();
    committedFlag = true;
    if (!QDir(journalFolder).removeRecursively()) {
        PosixError::throwCode(EPERM);
    }
}

std::optional<QString> placedItemIfUnchanged(const QString& name, const QString& identity, const QString& folder) {
    const QString path = childPath(folder, name);
    try {
        if (statusOfPath(path).identity() == identity) {
            return path;
        }
    } catch (const PosixError&) {
    }
    return std::nullopt;
}

}  // namespace brimvale::NoteDirectoryMoves
