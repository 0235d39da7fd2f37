/*
 * Holds the account-bound state of a download queue and moves it between memory, disk and the
 * page. The constructor and switchAccount() fill the entries and settings through the store. The
 * setters and addLinks() then change them, signal, ask for a write and call pump(). Failed writes
 * leave the data in memory, raise a notice and set an unwritten flag that a later successful write
 * clears. suspendAll() is the common stop: quitting follows it with a bounded wait and a write, an
 * account switch with waiting for the jobs to end before the store is replaced.
 */
#include "downloads/queue/downloads_model.h"

#include "core/error.h"
#include "core/file_error.h"
#include "core/launch.h"
#include "core/sentence_format.h"
#include "downloads/errors/download_error.h"
#include "downloads/links/download_link.h"
#include "downloads/queue/downloads_job.h"
#include "downloads/queue/downloads_job_end.h"
#include "downloads/queue/downloads_resume_counts.h"
#include "downloads/tools/download_helper_process.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <thread>


namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcDownloadsQueue, "brimvale.Downloads.Queue")

// What a suspension stops: entries waiting for or holding a job.
bool isSuspendedByStop(DownloadStatus status) {
    // Seeding is left out because its download is done: suspendAll() turns it into completed
    // instead of paused.
    return status == DownloadStatus::queued || status == DownloadStatus::probing ||
        status == DownloadStatus::downloading || status == DownloadStatus::processing;
}

}  // namespace

// Members are initialised in the order of their declaration, so dependencies_ is filled before
// engine_ reads from it. The parameter has been moved from by then, which is why everything here
// reads dependencies_.
DownloadsModel::DownloadsModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies)), engine_(dependencies_.engine) {
    owner_ = dependencies_.owner;
    persists_ = owner_.has_value();
    store_ = std::make_unique<DownloadQueueStore>(owner_.value_or(QString()), dependencies_.accountsRoot);
    // Signed out, the settings are still read but the queue starts empty. The store has to exist
    // by now, since loading goes through it.
    loadStored(persists_);
    tools_ = dependencies_.locateTools();
    saveTimer_.setSingleShot(true);
    connect(&saveTimer_, &QTimer::timeout, this, &DownloadsModel::saveNow);
    connect(&torrentPoller_, &QTimer::timeout, this, [this] {
        // A pass waits for aria2's answers; the next tick during one is skipped, not queued.
        if (polling_) {
            return;
        }
        polling_ = true;
        const QPointer<DownloadsModel> self(this);
        // The model is passed as a parameter and not captured: a coroutine copies its parameters
        // into its own frame, while the captures would go with the temporary lambda at the end of
        // this statement, before the pass has finished.
        launch(
            [](QPointer<DownloadsModel> model) -> QCoro::Task<> {
                if (!model.isNull()) {
                    QCoro::Task<> pass = model->pollTorrents();
                    co_await pass;
                }
                // The model can be destroyed while the pass is awaited, so the pointer is tested
                // again before the flag is touched.
                if (!model.isNull()) {
                    model->polling_ = false;
                }
            }(self),
            [self](std::exception_ptr) {
                // A pass that throws skips the reset above. Without this one polling_ would stay
                // true and every later tick would be skipped.
                if (!self.isNull()) {
                    self->polling_ = false;
                }
            });
    });
}

// Jobs are told to cancel but not waited for; their operations receive a QPointer, which reads
// null once the model is gone. Nothing is written here, and an armed save timer goes with the
// model; stopForQuit() is the path that writes the queue.
DownloadsModel::~DownloadsModel() {
    stopSizeProbes();
    for (auto& [id, job] : jobs_) {
        job->cancel.cancel();
    }
    stopAria2();
}

double DownloadsModel::now() const {
    if (dependencies_.uptime) {
        return dependencies_.uptime();
    }
    timespec spec{};
    clock_gettime(CLOCK_MONOTONIC, &spec);
    // Whole and fractional seconds in one number: 12 s and 500000000 ns give 12.5.
    return double(spec.tv_sec) + double(spec.tv_nsec) / 1e9;
}

