/*
 * Lists, reads, saves and deletes files below one repository folder, working from open directory
 * descriptors. The constructor opens the root and notes which directories hold Git metadata. An
 * operation splits its path, walks down from the root one component at a time without following
 * links, and refuses metadata and nested repositories on the way. Reading returns a version digest
 * that saving demands back, so a save goes through only against the content, file and head that
 * the client saw.
 */
#include "git/service/git_working_tree.h"

#include "core/path_bytes.h"
#include "git/model/git_file_text.h"
#include "git/service/git_failure.h"
#include "platform/crypto/sha256.h"

#include <QFile>
#include <QStringDecoder>
#include <QUuid>
#include <QtGlobal>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>

namespace brimvale {
namespace {

const QString kBadPath =
    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a path inside the selected repository."));
const QString kRepositoryGone =
    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The repository folder is no longer available."));
const QString kMetadata = QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Git metadata cannot be opened."));
const QString kNested = QStringLiteral("Open this nested repository separately.");
const QString kPathChanged = QStringLiteral(QT_TRANSLATE_NOOP(
    "Localizable", "The file or folder path changed. Refresh the directory and try again."));
const QString kNotRegular =
    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Only regular files without links can be opened."));
const QString kTooLarge = QStringLiteral("Repository files are limited to 48 KiB of UTF-8 text.");

// A failed system call: the system's sentence for its error number.
class GitSystemError : public GitFailure {
public:
    explicit GitSystemError(int code) : GitFailure(QString::fromLocal8Bit(::strerror(code))), code_(code) {}
    // Lets a caller tell one system error from another, as checkDiscardable does with ENOENT.
    int code() const { return code_; }

private:
    int code_;
};

// O_NOFOLLOW with O_DIRECTORY makes the open fail on a link, even one that leads to a directory,
// and on anything else that is not a directory.
constexpr int kDirectoryFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_DIRECTORY | O_CLOEXEC;

QByteArray native(const QString& name) {
    return pathToBytes(name);
}

// A clone has .git as a folder and a linked worktree has it as a file, so an entry of any kind
// counts. A failed lookup counts as no entry, whatever the error.
bool holdsGitEntry(int directory) {
    struct stat status = {};
    return ::fstatat(directory, ".git", &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// A second hard link means the same content has another name, which may lie outside the
// repository.
bool isRegularSingleLink(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1;
}

// pread ignores the descriptor's own offset, so the result starts at the first byte of the file.
// It is shorter than `limit` only when the file ends earlier; the callers below ask for one byte
// more than they allow, to notice a file that is too large.
QByteArray readUpTo(int fd, qsizetype limit) {
    QByteArray bytes;
    bytes.resize(limit);
    qsizetype total = 0;
    while (total < limit) {
        const ssize_t count = ::pread(fd, bytes.data() + total, static_cast<size_t>(limit - total), total);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw GitSystemError(errno);
        }
        if (count == 0) {
            break;
        }
        total += count;
    }
    bytes.truncate(total);
    return bytes;
}

// The round trip also refuses bytes that decode without an error but would not come back the same.
bool isStrictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && text.toUtf8() == bytes;
}

// User attributes and the access control list (stored as the "system.posix_acl_access" attribute)
// of `from` onto `to`; other namespaces belong to the system.
void copyAttributes(int from, int to) {
    const ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size < 0) {
        // A file system without extended attributes has nothing to copy.
        if (errno == ENOTSUP) {
            return;
        }
        throw GitSystemError(errno);
    }
    QByteArray names(size, '\0');
    const ssize_t listed = ::flistxattr(from, names.data(), static_cast<size_t>(names.size()));
    if (listed < 0) {
        throw GitSystemError(errno);
    }
    // The list may have become shorter since its size was asked for.
    names.truncate(listed);
    // The names come in one block, each ended by a NUL, so the split leaves an empty last piece
    // that is skipped.
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty() || !(name.startsWith("user.") || name == "system.posix_acl_access")) {
            continue;
        }
        const ssize_t valueSize = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (valueSize < 0) {
            throw GitSystemError(errno);
        }
        QByteArray value(valueSize, '\0');
        const ssize_t read =
            ::fgetxattr(from, name.constData(), value.data(), static_cast<size_t>(value.size()));
        if (read < 0) {
            throw GitSystemError(errno);
        }
        // Flags of 0 create the attribute or replace one that is already there.
        if (::fsetxattr(to, name.constData(), value.constData(), static_cast<size_t>(read), 0) != 0) {
            throw GitSystemError(errno);
        }
    }
}

}  // namespace

