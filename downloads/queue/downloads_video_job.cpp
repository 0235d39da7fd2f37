/*
 * Runs a video entry of the queue through yt-dlp in two separate coroutines: one reads the link's
 * information and leaves the entry waiting for a format, the other downloads it once a choice is
 * stored. While yt-dlp runs, its output lines feed a run object, and a timer copies that object's
 * snapshots into the entry and its live figures. Finished files are then moved from a hidden work
 * folder into the destination. The entry can be paused, removed or restarted during any
 * suspension, so both coroutines look it up and check its status again before changing it.
 */
#include "downloads/queue/downloads_model.h"

#include "core/error.h"
#include "downloads/errors/download_error.h"
#include "downloads/queue/download_origin_mark.h"
#include "downloads/queue/downloads_background.h"
#include "downloads/queue/video_delivery.h"
#include "downloads/tools/download_helper_process.h"
#include "downloads/ytdlp/ytdlp_video_probe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorofuture.h>

namespace brimvale {

namespace {

// These two statuses mean that a run still owns the entry. Pausing or cancelling moves it out of
// them, which is how a late result is recognised and dropped.
bool isVideoRunActive(DownloadStatus status) {
    return status == DownloadStatus::downloading || status == DownloadStatus::processing;
}

// An exception_ptr can't be inspected directly, so it is rethrown to learn its type.
bool isCancelledRun(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

std::shared_ptr<DownloadHelperProcess> DownloadsModel::helperProcess(const QUuid& id) const {
    const auto it = processes_.find(id);
    return it == processes_.end() ? nullptr : it->second;
}

// Names are compared whole, except for the family that starts with "Fixup": "FixupM3u8" gets its
// label, while "MyMerger" falls through to the general one.
QString DownloadsModel::postprocessingLabel(const QString& name) {
    if (name == QLatin1String("Merger")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Merging video and audio…"));
    }
    if (name == QLatin1String("ExtractAudio")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Converting audio…"));
    }
    if (name == QLatin1String("MoveFiles")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Finishing…"));
    }
    if (name == QLatin1String("VideoRemuxer") || name == QLatin1String("VideoConvertor")) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Converting video…"));
    }
    if (name.startsWith(QLatin1String("Fixup"))) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Fixing up the file…"));
    }
    return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Processing…"));
}

// Called by the timer and once more by hand before and after the run. A snapshot with neither a
// post-processor nor progress changes nothing and notifies nobody.
void DownloadsModel::applyVideoSnapshot(const YTDLPRun::Snapshot& snapshot, const QUuid& id) {
    DownloadItem* entry = find(id);
    if (!entry || !isVideoRunActive(entry->status)) {
        return;
    }
    DownloadLiveStats stats = live_.value(id);
    // A post-processor wins over progress in the same snapshot. Speed and remaining time belong to
    // the transfer and would otherwise stay frozen on the row.
    if (snapshot.postprocessor) {
        entry->status = DownloadStatus::processing;
        stats.speed.reset();
        stats.eta.reset();
        stats.detail = postprocessingLabel(*snapshot.postprocessor);
    } else if (snapshot.progress) {
        const YTDLPProgress& progress = *snapshot.progress;
        entry->status = DownloadStatus::downloading;
        // Missing numbers leave the last known ones in place, so the byte counts don't drop out
        // between two progress lines.
        if (progress.downloaded) {
            entry->receivedBytes = *progress.downloaded;
        }
        if (progress.total) {
            entry->totalBytes = progress.total;
        }
        stats.speed = progress.speed;
        stats.eta = progress.eta;
        if (progress.playlistIndex && progress.playlistCount && *progress.playlistCount >= 2) {
            // Looked up here, as the row shows a detail text unchanged once it holds numbers.
            static const char* const kVideoOf = QT_TRANSLATE_NOOP("Localizable", "Video %d of %d");
            QString text = QCoreApplication::translate("Localizable", kVideoOf);
            // Each pass replaces the first "%d" still left: for 3 and 12, "Video %d of %d" becomes
            // "Video 3 of %d" and then "Video 3 of 12". A translation with fewer placeholders is
            // left as it is.
            for (const int number : {*progress.playlistIndex, *progress.playlistCount}) {
                const qsizetype at = text.indexOf(QLatin1String("%d"));
                if (at >= 0) {
                    text.replace(at, 2, QString::number(number));
                }
            }
            stats.detail = text;
        } else {
            stats.detail.reset();
        }
    } else {
        return;
    }
    changed();
    // The timer fires often with the same figures, so the live signal is sent only when something
    // differs.
    if (!live_.contains(id) || !(live_.value(id) == stats)) {
        live_.insert(id, stats);
        Q_EMIT liveChanged();
    }
}

// Expects an entry in the probing status and ends with it waiting for input and its prompt queued,
// or failed.
QCoro::Task<> DownloadsModel::readVideoInfo(QUuid id, CancellationToken cancel) {
    refreshTools();
    const std::optional<DownloadItem> entry = item(id);
    if (!entry || entry->status != DownloadStatus::probing) {
        co_return;
    }
    if (!tools_.ytDLP) {
        fail(id, std::make_exception_ptr(DownloadError::missingTool(DownloadHelperTool::ytDLP)));
        co_return;
    }
    const QPointer<DownloadsModel> self(this);
    std::optional<VideoInfo> info;
    std::exception_ptr error;
    try {
        QCoro::Task<VideoInfo> probing =
            YtDlpVideoProbe::probe(*tools_.ytDLP, entry->source, dependencies_.videoInfoTimeout, cancel);
        info = co_await probing;
    } catch (...) {
        error = std::current_exception();
    }
    // The model may have been destroyed during the wait. The pointer must be tested before any
    // member is touched.
    if (self.isNull()) {
        co_return;
    }
    // The entry is looked up afresh, since a pointer taken before the wait could be stale.
    DownloadItem* current = find(id);
    if (!current || current->status != DownloadStatus::probing) {
        co_return;
    }
    if (error) {
        // A cancelled probe is no failure: whoever cancelled it decides the entry's status.
        if (!isCancelledRun(error)) {
            fail(id, error);
        }
        co_return;
    }
    current->video = info;
    if (info->title && !info->title->isEmpty()) {
        current->name = *info->title;
    }
    current->offersPlaylist = current->offersPlaylist || info->isPlaylist;
    current->inspected = true;
    current->status = DownloadStatus::needsInput;
    changed();
    scheduleSave();
    enqueuePrompt(id);
}

// The work folder is named after the entry's id, so a later run finds the partial data of an
// earlier one. It is removed only after success; the early exits leave it for a resume.
QCoro::Task<> DownloadsModel::runVideoDownload(QUuid id, CancellationToken cancel) {
    refreshTools();
    const std::optional<DownloadItem> entry = item(id);
    if (!entry) {
        co_return;
    }
    if (!tools_.ytDLP) {
        fail(id, std::make_exception_ptr(DownloadError::missingTool(DownloadHelperTool::ytDLP)));
        co_return;
    }
    // Without a stored choice the entry goes back to asking instead of running with a guessed
    // quality.
    if (!entry->videoChoice) {
        find(id)->status = DownloadStatus::needsInput;
        changed();
        scheduleSave();
        enqueuePrompt(id);
        co_return;
    }
    const VideoChoice choice = *entry->videoChoice;
    // The tool checks come before any folder is made, so a missing tool leaves nothing behind in
    // the destination.
    if (choice.quality == VideoDownloadQuality::audioMP3 && !tools_.ffmpeg) {
        fail(id, std::make_exception_ptr(DownloadError::missingTool(DownloadHelperTool::ffmpeg)));
        co_return;
    }
    const QString destination = entry->destination.toLocalFile();
    const QString workFolder = QDir(destination).filePath(QStringLiteral(".Brimvale-") + uuidText(id));
    const QString doneFolder = QDir(workFolder).filePath(QStringLiteral("done"));
    const QString tempFolder = QDir(workFolder).filePath(QStringLiteral("work"));
    const QString pidFile = QDir(workFolder).filePath(QStringLiteral("yt-dlp.pid"));
    for (const QString& folder : {doneFolder, tempFolder}) {
        if (!QDir().mkpath(folder)) {
            fail(id, std::make_exception_ptr(
                         DownloadError::fileSystem(QStringLiteral("Could not create the folder ") + folder)));
            co_return;
        }
    }

    const QPointer<DownloadsModel> self(this);
    // A yt-dlp an earlier run of this entry left behind, recognised by its folder in its command line.
    QFuture<bool> leftover = downloadsInBackground([pidFile, workFolder] {
        DownloadHelperProcess::stopStaleProcess(pidFile, 3, workFolder);
        return true;
    });
    // An old process must be gone before a new one starts, as both would write into the same
    // folder and PID file.
    co_await leftover;
    if (cancel.isCancelled() || self.isNull()) {
        co_return;
    }
    if (const std::optional<DownloadItem> now = item(id); !now || !isVideoRunActive(now->status)) {
        co_return;
    }

    YTDLPDownloadCommand command;
    command.link = entry->source;
    command.doneFolder = doneFolder;
    command.workFolder = tempFolder;
    command.archiveFile = QDir(workFolder).filePath(QStringLiteral("archive.txt"));
    command.wholePlaylist = choice.wholePlaylist;
    command.quality = choice.quality;
    command.ffmpeg = tools_.ffmpeg;
    // Shared, because the job, the map and the run object all hold the process, and callers of
    // helperProcess may keep it longer.
    auto process = std::make_shared<DownloadHelperProcess>(
        *tools_.ytDLP, YTDLPRun::downloadArguments(command),
        DownloadTools::childEnvironment(DownloadTools::processEnvironment()), std::nullopt, pidFile);
    auto run = std::make_shared<YTDLPRun>(process);
    processes_[id] = process;

    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [this, run, id] { applyVideoSnapshot(run->snapshot(), id); });
    watcher.start(dependencies_.videoWatchInterval);
    applyVideoSnapshot(run->snapshot(), id);