void DownloadsModel::setFilter(DownloadFilter filter) {
    if (filter_ != filter) {
        filter_ = filter;
        Q_EMIT filterChanged();
    }
}

// Signals only on a real change, so a view that writes the same text back from the signal's
// handler does not loop.
void DownloadsModel::setLinkText(const QString& text) {
    if (linkText_ != text) {
        linkText_ = text;
        Q_EMIT linkTextChanged();
    }
}

// Replaces the notices, settings and entries in memory, leaving the entries empty without
// `withQueue`. It signals only the notices; switchAccount() signals the entries and settings once
// the rest of its state is replaced.
void DownloadsModel::loadStored(bool withQueue) {
    using Kind = DownloadsStorageNotice::Kind;
    storageNotices_.clear();
    DownloadQueueStore::Settings stored = store_->loadSettings();
    settings_ = stored.settings;
    noteStorage(Kind::settingsSetAside, stored.load.setAside);
    noteStorage(Kind::settingsUnreadable, stored.load.unreadable);
    items_.clear();
    if (withQueue) {
        DownloadQueueStore::Queue queue = store_->loadQueue();
        items_ = std::move(queue.items);
        takeCountsFromResumeRecords(items_, *store_);
        noteStorage(Kind::queueSetAside, queue.load.setAside);
        noteStorage(Kind::queueUnreadable, queue.load.unreadable);
    }
    // Covers the clearing at the top, which is silent, so the page also drops old notices when the
    // load adds none.
    Q_EMIT storageNoticesChanged();
}

// A successful save passes no detail, which takes away the notice its earlier failure left.
// Nothing is signalled when there was none of that kind.
void DownloadsModel::noteStorage(DownloadsStorageNotice::Kind kind, const std::optional<QString>& detail) {
    if (detail) {
        noteStorage(DownloadsStorageNotice{kind, *detail});
        return;
    }
    const auto same = [kind](const DownloadsStorageNotice& notice) { return notice.kind == kind; };
    const auto found = std::find_if(storageNotices_.begin(), storageNotices_.end(), same);
    if (found != storageNotices_.end()) {
        storageNotices_.erase(found);
        Q_EMIT storageNoticesChanged();
    }
}

void DownloadsModel::noteNotSaved(DownloadsStorageNotice::Kind kind, const Error& error) {
    DownloadsStorageNotice notice{kind, error.message()};
    // Only the plain write failure is said again from its parts; any other keeps its own words.
    const auto* file = dynamic_cast<const FileError*>(&error);
    // All three conditions must hold: a FileError, a nonzero code and the plain write sentence.
    // Otherwise failedFile stays empty and code stays 0, and the notice carries only the message.
    if (file != nullptr && file->code() != 0 &&
        matchSentence(error.message(), QStringLiteral("The file \"%1\" could not be written (%2)."))) {
        notice.failedFile = file->path();
        notice.code = file->code();
    }
    noteStorage(notice);
}

// Keeps at most one notice per kind. A save that fails again with the same message and cause
// signals nothing, while a different cause replaces the old notice in its place in the list. A
// dismissed notice comes back with the next failure.
void DownloadsModel::noteStorage(const DownloadsStorageNotice& notice) {
    const auto same = [&notice](const DownloadsStorageNotice& other) { return other.kind == notice.kind; };
    const auto found = std::find_if(storageNotices_.begin(), storageNotices_.end(), same);
    if (found != storageNotices_.end()) {
        if (*found == notice) {
            return;
        }
        *found = notice;
    } else {
        storageNotices_.push_back(notice);
    }
    Q_EMIT storageNoticesChanged();
}

void DownloadsModel::dismissStorageNotices() {
    if (!storageNotices_.empty()) {
        storageNotices_.clear();
        Q_EMIT storageNoticesChanged();
    }
}

