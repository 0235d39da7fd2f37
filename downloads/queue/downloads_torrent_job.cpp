/*
 * Runs torrent entries through one aria2 daemon shared by the queue. A job gets a client from
 * ensureAria2, hands aria2 the magnet or the torrent file's bytes, and ends once the returned gid
 * is stored in the entry. From then on pollTorrents asks aria2 about running entries by gid and
 * applyTorrentStatus writes the answers into them. The poller is needed only while a running
 * torrent entry holds a gid, so it is refreshed after changes to either. The model or an entry may
 * disappear during a co_await, so both are looked up again afterwards.
 */
#include "downloads/queue/downloads_model.h"

#include "core/atomic_file.h"
#include "core/bounded_read.h"
#include "core/launch.h"
#include "downloads/aria2/aria2_daemon.h"
#include "downloads/errors/aria2_error.h"
#include "downloads/errors/download_error.h"
#include "downloads/queue/download_origin_mark.h"
#include "downloads/queue/downloads_background.h"
#include "platform/http/http_transfer.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

namespace brimvale {

namespace {

constexpr qint64 kLargestTorrentFile = 33554432;

// The states in which aria2 is still asked about an entry. Seeding counts here, but not in
// isTransferring below, which covers entries whose files are not yet whole.
bool isTorrentRunning(DownloadStatus status) {
    return status == DownloadStatus::downloading || status == DownloadStatus::processing ||
           status == DownloadStatus::seeding;
}

bool isTransferring(DownloadStatus status) {
    return status == DownloadStatus::downloading || status == DownloadStatus::processing;
}

// A torrent's files say where they came from once they are whole: the magnet link or the
// torrent's web address (a torrent added from a local file has no address to name).
void markTorrentFiles(const Aria2Status& status, const QString& source) {
    const QUrl origin(source, QUrl::StrictMode);
    // A local path has no scheme, and a drive letter would parse as a scheme of one letter, so
    // both are turned away by the length test.
    if (!origin.isValid() || origin.scheme().size() < 2 || status.isMetadataOnly()) {
        return;
    }
    for (const QString& path : status.files) {
        markDownloadOrigin(path, source);
    }
}

// Where the torrent's content lies: dir "/d" and name "x" give "/d/x". A metadata download has no
// content of its own, so it yields nothing.
std::optional<QString> joinedOutput(const Aria2Status& status) {
    if (!status.dir || !status.name || status.isMetadataOnly()) {
        return std::nullopt;
    }
    return QDir(*status.dir).filePath(*status.name);
}

// The kept torrent file's bytes, refused before reading when it is larger than aria2 is handed.
QByteArray readTorrentFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw DownloadError::fileSystem(QStringLiteral("The torrent file could not be read."));
    }
    if (file.size() > kLargestTorrentFile) {
        throw DownloadError::fileSystem(QStringLiteral("The torrent file is too large."));
    }
    return readAtMost(file, kLargestTorrentFile);
}

// A torrent file served over the web: an http or https address.
std::optional<QUrl> webTorrentLink(const QString& source) {
    // Needs a host as well as the scheme, which turns away magnet links and local paths.
    const QUrl url(source, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        return std::nullopt;
    }
    return url;
}

// Takes its arguments by value because it is launched without being awaited: the client copy stays
// usable after the model resets its own.
QCoro::Task<> sendAria2Call(Aria2RPCClient client, QString method, QString gid) {
    QCoro::Task<nlohmann::json> calling = client.call(method, nlohmann::json::array({gid.toStdString()}));
    co_await calling;
}

}  // namespace

QMap<QString, QString> DownloadsModel::aria2Options(const DownloadItem& entry) const {
    QMap<QString, QString> options{{QStringLiteral("dir"), entry.destination.toLocalFile()}};
    // With a seed-time of 0 aria2 ends the torrent as soon as the download is whole. Without the
    // option aria2's own seeding limits apply.
    if (settings_.stopSeeding) {
        options.insert(QStringLiteral("seed-time"), QStringLiteral("0"));
    }
    return options;
}