    std::optional<int> status;
    std::exception_ptr error;
    try {
        DownloadHelperProcess::LineHandler reader = [run](const QString& line, bool fromStandardError) {
            run->handle(line, fromStandardError);
        };
        QCoro::Task<int> running = process->run(std::move(reader), cancel);
        status = co_await running;
    } catch (...) {
        error = std::current_exception();
    }
    // The timer is stopped first, so that no tick applies a snapshot while the result is being
    // settled.
    watcher.stop();
    if (self.isNull()) {
        co_return;
    }
    const auto release = [&] {
        // A resumed entry may already have registered a new process under this id. Comparing the
        // pointers keeps this run from erasing its successor's.
        if (const auto it = processes_.find(id); it != processes_.end() && it->second == process) {
            processes_.erase(it);
        }
    };
    if (error) {
        if (!isCancelledRun(error)) {
            if (const std::optional<DownloadItem> now = item(id); now && isVideoRunActive(now->status)) {
                fail(id, error);
            }
        }
        release();
        co_return;
    }
    const YTDLPRun::Snapshot snapshot = run->snapshot();
    // A helper that was told to stop can still end with an ordinary exit status, so the stop is
    // checked here and nothing is delivered.
    if (process->isStopping() || cancel.isCancelled()) {
        release();
        co_return;
    }
    if (const std::optional<DownloadItem> now = item(id); !now || !isVideoRunActive(now->status)) {
        release();
        co_return;
    }
    // Lines that arrived after the last tick are applied now, as the timer won't do it any more.
    applyVideoSnapshot(snapshot, id);

