/*
 * Stores a file's source address, and its referring page when known, as UTF-8 extended attributes;
 * a missing path or a directory is left alone.
 */
#include "downloads/queue/download_origin_mark.h"

#include <QFile>
#include <QFileInfo>

#include <sys/xattr.h>

namespace brimvale {

void markDownloadOrigin(const QString& path, const QString& origin, const std::optional<QString>& referrer) {
    if (!QFileInfo(path).isFile()) {
        return;
    }
    // The system call needs the path in the local file name encoding.
    const QByteArray file = QFile::encodeName(path);
    const QByteArray url = origin.toUtf8();
    ::setxattr(file.constData(), "user.xdg.origin.url", url.constData(), size_t(url.size()), 0);
    if (referrer) {
        const QByteArray page = referrer->toUtf8();
        ::setxattr(file.constData(), "user.xdg.referrer.url", page.constData(), size_t(page.size()), 0);
    }
}

}  // namespace brimvale
