/*
 * Wraps single system calls on full paths or open descriptors and turns their errno into a
 * FileError naming the path. `statusIfExists` is the base for `status` and `removeTree`, and it
 * looks with lstat so that a link is seen as a link. The functions keep no state between calls, so
 * each answer holds only for the moment it was taken.
 */
#include "files/file_batch_files.h"

#include "core/file_error.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace brimvale::batchfs {

std::optional<ItemStatus> statusIfExists(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        // Only ENOENT counts as absent. A path that runs through a regular file gives ENOTDIR and
        // throws like any other failure.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throw FileError::forErrno(QStringLiteral("The item"), path, QStringLiteral("could not be read"),
                                  errno);
    }
    ItemStatus status;
    status.link = S_ISLNK(info.st_mode);
    status.directory = S_ISDIR(info.st_mode);
    status.regular = S_ISREG(info.st_mode);
    status.size = static_cast<std::int64_t>(info.st_size);
    status.device = info.st_dev;
    status.inode = info.st_ino;
    return status;
}

ItemStatus status(const QString& path) {
    if (auto found = statusIfExists(path)) {
        return *found;
    }
    throw FileError::forErrno(QStringLiteral("The item"), path, QStringLiteral("could not be read"), ENOENT);
}

// Every lstat failure reads as false here, a folder that may not be searched included;
// `statusIfExists` throws in that case. A dangling link counts as existing.
bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QStringList childNames(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) {
        throw FileError::forErrno(QStringLiteral("The folder"), folder, QStringLiteral("could not be read"),
                                  errno);
    }
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String("..")) {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    // The names stay in the order readdir gave them, which is not sorted.
    return names;
}

namespace {

// Decides by the file system's type alone, so nothing has to be created in the folder to find out.
// A type that is not listed counts as case-sensitive.
bool foldsCase(const struct statfs& info) {
    constexpr long kExfat = 0x2011BAB0;
    constexpr long kNtfs = 0x5346544e;
    constexpr long kVfat = MSDOS_SUPER_MAGIC;
    constexpr long kSmb2 = 0xFE534D42;
    constexpr long kCifs = 0xFF534D42;
    const long type = static_cast<long>(info.f_type);
    return type == kExfat || type == kNtfs || type == kVfat || type == kSmb2 || type == kCifs;
}

}  // namespace

bool isCaseInsensitiveVolume(const QString& folder) {
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0) {
        throw FileError::forErrno(QStringLiteral("The folder"), folder, QStringLiteral("could not be read"),
                                  errno);
    }
    return foldsCase(info);
}

// Asks about the folder already open, so the answer stays right even if its path has come to mean
// something else; `folder` serves the message only.
bool isCaseInsensitiveVolume(int folderFd, const QString& folder) {
    struct statfs info {};
    if (::fstatfs(folderFd, &info) != 0) {
        throw FileError::forErrno(QStringLiteral("The folder"), folder, QStringLiteral("could not be read"),
                                  errno);
    }
    return foldsCase(info);
}

void removeTree(const QString& path, bool strict) {
    const auto found = statusIfExists(path);
    if (!found) {
        return;
    }
    // lstat does not look through a link, so a link to a folder goes to unlink below and its
    // target keeps its content. A real folder is emptied first because rmdir takes only empty
    // ones.
    if (found->directory && !found->link) {
        for (const QString& name : childNames(path)) {
            removeTree(path + QLatin1Char('/') + name, strict);
        }
        if (::rmdir(QFile::encodeName(path).constData()) != 0 && strict) {
            throw FileError::forErrno(QStringLiteral("The folder"), path,
                                      QStringLiteral("could not be removed"), errno);
        }
        return;
    }
    if (::unlink(QFile::encodeName(path).constData()) != 0 && strict) {
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be removed"),
                                  errno);
    }
}

void makeFolder(const QString& path) {
    // The umask is taken off 0755 as usual.
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0) {
        throw FileError::forErrno(QStringLiteral("The folder"), path, QStringLiteral("could not be created"),
                                  errno);
    }
}

// Growing fills the new part with zero bytes. The file position does not move, so a caller that
// writes next has to place it.
void truncateTo(int fd, const QString& path, std::int64_t length) {
    if (::ftruncate(fd, static_cast<off_t>(length)) != 0) {
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be written"),
                                  errno);
    }
}

void writeAll(int fd, const QString& path, const char* data, std::int64_t size) {
    std::int64_t written = 0;
    while (written < size) {
        // write may take less than asked: with 10 bytes to go and 6 taken, the next round passes
        // data + 6 and a size of 4. A size of 0 never reaches the call.
        const ssize_t n = ::write(fd, data + written, static_cast<size_t>(size - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 sets no errno, so ENOSPC is reported instead of a stale value, and the
        // loop cannot spin without progress.
        if (n <= 0) {
            throw FileError::forErrno(QStringLiteral("The file"), path,
                                      QStringLiteral("could not be written"), n < 0 ? errno : ENOSPC);
        }
        written += n;
    }
}

}  // namespace brimvale::batchfs