// An Error from the store ends here as a notice and a flag, so the setters carry on with the new
// value in memory. Signed out, the change is neither written nor counted as unwritten.
void DownloadsModel::saveSettings() {
    if (!persists_) {
        return;
    }
    try {
        store_->saveSettings(settings_);
        noteStorage(DownloadsStorageNotice::Kind::settingsNotSaved, std::nullopt);
        setUnwritten(settingsUnwritten_, false);
    } catch (const Error& error) {
        qCWarning(lcDownloadsQueue).noquote() << "The downloads settings were not saved:" << error.message();
        noteNotSaved(DownloadsStorageNotice::Kind::settingsNotSaved, error);
        setUnwritten(settingsUnwritten_, true);
    }
}

// When the queue write fails again, the settings are not tried in this call, because saveNow()
// reaches them only after a successful queue write. The result is read from the flags afterwards,
// not from the calls.
bool DownloadsModel::writeUnwritten() {
    if (queueUnwritten_) {
        saveNow();  // writes the settings too once the queue is written
    } else if (settingsUnwritten_) {
        saveSettings();
    }
    return !hasUnwrittenChanges();
}

// `flag` is one of the two unwritten flags, but the signal is about both together, so the combined
// state is read before the change. With the settings already unwritten, a failing queue write sets
// its flag without a signal; the signal comes when the last flag clears.
void DownloadsModel::setUnwritten(bool& flag, bool unwritten) {
    const bool before = hasUnwrittenChanges();
    flag = unwritten;
    if (hasUnwrittenChanges() != before) {
        Q_EMIT unwrittenChanged();
    }
}

void DownloadsModel::setNotice(std::optional<QString> notice) {
    if (notice_ != notice) {
        notice_ = std::move(notice);
        Q_EMIT noticeChanged();
    }
}

// The pointer leads into items_, so inserting or erasing entries can invalidate it. Look the entry
// up again after anything that may change the list, a co_await included.
DownloadItem* DownloadsModel::find(const QUuid& id) {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const DownloadItem& entry) { return entry.id == id; });
    return it == items_.end() ? nullptr : &*it;
}

// Returns a copy, which stays valid when the queue changes but does not follow later changes of
// the entry.
std::optional<DownloadItem> DownloadsModel::item(const QUuid& id) const {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const DownloadItem& entry) { return entry.id == id; });
    return it == items_.end() ? std::nullopt : std::optional<DownloadItem>(*it);
}

std::vector<DownloadItem> DownloadsModel::visibleItems() const {
    std::vector<DownloadItem> shown;
    std::copy_if(items_.begin(), items_.end(), std::back_inserter(shown),
                 [&](const DownloadItem& entry) { return includes(filter_, entry.status); });
    return shown;
}

// Uses the same test as visibleItems(), so the count for the current filter equals the number of
// entries shown.
int DownloadsModel::count(DownloadFilter filter) const {
    return int(std::count_if(items_.begin(), items_.end(),
                             [&](const DownloadItem& entry) { return includes(filter, entry.status); }));
}

int DownloadsModel::interruptedCount() const {
    return int(std::count_if(items_.begin(), items_.end(), [](const DownloadItem& entry) { return entry.interrupted; }));
}

bool DownloadsModel::hasCompleted() const {
    return std::any_of(items_.begin(), items_.end(),
                       [](const DownloadItem& entry) { return entry.status == DownloadStatus::completed; });
}

void DownloadsModel::changed() {
    Q_EMIT itemsChanged();
}

// The change is made on a copy and compared first, so setting the same folder costs no write or
// signal. addLinks() copies the folder into each new entry, so entries already in the queue keep
// theirs.
void DownloadsModel::setDestination(const QUrl& folder) {
    DownloadSettings next = settings_;
    next.destination = folder;
    if (next == settings_) {
        return;
    }
    settings_ = next;
    saveSettings();
    Q_EMIT settingsChanged();
    pump();
}

