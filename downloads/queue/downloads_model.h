#pragma once

#include "core/cancellation_token.h"
#include "core/error.h"
#include "downloads/aria2/aria2_rpc_client.h"
#include "downloads/aria2/aria2_status.h"
#include "downloads/http/http_download_engine.h"
#include "downloads/http/http_probe_result.h"
#include "downloads/model/download_filter.h"
#include "downloads/model/download_item.h"
#include "downloads/model/download_speed_meter.h"
#include "downloads/queue/download_prompt.h"
#include "downloads/store/download_queue_store.h"
#include "downloads/store/download_settings.h"
#include "downloads/tools/download_tools.h"
#include "downloads/web/web_page_resource.h"
#include "downloads/ytdlp/ytdlp_run.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <sys/types.h>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class Aria2Daemon;
class DownloadHelperProcess;

// A stored file of the account that could not be read or written, for the page's sentence.
struct DownloadsStorageNotice {
    enum class Kind {
        queueSetAside,       // `detail`: the damaged queue's copy
        settingsSetAside,    // `detail`: the damaged settings' copy
        queueUnreadable,     // `detail`: why; the file is left alone and not written over
        settingsUnreadable,  // `detail`: why
        queueNotSaved,       // `detail`: why; the queue in memory is written again as soon as it can be
        settingsNotSaved,    // `detail`: why
    };
    Kind kind;
    QString detail;
    // For a file that could not be written (the not-saved kinds): its path and the errno, so the
    // page can say the sentence and its cause in the app's language; empty for other failures.
    QString failedFile;
    int code = 0;
    bool operator==(const DownloadsStorageNotice&) const = default;
};

