/*
 * Lists, reads, saves, copies, creates, renames, trashes and attaches items under one root. An
 * operation turns a path relative to the root into an absolute one and refuses bad input before it
 * changes anything. Changes made here take the lease lock, check the root again and then act;
 * those working through a folder handle also check its chain before and after. Copies and
 * attachments are first written to a stage folder, outside the lock, and appear by one rename.
 * Saving hands over to saveNoteFile once the target is chosen.
 */
#include "notes/vault/local_note_vault.h"

#include "foundation/account_data/own_data_folder.h"
#include "notes/vault/note_disk_error.h"
#include "notes/vault/note_file_io.h"
#include "notes/vault/note_names.h"
#include "notes/vault/note_publish_steps.h"
#include "notes/vault/note_transient_names.h"
#include "platform/files/content_copy.h"
#include "platform/files/exclusive_rename.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QFile>
#include <QStringDecoder>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

bool isNotePath(const QString& path) {
    const QString lower = path.toLower();
    return lower.endsWith(QLatin1String(".md")) || lower.endsWith(QLatin1String(".markdown"));
}

QString lastNameOf(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The listing passes over items it may not see or that went away while it looked.
bool isSkippableListingError(const Error& error) {
    const auto* posix = dynamic_cast<const PosixError*>(&error);
    return posix && (posix->code() == EACCES || posix->code() == ENOENT);
}

// Differs when the file is replaced, resized, written or has its attributes altered; the change
// time catches edits that keep size and modification time. Nanoseconds aren't padded, so .5 means
// 5 ns: compare stamps for equality, not as numbers.
QString changeStamp(const FileStatus& status) {
    return QStringLiteral("%1/%2/%3.%4/%5.%6")
        .arg(status.inode)
        .arg(status.size)
        .arg(status.modified.seconds)
        .arg(status.modified.nanoseconds)
        .arg(status.changed.seconds)
        .arg(status.changed.nanoseconds);
}

// A file must also belong to the effective user, unless that is root: one with mode 0666 owned by
// user 1000 is read-only to user 1001. Folders need only the access check.
bool writableByUs(const QString& path, const FileStatus& status) {
    if (::faccessat(AT_FDCWD, path.toUtf8().constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    const uid_t user = ::geteuid();
    return status.isDirectory() || user == 0 || user == status.owner;
}

// A leading dot and ".icloud" make 8 characters, so more than 8 leaves at least one for the real
// name.
bool isPlaceholderName(const QString& name) {
    return name.startsWith(QLatin1Char('.')) && name.endsWith(QLatin1String(".icloud")) && name.size() > 8;
}

UniqueFd openFileOrThrow(const QString& path, int flags, mode_t mode = 0) {
    const int fd = ::open(path.toUtf8().constData(), flags | O_CLOEXEC, mode);
    if (fd < 0) {
        PosixError::throwErrno();
    }
    return UniqueFd(fd);
}

QByteArray readWhole(int fd) {
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return bytes;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        bytes.append(buffer, got);
    }
}

// Fails if the name exists, even as a link. A write may take only part of the bytes, so the loop
// goes on from where it stopped. The fsync puts the content on disk before a caller renames the
// file into view.
void writeAllNew(const QString& path, const QByteArray& bytes) {
    const UniqueFd file = openFileOrThrow(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(file.get(), bytes.constData() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        done += written;
    }
    if (::fsync(file.get()) != 0) {
        PosixError::throwErrno();
    }
}

void requireSafeVolume(const QString& root) {
    if (!NoteFileIO::volumeSupportsSafeReplace(root)) {
        throwNoteDisk(NoteDiskError::kVolume);
    }
}

// Publishes `staged` under `placed` in the handle's folder while the lease lock is held.
void publishStaged(const LocalNoteVault& vault, const NoteDirectory& handle, const QString& staged,
                   const QString& placed) {
    NoteLeaseLock lock(*vault.lease);
    vault.verifyRootLocked();
    handle.verifyChain();
    try {
        handle.renameRootRelative(staged, placed);
    } catch (const PosixError& error) {
        // The name was free when the caller chose it but has been taken since; the existing file
        // stays and the caller gets the vault's own code. Other errors keep their errno.
        if (error.code() == EEXIST) {
            throwNoteDisk(NoteDiskError::kExists);
        }
        throw;
    }
    // By now the file has its new name, so a failure here reports an error without taking the
    // rename back.
    handle.verifyChain();
}

}  // namespace

// Walks depth first and adds a folder before its content. The prefix is the relative path so far:
// inside folder b of folder a it is "a/b/".
void LocalNoteVault::collectEntries(const QString& folder, const QString& prefix, bool recover,
                                    std::vector<ListEntry>& entries) const {
    for (QString item : listFolder(folder)) {
        if (recover) {
            if (const std::optional<QString> recovered = recoverLeftover(item)) {
                item = *recovered;
            }
        }
        QString name = lastNameOf(item);
        bool placeholder = false;
        if (isPlaceholderName(name)) {
            // ".Plan.md.icloud" has 15 characters; taking 15 - 8 = 7 from index 1 gives "Plan.md".
            name = name.mid(1, name.size() - 8);
            placeholder = true;
        } else if (name.startsWith(QLatin1Char('.'))) {
            continue;
        }
        FileStatus status;
        try {
            status = statusOfPath(item);
        } catch (const PosixError& error) {
            if (isSkippableListingError(error)) {
                continue;
            }
            throw;
        }
        if (!status.isDirectory() && !status.isRegular()) {
            continue;
        }
        if (status.isDirectory() && isOwnDataFolder(item)) {
            continue;  // the application's data in a folder that holds it is none of the notes
        }
        ListEntry entry;
        entry.path = prefix + name;
        entry.isDirectory = status.isDirectory() && !placeholder;
        entry.readOnly = !writableByUs(item, status);
        entry.pending = placeholder;
        entry.stamp = changeStamp(status);
        entry.fileIdentity = status.identity();
        // An index, not a reference: the recursion pushes to the same vector and may move its
        // elements. The local entry has already been copied in, so marking that one would have no
        // effect.
        const size_t index = entries.size();
        entries.push_back(entry);
        if (entry.isDirectory) {
            try {
                collectEntries(item, entry.path + QLatin1Char('/'), recover, entries);
            } catch (const Error& error) {
                // The folder stays listed with whatever was collected from it, but marked
                // incomplete, so a partial listing can be told from an empty folder. Other errors
                // end the entire walk.
                if (!isSkippableListingError(error)) {
                    throw;
                }
                entries[index].incomplete = true;
            }
        }
    }
}

LocalNoteVault::ReadReply LocalNoteVault::readNote(const QString& path,
                                                   const std::optional<QString>& expectedFileIdentity) const {
    verifyAccess();
    if (!isNotePath(path)) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    const QString url = resolveExisting(path);
    checkFileReady(url);
    QByteArray bytes;
    QString identity;
    coordinate(url, false, [&](const QString& handed) {
        checkFileReady(handed);
        const UniqueFd file = openFileOrThrow(handed, O_RDONLY | O_NOFOLLOW);
        // Taken from the open descriptor, so it belongs to the very file whose bytes are read
        // next, even if another file is renamed onto the path meanwhile.
        identity = statusOfDescriptor(file.get()).identity();
        if (expectedFileIdentity && *expectedFileIdentity != identity) {
            throwNoteDisk(NoteDiskError::kChangedFile);
        }
        bytes = readWhole(file.get());
    });
    // Stateless makes a sequence cut off at the end an error instead of leaving it pending.
    // ConvertInitialBom keeps a leading EF BB BF as U+FEFF in the text, so saving that text writes
    // it back.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    // Declaring a QString forces the lazy decoding to run here; hasError is meaningful only
    // afterwards.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        throwNoteDisk(NoteDiskError::kUtf8);
    }
    // Checked again so that text isn't handed out if access ended during the read.
    verifyAccess();
    return {text, NoteFileIO::versionOf(bytes), identity, rootIdentity};
}

void LocalNoteVault::hydrate(const QString& path) const {
    lease->check();
    // Content here is always local: only a folder is required.
    if (!itemValues(resolveExisting(path)).isDirectory()) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
}

// Picks the file to save over and leaves the writing to saveNoteFile. Names are matched with case
// and normalisation folded: one match is saved over, several are refused, and none means saving
// without an existing file.
std::map<QString, QString> LocalNoteVault::saveNote(const QString& path, const QString& version, const QString& text,
                                                    const std::optional<QString>& expectedFileIdentity,
                                                    bool requireUnchanged) const {
    verifyAccess();
    requireSafeVolume(root);
    if (!isNotePath(path)) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    const QByteArray content = text.toUtf8();
    std::pair<QString, QString> parentAndName;
    try {
        parentAndName = splitParent(path, false);
    } catch (const NoteDiskError& error) {
        if (error.code() != QLatin1String(NoteDiskError::kMissing)) {
            throw;
        }
        // The note's folder is gone: the text lands in the root under its file name.
        return saveNoteFile(content, root, lastNameOf(path), std::nullopt, version, expectedFileIdentity,
                            requireUnchanged, true);
    }
    // Named, not bound: a lambda below uses them, which Clang 14 refuses for structured bindings.
    const QString& parent = parentAndName.first;
    const QString& name = parentAndName.second;
    checkPlaceholder(name, parent);
    const QStringList matches = foldedMatches(name, parent);
    if (matches.size() > 1) {
        throwNoteDisk(NoteDiskError::kCollision);
    }
    if (matches.size() == 1) {
        const QString found = matches.front();
        try {
            if (!itemValues(found).isRegular()) {
                throwNoteDisk(NoteDiskError::kInvalid);
            }
            // Compares the stored spelling with the requested one. Composed and decomposed accents
            // count as the same path, but "plan.md" for a stored "Plan.md" doesn't, and
            // saveNoteFile is told so.
            const QString storedPath = folderComponents(found).join(QLatin1Char('/'));
            const bool samePath =
                storedPath.normalized(QString::NormalizationForm_C) == path.normalized(QString::NormalizationForm_C);
            std::map<QString, QString> reply;
            coordinate(found, true, [&](const QString& handed) {
                reply = saveNoteFile(content, parent, name, handed, version, expectedFileIdentity, requireUnchanged,
                                     samePath);
            });
            return reply;
        } catch (const PosixError& error) {
            // The file went away after it was matched: carry on below as if there had been no
            // match, so that the text is still saved.
            if (error.code() != ENOENT) {
                throw;
            }
        }
    }
    // Starts from the root and moves to the parent only if that is still a folder; an error in
    // finding out also leaves the root.
    QString target = root;
    try {
        if (itemValues(parent).isDirectory()) {
            target = parent;
        }
    } catch (const Error&) {
    }
    return saveNoteFile(content, target, name, std::nullopt, version, expectedFileIdentity, requireUnchanged, true);
}

std::map<QString, QString> LocalNoteVault::saveCopy(const QString& path, const QString& text) const {
    verifyAccess();
    requireSafeVolume(root);
    if (!isNotePath(path)) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    const QString target = newItemUrl(path);
    const NoteDirectory::Ptr handle = directoryHandle(folderOf(target));
    const QString placed = handle->location() + QLatin1Char('/') + lastNameOf(target);
    const QString stage = handle->makeStageDirectory();
    const QString staged = stage + QStringLiteral("/draft");
    // Cleans up on thrown errors too; after publishing, the draft has already left the stage. It
    // refers to handle and stage, so it must be declared after them to be destroyed first.
    struct RemoveStage {
        const NoteDirectory& handle;
        const QString& stage;
        ~RemoveStage() { handle.removeStageDirectory(stage, {QStringLiteral("draft")}); }
    } removeStage{*handle, stage};
    const QByteArray bytes = text.toUtf8();
    writeAllNew(staged, bytes);
    NotePermissions::setModeClearingAcl(staged, 0600);
    // A rename keeps the same file, so the identity read from the draft also holds for the placed
    // note.
    const QString identity = statusOfPath(staged).identity();
    if (willPublish) {
        willPublish(target);
    }
    publishStaged(*this, *handle, staged, placed);
    return {{QStringLiteral("path"), path},
            {QStringLiteral("version"), NoteFileIO::versionOf(bytes)},
            {QStringLiteral("fileIdentity"), identity},
            {QStringLiteral("rootIdentity"), rootIdentity}};
}

// Needs no stage: an empty page or folder has no content that could be seen half written. It is
// made through the folder's descriptor, so the checked folder is the one used even if its path
// changes. A name that exists by then makes the call fail, and nothing is overwritten.
void LocalNoteVault::createItem(const QString& path, const QString& kind) const {
    requireSafeVolume(root);
    const QString target = newItemUrl(path);
    const QByteArray name = lastNameOf(target).toUtf8();
    const NoteDirectory::Ptr handle = directoryHandle(folderOf(target));
    NoteLeaseLock lock(*lease);
    verifyRootLocked();
    handle->verifyChain();
    if (kind == QLatin1String("dir")) {
        if (::mkdirat(handle->fd(), name.constData(), 0777) != 0) {
            PosixError::throwErrno();
        }
    } else if (kind == QLatin1String("page")) {
        if (!isNotePath(path)) {
            throwNoteDisk(NoteDiskError::kInvalid);
        }
        const int fd = ::openat(handle->fd(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            PosixError::throwErrno();
        }
        ::close(fd);
    } else {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    handle->verifyChain();
}

void LocalNoteVault::renameItem(const QString& path, const QString& to,
                                const std::optional<QString>& expectedFileIdentity) const {
    verifyAccess();
    requireSafeVolume(root);
    if (path.isEmpty()) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    const QString source = resolve(path, true, false);
    const auto [newParent, newName] = splitParent(to, true);
    checkPlaceholder(newName, newParent);
    const QString destination = newParent + QLatin1Char('/') + newName;
    if (standardizedPath(folderOf(source)) != standardizedPath(newParent)) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    // The source itself may turn up here: renaming plan.md to Plan.md finds plan.md, which is
    // allowed. A match with other bytes is another file, and the rename stops.
    const QStringList clashes = foldedMatches(newName, newParent);
    for (const QString& clash : clashes) {
        if (clash.toUtf8() != source.toUtf8()) {
            throwNoteDisk(NoteDiskError::kExists);
        }
    }
    const NoteDirectory::Ptr handle = directoryHandle(newParent);
    const QString from = handle->location() + QLatin1Char('/') + lastNameOf(source);
    const QString into = handle->location() + QLatin1Char('/') + newName;

    NoteLeaseLock lock(*lease);
    verifyRootLocked();
    handle->verifyChain();
    if (expectedFileIdentity && statusOfPath(from).identity() != *expectedFileIdentity) {
        throwNoteDisk(NoteDiskError::kChangedFile);
    }
    // Comes after the checks, so an unchanged name still fails on a stale identity.
    if (source.toUtf8() == destination.toUtf8()) {
        return;
    }
    if (clashes.isEmpty()) {
        handle->renameRootRelative(from, into);
    } else {
        // Only the letter case or normalisation changes: go through a hidden name, since the
        // folder may not tell the two names apart.
        const QString temporaryName = QStringLiteral(".brimvale-rename-") +
                                      QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char(' ') +
                                      NoteFileIO::fittedFileName(newName, 200);
        // The prefix, UUID and space take 17 + 36 + 1 = 54 bytes, so a 200-byte name gives 254,
        // within the usual limit of 255.
        const QString temporary = handle->location() + QLatin1Char('/') + temporaryName;
        // Registered before the file bears the name, or a listing could recover it between the two
        // renames. The guard below takes it out again on success and failure.
        NoteTransientNames::shared().add(temporaryName);
        struct Unregister {
            const QString& name;
            ~Unregister() { NoteTransientNames::shared().remove({name}); }
        } unregister{temporaryName};
        handle->renameRootRelative(from, temporary);
        try {
            handle->renameRootRelative(temporary, into);
        } catch (const Error&) {
            // Puts the old name back unless another file has taken it. If that can't be done, the
            // note keeps the hidden name, which recoverLeftover can resolve later.
            renameExclusiveAt(handle->fd(), temporaryName, handle->fd(), lastNameOf(source));
            throw;
        }
    }
    handle->verifyChain();
}

void LocalNoteVault::trashItem(const QString& path, const std::optional<QString>& expectedFileIdentity) const {
    if (path.isEmpty()) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    verifyAccess();
    const QString item = resolve(path, false, false);
    NoteLeaseLock lock(*lease);
    verifyRootLocked();
    if (expectedFileIdentity && statusOfPath(item).identity() != *expectedFileIdentity) {
        throwNoteDisk(NoteDiskError::kChangedFile);
    }
    QFile file(item);
    // Qt reports failure as false with no errno, so the caller gets a general I/O error.
    if (!file.moveToTrash()) {
        PosixError::throwCode(EIO);
    }
}

QString LocalNoteVault::attachFile(const QString& source, const QString& folder) const {
    requireSafeVolume(root);
    if (!itemValues(source).isRegular()) {
        throwNoteDisk(NoteDiskError::kInvalid);
    }
    // Folder "img" with source "/tmp/cat.png" gives "img/cat.png", which is also the value
    // returned; an empty folder gives "cat.png" in the root.
    const QString relative = folder.isEmpty() ? lastNameOf(source) : folder + QLatin1Char('/') + lastNameOf(source);
    const QString target = newItemUrl(relative);
    const NoteDirectory::Ptr handle = directoryHandle(folderOf(target));
    const QString placed = handle->location() + QLatin1Char('/') + lastNameOf(target);
    const QString stage = handle->makeStageDirectory();
    const QString staged = stage + QStringLiteral("/attachment");
    struct RemoveStage {
        const NoteDirectory& handle;
        const QString& stage;
        ~RemoveStage() { handle.removeStageDirectory(stage, {QStringLiteral("attachment")}); }
    } removeStage{*handle, stage};
    // Both descriptors close at the end of the lambda, before the file is published. A failed copy
    // throws past publishStaged, and the guard removes the partial file with the stage.
    coordinate(source, false, [&](const QString& handed) {
        const UniqueFd from = openFileOrThrow(handed, O_RDONLY | O_NOFOLLOW);
        const UniqueFd into = openFileOrThrow(staged, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        copyContent(from.get(), into.get());
    });
    publishStaged(*this, *handle, staged, placed);
    return relative;
}

QString LocalNoteVault::resolveForReveal(const QString& path) const {
    verifyAccess();
    return resolve(path, false, false);
}

}  // namespace brimvale
