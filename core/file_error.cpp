#include "core/file_error.h"

#include <cstring>
#include <utility>

namespace brimvale {

FileError::FileError(QString sentence, QString path, int code)
    : Error(std::move(sentence)), path_(std::move(path)), code_(code) {}

FileError FileError::forErrno(const QString& what, const QString& path, const QString& failed, int code) {
    // The GNU strerror_r, thread-safe where strerror is not; it may return a static string.
    char buffer[256];
    const QString reason = QString::fromLocal8Bit(strerror_r(code, buffer, sizeof buffer));
    return FileError(QStringLiteral("%1 \"%2\" %3 (%4).").arg(what, path, failed, reason), path, code);
}

}  // namespace brimvale
