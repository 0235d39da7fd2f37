#include "downloads/queue/downloads_model.h"

#include "core/error.h"
#include "core/file_error.h"
#include "downloads/errors/download_error.h"
#include "downloads/http/http_resume_state.h"
#include "downloads/http/http_transport.h"
#include "downloads/queue/download_origin_mark.h"
#include "downloads/queue/downloads_background.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>

#include <cerrno>
#include <memory>
#include <mutex>

#include <qcoro/qcorofuture.h>

namespace brimvale {

namespace {

bool isEngineActive(DownloadStatus status) {
    return status == DownloadStatus::downloading || status == DownloadStatus::processing;
}

bool isCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A volume that fills up, or takes no writes, under the downloads' own folder (where the resume
// records live) is not the destination's, which may have room: the failure names that folder, and
// says what it is for.
std::exception_ptr namingTheStoreFolder(std::exception_ptr error, const QString& storeRoot) {
    try {
        std::rethrow_exception(error);
    } catch (const FileError& e) {
        const bool full = e.code() == ENOSPC || e.code() == EDQUOT;
        const bool closed = e.code() == EROFS || e.code() == EACCES || e.code() == EPERM;
        const QString root = QDir::cleanPath(storeRoot);
        const QString path = QDir::cleanPath(e.path());
        if (!(path == root || path.startsWith(root + u'/'))) {
            return error;
        }
        const DownloadSentenceValue folder{QDir::toNativeSeparators(root), std::nullopt};
        if (full) {
            return std::make_exception_ptr(DownloadError::fileSystem(DownloadSentence{
                QStringLiteral(
                    "There is not enough free space in \"%1\", where Brimvale keeps the progress of its "
                    "downloads."),
                {folder}}));
        }
        if (closed) {
            return std::make_exception_ptr(DownloadError::fileSystem(DownloadSentence{
                QStringLiteral(
                    "Nothing can be written in \"%1\", where Brimvale keeps the progress of its downloads."),
                {folder}}));
        }
        return error;
    } catch (...) {
        return error;
    }
}

// What a finished entry kept as the server sent it says on its row.
DownloadSentence keptAsSentNote(const QString& coding) {
    return {
        QStringLiteral("Saved as the server sent it, packed with %1: it unpacks to far more than it sent."),
        {{coding, std::nullopt}}};
}

std::optional<QUrl> httpLink(const QString& source) {
    const QUrl url(source, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        return std::nullopt;
    }
    return url;
}

// What the engine's last "started" event of a run named, and the count of its last progress
// event; written on whichever thread the engine reports from, read by the job once the run has
// ended.
struct StartedRecord {
    std::mutex lock;
    std::optional<QString> name;
    QString partPath;
    // After a success, the final size: the engine reports it last, as its move begins.
    std::optional<std::int64_t> received;
    // The coding a restarted run keeps the body in.
    QString keptCoding;
};

}  // namespace

// Where one HTTP run's engine events go: the started record, then the entry on the model's
// thread, in the order the engine reported them; none arrives once the model is gone.
struct DownloadsModel::EngineEventSink {
    QPointer<DownloadsModel> model;
    QUuid id;
    StartedRecord record;

