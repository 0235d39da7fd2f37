#include "core/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

// Closes on scope exit; for paths where a failure is already being reported.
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
    bool valid() const { return fd_ >= 0; }
    // Closes now and returns 0 or the errno of close().
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

[[noreturn]] void throwWriteError(const QString& path, int code) {
    throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be written"), code);
}

[[noreturn]] void throwReadError(const QString& path, int code) {
    throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be read"), code);
}

int writeAll(int fd, QByteArrayView data) {
    const char* next = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        next += written;
        left -= written;
    }
    return 0;
}

// Makes the folder's entries (a rename, a new name) durable. Returns 0 or an errno; file systems
// that cannot sync a folder report EINVAL, which is no failure of ours.
int syncFolder(const QString& folder) {
    Descriptor fd(::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) {
        return errno;
    }
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        return errno;
    }
    return 0;
}

// The temporary's name keeps a short form of the final name, so that a leftover is recognisable,
// while staying within the 255 bytes a name may have.
QString temporaryPath(const QString& folder, const QString& name) {
    const quint64 random = QRandomGenerator::global()->generate64();
    return folder + QStringLiteral("/.") + name.left(64) + QStringLiteral(".tmp-") +
           QString::number(random, 16);
}

// rename() that fails with EEXIST instead of replacing an existing file.
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // File systems without RENAME_NOREPLACE: link() refuses an existing name just the same.
    if (::link(from.constData(), to.constData()) != 0) {
        return errno;
    }
    ::unlink(from.constData());
    return 0;
}

}  // namespace

void AtomicFile::write(const QString& path, QByteArrayView data, mode_t mode) {
    const QFileInfo info(path);
    const QString folder = info.path();
    const QString name = info.fileName();
    if (name.isEmpty()) {
        throwWriteError(path, EISDIR);
    }

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = encoded(temporaryPath(folder, name));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) {
            throwWriteError(path, errno);
        }
    }
    if (fd < 0) {
        throwWriteError(path, EEXIST);
    }

    Descriptor file(fd);
    int error = writeAll(file.get(), data);
    if (error == 0 && ::fsync(file.get()) != 0) {
        error = errno;
    }
    const int closeError = file.close();
    if (error == 0) {
        error = closeError;
    }
    if (error == 0 && ::rename(temporary.constData(), encoded(path).constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.constData());
        throwWriteError(path, error);
    }

    if (const int syncError = syncFolder(folder); syncError != 0) {
        throw FileError::forErrno(QStringLiteral("The folder of the file"), path,
                                  QStringLiteral("could not be synced"), syncError);
    }
}

QString setAsideDamaged(const QString& path, qsizetype idCharacters) {
    const QFileInfo info(path);
    const QString folder = info.path();
    const QString name = info.fileName();
    // The last full stop that is not the first character splits off the suffix: ".conf" alone is
    // a hidden name without one.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    const qsizetype length = std::clamp<qsizetype>(idCharacters, 1, 36);
    const QByteArray from = encoded(path);
    constexpr int kMaxAttempts = 100;
    int error = EEXIST;
    for (int attempt = 0; attempt < kMaxAttempts && error == EEXIST; ++attempt) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(length);
        const QString target = folder + QLatin1Char('/') + stem + QStringLiteral(".corrupt-") + id + suffix;
        error = renameWithoutReplacing(from, encoded(target));
        if (error == 0) {
            // Best effort: the file is aside either way; a lost rename only brings it back.
            syncFolder(folder);
            return target;
        }
    }
    throw FileError::forErrno(QStringLiteral("The damaged file"), path,
                              QStringLiteral("could not be moved aside"), error);
}

bool isSetAsideCopy(const QString& fileName) {
    static const QRegularExpression kCopy(QStringLiteral("\\.corrupt-[0-9A-F-]{1,36}(\\.[^.]*)?$"));
    return kCopy.match(fileName).hasMatch();
}

std::optional<QByteArray> readFile(const QString& path, qint64 maxBytes) {
    Descriptor file(::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        throwReadError(path, errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        throwReadError(path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throw FileError(QStringLiteral("The file \"%1\" is not a regular file.").arg(path), path);
    }
    const auto tooLarge = [&] {
        return FileError(QStringLiteral("The file \"%1\" is larger than %2 bytes.").arg(path).arg(maxBytes),
                         path);
    };
    if (status.st_size > maxBytes) {
        throw tooLarge();
    }

    // The size is only a hint: the file may grow while it is read, so reading stops one byte past
    // the limit at most.
    QByteArray content;
    content.reserve(static_cast<qsizetype>(status.st_size) + 1);
    constexpr qsizetype kChunk = 64 * 1024;
    while (true) {
        const qsizetype used = content.size();
        const qint64 remaining = maxBytes - used;
        const qsizetype chunk = remaining < kChunk ? static_cast<qsizetype>(remaining) + 1 : kChunk;
        content.resize(used + chunk);
        const ssize_t got = ::read(file.get(), content.data() + used, static_cast<size_t>(chunk));
        if (got < 0) {
            content.resize(used);
            if (errno == EINTR) {
                continue;
            }
            throwReadError(path, errno);
        }
        content.resize(used + got);
        if (got == 0) {
            break;
        }
        if (content.size() > maxBytes) {
            throw tooLarge();
        }
    }
    return content;
}

}  // namespace brimvale