void DownloadsModel::setMaxConcurrent(int value) {
    DownloadSettings next = settings_;
    // 0 becomes 1 and 20 becomes 8. The comparison below sees the clamped value, so asking for 20
    // when the setting is already 8 does nothing.
    next.maxConcurrent = std::clamp(value, 1, 8);
    if (next == settings_) {
        return;
    }
    settings_ = next;
    saveSettings();
    Q_EMIT settingsChanged();
    pump();
}

void DownloadsModel::setConnections(int value) {
    DownloadSettings next = settings_;
    // 40 becomes 16, and 0 becomes 1.
    next.connections = std::clamp(value, 1, 16);
    if (next == settings_) {
        return;
    }
    settings_ = next;
    saveSettings();
    Q_EMIT settingsChanged();
    pump();
}

void DownloadsModel::setStopSeeding(bool value) {
    DownloadSettings next = settings_;
    next.stopSeeding = value;
    if (next == settings_) {
        return;
    }
    settings_ = next;
    saveSettings();
    Q_EMIT settingsChanged();
    pump();
}

void DownloadsModel::refreshTools() {
    DownloadTools located = dependencies_.locateTools();
    if (!(located == tools_)) {
        tools_ = std::move(located);
        Q_EMIT toolsChanged();
    }
}

void DownloadsModel::scheduleSave() {
    // A running timer is not restarted, so a steady stream of changes cannot put the write off.
    // With a delay of 700 ms, changes at 0, 300 and 600 ms are all written at 700 ms, and one at
    // 800 ms starts a new wait.
    if (!persists_ || saveTimer_.isActive()) {
        return;
    }
    saveTimer_.start(dependencies_.saveDelay);
}

void DownloadsModel::saveNow() {
    // A direct call takes the place of the pending write, which would otherwise write the same
    // queue again.
    saveTimer_.stop();
    if (!persists_) {
        return;
    }
    try {
        store_->saveQueue(items_);
        noteStorage(DownloadsStorageNotice::Kind::queueNotSaved, std::nullopt);
        setUnwritten(queueUnwritten_, false);
        // Settings that could not be written are tried again once the folder takes writes.
        if (settingsUnwritten_) {
            saveSettings();
        }
    } catch (const Error& error) {
        // The queue in memory stays as it is, and the page says the entries would not outlive a
        // restart yet; the next change, the unwritten stores' retry or the quit tries again.
        qCWarning(lcDownloadsQueue).noquote() << "The download queue was not saved:" << error.message();
        noteNotSaved(DownloadsStorageNotice::Kind::queueNotSaved, error);
        setUnwritten(queueUnwritten_, true);
    }
    // Sent after a failed write as well, so it does not tell that the queue is on disk. Signed
    // out, it is not sent.
    Q_EMIT queueSaved();
}

