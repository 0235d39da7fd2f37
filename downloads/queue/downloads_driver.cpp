/*
 * Decides what each queue entry does next. The user's actions change an entry's status and call
 * pump(), which starts inspections and downloads as far as their limits allow; runJob() runs that
 * work, and the clean-up after a cancel, a removal or a change of kind. jobs_ holds the newest job
 * of an entry, and a new job waits for the one before it, so files are not deleted while a stopped
 * run still writes them. When the newest job ends, pump() runs again.
 */
#include "downloads/queue/downloads_model.h"

#include "core/error.h"
#include "core/launch.h"
#include "downloads/links/download_link.h"
#include "downloads/queue/downloads_job.h"
#include "downloads/tools/download_helper_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>


namespace brimvale {

namespace {

constexpr int kMaxInspections = 4;

bool isRunningStatus(DownloadStatus status) {
    return status == DownloadStatus::downloading || status == DownloadStatus::processing;
}

// One job of an entry: waits for the entry's previous job, runs, and, while still the entry's
// registered job, unregisters itself and lets the queue advance.
QCoro::Task<> runRegisteredJob(QPointer<DownloadsModel> model, QUuid id, std::shared_ptr<DownloadsJobEnd> previous,
                               std::shared_ptr<DownloadsJobEnd> end, CancellationToken cancel,
                               std::function<QCoro::Task<>(QPointer<DownloadsModel>, CancellationToken)> operation,
                               std::function<void()> finished) {
    if (previous && !previous->hasEnded()) {
        co_await previous->wait();
    }
    if (!model.isNull()) {
        Q_EMIT model->jobStarted(id);
        try {
            // The lambda's captures live in `operation`, not in the task it returns, so this frame
            // has to keep `operation` until the await is over.
            QCoro::Task<> work = operation(model, cancel);
            co_await work;
        } catch (...) {
            // A job never fails: its outcome lands on the entry.
        }
        if (!model.isNull()) {
            Q_EMIT model->jobEnded(id);
        }
    }
    // Reached even after an exception or once the model is gone; otherwise a job waiting on this
    // one would never go on.
    end->finish();
    if (!model.isNull()) {
        finished();
    }
}

}  // namespace

// Does not stop the entry's earlier job, only queues behind it: of three jobs started in a row,
// the third waits for the second and the second for the first.
void DownloadsModel::runJob(const QUuid& id, Operation operation) {
    std::shared_ptr<DownloadsJobEnd> previous;
    if (const auto it = jobs_.find(id); it != jobs_.end()) {
        previous = it->second->end;
    }
    auto job = std::make_shared<Job>();
    // Registered before the launch, since the work may finish at once and then looks for itself
    // here.
    jobs_[id] = job;
    const QPointer<DownloadsModel> self(this);
    const std::weak_ptr<Job> weakJob = job;
    launch(runRegisteredJob(self, id, previous, job->end, job->cancel.token(), std::move(operation),
                            [self, id, weakJob] {
                                const auto it = self->jobs_.find(id);
                                // A newer job may have taken the place; it then stays registered,
                                // and its own end calls pump().
                                if (it != self->jobs_.end() && it->second == weakJob.lock()) {
                                    // Erased first, because pump() passes over a probing entry
                                    // that has a job.
                                    self->jobs_.erase(it);
                                    self->pump();
                                }
                            }),
           [](std::exception_ptr) {});
}

// Asks both the job and its helper process to stop and returns without waiting. It has to come
// before runJob(), which replaces the job in jobs_; after that the new job would be cancelled
// instead.
void DownloadsModel::stopWork(const QUuid& id) {
    if (const auto it = jobs_.find(id); it != jobs_.end()) {
        it->second->cancel.cancel();
    }
    // SIGINT, then SIGTERM after 3 s and SIGKILL after 6 s while it still runs.
    if (const auto it = processes_.find(id); it != processes_.end()) {
        it->second->interrupt(3.0);
    }
}

void DownloadsModel::pump() {
    if (suspended_) {
        return;
    }
    // A job that ends inside this pass (its work finished at once) asks again; that request is
    // served after this pass, so the counts below stay true.
    if (pumping_) {
        pumpAgain_ = true;
        return;
    }
    pumping_ = true;
    do {
        pumpAgain_ = false;
        // A sorted copy, as starting work can change items_; each entry is therefore looked up
        // again by id below.
        std::vector<DownloadItem> order = items_;
        std::stable_sort(order.begin(), order.end(),
                         [](const DownloadItem& a, const DownloadItem& b) { return a.createdAt < b.createdAt; });
        // A probing entry whose clean-up job is still running counts as well, though its
        // inspection has yet to start.
        int inspecting = int(std::count_if(items_.begin(), items_.end(), [&](const DownloadItem& entry) {
            return entry.status == DownloadStatus::probing && hasJob(entry.id);
        }));
        for (const DownloadItem& entry : order) {
            const std::optional<DownloadItem> current = item(entry.id);
            if (!current || current->status != DownloadStatus::probing || hasJob(entry.id) ||
                inspecting >= kMaxInspections) {
                continue;
            }
            // With six probing entries, two of them with jobs, two more start here and the last
            // two wait until a job ends.
            ++inspecting;
            const QUuid id = entry.id;
            runJob(id, [id](QPointer<DownloadsModel> model, CancellationToken cancel) -> QCoro::Task<> {
                if (model.isNull()) {
                    co_return;
                }
                const std::optional<DownloadItem> inspected = model->item(id);
                if (inspected && inspected->kind == DownloadKind::video) {
                    QCoro::Task<> work = model->readVideoInfo(id, cancel);
                    co_await work;
                } else if (inspected && inspected->kind == DownloadKind::webpage) {
                    QCoro::Task<> work = model->scanPage(id, cancel);
                    co_await work;
                } else {
                    QCoro::Task<> work = model->inspect(id, cancel);
                    co_await work;
                }
            });
        }
        // Counted by status, not by job, so a paused entry gives up its slot while its run is
        // still winding down. With maxConcurrent 3 and two running, one queued entry starts and
        // the rest stay queued.
        int running = int(std::count_if(items_.begin(), items_.end(),
                                         [](const DownloadItem& entry) { return isRunningStatus(entry.status); }));
        for (const DownloadItem& entry : order) {
            const std::optional<DownloadItem> current = item(entry.id);
            if (!current || current->status != DownloadStatus::queued || running >= settings_.maxConcurrent) {
                continue;
            }
            ++running;
            start(entry.id);
        }
    } while (pumpAgain_ && !suspended_);
    pumping_ = false;
}

void DownloadsModel::start(const QUuid& id) {
    DownloadItem* entry = find(id);
    if (!entry) {
        return;
    }
    // Set before the job exists, so that a nested or later pass counts the slot as taken.
    entry->status = DownloadStatus::downloading;
    entry->failure.reset();
    entry->interrupted = false;
    meters_[id] = DownloadSpeedMeter{};
    changed();
    const bool video = entry->kind == DownloadKind::video;
    const bool torrent = entry->kind == DownloadKind::torrent;
    runJob(id, [id, video, torrent](QPointer<DownloadsModel> model, CancellationToken cancel) -> QCoro::Task<> {
        if (model.isNull()) {
            co_return;
        }
        if (torrent) {
            QCoro::Task<> work = model->runTorrentDownload(id, cancel);
            co_await work;
        } else if (video) {
            QCoro::Task<> work = model->runVideoDownload(id, cancel);
            co_await work;
        } else {
            QCoro::Task<> work = model->runHTTPDownload(id, cancel);
            co_await work;
        }
    });
}

// The part file stays, so that retry() can go on from it.
void DownloadsModel::pause(const QUuid& id) {
    DownloadItem* entry = find(id);
    if (!entry || entry->kind == DownloadKind::webpage ||
        !(entry->status == DownloadStatus::queued || isRunningStatus(entry->status))) {
        return;
    }
    // Changed before stopWork(), because runHTTPDownload() reports a failure only for an entry
    // still active. A paused entry whose last bytes arrive anyway is still completed.
    entry->status = DownloadStatus::paused;
    entry->interrupted = false;
    if (entry->torrent && entry->torrent->gid) {
        sendToAria2(id, QStringLiteral("aria2.pause"), *entry->torrent->gid);
    }
    stopWork(id);
    live_.remove(id);
    changed();
    Q_EMIT liveChanged();
    scheduleSave();
    refreshTorrentPoller();
    pump();
}

void DownloadsModel::retry(const QUuid& id) {
    DownloadItem* entry = find(id);
    if (!entry || !(entry->status == DownloadStatus::paused || entry->status == DownloadStatus::failed ||
                    entry->status == DownloadStatus::cancelled)) {
        return;
    }
    // The tool may have been installed since the failure. The entry is looked up again so that no
    // pointer from before the refresh is used.
    if (entry->failure && entry->failure->missingTool) {
        refreshTools();
        entry = find(id);
    }
    entry->interrupted = false;
    entry->failure.reset();
    switch (entry->kind) {
    case DownloadKind::webpage:
        entry->status = DownloadStatus::probing;
        break;
    case DownloadKind::torrent:
        entry->status = DownloadStatus::queued;
        break;
    case DownloadKind::video:
        // Goes back no further than needed: a chosen format queues the video, known info without a
        // choice asks again, and neither means reading the info first.
        entry->status = entry->videoChoice ? DownloadStatus::queued
                        : entry->video      ? DownloadStatus::needsInput
                                            : DownloadStatus::probing;
        break;
    case DownloadKind::file:
        entry->status = entry->inspected ? DownloadStatus::queued : DownloadStatus::probing;
        break;
    }
    changed();
    scheduleSave();
    if (entry->status == DownloadStatus::needsInput) {
        enqueuePrompt(id);
    }
    pump();
}

void DownloadsModel::resumeInterrupted() {
    std::vector<QUuid> interrupted;
    for (const DownloadItem& entry : items_) {
        if (entry.interrupted) {
            interrupted.push_back(entry.id);
        }
    }
    // The ids were collected first, as retry() runs pump() and items_ may change under a loop over
    // it.
    for (const QUuid& id : interrupted) {
        retry(id);
    }
}

// Clears only the mark; no entry's status changes and no work starts.
void DownloadsModel::dismissInterrupted() {
    for (DownloadItem& entry : items_) {
        entry.interrupted = false;
    }
    changed();
    scheduleSave();
}

void DownloadsModel::cancel(const QUuid& id) {
    DownloadItem* entry = find(id);
    if (!entry || entry->status == DownloadStatus::seeding || entry->status == DownloadStatus::completed ||
        entry->status == DownloadStatus::failed || entry->status == DownloadStatus::cancelled) {
        return;
    }
    // discard() works from this copy, which still names the part file and folder if the entry is
    // removed before the clean-up runs.
    const DownloadItem copy = *entry;
    withdrawPrompt(id);
    entry = find(id);
    entry->status = DownloadStatus::cancelled;
    entry->interrupted = false;
    if (entry->torrent && entry->torrent->gid) {
        sendToAria2(id, QStringLiteral("aria2.remove"), *entry->torrent->gid);
    }
    live_.remove(id);
    stopWork(id);
    refreshTorrentPoller();
    // The true keeps the torrent file and its path on the entry, since retry() accepts a cancelled
    // entry.
    runJob(id, [copy](QPointer<DownloadsModel> model, CancellationToken) -> QCoro::Task<> {
        if (!model.isNull()) {
            QCoro::Task<> work = model->discard(copy, true);
            co_await work;
        }
    });
    changed();
    Q_EMIT liveChanged();
    scheduleSave();
    pump();
}

// Works in any status. The clean-up job outlives the entry in items_, so it carries its own copy
// of the entry and the store.
void DownloadsModel::remove(const QUuid& id) {
    const std::optional<DownloadItem> copy = item(id);
    if (!copy) {
        return;
    }
    if (copy->torrent && copy->torrent->gid) {
        sendToAria2(id, QStringLiteral("aria2.remove"), *copy->torrent->gid);
    }
    torrentActivity_.remove(id);
    stopWork(id);
    withdrawPrompt(id);
    pages_.remove(id);
    savedPages_.remove(id);
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const DownloadItem& entry) { return entry.id == id; }),
                 items_.end());
    live_.remove(id);
    const bool finished = copy->status == DownloadStatus::completed || copy->status == DownloadStatus::seeding;
    const DownloadQueueStore store = *store_;
    runJob(id, [copy = *copy, finished, store](QPointer<DownloadsModel> model, CancellationToken) -> QCoro::Task<> {
        if (finished) {
            // The downloaded files stay; only what the queue kept beside them goes.
            store.removeFiles(copy.id, copy.destination.toLocalFile(), false);
            co_return;
        }
        if (!model.isNull()) {
            QCoro::Task<> work = model->discard(copy, false);
            co_await work;
        }
    });
    changed();
    Q_EMIT liveChanged();
    scheduleSave();
    refreshTorrentPoller();
    pump();
}

