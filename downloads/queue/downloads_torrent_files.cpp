/*
 * Adds local torrent files to the queue in two stages. Ids and entries are made at once, then a
 * background job copies the files into the store, and the entries join items_ when the copying has
 * ended. A copy that fails still yields an entry, marked failed. The model may be gone by then, so
 * it is held by QPointer and checked before use.
 */
#include "downloads/queue/downloads_model.h"

#include "core/atomic_file.h"
#include "core/bounded_read.h"
#include "core/error.h"
#include "core/launch.h"
#include "downloads/errors/download_error.h"
#include "downloads/queue/downloads_background.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

#include <qcoro/qcorofuture.h>

namespace brimvale {

namespace {

constexpr qint64 kLargestKeptTorrent = 33554432;

// Copies one torrent file into the store. The size is checked before anything is read, so a huge
// file named ".torrent" is refused without being loaded.
std::optional<DownloadFailure> keepTorrentCopy(const QString& source, const QString& target) {
    try {
        QFile file(source);
        if (!file.open(QIODevice::ReadOnly)) {
            throw DownloadError::fileSystem(file.errorString());
        }
        if (!QFileInfo(file).isFile() || file.size() > kLargestKeptTorrent) {
            throw DownloadError::fileSystem(QStringLiteral("The torrent file is too large."));
        }
        const QByteArray bytes = readAtMost(file, kLargestKeptTorrent);
        if (bytes.size() > kLargestKeptTorrent) {
            throw DownloadError::fileSystem(QStringLiteral("The torrent file is too large."));
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            throw DownloadError::fileSystem(QStringLiteral("Could not create the folder ") +
                                            QFileInfo(target).absolutePath());
        }
        AtomicFile::write(target, bytes, AtomicFile::kOwnerOnly);
        return std::nullopt;
    } catch (...) {
        // Failures are returned, not thrown, so one unreadable file does not cost the other files
        // of the batch their outcomes.
        return DownloadError::wrapping(std::current_exception()).failure();
    }
}

// Pairs an entry with its path in the store, worked out beforehand so that the background job
// needs no access to the model.
struct TorrentCopy {
    DownloadItem entry;
    QString target;
};

}  // namespace

// Returns the new ids before the entries are in items_, so a lookup by id finds nothing until the
// copies are done. Paths without the torrent suffix, in whatever case, get no id.
std::vector<QUuid> DownloadsModel::addTorrentFiles(const QStringList& paths) {
    const QDateTime createdAt = QDateTime::currentDateTimeUtc();
    std::vector<TorrentCopy> copies;
    std::vector<QUuid> added;
    for (qsizetype position = 0; position < paths.size(); ++position) {
        const QString path = paths[position];
        if (QFileInfo(path).suffix().toLower() != QLatin1String("torrent")) {
            continue;
        }
        DownloadItem entry;
        entry.id = QUuid::createUuid();
        entry.source = path;
        entry.kind = DownloadKind::torrent;
        const QString fileName = QFileInfo(path).fileName();
        // Cuts at the last dot only: "a.b.torrent" becomes "a.b".
        entry.name = fileName.left(fileName.lastIndexOf(u'.'));
        entry.destination = settings_.destination;
        entry.status = DownloadStatus::queued;
        entry.inspected = true;
        // One millisecond per position keeps the creation times distinct and in the order of the
        // paths: the third path gets createdAt plus 2 ms.
        entry.createdAt = createdAt.addMSecs(position);
        copies.push_back({entry, store_->torrentPath(entry.id)});
        added.push_back(entry.id);
    }
    if (copies.empty()) {
        return added;
    }
    const QPointer<DownloadsModel> self(this);
    // The coroutine takes its state as parameters, which live in its frame; captures would die
    // with the temporary lambda at the first suspension.
    launch(
        [](QPointer<DownloadsModel> model, std::vector<TorrentCopy> pending,
           std::optional<QString> owner) -> QCoro::Task<> {
            QFuture<std::vector<std::optional<DownloadFailure>>> copying =
                downloadsInBackground([pending]() {
                    std::vector<std::optional<DownloadFailure>> outcomes;
                    for (const TorrentCopy& copy : pending) {
                        outcomes.push_back(keepTorrentCopy(copy.entry.source, copy.target));
                    }
                    return outcomes;
                });
            const std::vector<std::optional<DownloadFailure>> outcomes = co_await copying;
            // Copies made for an account that was switched away meanwhile do not join the new queue.
            if (model.isNull() || model->owner_ != owner) {
                co_return;
            }
            std::vector<DownloadItem> batch;
            for (std::size_t index = 0; index < pending.size(); ++index) {
                DownloadItem entry = pending[index].entry;
                // Outcomes stand in the order of pending, so the same index names the same file.
                if (outcomes[index]) {
                    entry.status = DownloadStatus::failed;
                    entry.failure = outcomes[index];
                } else {
                    entry.torrent = TorrentSource{};
                    entry.torrent->torrentFile = pending[index].target;
                }
                batch.push_back(entry);
            }
            // Inserted as one block, so the batch leads the queue and keeps its own order.
            model->items_.insert(model->items_.begin(), batch.begin(), batch.end());
            model->changed();
            model->scheduleSave();
            model->pump();
        }(self, std::move(copies), owner_),
        [](std::exception_ptr) {});
    return added;
}

}  // namespace brimvale
