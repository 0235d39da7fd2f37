/*
 * Claims names for downloaded files, writes and sizes them, checks free space and moves finished
 * files into place. An instance owns one open descriptor for reading and writing at given offsets;
 * the functions that take a directory use none of its state. A file has to exist before it is
 * opened or prepared, since reserve() and moveIntoPlace() are what create files here. Both try the
 * same numbered names and let the kernel refuse a taken one, so no gap opens between a check and
 * its use. System failures are thrown as FileError, a lack of space or of names as DownloadError.
 */
#include "downloads/http/download_part_file.h"

#include "core/file_error.h"
#include "downloads/errors/download_error.h"
#include "downloads/names/download_file_name.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace brimvale {

namespace {

// Bounds both naming loops: the plain name first, then the suffixes (1) to (999).
constexpr int kCandidates = 1000;

[[noreturn]] void throwErrno(const QString& path, const QString& failed, int code) {
    throw FileError::forErrno(QStringLiteral("The file"), path, failed, code);
}

// Closes its descriptor on every way out of the copy below. Copying is deleted because two owners
// would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

QString joined(const QString& directory, const QString& name) {
    return QDir(directory).filePath(name);
}

[[noreturn]] void throwNoFreeName(const QString& directory) {
    throw DownloadError::fileSystem(QStringLiteral("No free file name in ") + directory);
}

// The user's extended attributes travel with a copy; others (security, system) are the
// destination file system's business.
void copyUserAttributes(int from, int to) {
    // A call without a buffer only asks for the size of the list. Zero means no attributes and -1
    // a failure; either way the copy goes on without them.
    const ssize_t listSize = ::flistxattr(from, nullptr, 0);
    if (listSize <= 0) {
        return;
    }
    std::vector<char> names(static_cast<std::size_t>(listSize));
    const ssize_t got = ::flistxattr(from, names.data(), names.size());
    // The list is a run of NUL-terminated names, so each step skips a name and its terminator. If
    // the second call failed, got is -1 and the loop never starts.
    for (ssize_t i = 0; i < got;) {
        const char* name = names.data() + i;
        const std::size_t length = std::strlen(name);
        if (std::strncmp(name, "user.", 5) == 0) {
            const ssize_t valueSize = ::fgetxattr(from, name, nullptr, 0);
            if (valueSize >= 0) {
                // The spare byte keeps the size above zero for an empty value, because fgetxattr
                // given size 0 reports the length instead of reading.
                std::vector<char> value(static_cast<std::size_t>(valueSize) + 1);
                const ssize_t read = ::fgetxattr(from, name, value.data(), value.size());
                if (read >= 0) {
                    ::fsetxattr(to, name, value.data(), std::size_t(read), 0);
                }
            }
        }
        i += ssize_t(length) + 1;
    }
}

// Copies up to `count` bytes from the current offsets; the bytes copied, or -1 with errno.
ssize_t copyThroughBuffer(int from, int to, off_t count) {
    std::vector<char> buffer(1 << 20);
    const ssize_t got =
        ::read(from, buffer.data(), std::size_t(std::min<off_t>(count, off_t(buffer.size()))));
    if (got <= 0) {
        return got;
    }
    // write may take fewer bytes than offered. The rest must follow here: the read has already
    // advanced the source's offset, so the next call would not see these bytes again.
    for (ssize_t done = 0; done < got;) {
        const ssize_t put = ::write(to, buffer.data() + done, std::size_t(got - done));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        done += put;
    }
    return got;
}

// Copies data and metadata into the reserved, empty target; returns 0 or the errno.
int copyFileWithMetadata(const QString& source, const QString& target) {
    const Descriptor from(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0) {
        return errno;
    }
    const Descriptor to(::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (to.get() < 0) {
        // errno is copied into the return value before the destructor of from runs, so its close
        // cannot change the result.
        return errno;
    }
    struct stat info {};
    if (::fstat(from.get(), &info) != 0) {
        return errno;
    }
    off_t remaining = info.st_size;
    while (remaining > 0) {
        // Null offsets make the kernel advance the positions of both descriptors, so the buffered
        // fallback carries on exactly where an earlier pass stopped.
        ssize_t copied = ::copy_file_range(from.get(), nullptr, to.get(), nullptr, std::size_t(remaining), 0);
        if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            // Most kernels copy between file systems of different kinds only through user space.
            copied = copyThroughBuffer(from.get(), to.get(), remaining);
        }
        if (copied < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // No more bytes although fstat promised some, as when the source shrank during the copy.
        // The remainder then becomes EIO below, so a short copy never counts as a whole one.
        if (copied == 0) {
            break;
        }
        remaining -= copied;
    }
    if (remaining != 0) {
        return EIO;
    }
    copyUserAttributes(from.get(), to.get());
    ::fchmod(to.get(), info.st_mode & 07777);
    // Set after the last write, which would otherwise leave the copy with the current time as its
    // modification time.
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::futimens(to.get(), times);
    // moveIntoPlace() deletes the source once this function returns 0, so the data is flushed
    // first.
    if (::fsync(to.get()) != 0) {
        return errno;
    }
    return 0;
}

}  // namespace

DownloadPartFile::DownloadPartFile(const QString& path) : path_(path) {
    // Without O_CREAT a missing file is an error instead of a new, empty one.
    descriptor_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor_ < 0) {
        throwErrno(path, QStringLiteral("could not be opened"), errno);
    }
}

