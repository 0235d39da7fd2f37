/*
 * Works on files below one folder held by descriptor, letting the kernel resolve relative paths
 * from there so that links and steps out of the folder are refused. Opening and status calls go
 * through `openBeneath`, and a failure's errno passes to `failFor`, which picks the exception.
 * Making or removing an entry first opens its parent and then acts on the last name alone with an
 * *at call. `replaceFile` works directly in the root's own folder, while `removeTreeAt` needs just
 * an open folder and a name.
 */
#include "files/beneath_root.h"

#include "core/file_error.h"
#include "link/wire/tolm_error.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brimvale {
namespace {

QByteArray encodedRelative(const QString& relative) {
    // The kernel answers ENOENT to an empty path, so the folder itself is asked for as ".".
    return relative.isEmpty() ? QByteArrayLiteral(".") : QFile::encodeName(relative);
}

[[noreturn]] void failFor(const QString& path, int code, const char* failed = "could not be read") {
    // openat2 reports a link refused by RESOLVE_NO_SYMLINKS as ELOOP and a step out of the folder,
    // such as "../x", as EXDEV. Both end in the same sentence.
    if (code == ELOOP || code == EXDEV) {
        throw TolmError(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Links and app packages are not supported.")));
    }
    throw FileError::forErrno(QStringLiteral("The item"), path, QString::fromUtf8(failed), code);
}

int openBeneath(int folderFd, const QByteArray& relative, int flags, mode_t mode) {
    // glibc 2.36 has no wrapper for openat2.
    struct open_how how {};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    // Unlike open, openat2 fails with EINVAL when a mode is given without O_CREAT, so the mode is
    // dropped for calls that cannot create.
    how.mode = (flags & O_CREAT) != 0 ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    long fd = -1;
    do {
        fd = ::syscall(SYS_openat2, folderFd, relative.constData(), &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    return static_cast<int>(fd);
}

// A failure gives an empty list, just as an empty folder does; `childNames` tells the two apart by
// the errno left behind.
QStringList namesIn(int folderFd) {
    // fdopendir takes the descriptor it is given; readdir needs one opened for reading.
    const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return {};
    }
    DIR* dir = ::fdopendir(listing);
    // fdopendir owns the descriptor only once it succeeds, so on failure it still has to be closed
    // here. After success closedir closes it.
    if (dir == nullptr) {
        ::close(listing);
        return {};
    }
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.push_back(QFile::decodeName(name));
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

BeneathRoot::BeneathRoot(UniqueFd fd, QString path) : fd_(std::move(fd)), path_(std::move(path)) {}

std::shared_ptr<const BeneathRoot> BeneathRoot::open(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    // O_PATH gives a handle to start walks from without needing read permission on the folder. It
    // cannot be read or synced, which is why listing and syncing open the folder again with
    // O_RDONLY.
    UniqueFd fd(::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd) {
        throw FileError::forErrno(QStringLiteral("The folder"), path, QStringLiteral("could not be read"),
                                  errno);
    }
    return std::shared_ptr<const BeneathRoot>(new BeneathRoot(std::move(fd), path));
}

std::shared_ptr<const BeneathRoot> BeneathRoot::subfolder(const QString& relative) const {
    UniqueFd fd = open(relative, O_PATH | O_DIRECTORY);
    return std::shared_ptr<const BeneathRoot>(new BeneathRoot(std::move(fd), pathOf(relative)));
}

QString BeneathRoot::pathOf(const QString& relative) const {
    return relative.isEmpty() ? path_ : path_ + QLatin1Char('/') + relative;
}

std::optional<QString> BeneathRoot::relativeOf(const QString& absolute) const {
    const QString clean = QDir::cleanPath(absolute);
    if (clean == path_) {
        return QString();
    }
    // The slash keeps siblings out: with path_ "/srv/in", "/srv/in/a/../b" is cleaned and gives
    // "b", while "/srv/incoming/b" is not below it. A root of "/" already ends in the slash and
    // gets no second one.
    const QString prefix = path_.endsWith(QLatin1Char('/')) ? path_ : path_ + QLatin1Char('/');
    if (!clean.startsWith(prefix)) {
        return std::nullopt;
    }
    return clean.mid(prefix.size());
}

UniqueFd BeneathRoot::open(const QString& relative, int flags, mode_t mode) const {
    const int fd = openBeneath(fd_.get(), encodedRelative(relative), flags, mode);
    if (fd < 0) {
        failFor(pathOf(relative), errno,
                (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0 ? "could not be written" : "could not be read");
    }
    return UniqueFd(fd);
}

std::optional<struct stat> BeneathRoot::statusIfExists(const QString& relative) const {
    // With both flags a link as the last name is opened as itself, so fstat describes the link. A
    // link earlier on the way still fails with ELOOP.
    const int fd = openBeneath(fd_.get(), encodedRelative(relative), O_PATH | O_NOFOLLOW, 0);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        failFor(pathOf(relative), errno);
    }
    const UniqueFd held(fd);
    struct stat info {};
    if (::fstat(held.get(), &info) != 0) {
        failFor(pathOf(relative), errno);
    }
    return info;
}

struct stat BeneathRoot::status(const QString& relative) const {
    if (auto found = statusIfExists(relative)) {
        return *found;
    }
    failFor(pathOf(relative), ENOENT);
}

QStringList BeneathRoot::childNames(const QString& relative) const {
    const UniqueFd folder = open(relative, O_RDONLY | O_DIRECTORY);
    // Cleared so that a value left by an earlier call is not taken for a failure when the folder
    // is simply empty.
    errno = 0;
    QStringList names = namesIn(folder.get());
    if (errno != 0 && names.isEmpty()) {
        failFor(pathOf(relative), errno);
    }
    return names;
}

// "a/b/c" gives the descriptor of "a/b" and the name "c"; "c" alone gives the root folder and "c".
// The name then goes to mkdirat or unlinkat without openat2's limits, so "", "." and ".." are
// refused with EINVAL, which also covers "a/" and the root itself.
std::pair<UniqueFd, QByteArray> BeneathRoot::openParent(const QString& relative) const {
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    const QString parent = slash < 0 ? QString() : relative.left(slash);
    const QString name = slash < 0 ? relative : relative.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        failFor(pathOf(relative), EINVAL);
    }
    return {open(parent, O_PATH | O_DIRECTORY), QFile::encodeName(name)};
}

void BeneathRoot::makeFolder(const QString& relative) const {
    const auto [parent, name] = openParent(relative);
    if (::mkdirat(parent.get(), name.constData(), 0755) != 0) {
        throw FileError::forErrno(QStringLiteral("The folder"), pathOf(relative),
                                  QStringLiteral("could not be created"), errno);
    }
}

void BeneathRoot::removeTree(const QString& relative) const {
    const auto [parent, name] = openParent(relative);
    if (const int code = removeTreeAt(parent.get(), name.constData()); code != 0) {
        throw FileError::forErrno(QStringLiteral("The item"), pathOf(relative),
                                  QStringLiteral("could not be deleted"), code);
    }
}

void BeneathRoot::replaceFile(const QString& name, QByteArrayView data, mode_t mode) const {
    const QString shown = pathOf(name);
    const QByteArray target = QFile::encodeName(name);
    const auto fail = [&shown](int code) {
        throw FileError::forErrno(QStringLiteral("The file"), shown, QStringLiteral("could not be written"),
                                  code);
    };
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // At most 1 + 64 + 5 + 16 = 86 bytes, so a long target name cannot push the temporary's
        // name over the usual limit of 255.
        temporary = '.' + target.left(64) + ".tmp-" +
                    QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        fd = ::openat(fd_.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      mode);
        // Only a name already taken is worth another random one; other failures end the attempt at
        // once.
        if (fd < 0 && errno != EEXIST) {
            fail(errno);
        }
    }
    if (fd < 0) {
        fail(EEXIST);
    }
    UniqueFd file(fd);
    int error = 0;
    for (qsizetype done = 0; done < data.size() && error == 0;) {
        const ssize_t written =
            ::write(file.get(), data.data() + done, static_cast<size_t>(data.size() - done));
        if (written < 0 && errno != EINTR) {
            error = errno;
        } else if (written > 0) {
            done += written;
        }
    }
    // Synced before the rename, or a crash could leave the target's name on content that never
    // reached the disk.
    if (error == 0 && ::fsync(file.get()) != 0) {
        error = errno;
    }
    file.reset();
    if (error == 0 && ::renameat(fd_.get(), temporary.constData(), fd_.get(), target.constData()) != 0) {
        error = errno;
    }
    // The code was saved in `error` because unlinkat may overwrite errno. Until the rename
    // succeeds the target is untouched, so removing the temporary undoes everything.
    if (error != 0) {
        ::unlinkat(fd_.get(), temporary.constData(), 0);
        fail(error);
    }
    // The rename lasts once the folder is synced; this descriptor only finds the folder.
    const UniqueFd folder(::openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL comes from file systems that cannot sync a folder and is accepted. Other failures
    // throw even though the new content already stands under its name.
    if (!folder || (::fsync(folder.get()) != 0 && errno != EINVAL)) {
        throw FileError::forErrno(QStringLiteral("The folder of the file"), shown,
                                  QStringLiteral("could not be synced"), errno);
    }
}

int removeTreeAt(int folderFd, const char* name) {
    if (::unlinkat(folderFd, name, 0) == 0) {
        return 0;
    }
    if (errno == ENOENT) {
        return 0;
    }
    // Linux answers EISDIR when unlink meets a folder, and POSIX names EPERM; both lead on to
    // trying the item as a folder.
    if (errno != EISDIR && errno != EPERM) {
        return errno;
    }
    // O_NOFOLLOW: a folder swapped for a link meanwhile is not entered.
    const int child = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) {
        // The item turned out to be a link or no folder at all, so one more unlink takes away that
        // entry itself.
        return errno == ELOOP || errno == ENOTDIR ? (::unlinkat(folderFd, name, 0) == 0 ? 0 : errno) : errno;
    }
    const UniqueFd held(child);
    int first = 0;
    // The names are all collected before the first removal, so the listing is not read while it
    // shrinks. A failing entry does not stop its siblings: if one gives EACCES, the rest are still
    // removed, and the ENOTEMPTY from removing the folder afterwards does not replace the EACCES
    // returned.
    for (const QString& entry : namesIn(held.get())) {
        const int code = removeTreeAt(held.get(), QFile::encodeName(entry).constData());
        first = first != 0 ? first : code;
    }
    if (::unlinkat(folderFd, name, AT_REMOVEDIR) != 0 && first == 0) {
        first = errno;
    }
    return first;
}

}  // namespace brimvale
