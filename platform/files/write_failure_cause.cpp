/*
 * Turns a failed write's errno and its folder into a cause for the user, and gets that errno out
 * of a caught exception.
 */
#include "platform/files/write_failure_cause.h"

#include "core/file_error.h"
#include "platform/files/posix_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/statvfs.h>
#include <unistd.h>

namespace brimvale {

namespace {

// Climbs to the nearest existing folder: for /a/b/c with just /a present it returns /a.
QString existingFolder(const QString& folder) {
    QString path = QDir::cleanPath(folder);
    while (!path.isEmpty() && path != QStringLiteral("/") && !QFileInfo(path).isDir()) {
        path = QFileInfo(path).path();
    }
    return path;
}

}  // namespace

WriteFailureCause writeFailureCause(int code, const QString& folder) {
    if (code == ENOSPC || code == EDQUOT) {
        return WriteFailureCause::full;
    }
    const QByteArray path = QFile::encodeName(existingFolder(folder));
    struct statvfs volume {};
    // Tested before permissions, because access with W_OK fails on a read-only volume too.
    if (code == EROFS || (::statvfs(path.constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0)) {
        return WriteFailureCause::readOnly;
    }
    if (code == EACCES || code == EPERM || ::access(path.constData(), W_OK) != 0) {
        return WriteFailureCause::notPermitted;
    }
    return WriteFailureCause::other;
}

int failureErrno(std::exception_ptr failure) {
    // Rethrowing is how the type is found; failure must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const PosixError& error) {
        return error.code();
    } catch (const FileError& error) {
        return error.code();
    } catch (...) {
        return 0;
    }
}

}  // namespace brimvale