    void deliver(const HTTPDownloadEngine::Event& event) {
        if (event.kind == HTTPDownloadEngine::Event::Kind::started) {
            const std::lock_guard guard(record.lock);
            record.name = event.name;
            record.partPath = event.partPath;
            if (!event.keptCoding.isEmpty()) {
                record.keptCoding = event.keptCoding;
            }
        } else {
            const std::lock_guard guard(record.lock);
            record.received = event.received;
        }
        QMetaObject::invokeMethod(
            model.data(),
            [receiver = model, entry = id, event] {
                if (!receiver.isNull()) {
                    receiver->applyEngineEvent(entry, event);
                }
            },
            Qt::QueuedConnection);
    }
};

QCoro::Task<> DownloadsModel::inspect(QUuid id, CancellationToken cancel) {
    const std::optional<DownloadItem> entry = item(id);
    if (!entry || entry->status != DownloadStatus::probing) {
        co_return;
    }
    const std::optional<QUrl> url = httpLink(entry->source);
    if (!url) {
        fail(id, std::make_exception_ptr(DownloadError::unsupportedLink()));
        co_return;
    }
    const QPointer<DownloadsModel> self(this);
    std::exception_ptr error;
    std::optional<HTTPProbeResult> probe;
    try {
        HTTPTransport transport(engine_.configuration().transport);
        QCoro::Task<HTTPProbeResult> probing = engine_.probe(*url, transport, cancel);
        probe = co_await probing;
    } catch (...) {
        error = std::current_exception();
    }
    if (self.isNull()) {
        co_return;
    }
    DownloadItem* current = find(id);
    if (!current || current->status != DownloadStatus::probing) {
        co_return;
    }
    if (error) {
        if (!isCancellation(error)) {
            fail(id, error);
        }
        co_return;
    }
    if (probe->mimeType == u"application/x-bittorrent" && !current->kindOverridden) {
        // A torrent file served over the web: aria2 downloads what it describes. The probe is
        // not kept; the torrent job fetches the file itself.
        current->kind = DownloadKind::torrent;
        current->torrent = TorrentSource{};
        current->inspected = true;
        current->status = DownloadStatus::queued;
        changed();
        scheduleSave();
        co_return;
    }
    if (probe->isHTML() && !current->kindOverridden) {
        // A web page: scanned in the same job for the files it links to.
        current->kind = DownloadKind::webpage;
        changed();
        QCoro::Task<> scanning = scanPage(id, cancel);
        co_await scanning;
        co_return;
    }
    probes_.insert(id, *probe);
    current->name = probe->suggestedName;
    current->totalBytes = probe->contentLength;
    current->inspected = true;
    current->status = DownloadStatus::queued;
    changed();
    scheduleSave();
}

QCoro::Task<> DownloadsModel::runHTTPDownload(QUuid id, CancellationToken cancel) {
    const std::optional<DownloadItem> entry = item(id);
    const std::optional<QUrl> url = entry ? httpLink(entry->source) : std::nullopt;
    if (!url) {
        fail(id, std::make_exception_ptr(DownloadError::unsupportedLink()));
        co_return;
    }
    HTTPDownloadEngine::Job job;
    job.url = *url;
    job.directory = entry->destination.toLocalFile();
    if (entry->partURL) {
        job.name = entry->name;
        job.partPath = entry->partURL->toLocalFile();
    }
    job.statePath = store_->resumePath(id);
    job.connections = settings_.connections;
    if (probes_.contains(id)) {
        job.probe = probes_.take(id);
    }

    const QPointer<DownloadsModel> self(this);
    // The handler holds only a pointer to this frame's sink, which outlives the engine's run:
    // copies of the handler may live on in the engine's own tasks, and a pointer is safe to
    // copy and drop there however often that happens.
    EngineEventSink sink{self, id, {}};
    EngineEventSink* const target = &sink;
    const DownloadQueueStore store = *store_;
    std::optional<QString> finished;
    std::exception_ptr error;
    try {
        // Named before the await: temporaries inside an awaited expression are not safe with
        // GCC 12's coroutines.
        HTTPDownloadEngine::EventHandler handler = [target](const HTTPDownloadEngine::Event& event) {
            target->deliver(event);
        };
        QCoro::Task<QString> running = engine_.download(job, std::move(handler), cancel);
        finished = co_await running;
    } catch (...) {
        error = std::current_exception();
    }
    StartedRecord* const record = &sink.record;

    if (finished) {
        const std::optional<DownloadItem> now = self.isNull() ? std::nullopt : self->item(id);
        if (now && (isEngineActive(now->status) || now->status == DownloadStatus::paused)) {
            const QString page = self->referrers_.take(id);
            markDownloadOrigin(*finished, now->source,
                               page.isEmpty() ? std::nullopt : std::optional<QString>(page));
            // The events still on their way to this thread come too late for an entry that is
            // done: it takes the final size here, and the name its file was placed under (a
            // taken name gives "f (1).bin").
            DownloadItem* done = self->find(id);
            {
                const std::lock_guard guard(sink.record.lock);
                if (sink.record.received) {
                    done->receivedBytes = *sink.record.received;
                    done->totalBytes = *sink.record.received;
                }
            }
            if (done->kind == DownloadKind::file) {
                done->name = QFileInfo(*finished).fileName();
            }
            if (!sink.record.keptCoding.isEmpty()) {
                done->note = keptAsSentNote(sink.record.keptCoding);
            }
            self->complete(id, finished);
        } else {
            // Cancelled or removed while the last bytes arrived: the file is not wanted.
            QFile::remove(*finished);
        }
        co_return;
    }
    if (self.isNull()) {
        co_return;
    }
    if (!isCancellation(error)) {
        const std::optional<DownloadItem> now = item(id);
        if (now && isEngineActive(now->status)) {
            fail(id, namingTheStoreFolder(error, store.root()));
        }
    }
    std::optional<QString> startedName;
    QString startedPart;
    {
        const std::lock_guard guard(record->lock);
        startedName = record->name;
        startedPart = record->partPath;
    }
    if (!startedName) {
        co_return;
    }
    DownloadItem* now = find(id);
    if (now && now->partURL && !QFileInfo::exists(now->partURL->toLocalFile())) {
        // The engine removed a part file no later attempt could continue.
        now->partURL.reset();
        changed();
        scheduleSave();
    }
    if (!now) {
        QFile::remove(startedPart);
        store.removeFiles(id, std::nullopt, false);
    } else if (!now->partURL && QFileInfo::exists(startedPart)) {
        now->partURL = QUrl::fromLocalFile(startedPart);
        if (now->kind == DownloadKind::file) {
            now->name = *startedName;
        }
        changed();
        scheduleSave();
    }
}

void DownloadsModel::applyEngineEvent(const QUuid& id, const HTTPDownloadEngine::Event& event) {
    DownloadItem* entry = find(id);
    if (!entry || !isEngineActive(entry->status)) {
        return;
    }
    if (event.kind == HTTPDownloadEngine::Event::Kind::started) {
        entry->name = event.name;
        entry->partURL = QUrl::fromLocalFile(event.partPath);
        if (!event.keptCoding.isEmpty()) {
            entry->note = keptAsSentNote(event.keptCoding);
        }
        entry->totalBytes = event.totalBytes;
        entry->receivedBytes = event.received;
        if (meters_.contains(id)) {
            meters_[id].reset();
        }
        changed();
        scheduleSave();
        return;
    }
    entry->receivedBytes = event.received;
    if (event.totalBytes) {
        entry->totalBytes = event.totalBytes;
    }
    std::optional<double> rate;
    if (meters_.contains(id)) {
        rate = meters_[id].update(event.received, now());
    }
    DownloadLiveStats stats;
    if (event.retryingTry > 0) {
        // Nothing moves until the next try: no speed, and no time left that the server would
        // have to keep to.
        stats.retryingTry = event.retryingTry;
        stats.maxTries = event.maxTries;
        if (meters_.contains(id)) {
            meters_[id].reset();
        }
        live_.insert(id, stats);
        changed();
        Q_EMIT liveChanged();
        return;
    }
    stats.speed = rate;
    if (event.totalBytes && rate && *rate > 1 && event.received < *event.totalBytes) {
        stats.eta = double(*event.totalBytes - event.received) / *rate;
    }
    stats.connections = event.connections;
    live_.insert(id, stats);
    changed();
    Q_EMIT liveChanged();
}

void DownloadsModel::complete(const QUuid& id, const std::optional<QString>& outputPath) {
    if (DownloadItem* entry = find(id)) {
        entry->status = DownloadStatus::completed;
        if (outputPath) {
            entry->outputURL = QUrl::fromLocalFile(*outputPath);
        }
        if (!entry->totalBytes) {
            entry->totalBytes = entry->receivedBytes;
        } else {
            entry->receivedBytes = *entry->totalBytes;
        }
        entry->partURL.reset();
        entry->failure.reset();
        if (entry->torrent) {
            entry->torrent->files.reset();
        }
        entry->finishedAt = QDateTime::currentDateTimeUtc();
        changed();
    }
    live_.remove(id);
    meters_.remove(id);
    Q_EMIT liveChanged();
    scheduleSave();
}

void DownloadsModel::fail(const QUuid& id, std::exception_ptr error) {
    const DownloadError wrapped = DownloadError::wrapping(error);
    if (DownloadItem* entry = find(id)) {
        entry->status = DownloadStatus::failed;
        entry->failure = wrapped.failure();
        changed();
    }
    live_.remove(id);
    meters_.remove(id);
    Q_EMIT liveChanged();
    scheduleSave();
}

QCoro::Task<> DownloadsModel::discard(DownloadItem copy, bool keepTorrentFile) {
    const std::optional<DownloadItem> current = item(copy.id);
    std::optional<QString> part;
    if (current && current->partURL) {
        part = current->partURL->toLocalFile();
    } else if (copy.partURL) {
        part = copy.partURL->toLocalFile();
    }
    const DownloadQueueStore store = *store_;
    const QUuid id = copy.id;
    const QString destination = copy.destination.toLocalFile();
    if (!part) {
        // The resume record names the part file of a run that never reported one to the entry;
        // the engine only ever continues a part file inside the destination, so only such a
        // file is deleted.
        const std::optional<HTTPResumeState> state = HTTPResumeState::load(store.resumePath(id));
        if (state && state->partURL) {
            part = state->partURL->toLocalFile();
        }
    }
    if (part && QFileInfo(*part).absolutePath() == QDir(destination).absolutePath()) {
        QFile::remove(*part);
    }
    store.removeFiles(id, destination, keepTorrentFile);
    if (copy.kind == DownloadKind::video) {
        // The run's private folder: partial files, archive and pid file.
        const QString workFolder = QDir(destination).filePath(QStringLiteral(".Brimvale-") + uuidText(id));
        const QPointer<DownloadsModel> self(this);
        QFuture<bool> removing =
            downloadsInBackground([workFolder] { return QDir(workFolder).removeRecursively(); });
        co_await removing;
        if (self.isNull()) {
            co_return;
        }
    }
    if (DownloadItem* entry = find(id)) {
        entry->partURL.reset();
        entry->receivedBytes = 0;
        entry->note.reset();
        if (entry->kind == DownloadKind::torrent) {
            entry->outputURL.reset();
        }
        if (entry->torrent) {
            entry->torrent->gid.reset();
            entry->torrent->files.reset();
            if (!keepTorrentFile) {
                entry->torrent->torrentFile.reset();
            }
        }
        changed();
    }
    scheduleSave();
    co_return;
}

}  // namespace brimvale