std::vector<QUuid> DownloadsModel::addLinks(const QString& text) {
    std::vector<QUuid> added;
    const QDateTime createdAt = QDateTime::currentDateTimeUtc();
    std::vector<DownloadItem> batch;
    QStringList torrentFiles;
    for (const QString& link : DownloadLink::extractLinks(text)) {
        // Local paths are collected for addTorrentFiles(), which makes its own entries; they take
        // no place in this batch.
        if (link.startsWith(u'/')) {
            torrentFiles << link;
            continue;
        }
        const DownloadLinkClass linkClass = DownloadLink::classify(link);
        const bool magnet = link.toLower().startsWith(QLatin1String("magnet:"));
        if (!magnet && !link.startsWith(QLatin1String("http"))) {
            continue;
        }
        DownloadItem entry;
        entry.id = QUuid::createUuid();
        entry.source = link;
        entry.kind = linkClass == DownloadLinkClass::video ? DownloadKind::video : DownloadKind::file;
        entry.offersPlaylist = entry.kind == DownloadKind::video && DownloadLink::isPlaylist(link);
        entry.name = DownloadLink::displayName(link);
        entry.destination = settings_.destination;
        entry.status = DownloadStatus::probing;
        // One millisecond per entry keeps the times distinct and in the order of the text: the
        // first link gets the base time, the third gets 2 ms more.
        entry.createdAt = createdAt.addMSecs(qint64(batch.size()));
        if (magnet || linkClass == DownloadLinkClass::torrent) {
            // A magnet, or a web address of a ".torrent" file, which the torrent job fetches.
            entry.kind = DownloadKind::torrent;
            // Torrents skip the probing that other links start with, so they are queued and marked
            // inspected at once.
            entry.status = DownloadStatus::queued;
            entry.inspected = true;
            entry.torrent = TorrentSource{};
            if (magnet) {
                entry.torrent->magnet = link;
                entry.torrent->infoHash = DownloadLink::magnetInfoHash(link);
            }
        }
        batch.push_back(entry);
        added.push_back(entry.id);
    }
    if (!torrentFiles.isEmpty()) {
        const std::vector<QUuid> copied = addTorrentFiles(torrentFiles);
        added.insert(added.end(), copied.begin(), copied.end());
    }
    // `added` also holds the ids from addTorrentFiles(), so a text with only torrent file paths
    // does not count as having no links.
    if (batch.empty() && added.empty()) {
        // An English key, looked up when the page shows it.
        setNotice(QString::fromUtf8(
            QT_TRANSLATE_NOOP("Localizable", "No links found. Paste web addresses or magnet links, one per line.")));
        return added;
    }
    // Signed out, nothing is written: say so rather than lose the queue silently at quit.
    setNotice(persists_ ? std::nullopt
                        : std::optional<QString>(QString::fromUtf8(QT_TRANSLATE_NOOP(
                              "Localizable", "You are signed out, so this queue is not kept after you quit."))));
    if (batch.empty()) {
        return added;
    }
    // The batch goes in front of the older entries as one block, keeping the order of the text
    // within it.
    items_.insert(items_.begin(), batch.begin(), batch.end());
    changed();
    scheduleSave();
    pump();
    return added;
}

void DownloadsModel::suspendAll() {
    // Set before any job is cancelled, because a job that ends calls pump(), which must not start
    // the next entry during the stop.
    suspended_ = true;
    stopSizeProbes();
    bool touched = false;
    for (DownloadItem& entry : items_) {
        if (isSuspendedByStop(entry.status)) {
            entry.status = DownloadStatus::paused;
            // Sets these entries apart from those the user paused; interruptedCount() counts them.
            entry.interrupted = true;
            touched = true;
        } else if (entry.status == DownloadStatus::seeding) {
            entry.status = DownloadStatus::completed;
            touched = true;
        }
    }
    live_.clear();
    // The jobs stay registered in jobs_ after being cancelled. switchAccount() relies on that to
    // wait for each one's end.
    for (auto& [id, job] : jobs_) {
        job->cancel.cancel();
    }
    stopHelpers();
    stopAria2();
    torrentActivity_.clear();
    // The callers write the queue themselves.
    saveTimer_.stop();
    if (touched) {
        changed();
    }
    Q_EMIT liveChanged();
}

std::vector<std::shared_ptr<DownloadHelperProcess>> DownloadsModel::stopHelpers() {
    std::vector<std::shared_ptr<DownloadHelperProcess>> stopping;
    for (const auto& [id, process] : processes_) {
        // SIGINT now, SIGTERM after 3 s, SIGKILL after 6 s: a stuck tool cannot hold a switch.
        process->interrupt(3.0);
        stopping.push_back(process);
    }
    return stopping;
}

