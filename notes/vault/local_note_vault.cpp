/*
 * Opens a notes folder as a vault, guards its use and turns vault-relative paths into absolute
 * ones. The lease, the root handle and the root identity set up by make are what the access checks
 * compare against. Path lookup goes one component at a time through resolve; splitParent applies
 * it to the parent of an item that may not exist, and newItemUrl and resolveExisting add the rules
 * for taken and pending names. Lookups work on paths, while directoryHandle yields a chain of open
 * folders checked against the root before and after it is built.
 */
#include "notes/vault/local_note_vault.h"

#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"
#include "notes/vault/note_names.h"
#include "platform/files/file_coordinator.h"
#include "platform/files/posix_error.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>

namespace brimvale {

namespace {

// A folder of "/" already ends in the separator, and adding another would give "//name".
QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// "/n/a.md" gives "/n"; "/a.md", with its only slash at index 0, gives "/" rather than an empty
// string.
QString parentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QStringList componentsOf(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

// canonicalFilePath is empty for a path that does not exist; cleanPath then tidies the text alone
// and leaves links unresolved.
QString standardizedPath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

LocalNoteVault LocalNoteVault::make(const QString& root, std::shared_ptr<NoteAccessLease> lease,
                                    const std::optional<QString>& rememberedIdentity) {
    lease->check();
    LocalNoteVault vault;
    vault.root = standardizedPath(root);
    vault.lease = std::move(lease);
    // A failed open leaves rootHandle null, which verifyRootLocked later reports as a changed
    // root.
    try {
        vault.rootHandle = NoteDirectory::open(vault.root, nullptr, QString());
    } catch (const PosixError&) {
    }
    // A remembered identity wins over that of the folder just opened, so a different folder now
    // found at the same path fails the first access check instead of being adopted.
    if (rememberedIdentity) {
        vault.rootIdentity = *rememberedIdentity;
    } else if (vault.rootHandle) {
        vault.rootIdentity = vault.rootHandle->identity();
    }
    vault.coordinator = &FileCoordinator::shared();
    return vault;
}

// Needs two matches: the open handle must be the expected folder, and the path must still lead to
// it. The handle alone would go on matching after the folder was renamed and another put in its
// place.
void LocalNoteVault::verifyRootLocked() const {
    if (!rootHandle || rootHandle->identity() != rootIdentity) {
        throwNoteDisk(NoteDiskError::kChangedRoot);
    }
    try {
        if (statusOfPath(root).identity() == rootIdentity) {
            return;
        }
    } catch (const PosixError&) {
    }
    throwNoteDisk(NoteDiskError::kChangedRoot);
}

void LocalNoteVault::verifyAccess() const {
    lease->check();
    verifyRootLocked();
}

NoteDirectory::Ptr LocalNoteVault::directoryHandle(const QString& folder) const {
    verifyAccess();
    const QStringList rootParts = componentsOf(root);
    const QStringList parts = componentsOf(standardizedPath(folder));
    // Compared by component, because a plain text prefix would accept "/n/vault2" as lying inside
    // "/n/vault". Links are already resolved in both paths, so one leading outside is refused here
    // too.
    if (!rootHandle || parts.size() < rootParts.size() || parts.mid(0, rootParts.size()) != rootParts) {
        throwNoteDisk(NoteDiskError::kChangedRoot);
    }
    NoteDirectory::Ptr handle = rootHandle;
    for (const QString& component : parts.mid(rootParts.size())) {
        // Each folder is opened with its parent's handle, so the result keeps the whole chain up
        // to the root. For the root itself the loop does nothing and rootHandle is returned.
        handle = NoteDirectory::open(joined(handle->visible(), component), handle, component);
    }
    // Catches a root replaced, or a lease ended, while the chain was being opened.
    verifyAccess();
    return handle;
}

LocalNoteVault::ItemValues LocalNoteVault::itemValues(const QString& path) const {
    const FileStatus status = statusOfPath(path);
    if (!status.isDirectory() && !status.isRegular()) {
        throwNoteDisk(NoteDiskError::kUnsupported);
    }
    return {status};
}

QStringList LocalNoteVault::listFolder(const QString& folder) const {
    lease->check();
    if (!itemValues(folder).isDirectory()) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    // O_NOFOLLOW covers the gap after the check above, in which the folder could have been
    // replaced by a link.
    const int fd = ::open(folder.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        PosixError::throwErrno();
    }
    DIR* stream = ::fdopendir(fd);
    if (stream == nullptr) {
        // Saved first because close may overwrite errno.
        const int code = errno;
        ::close(fd);
        PosixError::throwCode(code);
    }
    QStringList items;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared before each call. A listing cut short must throw, or foldedMatches could take a
    // used name for a free one.
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            items << joined(folder, QString::fromUtf8(name));
        }
        errno = 0;
    }
    const int code = errno;
    ::closedir(stream);
    if (code != 0) {
        PosixError::throwCode(code);
    }
    return items;
}

QStringList LocalNoteVault::foldedMatches(const QString& name, const QString& folder) const {
    const QString wanted = NoteNames::folded(name);
    QStringList matches;
    for (const QString& item : listFolder(folder)) {
        if (NoteNames::folded(item.section(QLatin1Char('/'), -1)) == wanted) {
            matches << item;
        }
    }
    return matches;
}

// With `listOnly` the name is always looked up in the listing, so the result carries the spelling
// on disk; a direct probe on a file system that ignores case would return the caller's spelling.
// With `unique`, several folded matches are a collision even if one of them is identical.
QString LocalNoteVault::resolve(const QString& path, bool listOnly, bool unique) const {
    itemValues(root);
    if (path.isEmpty()) {
        return root;
    }
    QString current = root;
    // Empty parts are kept on purpose: "a//b.md" and "a/" yield an empty component, which the name
    // check refuses.
    for (const QString& component : path.split(QLatin1Char('/'))) {
        NoteNames::checkExisting(component);
        if (!itemValues(current).isDirectory()) {
            throwNoteDisk(NoteDiskError::kInvalid);
        }
        const QString direct = joined(current, component);
        QString next;
        if (!listOnly && NoteFileIO::itemExists(direct)) {
            next = direct;
        } else {
            const QStringList matches = foldedMatches(component, current);
            if (matches.isEmpty()) {
                throwNoteDisk(NoteDiskError::kMissing);
            }
            if (matches.size() > 1 && unique) {
                throwNoteDisk(NoteDiskError::kCollision);
            }
            // With Notes.md and notes.md on disk, "notes.md" picks its identical twin, while
            // "NOTES.md" has two equal candidates and collides.
            const QByteArray wanted = component.toUtf8();
            for (const QString& match : matches) {
                if (match.section(QLatin1Char('/'), -1).toUtf8() == wanted) {
                    next = match;
                }
            }
            if (next.isEmpty()) {
                if (matches.size() != 1) {
                    throwNoteDisk(NoteDiskError::kCollision);
                }
                next = matches.front();
            }
        }
        // Refuses a link or special file before the walk can step through it.
        itemValues(next);
        current = next;
    }
    return current;
}

std::pair<QString, QString> LocalNoteVault::splitParent(const QString& path, bool newName) const {
    // Without this test "/a.md" would split into an empty parent and "a.md", and so pass as a note
    // in the root.
    if (path.startsWith(QLatin1Char('/'))) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    QStringList parts = path.split(QLatin1Char('/'));
    const QString name = parts.takeLast();
    if (newName) {
        NoteNames::checkNew(name);
    } else {
        NoteNames::checkExisting(name);
    }
    // The last name is left out of the lookup, so it need not exist; its parent must, without a
    // folded twin beside any folder on the way.
    const QString parent = resolve(parts.join(QLatin1Char('/')), true, true);
    if (!itemValues(parent).isDirectory()) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    return {parent, name};
}

// Only computes the path and creates nothing. The placeholder is tested first, so a name still
// waiting for its content gives "pending" rather than "exists".
QString LocalNoteVault::newItemUrl(const QString& path) const {
    const auto [parent, name] = splitParent(path, true);
    checkPlaceholder(name, parent);
    if (!foldedMatches(name, parent).isEmpty()) {
        throwNoteDisk(NoteDiskError::kExists);
    }
    return joined(parent, name);
}

void LocalNoteVault::checkPlaceholder(const QString& name, const QString& folder) const {
    // Only the placeholder's name is known here: a cloud service that keeps such names in a
    // synchronised folder still means "not here yet". Nothing is downloaded.
    const QString placeholder = QLatin1Char('.') + name + QStringLiteral(".icloud");
    // For Report.md the probe looks for ".Report.md.icloud"; the listing then also finds it in
    // another case or normalisation.
    if (!NoteFileIO::itemExistsLenient(joined(folder, placeholder)) && foldedMatches(placeholder, folder).isEmpty()) {
        return;
    }
    throwNoteDisk(NoteDiskError::kPending);
}

void LocalNoteVault::checkFileReady(const QString& path) const {
    if (!itemValues(path).isRegular()) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
}

QString LocalNoteVault::resolveExisting(const QString& path) const {
    try {
        const QString found = resolve(path, false, false);
        // The root has no name inside the vault, so there is no placeholder to look for.
        if (found != root) {
            const QString name = found.section(QLatin1Char('/'), -1);
            if (NoteFileIO::itemExistsLenient(joined(parentOf(found), QLatin1Char('.') + name + QStringLiteral(".icloud")))) {
                checkPlaceholder(name, parentOf(found));
            }
        }
        return found;
    } catch (const NoteDiskError& error) {
        // Only a missing item goes on to the placeholder test below. Collisions, refused names and
        // the "pending" thrown inside the try block pass through unchanged.
        if (error.code() != QLatin1String(NoteDiskError::kMissing)) {
            throw;
        }
    }
    const auto [parent, name] = splitParent(path, false);
    checkPlaceholder(name, parent);
    throwNoteDisk(NoteDiskError::kMissing);
}

void LocalNoteVault::coordinate(const QString& path, bool writing,
                                const std::function<void(const QString&)>& body) const {
    FileCoordinator& chosen = coordinator ? *coordinator : FileCoordinator::shared();
    const bool ran = chosen.coordinate(path, writing, [&](const QString& handed) {
        // Checked here because the lease may end while the coordinator makes the caller wait. The
        // body gets the path handed over by the coordinator, which need not be the one asked for.
        lease->check();
        body(handed);
    });
    if (!ran) {
        throwNoteDisk(NoteDiskError::kFailed);
    }
}

// Drops as many leading components as the root has, without comparing them, so the folder must lie
// inside the root. With root "/n/v", "/n/v/a/b" gives "a" and "b".
QStringList LocalNoteVault::folderComponents(const QString& directory) const {
    return componentsOf(standardizedPath(directory)).mid(componentsOf(root).size());
}

}  // namespace brimvale