// Gives the client of the running daemon, or starts a daemon first. Throws when the start fails or
// the model is destroyed during a wait; the caller must then check the model before touching it.
QCoro::Task<Aria2RPCClient> DownloadsModel::ensureAria2(QString executable) {
    const QPointer<DownloadsModel> self(this);
    // Jobs starting together share one start of the daemon.
    while (aria2Starting_) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        if (self.isNull()) {
            throw DownloadError::tool(QStringLiteral("The downloads queue closed."));
        }
    }
    // The client can outlive its process, so the process is asked too; a dead daemon leads to a
    // new start below.
    if (aria2Client_ && aria2_ && aria2_->isRunning()) {
        // Returned through a local: QCoro moves from an lvalue named in co_return, and an emptied
        // member crashed the next call sent to the daemon.
        Aria2RPCClient running = *aria2Client_;
        co_return running;
    }
    if (aria2_) {
        aria2_->stop(1.0);
    }
    if (!rpcSession_) {
        rpcSession_ = makeHttpClient();
    }
    auto daemon = std::make_shared<Aria2Daemon>(executable, rpcSession_);
    // There is no suspension between the end of the waiting loop and this line, so two jobs cannot
    // both get here and start a daemon each.
    aria2Starting_ = true;
    try {
        QCoro::Task<Aria2RPCClient> starting = daemon->start(settings_.destination.toLocalFile(), 16, 8.0);
        Aria2RPCClient client = co_await starting;
        // The daemon is not yet in aria2_, so with the model gone this local pointer is what can
        // still stop it.
        if (self.isNull()) {
            daemon->stop(1.0);
            throw DownloadError::tool(QStringLiteral("The downloads queue closed."));
        }
        aria2Starting_ = false;
        aria2_ = daemon;
        aria2Client_ = client;
        co_return client;
    } catch (...) {
        // Cleared on failure as well, or jobs waiting in the loop above would never leave it. The
        // flag belongs to the model, hence the check.
        if (!self.isNull()) {
            aria2Starting_ = false;
        }
        throw;
    }
}