// The object owns its descriptor: sharing the pointer shares the open file, and the last holder
// closes it.
GitTreeDescriptor::~GitTreeDescriptor() {
    ::close(fd_);
}

// Asks the kernel where the open file or folder lies now. The answer follows renames, and a
// deleted file gets a suffix, so comparing it with an expected path shows that something was moved
// or removed.
QString GitTreeDescriptor::currentPath() const {
    char buffer[4096] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd_);
    const ssize_t size = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    if (size < 0) {
        throw GitSystemError(errno);
    }
    // Names that are not UTF-8 keep their bytes, as diff and staging name them.
    return pathFromBytes(QByteArrayView(buffer, size));
}

struct stat GitTreeDescriptor::status() const {
    struct stat status = {};
    if (::fstat(fd_, &status) != 0) {
        throw GitSystemError(errno);
    }
    return status;
}

std::vector<QString> GitTreeDescriptor::entryNames() const {
    // closedir also closes the descriptor its stream was made from, so the stream gets a duplicate
    // and fd_ stays open. The duplicate shares its read position with fd_, hence the rewind:
    // without it a second listing would start where the first one ended.
    const int copy = ::dup(fd_);
    if (copy < 0) {
        throw GitSystemError(errno);
    }
    DIR* stream = ::fdopendir(copy);
    if (stream == nullptr) {
        // Kept before close, which may overwrite errno.
        const int error = errno;
        ::close(copy);
        throw GitSystemError(error);
    }
    ::rewinddir(stream);
    std::vector<QString> names;
    while (true) {
        // readdir returns null both at the end and on an error; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            const int error = errno;
            ::closedir(stream);
            if (error != 0) {
                throw GitSystemError(error);
            }
            return names;
        }
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        names.push_back(pathFromBytes(name));
    }
}

GitWorkingTree::GitWorkingTree(const QString& rootPath, const QStringList& metadataPaths) {
    for (const QString& path : metadataPaths) {
        struct stat status = {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
            throw GitSystemError(errno);
        }
        if (!S_ISDIR(status.st_mode)) {
            throw GitFailure(QStringLiteral(
                QT_TRANSLATE_NOOP("Localizable", "The Git metadata directory is no longer available.")));
        }
        // Device and inode identify the directory, whatever path later leads to it.
        metadataDirectories_.insert({status.st_dev, status.st_ino});
    }
    // The root is resolved once, at opening; below it nothing follows a link.
    char* resolved = ::realpath(QFile::encodeName(rootPath).constData(), nullptr);
    if (resolved == nullptr) {
        throw GitSystemError(errno);
    }
    const QByteArray real(resolved);
    ::free(resolved);
    int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throw GitSystemError(errno);
    }
    auto current = std::make_shared<GitTreeDescriptor>(fd);
    // Opening the resolved path piece by piece with O_NOFOLLOW means that a link put in place
    // after realpath fails the open instead of being followed.
    for (const QByteArray& piece : real.split('/')) {
        if (piece.isEmpty()) {
            continue;
        }
        fd = ::openat(current->fd(), piece.constData(), kDirectoryFlags);
        if (fd < 0) {
            throw GitSystemError(errno);
        }
        current = std::make_shared<GitTreeDescriptor>(fd);
    }
    root_ = current;
    // Read back from the kernel, in the form the later checks will see, so that any difference
    // means the folder has moved.
    rootPath_ = root_->currentPath();
    if (!holdsGitEntry(root_->fd())) {
        throw GitFailure(kRepositoryGone);
    }
}

