/*
 * Moves a finished file into a folder under a name that must still be free, and answers false when
 * it is taken. The public functions narrow down to the last one, which tries a rename first and
 * turns to a copy only when source and target lie on different file systems. Both ways leave the
 * test for a taken name to the kernel, so no other process can slip a file in between a test and
 * the move.
 */
#include "files/received_file_placement.h"

#include "core/file_error.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimvale {
namespace {

[[noreturn]] void failWith(const QString& path, const char* what, int code) {
    throw FileError::forErrno(QStringLiteral("The file"), path, QString::fromUtf8(what), code);
}

// Copies `source` into a hidden temporary beside the target, syncs it, then links it in under
// the target's name (link() never replaces) and drops the temporary name.
bool copyWithoutReplacing(int sourceFolderFd, const QByteArray& from, const QString& source, int folderFd,
                          const QString& target, const QByteArray& to) {
    // Made in the target folder because a hard link cannot cross file systems.
    const QByteArray temporary = to + ".brimvale-copy";
    // O_NOFOLLOW makes a source that is a symbolic link fail here instead of copying what it
    // points to.
    const int in = ::openat(sourceFolderFd, from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) {
        failWith(source, "could not be read", errno);
    }
    const int out =
        ::openat(folderFd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        failWith(target, "could not be written", code);
    }
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        ssize_t written = 0;
        // write() may take fewer bytes than asked: with 65536 read and 40000 written, the next
        // turn writes the remaining 25536 from offset 40000.
        while (got > 0 && written < got) {
            const ssize_t n = ::write(out, buffer + written, static_cast<size_t>(got - written));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                ok = false;
                break;
            }
            written += n;
        }
        if (got < 0 || !ok) {
            ok = false;
            break;
        }
    }
    const int code = errno;
    // Synced before the link below, so the final name never stands for bytes still waiting to
    // reach the disk.
    ok = ok && ::fsync(out) == 0;
    ::close(in);
    ::close(out);
    if (!ok) {
        ::unlinkat(folderFd, temporary.constData(), 0);
        failWith(target, "could not be written", code);
    }
    const int linked = ::linkat(folderFd, temporary.constData(), folderFd, to.constData(), 0);
    // Kept at once, since the unlinkat() that follows may change errno.
    const int linkError = errno;
    ::unlinkat(folderFd, temporary.constData(), 0);
    if (linked != 0) {
        if (linkError == EEXIST) {
            return false;
        }
        failWith(target, "could not be written", linkError);
    }
    ::unlinkat(sourceFolderFd, from.constData(), 0);
    return true;
}

}  // namespace

bool placeWithoutReplacing(const QString& source, const QString& folder, const QString& name) {
    // O_PATH is enough, as the descriptor only anchors the calls that take a name relative to it.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        failWith(folder + QLatin1Char('/') + name, "could not be moved into place", errno);
    }
    try {
        const bool placed = placeWithoutReplacingAt(source, folderFd, folder, name);
        ::close(folderFd);
        return placed;
    } catch (...) {
        ::close(folderFd);
        throw;
    }
}

bool placeWithoutReplacingAt(const QString& source, int folderFd, const QString& folderPath,
                             const QString& name) {
    // With AT_FDCWD a relative source is resolved against the working directory; an absolute one
    // ignores it.
    return placeWithoutReplacingFrom(AT_FDCWD, source, source, folderFd, folderPath, name);
}

bool placeWithoutReplacingFrom(int sourceFolderFd, const QString& sourceName, const QString& sourcePath,
                               int folderFd, const QString& folderPath, const QString& name) {
    const QString target = folderPath + QLatin1Char('/') + name;
    const QByteArray from = QFile::encodeName(sourceName);
    const QByteArray to = QFile::encodeName(name);
    // RENAME_NOREPLACE joins the test and the move in one step; a plain rename would overwrite an
    // existing file.
    if (::renameat2(sourceFolderFd, from.constData(), folderFd, to.constData(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (errno == EXDEV) {
        return copyWithoutReplacing(sourceFolderFd, from, sourcePath, folderFd, target, to);
    }
    failWith(target, "could not be moved into place", errno);
}

}  // namespace brimvale