    const QStringList files = snapshot.files;
    QFuture<VideoDelivery> delivering = downloadsInBackground(
        [files, doneFolder, destination] { return VideoFiles::deliver(files, doneFolder, destination); });
    const VideoDelivery delivery = co_await delivering;
    if (self.isNull()) {
        co_return;
    }
    release();
    // Delivery happens before the exit status is judged, so a playlist that fails halfway still
    // hands over the files it finished.
    for (const QString& path : delivery.delivered) {
        markDownloadOrigin(path, entry->source);
    }
    if (DownloadItem* current = find(id); current && !delivery.delivered.isEmpty()) {
        // A playlist points to the folder of its first file, a single video to the last file
        // delivered.
        current->outputURL = QUrl::fromLocalFile(choice.wholePlaylist
                                                     ? QFileInfo(delivery.delivered.first()).absolutePath()
                                                     : delivery.delivered.last());
        changed();
    }
    const std::optional<DownloadItem> now = item(id);
    // The entry may have been paused while the files were moving. Its output is kept and saved,
    // but its status is left alone.
    if (!now || !isVideoRunActive(now->status)) {
        scheduleSave();
        co_return;
    }
    if (delivery.failure) {
        fail(id, std::make_exception_ptr(*delivery.failure));
        co_return;
    }
    if (*status != 0) {
        fail(id, std::make_exception_ptr(DownloadError::tool(snapshot.failureMessage(*status))));
        co_return;
    }
    // A successful run that delivered nothing completes without an output, or with the destination
    // folder for a playlist.
    std::optional<QString> output;
    if (now->outputURL) {
        output = now->outputURL->toLocalFile();
    } else if (choice.wholePlaylist) {
        output = destination;
    }
    complete(id, output);
    QFuture<bool> removing = downloadsInBackground([workFolder] { return QDir(workFolder).removeRecursively(); });
    co_await removing;
}

}  // namespace brimvale