// The downloads queue of the signed-in account and all of its running work, on the main thread.
// Entries move through inspection and their engine's job; every piece of work of one entry runs
// as that entry's job, strictly after the previous one, and a job that ends calls pump(), which
// is how the queue advances. Built so far: file entries through the segmented HTTP engine, and
// video entries through yt-dlp with their format prompts.
class DownloadsModel : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        // The folder holding one folder per account ("Utilities/Downloads" in the data folder).
        QString accountsRoot;
        // The signed-in account's identifier, or none.
        std::optional<QString> owner;
        std::function<DownloadTools()> locateTools = &DownloadTools::standard;
        HTTPDownloadEngine::Configuration engine;
        // The delay that gathers a burst of changes into one queue write.
        std::chrono::milliseconds saveDelay{700};
        // Seconds on a monotonic clock (CLOCK_MONOTONIC when empty).
        std::function<double()> uptime;
        // How often a running yt-dlp's progress is copied onto its entry.
        std::chrono::milliseconds videoWatchInterval{250};
        // How long reading a video link's information may take, in seconds.
        double videoInfoTimeout = 90;
        // How long helper tools get at quit before they are killed, in seconds.
        double quitGrace = 2.0;
        // How long a torrent may go without progress and without a peer before it is given up,
        // and the pause between two passes of the torrent status poller.
        double torrentStallTimeout = 600;
        std::chrono::milliseconds torrentPollInterval{1000};
    };

    explicit DownloadsModel(Dependencies dependencies, QObject* parent = nullptr);
    ~DownloadsModel() override;

    // Published state.
    const std::vector<DownloadItem>& items() const { return items_; }
    const QHash<QUuid, DownloadLiveStats>& live() const { return live_; }
    const DownloadSettings& settings() const { return settings_; }
    const DownloadTools& tools() const { return tools_; }
    DownloadFilter filter() const { return filter_; }
    void setFilter(DownloadFilter filter);
    const QString& linkText() const { return linkText_; }
    void setLinkText(const QString& text);
    const std::optional<QString>& notice() const { return notice_; }
    void setNotice(std::optional<QString> notice);
    // What went wrong with the account's stored files since the queue was loaded, each said once.
    const std::vector<DownloadsStorageNotice>& storageNotices() const { return storageNotices_; }
    void dismissStorageNotices();
    // Whether a queue or settings write failed and what it held is still only in memory; the
    // not-saved notice says so until a write succeeds, even after it was dismissed.
    bool hasUnwrittenChanges() const { return queueUnwritten_ || settingsUnwritten_; }
    // Writes again what failed; true once nothing is left unwritten.
    bool writeUnwritten();

    bool persists() const { return persists_; }
    const std::optional<QString>& owner() const { return owner_; }
    const QString& accountsRoot() const { return dependencies_.accountsRoot; }
    const DownloadQueueStore& store() const { return *store_; }

    // Queries of the views.
    std::optional<DownloadItem> item(const QUuid& id) const;
    std::vector<DownloadItem> visibleItems() const;
    int count(DownloadFilter filter) const;
    int interruptedCount() const;
    bool hasCompleted() const;
    bool hasJob(const QUuid& id) const { return jobs_.count(id) != 0; }

    // Settings: clamped, written at once when they changed, then pump().
    void setDestination(const QUrl& folder);
    void setMaxConcurrent(int value);
    void setConnections(int value);
    void setStopSeeding(bool value);
    void refreshTools();

    // Asks for the queue to be written once, saveDelay after the first change of a burst.
    void scheduleSave();

    // Prompts: one question shown at a time, the others waiting in order.
    const std::optional<DownloadPrompt>& prompt() const { return prompt_; }
    const std::vector<QUuid>& pendingPrompts() const { return pendingPrompts_; }
    void enqueuePrompt(const QUuid& id);
    void showNextPrompt();
    void finishPrompt(const QUuid& id);
    void withdrawPrompt(const QUuid& id);
    void dismissPrompt();
    void reopenPrompt(const QUuid& id);
    void chooseVideo(const QUuid& id, const VideoChoice& choice, bool applyToWaiting);
    // Video entries waiting for a format that have their information, the shown one included.
    int waitingVideoCount() const;

    // The detail text of a yt-dlp post-processing step (an English key).
    static QString postprocessingLabel(const QString& name);
    // Maps one yt-dlp snapshot onto a running video entry and its live figures.
    void applyVideoSnapshot(const YTDLPRun::Snapshot& snapshot, const QUuid& id);
    bool hasHelperProcess(const QUuid& id) const { return processes_.count(id) != 0; }
    std::shared_ptr<DownloadHelperProcess> helperProcess(const QUuid& id) const;

    // Adds the file links found in `text` as new entries at the front of the queue; the notice
    // says when none was found. Returns the new entries' ids.
    std::vector<QUuid> addLinks(const QString& text);

    // Local ".torrent" files: each copied into the store off the main thread, then queued (or
    // failed when it could not be read or copied). Returns the new entries' ids at once.
    std::vector<QUuid> addTorrentFiles(const QStringList& paths);

    // Web-page entries: the scan of each page waiting for the user's choice (memory only), the
    // page files saved so far, and the sizes measured of files found on pages.
    const WebPageScan* page(const QUuid& id) const;
    std::optional<QUrl> savedPage(const QUuid& id) const;
    const QHash<QUrl, std::int64_t>& resourceSizes() const { return resourceSizes_; }
    // Replaces the page entry by one queued file entry per chosen file, in the given order.
    void downloadResources(const std::vector<WebPageResource>& resources, const QUuid& pageId);
    // Writes the page's HTML under a free name in the entry's destination and adds a completed
    // entry for it; the page entry keeps waiting. The file written, or none (with a notice).
    std::optional<QUrl> savePage(const QUuid& id);
    // Measures, with one HEAD request each and at most six at a time, the sizes of the first 80
    // files of the entry's scan that have none yet. Files on local or private hosts are asked
    // only when the page itself is local, and a request that connects to a local or private
    // address from a public page is stopped before it is sent. Replaces a running measurement.
    void measureResourceSizes(const QUuid& id);
    bool isMeasuringSizes() const { return sizeProbes_ != nullptr; }

    // Torrent entries, followed through the aria2 daemon the model runs.
    void stopSeeding(const QUuid& id);
    void refreshTorrentPoller();
    bool isTorrentPollerRunning() const { return torrentPoller_.isActive(); }
    void applyTorrentStatus(const Aria2Status& status, const QUuid& id);
    bool isTorrentStalled(const QUuid& id, const Aria2Status& status);
    QMap<QString, QString> aria2Options(const DownloadItem& entry) const;
    bool hasAria2Daemon() const { return aria2_ != nullptr; }
    pid_t aria2ProcessId() const;

    // The queue driver and the entry actions.
    void pump();
    void pause(const QUuid& id);
    void retry(const QUuid& id);
    void cancel(const QUuid& id);
    void remove(const QUuid& id);
    void clearCompleted();
    // "Download As": resets the entry under the chosen kind, which inspection then keeps.
    void changeKind(const QUuid& id, DownloadKind kind);
    void resumeInterrupted();
    void dismissInterrupted();

    // Stops every job and writes the queue with running entries paused and interrupted; bounded.
    // The model stays suspended afterwards.
    void stopForQuit();
    // Stops all work at once: running and waiting entries become paused and interrupted, seeding
    // ones completed, every job is cancelled and the pending write dropped; nothing starts until
    // an account switch completes. Writes nothing itself.
    void suspendAll();
    bool isSuspended() const { return suspended_; }
    // Moves the queue to another account (none: signed out) once every job has ended. A later
    // switch that overtakes this one while it waits finishes the work in its place.
    QCoro::Task<> switchAccount(std::optional<QString> owner);

Q_SIGNALS:
    void itemsChanged();
    // A job of the entry begins its work, after the entry's previous job has ended, and ends it.
    void jobStarted(const QUuid& id);
    void jobEnded(const QUuid& id);
    // The owner changed and the queue and settings were reloaded.
    void accountSwitched();
    void liveChanged();
    void settingsChanged();
    void toolsChanged();
    void filterChanged();
    void linkTextChanged();
    void noticeChanged();
    void storageNoticesChanged();
    void unwrittenChanged();
    // A queue write was attempted (tests count them).
    void queueSaved();
    void promptChanged();
    // A page scan, saved page or measured size changed.
    void pagesChanged();
    // A measurement of sizes ended, cancelled or not.
    void sizeProbesFinished();

