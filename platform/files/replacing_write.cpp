/*
 * Replaces a file's content by building a complete new file beside it and swapping the two names.
 * The old file stays open during the work as the source of the settings, and the folder is held by
 * a descriptor that the create, exchange and unlink calls share. coordinatedWrite is the separate
 * outer step that runs a writer under a FileCoordinator.
 */
#include "platform/files/replacing_write.h"

#include "core/atomic_file.h"
#include "core/file_error.h"
#include "platform/files/exclusive_rename.h"
#include "platform/files/metadata_copy.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QFileInfo>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {

namespace {

// A write may take fewer bytes than asked: if 4096 of 10000 are accepted, the next round starts at
// offset 4096 with 5904 left. EINTR repeats the same round, and empty input writes nothing.
void writeAll(int fd, const QByteArray& bytes) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            PosixError::throwErrno();
        }
        next += written;
        left -= written;
    }
}

// The new content beside the old file, with the old file's settings, ready to trade places.
void prepareReplacement(int folder, const QString& replacement, int oldFd, const QByteArray& bytes) {
    // O_EXCL refuses a name already in use, and 0600 keeps the content private until the old
    // file's mode is copied.
    UniqueFd fd(::openat(folder, replacement.toUtf8().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd) {
        PosixError::throwErrno();
    }
    writeAll(fd.get(), bytes);
    copyMetadata(oldFd, fd.get());
    // copyMetadata has just set the old modification time, so this must follow it. UTIME_OMIT
    // leaves the access time alone.
    const struct timespec now[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    // The content is flushed before the exchange, so the final name does not come to refer to data
    // still waiting to be written.
    if (::futimens(fd.get(), now) != 0 || ::fsync(fd.get()) != 0) {
        PosixError::throwErrno();
    }
}

}  // namespace

void coordinatedWrite(const QString& path, const std::function<void(const QString&)>& writer,
                      FileCoordinator& coordinator) {
    if (!coordinator.coordinate(path, true, writer)) {
        throw FileError(QStringLiteral("The file \"%1\" could not be saved.").arg(path), path);
    }
}

void writePreservingMetadata(const QByteArray& bytes, const QString& path,
                             const std::function<bool(const QString&)>& check) {
    if (!check(path)) {
        return;
    }
    const QFileInfo info(path);
    const QByteArray folderPath = info.absolutePath().toUtf8();
    UniqueFd folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be written"), errno);
    }
    const QString name = info.fileName();
    // With O_NOFOLLOW a symbolic link at the path fails with ELOOP and is reported as a FileError
    // instead of being replaced.
    UniqueFd old(::openat(folder.get(), name.toUtf8().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!old) {
        if (errno != ENOENT) {
            throw FileError::forErrno(QStringLiteral("The file"), path, QStringLiteral("could not be written"), errno);
        }
        AtomicFile::write(path, bytes);
        return;
    }
    // For doc.pdf this gives .doc.pdf.replace- followed by 12 hexadecimal digits.
    const QString replacement =
        QStringLiteral(".%1.replace-%2").arg(name, QUuid::createUuid().toString(QUuid::Id128).left(12));
    try {
        prepareReplacement(folder.get(), replacement, old.get(), bytes);
        exchangeAt(folder.get(), replacement, folder.get(), name);
    } catch (...) {
        ::unlinkat(folder.get(), replacement.toUtf8().constData(), 0);
        throw;
    }
    // The replacement's name now holds the old content; a failure to remove it loses nothing.
    ::unlinkat(folder.get(), replacement.toUtf8().constData(), 0);
    ::fsync(folder.get());
}

}  // namespace brimvale
