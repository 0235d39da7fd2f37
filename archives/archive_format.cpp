/*
 * Maps the archive formats to their display text, file ending and writability, and maps a file
 * name back to a format. The ending is derived from the display text, so changing one also changes
 * which names are recognised.
 */
#include "archives/archive_format.h"

#include <QtGlobal>

#include <algorithm>

namespace brimvale {

QString rawValue(ArchiveFormat format) {
    switch (format) {
        case ArchiveFormat::zip:
            return QStringLiteral("ZIP");
        case ArchiveFormat::sevenZip:
            return QStringLiteral("7Z");
        case ArchiveFormat::tarGzip:
            return QStringLiteral("TAR.GZ");
        case ArchiveFormat::rar:
            return QStringLiteral("RAR");
    }
    Q_UNREACHABLE();
}

QString fileExtension(ArchiveFormat format) {
    return rawValue(format).toLower();
}

bool isWritable(ArchiveFormat format) {
    return std::find(kWritableArchiveFormats.begin(), kWritableArchiveFormats.end(), format) !=
           kWritableArchiveFormats.end();
}

std::optional<ArchiveFormat> archiveFormatForFileName(const QString& fileName) {
    const QString lower = fileName.toLower();
    if (lower.endsWith(QLatin1String(".tar.gz")) || lower.endsWith(QLatin1String(".tgz"))) {
        return ArchiveFormat::tarGzip;
    }
    for (const ArchiveFormat format : kAllArchiveFormats) {
        // tarGzip is skipped because both of its endings were tested above. The leading dot keeps
        // a name such as "myzip" from matching "zip".
        if (format != ArchiveFormat::tarGzip && lower.endsWith(QLatin1Char('.') + fileExtension(format))) {
            return format;
        }
    }
    return std::nullopt;
}

}  // namespace brimvale