// Hands one entry to aria2 and returns long before the download ends; progress and completion
// arrive through pollTorrents. An entry whose gid aria2 still knows is picked up again, otherwise
// the magnet or torrent file is added anew. Errors are reported through fail() only while the
// entry is still transferring, so a pause or cancel made meanwhile is not overwritten by a
// failure.
QCoro::Task<> DownloadsModel::runTorrentDownload(QUuid id, CancellationToken cancel) {
    const QPointer<DownloadsModel> self(this);
    refreshTools();
    std::optional<DownloadItem> entry = item(id);
    if (!entry) {
        co_return;
    }
    if (!tools_.aria2c) {
        fail(id, std::make_exception_ptr(DownloadError::missingTool(DownloadHelperTool::aria2c)));
        co_return;
    }
    // Tests the model before its entry, so it may be called after a co_await even if the model is
    // gone. A true result also means that item(id) holds a value until the next suspension.
    const auto stillRunning = [&] {
        const std::optional<DownloadItem> current = self.isNull() ? std::nullopt : self->item(id);
        return current && isTransferring(current->status) && !cancel.isCancelled();
    };
    std::optional<Aria2RPCClient> client;
    try {
        const QString folder = entry->destination.toLocalFile();
        if (!QDir().mkpath(folder)) {
            throw DownloadError::fileSystem(QStringLiteral("Could not create the folder ") + folder);
        }
        QCoro::Task<Aria2RPCClient> starting = ensureAria2(*tools_.aria2c);
        client = co_await starting;
    } catch (...) {
        if (stillRunning()) {
            fail(id, std::current_exception());
        }
        co_return;
    }
    if (!stillRunning()) {
        co_return;
    }
    // Read afresh, since the entry may have changed while the daemon was starting.
    entry = item(id);
    if (entry->torrent && entry->torrent->gid) {
        // A download aria2 may still know: continue it rather than add it twice.
        const QString known = *entry->torrent->gid;
        // Stays empty when the question fails, for example because a newly started daemon does not
        // know the old gid. The job then goes on to add the torrent again.
        std::optional<Aria2Status> status;
        try {
            QCoro::Task<Aria2Status> asking = client->tellStatus(known);
            status = co_await asking;
        } catch (...) {
        }
        if (!stillRunning()) {
            co_return;
        }
        if (status && (status->status == QLatin1String("active") || status->status == QLatin1String("waiting") ||
                       status->status == QLatin1String("paused"))) {
            if (status->status == QLatin1String("paused")) {
                try {
                    QCoro::Task<> resuming = client->unpause(known);
                    co_await resuming;
                } catch (...) {
                }
                if (!stillRunning()) {
                    co_return;
                }
            }
            applyTorrentStatus(*status, id);
            refreshTorrentPoller();
            co_return;
        }
        // aria2 still holds the result of a download that has ended. It is dropped before the same
        // source is added again; a failure to drop it does not stop the new attempt.
        if (status) {
            try {
                QCoro::Task<> forgetting = client->removeDownloadResult(known);
                co_await forgetting;
            } catch (...) {
            }
            if (!stillRunning()) {
                co_return;
            }
        }
    }
    entry = item(id);
    const QMap<QString, QString> options = aria2Options(*entry);
    // Forgets the last sign of activity, so that a retried torrent gets the full stall time and
    // not the remainder of its earlier run.
    torrentActivity_.remove(id);
    TorrentSource source = entry->torrent.value_or(TorrentSource{});
    source.gid.reset();
    QString gid;
    try {
        // A magnet takes precedence over a torrent file. Both ways end with the gid of the new
        // download.
        if (source.magnet) {
            QCoro::Task<QString> adding = client->addUri({*source.magnet}, options);
            gid = co_await adding;
        } else if (source.torrentFile || entry->source.startsWith(u'/') || webTorrentLink(entry->source)) {
            // The store's copy, or, when it is gone or was never made, a new copy of the file added
            // or of the one the link serves (fetched whole, at most what aria2 is handed).
            const QString kept = store_->torrentPath(id);
            const QString original = entry->source;
            source.torrentFile = kept;
            std::optional<QByteArray> fetched;
            // The network is used only for a link without a copy in the store: the first start
            // fetches and keeps the file, and a later one reads that copy.
            if (!original.startsWith(u'/') && !QFileInfo::exists(kept)) {
                const std::optional<QUrl> link = webTorrentLink(original);
                if (!link) {
                    throw DownloadError::unsupportedLink();
                }
                QCoro::Task<HTTPDownloadEngine::FetchResult> fetching = engine_.fetch(*link, kLargestTorrentFile, cancel);
                HTTPDownloadEngine::FetchResult result = co_await fetching;
                fetched = std::move(result.body);
                if (self.isNull() || !stillRunning()) {
                    co_return;
                }
            }
            // File work runs in the background on copied values, without touching the model. An
            // exception travels back in the pair and is rethrown after the await, so the catch
            // below handles it like the others.
            QFuture<std::pair<QByteArray, std::exception_ptr>> reading =
                downloadsInBackground([kept, original, fetched]() -> std::pair<QByteArray, std::exception_ptr> {
                    try {
                        // The store's copy wins over the original, so a retry still works after
                        // the user has moved or deleted the added file.
                        if (QFile::exists(kept)) {
                            return {readTorrentFile(kept), nullptr};
                        }
                        QByteArray bytes = fetched ? *fetched : readTorrentFile(original);
                        QDir().mkpath(QFileInfo(kept).absolutePath());
                        AtomicFile::write(kept, bytes, AtomicFile::kOwnerOnly);
                        return {bytes, nullptr};
                    } catch (...) {
                        return {QByteArray(), std::current_exception()};
                    }
                });
            const std::pair<QByteArray, std::exception_ptr> bytes = co_await reading;
            if (bytes.second) {
                std::rethrow_exception(bytes.second);
            }
            nlohmann::json optionObject = nlohmann::json::object();
            for (auto option = options.begin(); option != options.end(); ++option) {
                optionObject[option.key().toStdString()] = option.value().toStdString();
            }
            // The parameters of aria2.addTorrent are positional: the file in Base64, a list of web
            // seeds, then the options. The empty array must stay, or the options would be taken
            // for the second parameter.
            QCoro::Task<nlohmann::json> adding = client->call(
                QStringLiteral("aria2.addTorrent"),
                nlohmann::json::array({bytes.first.toBase64().toStdString(), nlohmann::json::array(), optionObject}));
            gid = Aria2RPCClient::gidFromResult(co_await adding);
        } else {
            throw DownloadError::unsupportedLink();
        }
    } catch (...) {
        if (stillRunning()) {
            fail(id, std::current_exception());
        }
        co_return;
    }
    if (self.isNull()) {
        co_return;
    }
    const std::optional<DownloadItem> after = item(id);
    if (!after || after->status == DownloadStatus::cancelled || after->kind != DownloadKind::torrent) {
        // Removed, cancelled or turned into another kind while aria2 took it: it must not go on
        // in the background, and the entry keeps no trace of it.
        sendToAria2(id, QStringLiteral("aria2.remove"), gid);
        refreshTorrentPoller();
        co_return;
    }
    // The entry was paused or otherwise stopped while aria2 took the torrent. Its gid is still
    // stored below, so a later start can find the same download by it.
    if (!isTransferring(after->status) || cancel.isCancelled()) {
        sendToAria2(id, QStringLiteral("aria2.pause"), gid);
    }
    // The source changes reach the entry only here, after aria2 has accepted the torrent; an
    // attempt that failed earlier leaves the stored source as it was.
    if (DownloadItem* stored = find(id)) {
        source.gid = gid;
        stored->torrent = source;
        changed();
        scheduleSave();
    }
    // Comes after the gid is stored, because the poller's test ignores entries without one.
    refreshTorrentPoller();
}