DownloadPartFile::~DownloadPartFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void DownloadPartFile::write(QByteArrayView bytes, std::int64_t offset) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // pwrite may stop early, so all three values advance together: if 60 of 100 bytes at
        // offset 500 are taken, the next pass writes 40 at offset 560.
        const ssize_t written = ::pwrite(descriptor_, data, std::size_t(left), off_t(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno(path_, QStringLiteral("could not be written"), errno);
        }
        data += written;
        left -= written;
        offset += written;
    }
}

void DownloadPartFile::sync() {
    if (::fsync(descriptor_) != 0) {
        throwErrno(path_, QStringLiteral("could not be written"), errno);
    }
}

std::int64_t DownloadPartFile::size() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) {
        throwErrno(path_, QStringLiteral("could not be read"), errno);
    }
    return info.st_size;
}

// Can be far below size() while the file has holes: after prepare() with 10 MB, size() gives 10 MB
// even where the file system has stored next to nothing.
std::int64_t DownloadPartFile::allocatedBytes() const {
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) {
        throwErrno(path_, QStringLiteral("could not be read"), errno);
    }
    return std::int64_t(info.st_blocks) * 512;  // st_blocks counts 512-byte units whatever the block size
}

void DownloadPartFile::truncate(std::int64_t size) {
    if (::ftruncate(descriptor_, off_t(size)) != 0) {
        throwErrno(path_, QStringLiteral("could not be written"), errno);
    }
}

QString DownloadPartFile::candidateName(const QString& name, int n) {
    if (n == 0) {
        return name;
    }
    const DownloadFileName::Split split = DownloadFileName::splitExtension(name);
    // arg() applies to the suffix alone, so a "%1" inside the stem stays as it is. With stem "a",
    // extension "txt" and n = 2 the result is "a (2).txt".
    QString candidate = split.stem + QStringLiteral(" (%1)").arg(n);
    if (split.extension) {
        candidate += u'.' + *split.extension;
    }
    return candidate;
}

QString DownloadPartFile::reserve(const QString& directory, const QString& name) {
    for (int n = 0; n < kCandidates; ++n) {
        const QString path = joined(directory, candidateName(name, n));
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // The empty file stays behind as the claim on the name; only the descriptor is given up.
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) {
            throwErrno(path, QStringLiteral("could not be created"), errno);
        }
    }
    throwNoFreeName(directory);
}

void DownloadPartFile::prepare(const QString& path, std::optional<std::int64_t> totalBytes) {
    DownloadPartFile file(path);
    // Cutting to zero drops what an earlier attempt left, so growing the file again yields nothing
    // but zeros. With an unknown or zero total it stays empty.
    file.truncate(0);
    if (totalBytes && *totalBytes > 0) {
        file.truncate(*totalBytes);
    }
}

std::optional<std::int64_t> DownloadPartFile::availableBytes(const QString& directory) {
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(directory).constData(), &info) != 0) {
        return std::nullopt;
    }
    // f_bavail leaves out the blocks kept for privileged users, and it counts in units of
    // f_frsize, not f_bsize.
    return std::int64_t(info.f_bavail) * std::int64_t(info.f_frsize);
}