void DownloadsModel::stopForQuit() {
    // The processes are collected before suspendAll(), and the shared pointers keep them alive for
    // the wait below even if their entries leave processes_ meanwhile.
    const std::vector<std::shared_ptr<DownloadHelperProcess>> helpers = [this] {
        std::vector<std::shared_ptr<DownloadHelperProcess>> running;
        for (const auto& [id, process] : processes_) {
            running.push_back(process);
        }
        return running;
    }();
    suspendAll();
    // One deadline for all helpers together, not one each. With a grace of 2.0 s, a first helper
    // that takes 1.5 s leaves 0.5 s for the rest; once it has passed, each one still running is
    // killed without further waiting.
    const auto deadline = std::chrono::steady_clock::now() +
        std::chrono::milliseconds(qint64(dependencies_.quitGrace * 1000));
    for (const std::shared_ptr<DownloadHelperProcess>& process : helpers) {
        while (process->isRunning() && std::chrono::steady_clock::now() < deadline) {
            // This blocks the main thread, so queued events, the resuming of job waiters among
            // them, do not run meanwhile. The entries need no job to finish, as suspendAll() has
            // already given them their final status.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (process->isRunning()) {
            process->terminate(SIGKILL, 0.2);
        }
    }
    // suspendAll() stopped the save timer, so the paused and interrupted entries reach the disk
    // only through this write.
    saveNow();
}

QCoro::Task<> DownloadsModel::switchAccount(std::optional<QString> owner) {
    if (owner == owner_) {
        co_return;
    }
    // Set before the wait, so that owner_ names the latest target. If a switch to B is waiting
    // when one to C begins, B's call later finds C here and returns, and C's call does the rest.
    // Until then items_ and store_ still belong to the previous account.
    owner_ = owner;
    suspendAll();
    const QPointer<DownloadsModel> self(this);
    // A finished job removes itself before its waiters resume; one that did not is dropped here.
    while (!self.isNull() && !self->jobs_.empty()) {
        // The first job is looked up anew on each round, because jobs_ can change during the wait.
        // The end is held by its own shared pointer, since the job may leave the map before this
        // coroutine resumes.
        const auto first = self->jobs_.begin();
        const std::shared_ptr<DownloadsJobEnd> end = first->second->end;
        if (end->hasEnded()) {
            self->jobs_.erase(first);
            continue;
        }
        co_await end->wait();
    }
    if (self.isNull() || self->owner_ != owner) {
        co_return;
    }
    // persists_ and store_ still describe the previous account here, so its entries go to its own
    // folder. This has to come before both are replaced below.
    if (persists_) {
        try {
            store_->saveQueue(items_);
        } catch (const Error& error) {
            qCWarning(lcDownloadsQueue).noquote() << "The download queue was not saved:" << error.message();
        }
    }
    persists_ = owner.has_value();
    // Signed out, store_ stays in place: loadStored() still reads the settings through it, and
    // persists_ being false keeps saveNow() and saveSettings() from writing.
    if (owner) {
        store_ = std::make_unique<DownloadQueueStore>(*owner, dependencies_.accountsRoot);
    }
    // What the previous account could not write stays with its folder; the new one starts written.
    setUnwritten(queueUnwritten_, false);
    setUnwritten(settingsUnwritten_, false);
    loadStored(owner.has_value());
    // What is cleared from here on belongs to the previous account's entries and page. The fields
    // are reset directly, not through their setters, so that the signals below go out when all of
    // it has been replaced.
    live_.clear();
    probes_.clear();
    pages_.clear();
    savedPages_.clear();
    resourceSizes_.clear();
    meters_.clear();
    pendingPrompts_.clear();
    prompt_.reset();
    notice_.reset();
    linkText_.clear();
    // Lifted before the signals and before pump(), so the loaded queue can start.
    suspended_ = false;
    changed();
    Q_EMIT liveChanged();
    Q_EMIT settingsChanged();
    Q_EMIT noticeChanged();
    Q_EMIT linkTextChanged();
    Q_EMIT promptChanged();
    Q_EMIT accountSwitched();
    pump();
}

}  // namespace brimvale