void DownloadsModel::sendToAria2(const QUuid& id, QString method, QString gid) {
    Q_UNUSED(id);
    if (!aria2Client_) {
        return;
    }
    // Not waited for: the entry's state is already settled, and aria2's answer changes nothing.
    launch(sendAria2Call(*aria2Client_, std::move(method), std::move(gid)), [](std::exception_ptr) {});
}

// Ends seeding by the user's wish and does nothing in another state. The entry turns completed at
// once, without waiting for aria2, and keeps the finishedAt it got when seeding began.
void DownloadsModel::stopSeeding(const QUuid& id) {
    DownloadItem* entry = find(id);
    if (!entry || entry->status != DownloadStatus::seeding) {
        return;
    }
    if (entry->torrent && entry->torrent->gid) {
        sendToAria2(id, QStringLiteral("aria2.remove"), *entry->torrent->gid);
    }
    entry->status = DownloadStatus::completed;
    if (entry->torrent) {
        entry->torrent->files.reset();
    }
    live_.remove(id);
    changed();
    Q_EMIT liveChanged();
    scheduleSave();
    refreshTorrentPoller();
}

// Brings the timer in line with the queue and may be called at will. An active timer is left
// alone, since starting it again would restart its interval and frequent calls could keep putting
// off the next pass.
void DownloadsModel::refreshTorrentPoller() {
    const bool needed = !suspended_ && std::any_of(items_.begin(), items_.end(), [](const DownloadItem& entry) {
        return entry.kind == DownloadKind::torrent && entry.torrent && entry.torrent->gid &&
               isTorrentRunning(entry.status);
    });
    if (!needed) {
        torrentPoller_.stop();
    } else if (!torrentPoller_.isActive()) {
        torrentPoller_.start(dependencies_.torrentPollInterval);
    }
}

