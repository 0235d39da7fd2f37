/*
 * Moves the files of a finished video run out of its work folder, rebuilding their sub-folders
 * under the destination. Reported paths and a scan of the folder form one candidate list, which is
 * deduplicated and checked before each move. A failure ends only the current file's move; the
 * first one is returned beside the paths that did arrive.
 */
#include "downloads/queue/video_delivery.h"

#include "downloads/http/download_part_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include <sys/stat.h>

namespace brimvale {

Q_LOGGING_CATEGORY(lcVideoDelivery, "brimvale.DownloadsDelivery")

namespace VideoFiles {

QStringList producedFiles(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.fileName() == QLatin1String(".DS_Store") || !info.isFile()) {
            continue;
        }
        // A link and its target give the same resolved path, so the list can hold duplicates;
        // deliver drops them.
        found << info.canonicalFilePath();
    }
    found.removeAll(QString());
    std::sort(found.begin(), found.end());
    return found;
}

// Tries mkdir first and looks at what exists only on EEXIST, so there is no gap between check and
// creation. The parent must already exist, as mkdir makes one level only. With a plain file at
// "Clips", the result is "Clips (1)".
QString obtainFolder(const QString& name, const QString& parent) {
    for (int i = 0; i < 1000; ++i) {
        const QString candidate = QDir(parent).filePath(i == 0 ? name : QStringLiteral("%1 (%2)").arg(name).arg(i));
        if (::mkdir(QFile::encodeName(candidate).constData(), 0777) == 0) {
            return candidate;
        }
        const int error = errno;
        if (error != EEXIST) {
            throw DownloadError::fileSystem(QString::fromLocal8Bit(std::strerror(error)));
        }
        // A link to a directory counts as taken, so delivery never follows it elsewhere.
        if (QFileInfo(candidate).isDir() && !QFileInfo(candidate).isSymLink()) {
            return candidate;
        }
    }
    throw DownloadError::fileSystem(QStringLiteral("No free folder name in ") + parent);
}

VideoDelivery deliver(const QStringList& reported, const QString& doneFolder, const QString& destination) {
    VideoDelivery result;
    const QString resolvedRoot = QFileInfo(doneFolder).canonicalFilePath();
    if (resolvedRoot.isEmpty()) {
        return result;
    }
    // The trailing slash keeps a sibling out: "/w/done2/a" does not start with "/w/done/".
    const QString root = resolvedRoot + u'/';
    QStringList candidates;
    for (const QString& path : reported) {
        candidates << QFileInfo(path).canonicalFilePath();
    }
    candidates << producedFiles(resolvedRoot);

    QSet<QString> seen;
    std::map<QString, QString> folders;
    for (const QString& path : candidates) {
        // A reported path that does not exist resolves to an empty string and is dropped here.
        if (path.isEmpty() || seen.contains(path)) {
            continue;
        }
        seen.insert(path);
        const QFileInfo info(path);
        if (!path.startsWith(root) || !info.isFile()) {
            qCWarning(lcVideoDelivery) << "Not delivered, outside the run's folder or not a regular file:" << path;
            continue;
        }
        const QStringList parts = path.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
        if (parts.isEmpty()) {
            continue;
        }
        try {
            // Made only once a file qualifies, so a run without files leaves no destination folder
            // behind.
            if (!QDir().mkpath(destination)) {
                throw DownloadError::fileSystem(QStringLiteral("Could not create ") + destination);
            }
            QString folder = destination;
            QString key;
            // For "Show/S1/a.mp4" the keys are "/Show" and "/Show/S1"; the last part is the file
            // name. The map sends files of one source folder to the same target, even when that
            // was named "Show (1)".
            for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
                key += u'/' + parts[i];
                if (const auto it = folders.find(key); it != folders.end()) {
                    folder = it->second;
                } else {
                    folder = obtainFolder(parts[i], folder);
                    folders[key] = folder;
                }
            }
            result.delivered << DownloadPartFile::moveIntoPlace(path, folder, parts.last());
        } catch (...) {
            if (!result.failure) {
                result.failure = DownloadError::wrapping(std::current_exception());
            }
        }
    }
    return result;
}

}  // namespace VideoFiles

}  // namespace brimvale
