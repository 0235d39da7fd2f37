/*
 * Gives captures comparable identities: paths are made absolute, clean and resolved, and revisions
 * are read, compared and moved onto records. Capture URLs go through the same normaliser as
 * folders, so both compare alike.
 */
#include "utilities/history/capture_file_revision.h"

#include "notes/officefiles/office_local_files.h"

#include <QDir>
#include <QFileInfo>

namespace brimvale {

namespace {

const QLatin1String kDigestJoint(":sha256:");

// Climbs to the nearest existing ancestor, then adds the missing names back: with /a/link pointing
// to /b, a missing /a/link/new.png becomes /b/new.png.
QString resolvedAsFarAsItExists(const QString& clean) {
    const QFileInfo info(clean);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty()) {
        return canonical;
    }
    if (clean == QStringLiteral("/") || info.fileName().isEmpty()) {
        return clean;
    }
    const QString parent = resolvedAsFarAsItExists(info.path());
    return parent == QStringLiteral("/") ? parent + info.fileName() : parent + QLatin1Char('/') + info.fileName();
}

}  // namespace

QString normalisedFolderPath(const QString& path) {
    return resolvedAsFarAsItExists(QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)));
}

QString normalisedCapturePath(const QUrl& url) {
    return normalisedFolderPath(url.isLocalFile() ? url.toLocalFile() : url.path());
}

std::optional<QString> captureListingVersion(const QString& path) {
    try {
        return OfficeLocalFiles::Metadata::read(path).listingVersion;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool captureRevisionMatches(const std::optional<QString>& stored, const std::optional<QString>& current) {
    if (!stored || !current) {
        return false;
    }
    if (*stored == *current) {
        return true;
    }
    // Stored v1 matches current v1:sha256:ab, but not the reverse; a stored digest needs full
    // equality.
    return !stored->contains(QLatin1String("sha256:")) && current->startsWith(*stored + kDigestJoint);
}

void applyCaptureRevision(UtilityCaptureItem& item, const std::optional<QString>& revision) {
    if (item.fileRevision == revision) {
        return;
    }
    // A first revision only fills the gap, so the sizes, duration and time already recorded stay.
    if (item.fileRevision) {
        item.pixelWidth = 0;
        item.pixelHeight = 0;
        item.duration.reset();
        const QFileInfo file(item.url.toLocalFile());
        if (file.exists()) {
            item.createdAt = file.lastModified().toUTC();
        }
    }
    item.fileRevision = revision;
}

}  // namespace brimvale