// One pass over the running torrents. The ids are collected first because items_ may change during
// the awaits, which would invalidate iterators and pointers into it.
QCoro::Task<> DownloadsModel::pollTorrents() {
    std::vector<QUuid> polled;
    for (const DownloadItem& entry : items_) {
        if (entry.kind == DownloadKind::torrent && entry.torrent && entry.torrent->gid &&
            isTorrentRunning(entry.status)) {
            polled.push_back(entry.id);
        }
    }
    if (polled.empty()) {
        refreshTorrentPoller();
        co_return;
    }
    if (!aria2Client_ || !aria2_ || !aria2_->isRunning()) {
        // Dropped so that sendToAria2 stops addressing the dead daemon and the next job's
        // ensureAria2 starts another.
        aria2Client_.reset();
        for (const QUuid& id : polled) {
            const std::optional<DownloadItem> entry = item(id);
            if (entry && entry->status == DownloadStatus::seeding) {
                // Seeding had already delivered the files: that entry is done, not failed.
                live_.remove(id);
                if (DownloadItem* stored = find(id)) {
                    stored->status = DownloadStatus::completed;
                    stored->torrent->gid.reset();
                }
                changed();
                Q_EMIT liveChanged();
                scheduleSave();
            } else {
                fail(id, std::make_exception_ptr(DownloadError::tool(QStringLiteral("aria2 stopped unexpectedly."))));
            }
        }
        refreshTorrentPoller();
        pump();
        co_return;
    }
    const QPointer<DownloadsModel> self(this);
    // A copy, because stopAria2 may reset the member while an answer is awaited.
    const Aria2RPCClient client = *aria2Client_;
    for (const QUuid& id : polled) {
        // Looked up per turn: an earlier await in this pass may have let the entry be removed or
        // lose its gid.
        const std::optional<DownloadItem> entry = item(id);
        if (!entry || !entry->torrent || !entry->torrent->gid) {
            continue;
        }
        std::optional<Aria2Status> status;
        std::exception_ptr error;
        try {
            QCoro::Task<Aria2Status> asking = client.tellStatus(*entry->torrent->gid);
            status = co_await asking;
        } catch (...) {
            error = std::current_exception();
        }
        if (self.isNull()) {
            co_return;
        }
        if (status) {
            applyTorrentStatus(*status, id);
            // Judged after the status has been applied, so an entry that has just finished or
            // failed is no longer transferring and cannot count as stalled.
            if (isTorrentStalled(id, *status)) {
                DownloadItem* stalled = find(id);
                if (stalled && stalled->torrent && stalled->torrent->gid) {
                    sendToAria2(id, QStringLiteral("aria2.remove"), *stalled->torrent->gid);
                    // With the gid cleared, a retry adds the torrent anew instead of asking about
                    // the removed download.
                    stalled->torrent->gid.reset();
                    scheduleSave();
                    if (isTransferring(stalled->status)) {
                        fail(id, std::make_exception_ptr(DownloadError::noPeers()));
                    }
                }
            }
            continue;
        }
        // No status means that error is set. It is rethrown to tell aria2's answer that the gid is
        // unknown, which settles the entry, from other errors, which leave it as it is.
        try {
            std::rethrow_exception(error);
        } catch (const Aria2Error& failure) {
            const QString text = failure.message();
            DownloadItem* forgotten = find(id);
            if (forgotten && forgotten->torrent && failure.kind() == Aria2Error::Kind::rpc &&
                text.toLower().contains(QLatin1String("not found"))) {
                forgotten->torrent->gid.reset();
                if (forgotten->status == DownloadStatus::seeding) {
                    // aria2 forgot a torrent that had finished: its files are there.
                    forgotten->status = DownloadStatus::completed;
                    live_.remove(id);
                    changed();
                    Q_EMIT liveChanged();
                    scheduleSave();
                } else if (isTorrentRunning(forgotten->status)) {
                    fail(id, std::make_exception_ptr(DownloadError::tool(text)));
                }
            }
        } catch (...) {
            // Another transport or RPC error: asked again next pass.
        }
    }
    refreshTorrentPoller();
    pump();
}