// Splits a path into names that can be opened one by one. a/b gives a and b, while /a, a//b and a/
// contain an empty piece and are refused. An empty path means the root if allowRoot is set and is
// refused otherwise, so callers that pass false get at least one piece and may take the last.
QStringList GitWorkingTree::components(const QString& path, bool allowRoot) {
    if (path.isEmpty() && allowRoot) {
        return {};
    }
    // The limit counts UTF-8 bytes, not characters.
    if (path.toUtf8().size() > 4096) {
        throw GitFailure(kBadPath);
    }
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    for (const QString& piece : pieces) {
        // Compared without regard to case, because .GIT is the same folder on a file system that
        // ignores case.
        if (piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String("..") ||
            piece.compare(QLatin1String(".git"), Qt::CaseInsensitive) == 0 || piece.contains(QChar(0))) {
            throw GitFailure(kBadPath);
        }
    }
    return pieces;
}

bool GitWorkingTree::isMetadata(const struct stat& status) const {
    return metadataDirectories_.contains({status.st_dev, status.st_ino});
}

void GitWorkingTree::rejectMetadata(const GitTreeDescriptor& descriptor) const {
    if (isMetadata(descriptor.status())) {
        throw GitFailure(kMetadata);
    }
}

// For a.txt in a parent that now lies at /r/src, the opened file must lie at /r/src/a.txt.
// Anything else means that an entry was moved or replaced between the lookup and this check.
void GitWorkingTree::verifyPath(const GitTreeDescriptor& opened, const GitTreeDescriptor& parent,
                                const QString& name) const {
    if (opened.currentPath() != parent.currentPath() + QLatin1Char('/') + name) {
        throw GitFailure(kPathChanged);
    }
}

GitTreeDescriptorPtr GitWorkingTree::openDirectory(const QStringList& components) const {
    // The root's descriptor stays usable after the folder is moved or its .git is removed, so both
    // are checked again on each call.
    if (root_->currentPath() != rootPath_ || !holdsGitEntry(root_->fd())) {
        throw GitFailure(kRepositoryGone);
    }
    rejectMetadata(*root_);
    GitTreeDescriptorPtr current = root_;
    for (const QString& component : components) {
        const int fd = ::openat(current->fd(), native(component).constData(), kDirectoryFlags);
        if (fd < 0) {
            throw GitSystemError(errno);
        }
        auto next = std::make_shared<GitTreeDescriptor>(fd);
        // A folder has to pass these three checks before it becomes the base for the next
        // component. The root's own .git does not make it a nested repository, because the loop
        // looks only at folders below the root.
        verifyPath(*next, *current, component);
        rejectMetadata(*next);
        if (holdsGitEntry(next->fd())) {
            throw GitFailure(kNested);
        }
        current = next;
    }
    return current;
}

