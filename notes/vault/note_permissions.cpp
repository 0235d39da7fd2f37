/*
 * Reads, sets and combines the mode, owner, group and access list of files and folders, and
 * removes items whose settings stand in the way. Each change opens one ObjectHandle and does its
 * reading and writing through it, with applyTo as the shared routine that changes settings and
 * then reads them back. Removal first tries the plain way and loosens a tree's settings only after
 * that has failed.
 */
#include "notes/vault/note_permissions.h"

#include "notes/vault/note_disk_error.h"
#include "platform/files/access_list.h"
#include "platform/files/file_status.h"
#include "platform/files/locking_flags.h"
#include "platform/files/object_handle.h"
#include "platform/files/posix_error.h"

#include <QDir>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

NotePermissions readFrom(const ObjectHandle& object) {
    const FileStatus status = object.status();
    return {static_cast<std::uint16_t>(status.mode & 07777), status.owner, status.group, AccessList::read(object)};
}

void changeMode(const ObjectHandle& object, std::uint16_t mode) {
    if (::chmod(object.procPath().constData(), mode) != 0) {
        PosixError::throwErrno();
    }
}

void applyTo(const ObjectHandle& object, const NotePermissions& wanted) {
    const NotePermissions current = readFrom(object);
    if (current.owner != wanted.owner || current.group != wanted.group) {
        throwNoteDisk(NoteDiskError::kPermissions);
    }
    if (current.acl == wanted.acl) {
        if (current.mode != wanted.mode) {
            changeMode(object, wanted.mode);
        }
    } else {
        // Narrow first, so that neither the old nor the new list is ever paired with a wider mode
        // during the swap. Going from 0644 to 0740 passes through 0644 & 0740 & 0700 = 0600.
        const std::uint16_t tightened = current.mode & wanted.mode & 0700;
        if (tightened != current.mode) {
            changeMode(object, tightened);
        }
        AccessList::write(object, wanted.acl);
        // The mode comes last because writing an access list can itself alter the permission bits.
        changeMode(object, wanted.mode);
    }
    // A call that succeeds does not prove that the file system kept the exact settings, so they
    // are read again and compared in full.
    if (readFrom(object) != wanted) {
        throwNoteDisk(NoteDiskError::kPermissions);
    }
}

bool grants(const QString& acl) {
    // The owner, group, other and mask entries only repeat the mode; a list grants when a named
    // user or group entry gives any right.
    for (QString line : acl.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Default entries of a folder carry one more field in front; without it,
        // default:user:nobody:r-- splits like user:nobody:r--.
        if (line.startsWith(QLatin1String("default:"))) {
            line = line.mid(8);
        }
        const QStringList fields = line.split(QLatin1Char(':'));
        if (fields.size() >= 3 && !fields[1].isEmpty() && fields[2] != QLatin1String("---")) {
            return true;
        }
    }
    return false;
}

void removeItem(const QString& path, const FileStatus& status) {
    if (status.isDirectory()) {
        // removeRecursively reports only success or failure, so EPERM stands for whatever the
        // cause was.
        if (!QDir(path).removeRecursively()) {
            PosixError::throwCode(EPERM);
        }
    } else if (::unlink(path.toUtf8().constData()) != 0) {
        PosixError::throwErrno();
    }
}

}  // namespace

NotePermissions NotePermissions::read(const QString& path) {
    return readFrom(ObjectHandle::open(path));
}

void NotePermissions::apply(const QString& path, const NotePermissions& wanted) {
    applyTo(ObjectHandle::open(path), wanted);
}

void NotePermissions::setModeClearingAcl(const QString& path, std::uint16_t mode) {
    const ObjectHandle object = ObjectHandle::open(path);
    changeMode(object, mode);
    const NotePermissions now = readFrom(object);
    if (!now.acl.isEmpty()) {
        // Passes the mode as read back after the chmod, so applyTo changes only the list and
        // leaves the owner and group as they are.
        applyTo(object, {now.mode, now.owner, now.group, {}});
    }
}

NotePermissions NotePermissions::merged(const NotePermissions& target, const NotePermissions& source) {
    if (target.owner != source.owner || target.group != source.group) {
        throwNoteDisk(NoteDiskError::kPermissions);
    }
    // The mode keeps only bits both sides grant: 0755 and 0700 give 0700.
    NotePermissions result{static_cast<std::uint16_t>(target.mode & source.mode), source.owner, source.group, {}};
    if (target.acl == source.acl) {
        result.acl = target.acl;
    } else if (target.acl.isEmpty()) {
        // A list that names users or groups may replace an empty one only if the source mode has
        // no bit the target lacks. Source 0700 against target 0600 leaves 0100 over, so such a
        // list is refused.
        if ((source.mode & ~target.mode) != 0 && grants(source.acl)) {
            throwNoteDisk(NoteDiskError::kPermissions);
        }
        result.acl = source.acl;
    } else if (source.acl.isEmpty() && !grants(target.acl)) {
        result.acl = target.acl;
    } else {
        throwNoteDisk(NoteDiskError::kPermissions);
    }
    return result;
}

void NotePermissions::unlockTree(const QString& path) {
    const ObjectHandle object = ObjectHandle::open(path);
    const FileStatus status = object.status();
    // Settings belong to the file, not to one of its names, so changing a file with a second hard
    // link would also show outside this tree.
    if (!status.isDirectory() && !(status.isRegular() && status.links == 1)) {
        return;
    }
    // The flags go first, since an immutable object refuses a change of mode.
    if (LockingFlags::read(object) != 0) {
        LockingFlags::write(object, 0);
    }
    // For a folder this must precede the listing: the owner needs its read and search bits to
    // reach the children.
    applyTo(object, locked(status.owner, status.group));
    if (status.isDirectory()) {
        const QStringList children =
            QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& child : children) {
            unlockTree(path + QLatin1Char('/') + child);
        }
    }
}

void NotePermissions::removeWithUnlock(const QString& path) {
    std::optional<FileStatus> status = statusIfPresent(path);
    if (!status) {
        return;
    }
    try {
        removeItem(path, *status);
        return;
    } catch (const PosixError&) {
    }
    // The failed attempt may have removed part of the tree or all of it, so the item is looked up
    // again. An error from the second attempt reaches the caller.
    status = statusIfPresent(path);
    if (!status) {
        return;
    }
    unlockTree(path);
    removeItem(path, *status);
}

}  // namespace brimvale