private:
    struct Job;
    struct SizeProbes;
    struct EngineEventSink;
    using Operation = std::function<QCoro::Task<>(QPointer<DownloadsModel>, CancellationToken)>;

    DownloadItem* find(const QUuid& id);
    void changed();
    void runJob(const QUuid& id, Operation operation);
    void stopWork(const QUuid& id);
    void start(const QUuid& id);
    void saveNow();
    // Writes the settings when the account's queue persists, reporting a failure to the page.
    void saveSettings();
    // Loads the current store's settings and, when `withQueue`, its queue, with their notices.
    void loadStored(bool withQueue);
    // Adds the notice, or replaces the one of the same kind; no detail removes that kind.
    void noteStorage(DownloadsStorageNotice::Kind kind, const std::optional<QString>& detail);
    void noteStorage(const DownloadsStorageNotice& notice);
    // The not-saved notice of `kind` for the failed save's error.
    void noteNotSaved(DownloadsStorageNotice::Kind kind, const Error& error);
    void setUnwritten(bool& flag, bool unwritten);
    double now() const;

    QCoro::Task<> inspect(QUuid id, CancellationToken cancel);
    QCoro::Task<> scanPage(QUuid id, CancellationToken cancel);
    QCoro::Task<> runHTTPDownload(QUuid id, CancellationToken cancel);
    QCoro::Task<> readVideoInfo(QUuid id, CancellationToken cancel);
    QCoro::Task<> runVideoDownload(QUuid id, CancellationToken cancel);
    QCoro::Task<> runTorrentDownload(QUuid id, CancellationToken cancel);
    QCoro::Task<Aria2RPCClient> ensureAria2(QString executable);
    QCoro::Task<> pollTorrents();
    void sendToAria2(const QUuid& id, QString method, QString gid);
    void stopAria2();
    void setPrompt(std::optional<DownloadPrompt> prompt);
    void startSizeProbes(const std::shared_ptr<SizeProbes>& run);
    void stopSizeProbes();
    static QCoro::Task<> probeOneSize(QPointer<DownloadsModel> model, std::shared_ptr<SizeProbes> run, QUrl url);
    // Asks every helper process to stop; returns them.
    std::vector<std::shared_ptr<DownloadHelperProcess>> stopHelpers();
    QCoro::Task<> discard(DownloadItem copy, bool keepTorrentFile);
    void complete(const QUuid& id, const std::optional<QString>& outputPath);
    void fail(const QUuid& id, std::exception_ptr error);
    void applyEngineEvent(const QUuid& id, const HTTPDownloadEngine::Event& event);

    Dependencies dependencies_;
    std::vector<DownloadItem> items_;
    QHash<QUuid, DownloadLiveStats> live_;
    DownloadSettings settings_;
    DownloadTools tools_;
    DownloadFilter filter_ = DownloadFilter::all;
    QString linkText_;
    std::optional<QString> notice_;
    std::vector<DownloadsStorageNotice> storageNotices_;

    std::unique_ptr<DownloadQueueStore> store_;
    HTTPDownloadEngine engine_;
    bool persists_ = false;
    bool queueUnwritten_ = false;
    bool settingsUnwritten_ = false;
    std::optional<QString> owner_;
    bool suspended_ = false;
    bool pumping_ = false;
    bool pumpAgain_ = false;
    std::map<QUuid, std::shared_ptr<Job>> jobs_;
    QHash<QUuid, HTTPProbeResult> probes_;
    QHash<QUuid, WebPageScan> pages_;
    QHash<QUuid, QUrl> savedPages_;
    // The page each chosen file was found on, for the finished file's referrer mark; in memory
    // only, like the scans.
    QHash<QUuid, QString> referrers_;
    QHash<QUrl, std::int64_t> resourceSizes_;
    std::shared_ptr<SizeProbes> sizeProbes_;
    QHash<QUuid, DownloadSpeedMeter> meters_;
    std::map<QUuid, std::shared_ptr<DownloadHelperProcess>> processes_;
    std::vector<QUuid> pendingPrompts_;
    std::optional<DownloadPrompt> prompt_;
    QTimer saveTimer_;

    struct TorrentActivity {
        std::int64_t bytes = 0;
        double at = 0;
    };
    std::shared_ptr<HttpClient> rpcSession_;
    std::shared_ptr<Aria2Daemon> aria2_;
    std::optional<Aria2RPCClient> aria2Client_;
    bool aria2Starting_ = false;
    QTimer torrentPoller_;
    bool polling_ = false;
    QHash<QUuid, TorrentActivity> torrentActivity_;
};

}  // namespace brimvale