void DownloadsModel::changeKind(const QUuid& id, DownloadKind kind) {
    DownloadItem* entry = find(id);
    if (!entry) {
        return;
    }
    const std::vector<DownloadKind> allowed = alternativeKinds(*entry);
    if (std::find(allowed.begin(), allowed.end(), kind) == allowed.end()) {
        return;
    }
    const DownloadItem copy = *entry;
    stopWork(id);
    // Registered before the reset, so the new inspection waits for this clean-up.
    runJob(id, [copy](QPointer<DownloadsModel> model, CancellationToken) -> QCoro::Task<> {
        if (!model.isNull()) {
            QCoro::Task<> work = model->discard(copy, false);
            co_await work;
        }
    });
    withdrawPrompt(id);
    live_.remove(id);
    probes_.remove(id);
    pages_.remove(id);
    entry = find(id);
    entry->kind = kind;
    // Stops inspect() from turning the entry back into a torrent or a web page by its content
    // type.
    entry->kindOverridden = true;
    entry->inspected = kind == DownloadKind::torrent;
    entry->interrupted = false;
    entry->receivedBytes = 0;
    entry->totalBytes.reset();
    entry->failure.reset();
    entry->outputURL.reset();
    entry->video.reset();
    entry->videoChoice.reset();
    entry->torrent = kind == DownloadKind::torrent ? std::optional<TorrentSource>(TorrentSource{}) : std::nullopt;
    entry->offersPlaylist = kind == DownloadKind::video && DownloadLink::isPlaylist(entry->source);
    // The clean-up may still be registered: pump() then leaves a probing entry alone until that
    // job ends, while a queued torrent can start at once and its job waits.
    entry->status = kind == DownloadKind::torrent ? DownloadStatus::queued : DownloadStatus::probing;
    changed();
    Q_EMIT liveChanged();
    scheduleSave();
    pump();
}

// Entries still seeding stay. The ids are gathered first because remove() erases from items_.
void DownloadsModel::clearCompleted() {
    std::vector<QUuid> completed;
    for (const DownloadItem& entry : items_) {
        if (entry.status == DownloadStatus::completed) {
            completed.push_back(entry.id);
        }
    }
    for (const QUuid& id : completed) {
        remove(id);
    }
}

}  // namespace brimvale