// Writes one answer of aria2 into the entry and its live figures. An entry that is no longer
// running is left alone, so an answer arriving after a pause or cancel does not undo it. The
// failed and complete phases return early through fail() and complete(); the others reach the
// common end, where the live figures are stored unless the phase has removed them.
void DownloadsModel::applyTorrentStatus(const Aria2Status& status, const QUuid& id) {
    DownloadItem* entry = find(id);
    if (!entry || !isTorrentRunning(entry->status)) {
        return;
    }
    const bool metadata = status.isMetadataOnly();
    // While metadata is being fetched, aria2's name is not the content's, so the entry keeps the
    // one it has.
    if (status.name && !status.name->isEmpty() && !metadata) {
        entry->name = *status.name;
    }
    if (status.infoHash && !status.infoHash->isEmpty() && entry->torrent) {
        entry->torrent->infoHash = *status.infoHash;
    }
    // Compared with the stored list so that an unchanged answer does not schedule a save at each
    // poll.
    if (!metadata && !status.files.isEmpty() && !(entry->torrent && entry->torrent->files == status.files)) {
        if (entry->torrent) {
            entry->torrent->files = status.files;
        }
        if (const std::optional<QString> output = joinedOutput(status)) {
            entry->outputURL = QUrl::fromLocalFile(*output);
        }
        scheduleSave();
    }
    DownloadLiveStats stats;
    stats.speed = double(status.downloadSpeed);
    stats.peers = status.connections;
    stats.uploadSpeed = double(status.uploadSpeed);
    const QString fetching = QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Fetching torrent metadata…"));
    bool writeLive = true;
    const Aria2Phase phase = status.phase();
    switch (phase.kind) {
    case Aria2Phase::Kind::failed:
        changed();
        fail(id, std::make_exception_ptr(DownloadError::tool(phase.text)));
        return;
    case Aria2Phase::Kind::followedBy:
        // The metadata download has been replaced by the real one, whose gid is in phase.text.
        // Storing it makes the next pass ask about the content.
        if (entry->torrent) {
            entry->torrent->gid = phase.text;
        }
        stats.detail = fetching;
        scheduleSave();
        break;
    case Aria2Phase::Kind::fetchingMetadata:
        stats.detail = fetching;
        break;
    case Aria2Phase::Kind::waiting:
        stats.detail = QString::fromUtf8(QT_TRANSLATE_NOOP("Localizable", "Waiting for peers…"));
        break;
    case Aria2Phase::Kind::downloading:
        entry->status = DownloadStatus::downloading;
        entry->receivedBytes = status.completedLength;
        // A length of 0 means that the size is not known yet, which the entry shows as no total.
        entry->totalBytes = status.totalLength >= 1 ? std::optional<std::int64_t>(status.totalLength) : std::nullopt;
        // With 1000 bytes in total, 400 done and a speed of 200, the estimate is 600 / 200 = 3
        // seconds. At a speed of 0 or 1 none is given, which also avoids dividing by zero.
        if (status.downloadSpeed >= 2 && status.completedLength < status.totalLength) {
            stats.eta = double(status.totalLength - status.completedLength) / double(status.downloadSpeed);
        }
        break;
    case Aria2Phase::Kind::seeding:
        // Tested before the status is set, so the files are marked on entering seeding and not
        // again at each poll.
        if (entry->status != DownloadStatus::seeding) {
            markTorrentFiles(status, entry->source);
        }
        entry->status = DownloadStatus::seeding;
        entry->receivedBytes = status.totalLength;
        entry->totalBytes = status.totalLength;
        if (const std::optional<QString> output = joinedOutput(status)) {
            entry->outputURL = QUrl::fromLocalFile(*output);
        }
        // Kept from the first time, so later polls do not move the moment of finishing.
        if (!entry->finishedAt) {
            entry->finishedAt = QDateTime::currentDateTimeUtc();
        }
        stats.speed.reset();
        scheduleSave();
        break;
    case Aria2Phase::Kind::paused:
        entry->status = DownloadStatus::paused;
        writeLive = false;
        live_.remove(id);
        scheduleSave();
        break;
    case Aria2Phase::Kind::complete:
        if (status.totalLength >= 1) {
            entry->totalBytes = status.totalLength;
        }
        changed();
        // A torrent that was seeding had its files marked on entering that state.
        if (entry->status != DownloadStatus::seeding) {
            markTorrentFiles(status, entry->source);
        }
        complete(id, joinedOutput(status));
        return;
    case Aria2Phase::Kind::removed:
        entry->status = DownloadStatus::cancelled;
        writeLive = false;
        live_.remove(id);
        scheduleSave();
        break;
    }
    changed();
    if (writeLive) {
        const auto current = live_.constFind(id);
        if (current == live_.constEnd() || !(*current == stats)) {
            live_.insert(id, stats);
        }
    }
    Q_EMIT liveChanged();
}

// Tells whether a torrent has gone the stall time with no new bytes and no connection. The first
// sighting only records the count and the time. With a timeout of 600, a count last changed at 100
// and no connections since, it is false at 699 and true at 700. Phases other than fetching
// metadata and downloading clear the record.
bool DownloadsModel::isTorrentStalled(const QUuid& id, const Aria2Status& status) {
    const Aria2Phase::Kind phase = status.phase().kind;
    if (phase != Aria2Phase::Kind::fetchingMetadata && phase != Aria2Phase::Kind::downloading) {
        torrentActivity_.remove(id);
        return false;
    }
    const std::optional<DownloadItem> entry = item(id);
    if (!entry || !isTransferring(entry->status)) {
        return false;
    }
    const double at = now();
    const auto record = torrentActivity_.find(id);
    if (record != torrentActivity_.end() && record->bytes == status.completedLength) {
        if (status.connections == 0) {
            return at - record->at >= dependencies_.torrentStallTimeout;
        }
        // A connected peer counts as activity even when it sends nothing, so the time starts over.
        record->at = at;
        return false;
    }
    torrentActivity_.insert(id, TorrentActivity{status.completedLength, at});
    return false;
}

// Gives 0 when no daemon is held.
pid_t DownloadsModel::aria2ProcessId() const {
    return aria2_ ? aria2_->processId() : 0;
}

// The timer stops first so that it triggers no further pass, and with the client gone sendToAria2
// does nothing. Entries are not touched here; settling their status is up to the caller.
void DownloadsModel::stopAria2() {
    torrentPoller_.stop();
    aria2Client_.reset();
    if (aria2_) {
        // aria2 ends at SIGTERM within moments; the grace bounds a stuck one.
        aria2_->stop(1.0);
        aria2_.reset();
    }
}

}  // namespace brimvale
