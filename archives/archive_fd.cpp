/*
 * Wraps the descriptor-relative file calls so that archive code steps from one open folder to the
 * next. A shared Owned holds each descriptor, and failed calls in throwing methods pass errno
 * through throwErrno() to become an ArchiveFailure. makeDirectories() is built on open(), and
 * removeContents() calls itself on each subfolder with the help of entryNames() and isSameFile().
 */
#include "archives/archive_fd.h"

#include "archives/archive_failure.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace brimvale {

namespace {

[[noreturn]] void throwErrno(int error) {
    throw ArchiveFailure::fromErrno(error);
}

// Retries when a signal interrupts the call. On failure errno is that of the last attempt, so
// callers must read it before making another system call.
int openAt(int parent, const QByteArray& name, int flags) {
    int fd = -1;
    do {
        fd = ::openat(parent, name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

int archiveDirectoryMode() {
    // O_NOFOLLOW guards only the last component of a path, which is why open() passes one
    // component at a time. O_CLOEXEC keeps the descriptor out of programs started later.
    return O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
}

int archiveItemMode() {
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang. These flags also open a
    // folder, so a caller that needs a regular file must check status().
    return O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
}

ArchiveFD::Owned::~Owned() {
    if (fd >= 0) {
        ::close(fd);
    }
}

ArchiveFD::ArchiveFD(int fd) : owned_(std::make_shared<Owned>(fd)) {}

ArchiveFD ArchiveFD::openPath(const QString& path, bool directory) {
    const int fd = openAt(AT_FDCWD, path.toUtf8(), directory ? archiveDirectoryMode() : archiveItemMode());
    if (fd < 0) {
        throwErrno(errno);
    }
    return ArchiveFD(fd);
}

ArchiveFD ArchiveFD::open(const QStringList& components, bool directory) const {
    // The copy shares this descriptor. Each assignment below drops the previous folder, so
    // intermediate descriptors close as the walk moves on.
    ArchiveFD current = *this;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        // For {"a", "b", "f"} with directory false, "a" and "b" open in folder mode and "f" in
        // item mode.
        const int flags = !last || directory ? archiveDirectoryMode() : archiveItemMode();
        const int fd = openAt(current.value(), components[i].toUtf8(), flags);
        if (fd < 0) {
            throwErrno(errno);
        }
        current = ArchiveFD(fd);
    }
    return current;
}

struct stat ArchiveFD::status() const {
    struct stat info {};
    if (::fstat(value(), &info) != 0) {
        throwErrno(errno);
    }
    return info;
}

QStringList ArchiveFD::entryNames() const {
    // A fresh open of "." has its own read position, and closedir() may close it. A duplicate
    // would share the position, and a second listing would start where the first ended.
    const int fd = openAt(value(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throwErrno(errno);
    }
    DIR* stream = ::fdopendir(fd);
    if (stream == nullptr) {
        // Saved first, because close() may change errno.
        const int error = errno;
        ::close(fd);
        throwErrno(error);
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> closer(stream, ::closedir);
    QStringList names;
    for (;;) {
        // readdir() returns null both at the end and on an error; only errno, cleared before each
        // call, tells them apart after the loop.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr) {
            break;
        }
        const QByteArray bytes(entry->d_name, static_cast<qsizetype>(strnlen(entry->d_name, 1024)));
        if (bytes == "." || bytes == "..") {
            continue;
        }
        const QString name = QString::fromUtf8(bytes);
        // Decoding replaces invalid bytes, so such a name does not encode back to the same bytes
        // and could not be used to reach its entry.
        if (name.toUtf8() != bytes) {
            throw ArchiveFailure(ArchiveFailure::Case::unsafePath, QStringLiteral("Invalid UTF-8"));
        }
        names.append(name);
    }
    if (errno != 0) {
        throwErrno(errno);
    }
    return names;
}

ArchiveFD ArchiveFD::makeDirectories(const QStringList& components) const {
    ArchiveFD current = *this;
    for (const QString& component : components) {
        const QByteArray name = component.toUtf8();
        // EEXIST is accepted for any kind of item; the open in folder mode that follows refuses a
        // file or a link of that name.
        if (::mkdirat(current.value(), name.constData(), 0700) != 0 && errno != EEXIST) {
            throwErrno(errno);
        }
        current = current.open({component}, true);
    }
    return current;
}

ArchiveFD ArchiveFD::createFile(const QString& name) const {
    const QByteArray bytes = name.toUtf8();
    int fd = -1;
    do {
        // O_EXCL makes any existing name fail with EEXIST, even a dangling link. The descriptor is
        // write-only, so read() on it throws.
        fd = ::openat(value(), bytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throwErrno(errno);
    }
    return ArchiveFD(fd);
}

int64_t ArchiveFD::availableBytes(uint64_t blocksAvailable, uint64_t blockSize) {
    constexpr auto kMax = std::numeric_limits<int64_t>::max();
    // Capped before the cast, since a larger unsigned value would turn negative. 2^62 blocks of
    // 4096 bytes then overflow the product, which gives the maximum.
    const uint64_t blocks = std::min<uint64_t>(blocksAvailable, static_cast<uint64_t>(kMax));
    int64_t product = 0;
    if (__builtin_mul_overflow(static_cast<int64_t>(blocks),
                               static_cast<int64_t>(std::min<uint64_t>(blockSize, kMax)), &product)) {
        return kMax;
    }
    return product < 0 ? 0 : product;
}

int64_t ArchiveFD::availableBytes() const {
    struct statfs info {};
    if (::fstatfs(value(), &info) != 0) {
        throwErrno(errno);
    }
    // f_bavail leaves out the blocks reserved for privileged users, which f_bfree would include.
    return availableBytes(static_cast<uint64_t>(info.f_bavail), static_cast<uint64_t>(info.f_bsize));
}

void ArchiveFD::requireExclusiveRename() const {}

void ArchiveFD::setModificationTime(int64_t seconds) const {
    if (seconds == std::numeric_limits<int64_t>::min()) {
        return;
    }
    const struct stat info = status();
    // futimens() sets both times at once, so the current access time is read and passed back with
    // its nanoseconds.
    const timespec times[2] = {info.st_atim, timespec{static_cast<time_t>(seconds), 0}};
    if (::futimens(value(), times) != 0) {
        throwErrno(errno);
    }
}

void ArchiveFD::setPermissions(mode_t mode) const {
    if (::fchmod(value(), mode) != 0) {
        throwErrno(errno);
    }
}

// Inode numbers are unique only within one device, so both are compared. A failed fstat() answers
// false, which makes the deleting callers leave the folder.
bool ArchiveFD::isSameFile(const ArchiveFD& other) const noexcept {
    struct stat mine {};
    struct stat theirs {};
    if (::fstat(value(), &mine) != 0 || ::fstat(other.value(), &theirs) != 0) {
        return false;
    }
    return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

void ArchiveFD::removeContents() const noexcept {
    QStringList names;
    try {
        // All names are collected before anything is deleted, so deletions cannot disturb the
        // listing. If listing fails, this folder is left as it is.
        names = entryNames();
    } catch (...) {
        return;
    }
    for (const QString& name : names) {
        const QByteArray bytes = name.toUtf8();
        // A folder extracted with its stored mode may deny its owner entry or writing; this
        // folder is the operation's own, so the owner's rights are given back to empty it.
        struct stat item {};
        // A folder with mode 0550 becomes 0750: only the missing owner bits are added.
        if (::fstatat(value(), bytes.constData(), &item, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(item.st_mode) &&
            (item.st_mode & S_IRWXU) != S_IRWXU) {
            ::fchmodat(value(), bytes.constData(), item.st_mode | S_IRWXU, 0);
        }
        // The open doubles as the type test. Files and links fail it and are unlinked, a link
        // without touching its target; a folder that cannot be opened stays, because unlinkat()
        // without AT_REMOVEDIR refuses folders.
        const int fd = openAt(value(), bytes, archiveDirectoryMode());
        if (fd < 0) {
            ::unlinkat(value(), bytes.constData(), 0);
            continue;
        }
        const ArchiveFD child(fd);
        child.removeContents();
        // The name may lead elsewhere by now, so it is opened again and removed only if it is
        // still the folder just emptied.
        const int again = openAt(value(), bytes, archiveDirectoryMode());
        if (again < 0) {
            continue;
        }
        if (ArchiveFD(again).isSameFile(child)) {
            ::unlinkat(value(), bytes.constData(), AT_REMOVEDIR);
        }
    }
}

QByteArray ArchiveFD::read(qint64 count, qint64 offset) const {
    Q_ASSERT(count >= 0);
    QByteArray buffer(count, '\0');
    ssize_t got = -1;
    do {
        // pread() leaves the file position alone, so copies sharing the descriptor do not disturb
        // each other. It may return less than asked, and nothing at the end of the file.
        got = ::pread(value(), buffer.data(), static_cast<size_t>(count), offset);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        throwErrno(errno);
    }
    buffer.truncate(got);
    return buffer;
}

}  // namespace brimvale
