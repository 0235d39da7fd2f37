/*
 * Answers questions about single paths straight from the file system, turning names into the
 * system's bytes with QFile::encodeName before each C call. The checks use lstat, so they describe
 * a link itself and not its target.
 */
#include "git/service/git_paths.h"

#include <QFile>

#include <stdlib.h>
#include <sys/stat.h>

namespace brimvale::git_paths {

QString resolvedOrSame(const QString& path) {
    // Given a null buffer, realpath allocates the result, which is freed once it has been decoded.
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    const QString result = QFile::decodeName(resolved);
    ::free(resolved);
    return result;
}

bool exists(const QString& path) {
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool isFolder(const QString& path) {
    struct stat status = {};
    // A link to a folder is not a folder here, since lstat does not follow it.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<QString> readFirstLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Metadata lines are short; a megabyte is far beyond any of them.
    const QByteArray bytes = file.read(1024 * 1024);
    // An empty file is no failure: it reads without an error and gives an empty line.
    if (bytes.isNull() && file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    const qsizetype end = bytes.indexOf('\n');
    return QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
}

// A path cannot contain NUL, so records laid end to end stay distinct. The nanoseconds are not
// padded: 12 bytes changed 5 ns past second 100 give "12:100.5".
QByteArray pathRecord(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    QByteArray record = encoded;
    record.append('\0');
    struct stat status = {};
    if (::lstat(encoded.constData(), &status) != 0) {
        record.append('-');
    } else if (S_ISDIR(status.st_mode)) {
        record.append("folder");
    } else {
        record.append(QByteArray::number(static_cast<qlonglong>(status.st_size)));
        record.append(':');
        record.append(QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_sec)));
        record.append('.');
        record.append(QByteArray::number(static_cast<qlonglong>(status.st_mtim.tv_nsec)));
    }
    record.append('\0');
    return record;
}

}  // namespace brimvale::git_paths
