/*
 * Classifies one URL as a directory, an archive, an unusable archive or a plain file, and supplies
 * the names and character sets of the ZIP encodings. The item is opened once, and the same
 * descriptor serves the status check and the format detection. The kind starts out as File, so a
 * return that sets nothing leaves that default.
 */
#include "archives/archive_input.h"

#include "archives/archive_fd.h"
#include "archives/archive_service.h"

namespace brimvale {

QString rawValue(ArchiveZIPEncoding encoding) {
    switch (encoding) {
        case ArchiveZIPEncoding::automatic:
            return QStringLiteral("automatic");
        case ArchiveZIPEncoding::cp437:
            return QStringLiteral("cp437");
        case ArchiveZIPEncoding::gbk:
            return QStringLiteral("gbk");
        case ArchiveZIPEncoding::big5:
            return QStringLiteral("big5");
    }
    return {};
}

std::optional<QByteArray> characterSet(ArchiveZIPEncoding encoding) {
    switch (encoding) {
        case ArchiveZIPEncoding::automatic:
            return std::nullopt;
        case ArchiveZIPEncoding::cp437:
            return QByteArrayLiteral("CP437");
        case ArchiveZIPEncoding::gbk:
            return QByteArrayLiteral("CP936");
        case ArchiveZIPEncoding::big5:
            return QByteArrayLiteral("BIG5");
    }
    return std::nullopt;
}

ArchiveInput ArchiveInput::inspect(const QUrl& url) {
    ArchiveInput input;
    input.url = url;
    const QString path = url.toLocalFile();
    struct stat info {};
    std::optional<ArchiveFD> file;
    try {
        file = ArchiveFD::openPath(path, false);
        info = file->status();
    } catch (const ArchiveFailure&) {
        // An item that cannot be opened stays a File with no byte count.
        return input;
    }
    if (S_ISDIR(info.st_mode)) {
        input.kind = Directory{};
        return input;
    }
    if (!S_ISREG(info.st_mode)) {
        return input;
    }
    input.bytes = info.st_size;
    try {
        // No format leaves the File default in place, while a thrown failure, such as split,
        // becomes an Issue, for which isArchive() is still true.
        if (const auto format = ArchiveService::detectFormat(*file, path, info.st_size)) {
            input.kind = Archive{*format};
        }
    } catch (const ArchiveFailure& failure) {
        input.kind = Issue{failure};
    }
    return input;
}

}  // namespace brimvale