// The entry is examined before opening, because opening a device or pipe can have effects of its
// own, and again through the descriptor, because the name may have passed to another file in
// between.
GitTreeDescriptorPtr GitWorkingTree::openFile(const GitTreeDescriptorPtr& directory, const QString& name,
                                              bool writable) const {
    struct stat status = {};
    if (::fstatat(directory->fd(), native(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        throw GitSystemError(errno);
    }
    if (!isRegularSingleLink(status)) {
        throw GitFailure(kNotRegular);
    }
    // O_NONBLOCK keeps the open from waiting on a pipe that took the file's place after the first
    // check.
    const int fd = ::openat(directory->fd(), native(name).constData(),
                            (writable ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        throw GitSystemError(errno);
    }
    auto file = std::make_shared<GitTreeDescriptor>(fd);
    if (!isRegularSingleLink(file->status())) {
        throw GitFailure(kNotRegular);
    }
    verifyPath(*file, *directory, name);
    return file;
}

// Describes one entry without following a link. Nothing is returned for a name that has vanished
// since the folder was read, or for Git metadata.
std::optional<GitDirectoryEntry> GitWorkingTree::entry(const QString& name,
                                                       const GitTreeDescriptor& directory) const {
    struct stat status = {};
    if (::fstatat(directory.fd(), native(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw GitSystemError(errno);
    }
    GitDirectoryEntry entry;
    entry.name = name;
    if (S_ISDIR(status.st_mode)) {
        if (isMetadata(status)) {
            return std::nullopt;
        }
        entry.kind = GitDirectoryEntry::Kind::directory;
        const int fd = ::openat(directory.fd(), native(name).constData(), kDirectoryFlags);
        // A folder that cannot be opened is still listed, as a plain directory.
        if (fd >= 0) {
            if (holdsGitEntry(fd)) {
                entry.kind = GitDirectoryEntry::Kind::repository;
            }
            ::close(fd);
        }
    } else if (S_ISREG(status.st_mode)) {
        entry.kind = GitDirectoryEntry::Kind::file;
    } else if (S_ISLNK(status.st_mode)) {
        entry.kind = GitDirectoryEntry::Kind::link;
    } else {
        entry.kind = GitDirectoryEntry::Kind::other;
    }
    return entry;
}

// Returns one page of entries and, when names are left over, the cursor to pass as `after` for the
// next page.
std::pair<std::vector<GitDirectoryEntry>, std::optional<QString>> GitWorkingTree::list(
    const QString& path, const std::optional<QString>& after) const {
    const GitTreeDescriptorPtr directory = openDirectory(components(path, true));
    std::vector<QString> names = directory->entryNames();
    // The cursor is a name and not a position, so files that come or go between two calls do not
    // shift the pages. This relies on the comparison here and the sort below using the same order.
    std::erase_if(names, [&](const QString& name) {
        return name.compare(QLatin1String(".git"), Qt::CaseInsensitive) == 0 || (after && !(*after < name));
    });
    std::sort(names.begin(), names.end());
    std::vector<GitDirectoryEntry> entries;
    const std::size_t page = std::min<std::size_t>(names.size(), kPageSize);
    for (std::size_t i = 0; i < page; ++i) {
        if (auto described = entry(names[i], *directory)) {
            entries.push_back(std::move(*described));
        }
    }
    std::optional<QString> cursor;
    if (names.size() > static_cast<std::size_t>(kPageSize)) {
        // The last name examined, not the last entry returned. Entries can drop out in the loop
        // above, so a page may hold fewer than kPageSize entries while more follow.
        cursor = names[kPageSize - 1];
    }
    return {std::move(entries), cursor};
}

// Digest of the root's identity, the file's identity, the head and the content, with NUL bytes
// keeping the fields apart. Because the inode is included, a file replaced by another with equal
// content gets a different version.
QString GitWorkingTree::version(const QByteArray& content, const struct stat& file,
                                const QString& head) const {
    const struct stat root = root_->status();
    const QByteArray text = QByteArray::number(static_cast<qint32>(root.st_dev)) + ':' +
                            QByteArray::number(static_cast<quint64>(root.st_ino)) + '\0' +
                            QByteArray::number(static_cast<qint32>(file.st_dev)) + ':' +
                            QByteArray::number(static_cast<quint64>(file.st_ino)) + '\0' + head.toUtf8() +
                            '\0';
    return Sha256::hexDigest(text + content);
}

GitWorkingTree::ReadResult GitWorkingTree::read(const QString& path, const QString& head,
                                                const std::function<QString()>& rereadHead) const {
    QStringList parts = components(path, false);
    const QString name = parts.takeLast();
    const GitTreeDescriptorPtr file = openFile(openDirectory(parts), name, false);
    const struct stat status = file->status();
    ReadResult result;
    // A file that is too large or not in a usable format is reported as an issue in the result,
    // while path and system errors throw.
    if (status.st_size > kMaxFileBytes) {
        result.issue = QStringLiteral("large");
        return result;
    }
    // The file can grow after its status was taken, so one byte above the limit is asked for and
    // the size checked again.
    const QByteArray bytes = readUpTo(file->fd(), kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        result.issue = QStringLiteral("large");
        return result;
    }
    if (!GitFileText::decode(bytes)) {
        result.issue = QStringLiteral("format");
        return result;
    }
    // If the head moved while the bytes were being read, the version would tie this content to a
    // head it may not belong to.
    if (rereadHead() != head) {
        throw GitFileConflict();
    }
    result.data = bytes;
    result.version = version(bytes, status, head);
    return result;
}

// The file is closed again at once; the checks made while opening it are the result, and a failed
// one throws.
void GitWorkingTree::checkOpenable(const QString& path) const {
    QStringList parts = components(path, false);
    const QString name = parts.takeLast();
    openFile(openDirectory(parts), name, false);
}

void GitWorkingTree::checkDiscardable(const QString& path, bool allowMissing) const {
    QStringList parts = components(path, false);
    const QString name = parts.takeLast();
    try {
        const GitTreeDescriptorPtr directory = openDirectory(parts);
        struct stat status = {};
        if (::fstatat(directory->fd(), native(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            throw GitSystemError(errno);
        }
        // A link is accepted here, and so is a file with several hard links, unlike in openFile.
        if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
            throw GitFailure(QStringLiteral(
                QT_TRANSLATE_NOOP("Localizable", "A folder or submodule blocks discarding these changes.")));
        }
    } catch (const GitSystemError& error) {
        // openDirectory is inside the try, so a missing parent folder is accepted just like a
        // missing file. Other errors are passed on unchanged.
        if (allowMissing && error.code() == ENOENT) {
            return;
        }
        throw;
    }
}

// Writes the new content to a temporary file in the same folder and renames it over the old one,
// so a reader finds either the old content or the new, never a part. Returns the new version, or
// clientVersion when the file already holds these bytes.
QString GitWorkingTree::save(const QString& path, const QByteArray& data, const QString& clientVersion,
                             const std::optional<QString>& expectedHead,
                             const std::function<QString()>& readHead,
                             const std::function<void()>& checkCancelled) const {
    if (data.size() > kMaxFileBytes || !isStrictUtf8(data)) {
        throw GitFailure(kTooLarge);
    }
    QStringList parts = components(path, false);
    const QString name = parts.takeLast();
    const GitTreeDescriptorPtr directory = openDirectory(parts);
    const QString directoryPath = directory->currentPath();
    const GitTreeDescriptorPtr file = openFile(directory, name, true);
    const struct stat old = file->status();
    const QString head = readHead();
    if ((expectedHead && *expectedHead != head) || old.st_size > kMaxFileBytes) {
        throw GitFileConflict();
    }
    const QByteArray oldBytes = readUpTo(file->fd(), kMaxFileBytes + 1);
    const std::optional<GitFileText> oldText = GitFileText::decode(oldBytes);
    // The version is worked out again from what is on disk now. A mismatch means that the content,
    // the file or the head is not the one the client read.
    if (!oldText || version(oldBytes, old, head) != clientVersion) {
        throw GitFileConflict();
    }
    // The new text takes on the byte order mark and line end settings found in the old file.
    const std::optional<QByteArray> encoded =
        GitFileText::encode(QString::fromUtf8(data), oldText->bom, oldText->crlf);
    if (!encoded) {
        throw GitFailure(kTooLarge);
    }
    // Nothing is written, so the file keeps its inode and times and the client's version stays
    // valid.
    if (*encoded == oldBytes) {
        return clientVersion;
    }

    // Placed in the target's own folder, because a rename works only within one file system.
    const QByteArray temporary =
        ".brimvale-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8() + ".tmp";
    // O_EXCL refuses a name that already exists, even as a link. Mode 0600 keeps the content
    // private until the old file's mode is applied.
    const int fd =
        ::openat(directory->fd(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw GitSystemError(errno);
    }
    const auto written = std::make_shared<GitTreeDescriptor>(fd);
    // Removes the temporary file on every way out, exceptions included. After a successful rename
    // the name is gone and the unlink finds nothing.
    struct RemoveTemporary {
        int directory;
        QByteArray name;
        ~RemoveTemporary() { ::unlinkat(directory, name.constData(), 0); }
    } removeTemporary{directory->fd(), temporary};

    qsizetype total = 0;
    // write may take fewer bytes than offered, so it is repeated from where it stopped.
    while (total < encoded->size()) {
        const ssize_t count =
            ::write(fd, encoded->constData() + total, static_cast<size_t>(encoded->size() - total));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw GitSystemError(errno);
        }
        total += count;
    }
    const struct stat fresh = written->status();
    // The owner comes before the mode, because changing the owner can clear the set-user and
    // set-group bits that fchmod then restores. An unchanged owner is skipped, as the call may
    // need privileges.
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        throw GitSystemError(errno);
    }
    // The mask keeps the permission, set-ID and sticky bits and drops the file type.
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        throw GitSystemError(errno);
    }
    // Comes after fchmod, because setting the mode also alters an access control list.
    copyAttributes(file->fd(), fd);
    // Flushed before the rename, so that after a crash the name does not lead to a file whose
    // content never reached the disk.
    if (::fsync(fd) != 0) {
        throw GitSystemError(errno);
    }
    // A rename keeps the inode, so the temporary file's identity is already that of the saved
    // file, and the client can save again with this version.
    const QString newVersion = version(*encoded, written->status(), head);
    // Writing took time, so what was checked at the start is checked again just before the rename:
    // the head, the folders' places, then the file.
    const QString headAfter = readHead();
    if ((expectedHead && *expectedHead != headAfter) || headAfter != head) {
        throw GitFileConflict();
    }
    // Descriptors go on working after a folder has been moved; only their paths show it.
    if (root_->currentPath() != rootPath_ || directory->currentPath() != directoryPath) {
        throw GitFileConflict();
    }
    // The last point at which a cancelled request leaves the old file in place.
    checkCancelled();
    struct stat now = {};
    // The name must still lead to the same untouched file. The change time also catches an edit
    // that kept the size and set the modification time back.
    if (::fstatat(directory->fd(), native(name).constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        now.st_dev != old.st_dev || now.st_ino != old.st_ino || now.st_size != old.st_size ||
        now.st_nlink != 1 || now.st_mtim.tv_sec != old.st_mtim.tv_sec ||
        now.st_mtim.tv_nsec != old.st_mtim.tv_nsec || now.st_ctim.tv_sec != old.st_ctim.tv_sec ||
        now.st_ctim.tv_nsec != old.st_ctim.tv_nsec) {
        throw GitFileConflict();
    }
    if (::renameat(directory->fd(), temporary.constData(), directory->fd(), native(name).constData()) != 0) {
        throw GitSystemError(errno);
    }
    return newVersion;
}

// Removes the name itself, so for a link the target stays. Flags of 0 make the call fail on a
// folder, and a file that is already missing throws as well.
void GitWorkingTree::removeFile(const QString& path) const {
    QStringList parts = components(path, false);
    const QString name = parts.takeLast();
    const GitTreeDescriptorPtr directory = openDirectory(parts);
    if (::unlinkat(directory->fd(), native(name).constData(), 0) != 0) {
        throw GitSystemError(errno);
    }
}

}  // namespace brimvale
