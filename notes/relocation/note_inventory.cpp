#include "notes/relocation/note_inventory.h"

#include "notes/vault/local_note_vault.h"
#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"
#include "platform/files/content_copy.h"
#include "platform/files/extended_attributes.h"
#include "platform/files/locking_flags.h"
#include "platform/files/metadata_copy.h"
#include "platform/files/object_handle.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale::NoteInventories {

namespace {

void checkLease(const LocalNoteVault& vault) {
    // The lock is held for the check alone, so the lease can end right after it; callers repeat
    // the check per item.
    std::scoped_lock guard(vault.lease->lock);
    if (!vault.lease->active) {
        throwNoteDisk(NoteDiskError::kSignIn);
    }
}

bool isCloudPlaceholderName(const QString& name) {
    // ".icloud" has 7 characters and the leading dot makes 8, so a name needs at least one more
    // between them: ".a.icloud" passes, ".icloud" does not.
    return name.size() > 8 && name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".icloud"));
}

UniqueFd openForReading(const QString& path, int extraFlags) {
    // O_NOFOLLOW makes a symbolic link fail instead of opening its target, and O_NONBLOCK keeps
    // the open from waiting on a pipe with no writer.
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | extraFlags));
    if (!fd) {
        PosixError::throwErrno();
    }
    return fd;
}

void setTimesLike(int fromFd, int toFd) {
    struct stat status {};
    if (::fstat(fromFd, &status) != 0) {
        PosixError::throwErrno();
    }
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    if (::futimens(toFd, times) != 0) {
        PosixError::throwErrno();
    }
}

}  // namespace

void scan(const QString& folder, const QByteArray& prefix, const LocalNoteVault& vault,
          const std::optional<QString>& excludedName, NoteInventory& inventory) {
    for (const QString& child : vault.listFolder(folder)) {
        checkLease(vault);
        const QString name = QFileInfo(child).fileName();
        // Only a regular file is skipped; a folder with this name is recorded like others.
        if (name == QLatin1String(".DS_Store") && statusOfPath(child).isRegular()) {
            continue;
        }
        // The prefix is empty at the top level alone, so a deeper item with the excluded name is
        // still recorded.
        if (prefix.isEmpty() && excludedName && name == *excludedName) {
            continue;
        }
        if (isCloudPlaceholderName(name)) {
            // One placeholder ends the whole scan, because its real content is not there to be
            // digested.
            throwNoteDisk(NoteDiskError::kPending);
        }
        const QByteArray key = prefix + name.toUtf8();
        const LocalNoteVault::ItemValues values = vault.itemValues(child);
        NoteMigrationEntry entry;
        entry.directory = values.isDirectory();
        if (values.isRegular()) {
            const UniqueFd fd = openForReading(child, 0);
            entry.digest = NoteFileIO::contentDigest(fd.get(), *vault.lease);
        }
        entry.permissions = NotePermissions::read(child);
        entry.attributes = attributeDigests(child);
        entry.lockingFlags = LockingFlags::read(ObjectHandle::open(child));
        inventory[key] = entry;
        if (entry.directory) {
            scan(child, key + '/', vault, excludedName, inventory);
        }
    }
}

NoteInventory scan(const QString& root, const LocalNoteVault& vault, const std::optional<QString>& excludedName) {
    NoteInventory inventory;
    scan(root, QByteArray(), vault, excludedName, inventory);
    return inventory;
}

QByteArray nameKey(const QString& path) {
    // Equals the key scan gives a top-level item: "/x/Work" becomes "Work". A trailing slash would
    // give an empty key.
    return QFileInfo(path).fileName().toUtf8();
}

QByteArray firstComponent(const QByteArray& key) {
    const qsizetype slash = key.indexOf('/');
    return slash < 0 ? key : key.left(slash);
}

Names topLevelNames(const NoteInventory& inventory) {
    Names names;
    for (const auto& [key, entry] : inventory) {
        names.insert(firstComponent(key));
    }
    return names;
}