void DownloadPartFile::ensureFreeSpace(const QString& directory, std::optional<std::int64_t> rest,
                                       std::int64_t reserve, std::int64_t others) {
    reserve = std::max<std::int64_t>(reserve, 0);
    others = std::max<std::int64_t>(others, 0);
    // With rest 800, others 150 and reserve 100 this is 1050; if 900 are available, the sentence
    // asks for 150 more. An unknown rest counts as 0, so only the other two are checked.
    const std::int64_t wanted = std::max<std::int64_t>(rest.value_or(0), 0) + others + reserve;
    if (wanted <= 0) {
        return;
    }
    const std::optional<std::int64_t> available = availableBytes(directory);
    // A volume reporting nothing available is full, not unknown.
    if (available && *available < wanted) {
        // With rest unknown the true shortfall is unknown too, so no amount is passed on.
        throw DownloadError::diskFull(shortfallSentence(
            directory, rest ? std::optional<std::int64_t>(wanted - *available) : std::nullopt, reserve,
            others));
    }
}

DownloadSentence DownloadPartFile::shortfallSentence(const QString& directory,
                                                     std::optional<std::int64_t> missing,
                                                     std::int64_t reserve, std::int64_t others) {
    // One way of naming a folder in every sentence: "/home/u/Downloads", never ".../Downloads/".
    const DownloadSentenceValue folder{QDir::toNativeSeparators(QDir::cleanPath(directory)), std::nullopt};
    const auto size = [](std::int64_t bytes) { return DownloadSentenceValue{{}, bytes}; };
    if (!missing || *missing <= 0) {
        if (reserve <= 0) {
            return {QStringLiteral("Free some space in %1."), {folder}};
        }
        return {QStringLiteral("Free some space in %1. Brimvale keeps %2 free there."),
                {folder, size(reserve)}};
    }
    // The values must stand in the order of the placeholders, and here the folder is %2, not %1 as
    // in the sentences without an amount.
    if (others > 0) {
        return {QStringLiteral("Free at least %1 more in %2. Downloads running there still need %3, and "
                               "Brimvale keeps %4 free."),
                {size(*missing), folder, size(others), size(reserve)}};
    }
    if (reserve <= 0) {
        return {QStringLiteral("Free at least %1 more in %2."), {size(*missing), folder}};
    }
    return {QStringLiteral("Free at least %1 more in %2. Brimvale keeps %3 free there."),
            {size(*missing), folder, size(reserve)}};
}

QString DownloadPartFile::moveIntoPlace(const QString& source, const QString& directory,
                                        const QString& name) {
    const QByteArray from = QFile::encodeName(source);
    for (int n = 0; n < kCandidates; ++n) {
        const QString target = joined(directory, candidateName(name, n));
        const QByteArray to = QFile::encodeName(target);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            return target;
        }
        // Saved at once, because the calls that follow may overwrite errno.
        const int failure = errno;
        if (failure == EEXIST) {
            continue;
        }
        // Another volume, or a file system without exclusive rename (EINVAL, ENOSYS where
        // ENOTSUP is meant): claim the name with an exclusive create first, so the rename or copy
        // can only ever land on our own empty reservation.
        const bool crossVolume = failure == EXDEV;
        if (!crossVolume && failure != EINVAL && failure != ENOSYS && failure != ENOTSUP) {
            throwErrno(source, QStringLiteral("could not be moved"), failure);
        }
        const int reservation = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (reservation < 0) {
            // Someone took the name since the failed rename, so the next number is tried.
            if (errno == EEXIST) {
                continue;
            }
            throwErrno(target, QStringLiteral("could not be created"), errno);
        }
        ::close(reservation);
        int outcome = 0;
        if (crossVolume) {
            outcome = copyFileWithMetadata(source, target);
            if (outcome == 0) {
                ::unlink(from.constData());
                return target;
            }
        } else {
            if (::rename(from.constData(), to.constData()) == 0) {
                return target;
            }
            // Kept before the unlink below, which removes the reservation or a partial copy. The
            // source is still in place then, so the move can be tried again.
            outcome = errno;
        }
        ::unlink(to.constData());
        throwErrno(source, QStringLiteral("could not be moved"), outcome);
    }
    throwNoFreeName(directory);
}

}  // namespace brimvale
