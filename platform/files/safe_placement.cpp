/*
 * Copies a file to its destination by way of a hidden sibling, so the final name appears only once
 * content and settings are complete. copyItemSafely moves to a queue of its own, lets place do the
 * copy and the rename there, then returns to the main thread, where the result or the stored
 * exception is delivered.
 */
#include "platform/files/safe_placement.h"

#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/files/content_copy.h"
#include "platform/files/exclusive_rename.h"
#include "platform/files/metadata_copy.h"
#include "platform/files/posix_error.h"
#include "platform/files/unique_fd.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace brimvale {
namespace {

// The copy sits in the destination's own folder because a rename cannot cross file systems. The
// UUID keeps simultaneous saves apart.
QString hiddenCopyPath(const QString& destination) {
    const QString name = QStringLiteral(".Brimvale-save-") +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return QFileInfo(destination).absolutePath() + QLatin1Char('/') + name;
}

void copyFileTo(const QString& source, const QString& copy) {
    const UniqueFd from(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!from) {
        PosixError::throwErrno();
    }
    // The type is read from the open descriptor, so it describes the very file that will be
    // copied. A folder gives EISDIR, any other kind that is not a regular file EINVAL.
    struct stat status {};
    if (::fstat(from.get(), &status) != 0) {
        PosixError::throwErrno();
    }
    if (!S_ISREG(status.st_mode)) {
        PosixError::throwCode(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
    const UniqueFd to(::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             0600));
    if (!to) {
        PosixError::throwErrno();
    }
    copyContent(from.get(), to.get());
    copyMetadata(from.get(), to.get());
}

// Either rename consumes the hidden name, so only the failure path has a copy to remove.
void place(const QString& source, const QString& destination, bool overwrite) {
    const QString copy = hiddenCopyPath(destination);
    try {
        copyFileTo(source, copy);
        if (overwrite) {
            if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(destination).constData()) != 0) {
                PosixError::throwErrno();
            }
        } else {
            try {
                // No look first: a file made between a look and the move would be replaced.
                renameExclusive(copy, destination);
            } catch (const PosixError& error) {
                // Only a taken destination is translated; other codes pass on as PosixError.
                if (error.code() == EEXIST) {
                    throw FileExistsError(destination);
                }
                throw;
            }
        }
    } catch (...) {
        removeItemIgnoringErrors(copy);
        throw;
    }
}

}  // namespace

FileExistsError::FileExistsError(const QString& path)
    : FileError(QStringLiteral("The file \"%1\" could not be saved because a file with the same name already exists.")
                    .arg(QFileInfo(path).fileName()),
                path, EEXIST) {}

// The strings are taken by value so that they live in the coroutine's frame; references could
// dangle once the caller goes on after the first suspension.
QCoro::Task<> copyItemSafely(QString source, QString destination, bool overwrite) {
    // Its own queue: copies of several captures run side by side.
    SerialQueue queue(QStringLiteral("safe copy"));
    co_await queue.schedule();
    // The exception is kept and thrown again after the switch, since co_await is not allowed
    // inside a catch handler and callers expect the failure on the main thread.
    std::exception_ptr failure;
    try {
        place(source, destination, overwrite);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await onMain();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void removeItemIgnoringErrors(const QString& path) {
    std::error_code ignored;
    // remove_all deletes a symbolic link itself, not its target, and a path that does not exist is
    // no error. The error_code overload reports file system failures without throwing.
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), ignored);
}

}  // namespace brimvale