NoteInventory restrictToNames(const NoteInventory& inventory, const Names& names) {
    NoteInventory result;
    for (const auto& [key, entry] : inventory) {
        if (names.contains(firstComponent(key))) {
            result.emplace(key, entry);
        }
    }
    return result;
}

NoteInventory excludeNames(const NoteInventory& inventory, const Names& names) {
    NoteInventory result;
    for (const auto& [key, entry] : inventory) {
        if (!names.contains(firstComponent(key))) {
            result.emplace(key, entry);
        }
    }
    return result;
}

NoteInventory entriesUnder(const NoteInventory& inventory, const QByteArray& name) {
    return restrictToNames(inventory, Names{name});
}

bool matchesOnTopLevelNames(const NoteInventory& current, const NoteInventory& recorded) {
    return restrictToNames(recorded, topLevelNames(current)) == current;
}

NoteInventory fillLockingFlags(const NoteInventory& recorded, const NoteInventory& fresh) {
    NoteInventory result = recorded;
    for (auto& [key, entry] : result) {
        if (!entry.lockingFlags) {
            const auto found = fresh.find(key);
            // A recorded value is kept even if the fresh one differs; an item the fresh scan lacks
            // gets 0.
            entry.lockingFlags = found != fresh.end() && found->second.lockingFlags ? *found->second.lockingFlags : 0;
        }
    }
    return result;
}

std::pair<QString, QString> entryLocations(const QByteArray& key, const QString& sourceRoot, const QString& targetRoot) {
    const QString relative = QString::fromUtf8(key);
    return {sourceRoot + QLatin1Char('/') + relative, targetRoot + QLatin1Char('/') + relative};
}

void copyEntries(const NoteInventory& inventory, const QString& sourceRoot, const QString& targetRoot,
                 const LocalNoteVault& vault) {
    for (const auto& [key, entry] : inventory) {
        checkLease(vault);
        const auto [source, target] = entryLocations(key, sourceRoot, targetRoot);
        if (entry.directory) {
            // The parent's key sorts first, so its folder already exists; targetRoot must exist
            // beforehand. Mode 0700 lets the content be written even when the source folder is
            // read-only.
            if (::mkdir(QFile::encodeName(target).constData(), 0700) != 0) {
                PosixError::throwErrno();
            }
            continue;
        }
        if (!vault.itemValues(source).isRegular()) {
            throwNoteDisk(NoteDiskError::kInvalid);
        }
        const UniqueFd from = openForReading(source, 0);
        // O_EXCL refuses a name that is already there, so nothing is overwritten.
        const UniqueFd to(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!to) {
            PosixError::throwErrno();
        }
        copyContent(from.get(), to.get());
        copyMetadata(from.get(), to.get());
        const std::uint32_t flags = LockingFlags::read(ObjectHandle::open(source));
        // Flags come last, since an immutable file would refuse the content and metadata.
        if (flags != 0) {
            LockingFlags::write(ObjectHandle::open(target), flags);
        }
    }
    // Folders get their settings once everything inside exists, deepest first, so a read-only
    // folder and its times stay as copied.
    for (auto it = inventory.rbegin(); it != inventory.rend(); ++it) {
        // Reverse key order reaches "a/b" before "a", so a parent is locked after its subfolders
        // are finished.
        if (!it->second.directory) {
            continue;
        }
        const auto [source, target] = entryLocations(it->first, sourceRoot, targetRoot);
        const UniqueFd from = openForReading(source, O_DIRECTORY);
        const UniqueFd to = openForReading(target, O_DIRECTORY);
        ExtendedAttributes::copy(from.get(), to.get());
        // Attributes are copied before this, while the target still has its writable 0700 mode.
        // Times follow, and flags close the sequence because they can forbid the earlier steps.
        NotePermissions::apply(target, NotePermissions::read(source));
        setTimesLike(from.get(), to.get());
        const std::uint32_t flags = LockingFlags::read(ObjectHandle::open(source));
        if (flags != 0) {
            LockingFlags::write(ObjectHandle::open(target), flags);
        }
    }
}

}  // namespace brimvale::NoteInventories
