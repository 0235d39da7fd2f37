/*
 * Keeps the page's state on the main thread while volume lists and scans run on the global thread
 * pool and post back through runOnMain. A list is dropped if its token was cancelled, a scan's
 * progress and outcome if their id no longer equals scanID_. Lists flow from loadVolumes to
 * applyVolumes, which matches the selection against them and may end a running scan. Scans flow
 * from startScan to finishScan, which reads the list again if the disk was lost.
 */
#include "disk/zizuzozar/zizuz_ozar_model.h"

#include "disk/zizuzozar/zizuz_ozar_scanner.h"
#include "platform/dispatch/main_thread.h"

#include <QPointer>
#include <QThreadPool>

#include <exception>

namespace brimvale {

namespace {

// The mount point of a volume record; the model compares records by it after a remount.
const QString& mountPath(const ZizuzOzarVolume& volume) {
    return volume.url;
}

}  // namespace

// Never shown: the page tells of a lost disk through the disconnected phase.
ZizuzOzarModel::UnmountedError::UnmountedError()
    : Error(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The disk is no longer connected."))) {}

ZizuzOzarModel::ZizuzOzarModel(ScanOperation scan, VolumeLister lister, WatcherFactory watcher, QObject* parent)
    : QObject(parent), scan_(std::move(scan)), lister_(std::move(lister)), watcherFactory_(std::move(watcher)) {}

// Cancels without waiting. A worker may outlive the model, so it holds copies of the callbacks and
// only a weak pointer back.
ZizuzOzarModel::~ZizuzOzarModel() {
    if (inventoryTask_) {
        inventoryTask_->cancel();
    }
    if (scanTask_) {
        scanTask_->cancel();
    }
}

std::vector<ZizuzOzarVolume> ZizuzOzarModel::systemVolumes() {
    const auto source = VolumeSource::system();
    return mountedVolumes(*source);
}

ZizuzOzarScanResult ZizuzOzarModel::scanVolume(const ZizuzOzarVolume& volume, const Progress& progress,
                                               const CancellationToken& cancel) {
    cancel.throwIfCancelled();
    // Compares ids as well, because another volume may now be mounted at the same path.
    const auto stillMounted = [&volume] {
        const auto source = VolumeSource::system();
        const auto now = volumeMountedAt(*source, volume.url);
        return now && now->id == volume.id;
    };
    if (!stillMounted()) {
        throw UnmountedError();
    }
    std::optional<ZizuzOzarScanResult> result;
    std::exception_ptr failure;
    // The error is held back because a disk pulled out during the walk can cause read errors of
    // its own. The checks below then report the lost disk instead, and they also reject a walk
    // that ended without an error on a volume that is gone.
    try {
        result = ZizuzOzarScanner::scan(volume.url, progress, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    cancel.throwIfCancelled();
    if (!stillMounted()) {
        throw UnmountedError();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return std::move(*result);
}

std::optional<QString> ZizuzOzarModel::selectionID() const {
    return selection_ ? std::optional(selection_->id) : std::nullopt;
}

std::optional<QString> ZizuzOzarModel::selectionName() const {
    return selection_ ? std::optional(selection_->name) : std::nullopt;
}

std::optional<ZizuzOzarVolume> ZizuzOzarModel::listedSelection() const {
    if (!selection_) {
        return std::nullopt;
    }
    for (const ZizuzOzarVolume& volume : volumes_) {
        if (volume.id == selection_->id) {
            return volume;
        }
    }
    return std::nullopt;
}

void ZizuzOzarModel::loadVolumes() {
    // Watching starts before the read, so a mount that comes during the read can trigger another
    // one. If the factory gave no watcher, the next call tries again.
    if (!watcher_ && watcherFactory_) {
        watcher_ = watcherFactory_();
        if (watcher_) {
            // Linux reports no renames: a relabelled volume shows in the next read of the list.
            connect(watcher_.get(), &MountWatcher::mounted, this, [this] { loadVolumes(); });
            connect(watcher_.get(), &MountWatcher::unmounted, this,
                    [this](const QString& mountPoint) { volumeUnmounted(mountPoint); });
        }
    }
    if (inventoryTask_) {
        inventoryTask_->cancel();
    }
    inventoryTask_ = std::make_shared<CancellationSource>();
    // The worker uses copies of the lister and the token, never the model's fields. The token is
    // tested again on the main thread, where loadVolumes cancels it, so an older list cannot land
    // once a newer read has been asked for.
    QThreadPool::globalInstance()->start(
        [model = QPointer(this), lister = lister_, token = inventoryTask_->token()] {
            if (token.isCancelled()) {
                return;
            }
            auto list = lister();
            runOnMain([model, token, list = std::move(list)]() mutable {
                if (model && !token.isCancelled()) {
                    model->applyVolumes(std::move(list));
                }
            });
        });
}

void ZizuzOzarModel::selectOnlyVolume() {
    if (volumes_.size() == 1) {
        selection_ = volumes_.front();
    } else {
        selection_.reset();
    }
}

// Matches the selection by id first. If the id is gone, the phase decides what happens, and the
// UUID may then find the same disk under a new id.
void ZizuzOzarModel::applyVolumes(std::vector<ZizuzOzarVolume> list) {
    // seen covers this list only, while duplicatedUUIDs_ keeps growing: two volumes sharing a UUID
    // once rule it out for the model's lifetime.
    QSet<QString> seen;
    for (const ZizuzOzarVolume& volume : list) {
        if (!volume.filesystemUUID) {
            continue;
        }
        if (seen.contains(*volume.filesystemUUID)) {
            duplicatedUUIDs_.insert(*volume.filesystemUUID);
        }
        seen.insert(*volume.filesystemUUID);
    }
    volumes_ = std::move(list);
    isLoadingVolumes_ = false;
    if (!selection_) {
        if (volumes_.size() == 1) {
            selection_ = volumes_.front();
        }
        Q_EMIT changed();
        return;
    }
    // Copied before selection_ is overwritten, since the old mount path and UUID are needed below.
    const ZizuzOzarVolume previous = *selection_;
    if (const auto listed = listedSelection()) {
        selection_ = *listed;
        // Results and running scans refer to the old path, so a move drops them. returnToPicker
        // emits changed too, so listeners hear twice here.
        if (mountPath(*listed) != mountPath(previous)) {
            returnToPicker();
        }
        Q_EMIT changed();
        return;
    }
    switch (phase_.kind) {
        case ZizuzOzarPhase::Kind::picker:
            selectOnlyVolume();
            Q_EMIT changed();
            return;
        case ZizuzOzarPhase::Kind::scanning:
            // Clearing the scan id first keeps the cancelled scan's outcome from replacing the
            // disconnected phase.
            cancelScan();
            phase_ = ZizuzOzarPhase{ZizuzOzarPhase::Kind::disconnected, nullptr, true, {}};
            break;
        case ZizuzOzarPhase::Kind::results:
        case ZizuzOzarPhase::Kind::failed:
            phase_ = ZizuzOzarPhase{ZizuzOzarPhase::Kind::disconnected, nullptr, false, {}};
            break;
        // Leaves scanIncomplete as it was, so further reloads do not forget that a scan was cut
        // short.
        case ZizuzOzarPhase::Kind::disconnected:
            break;
    }
    // The same file system back under a new mount: recognised by its UUID, unless that UUID was
    // ever seen twice and so cannot tell two disks apart.
    if (previous.filesystemUUID && !duplicatedUUIDs_.contains(*previous.filesystemUUID)) {
        for (const ZizuzOzarVolume& volume : volumes_) {
            if (volume.filesystemUUID == previous.filesystemUUID) {
                // Only the selection is renewed; the phase stays disconnected until a new scan or
                // a return to the picker.
                selection_ = volume;
                break;
            }
        }
    }
    Q_EMIT changed();
}

// Drops the volume at once from the known list, so the page need not wait for the read that
// follows. An unknown mount point drops nothing.
void ZizuzOzarModel::volumeUnmounted(const QString& mountPoint) {
    std::vector<ZizuzOzarVolume> remaining;
    for (const ZizuzOzarVolume& volume : volumes_) {
        if (volume.url != mountPoint) {
            remaining.push_back(volume);
        }
    }
    applyVolumes(std::move(remaining));
    loadVolumes();
}

void ZizuzOzarModel::returnToPicker() {
    cancelScan();
    phase_ = ZizuzOzarPhase::picker();
    // A selection that is still listed survives the return; otherwise the only volume is taken, or
    // none.
    if (!listedSelection()) {
        selectOnlyVolume();
    }
    scannedCount_ = 0;
    Q_EMIT changed();
}

void ZizuzOzarModel::selectVolume(const ZizuzOzarVolume& volume) {
    if (phase_.kind != ZizuzOzarPhase::Kind::picker) {
        return;
    }
    for (const ZizuzOzarVolume& listed : volumes_) {
        if (listed.id == volume.id) {
            // Takes the listed record, not the caller's, whose name or path may be out of date.
            selection_ = listed;
            Q_EMIT changed();
            return;
        }
    }
}

void ZizuzOzarModel::startScan() {
    if (scanTask_) {
        return;
    }
    const auto volume = listedSelection();
    if (!volume) {
        return;
    }
    // A cancelled scan can still post after a new one starts; its own id tells the two apart.
    const QUuid id = QUuid::createUuid();
    scanID_ = id;
    scannedCount_ = 0;
    phase_ = ZizuzOzarPhase{ZizuzOzarPhase::Kind::scanning, nullptr, false, {}};
    scanTask_ = std::make_shared<CancellationSource>();
    QThreadPool::globalInstance()->start([model = QPointer(this), scan = scan_, volume = *volume, id,
                                          token = scanTask_->token()] {
        const Progress progress = [model, id](int count) {
            runOnMain([model, id, count] {
                if (model) {
                    model->reportProgress(count, id);
                }
            });
        };
        ZizuzOzarPhase outcome;
        // UnmountedError derives from Error and so is caught first; the other way round a lost
        // disk would show as a failed scan.
        try {
            outcome = ZizuzOzarPhase{ZizuzOzarPhase::Kind::results,
                                     std::make_shared<const ZizuzOzarScanResult>(scan(volume, progress, token)), false,
                                     {}};
        } catch (const UnmountedError&) {
            outcome = ZizuzOzarPhase{ZizuzOzarPhase::Kind::disconnected, nullptr, true, {}};
        } catch (const Error& error) {
            outcome = ZizuzOzarPhase{ZizuzOzarPhase::Kind::failed, nullptr, false, error.message()};
        } catch (const std::exception& error) {
            outcome = ZizuzOzarPhase{ZizuzOzarPhase::Kind::failed, nullptr, false, QString::fromUtf8(error.what())};
        }
        runOnMain([model, id, outcome = std::move(outcome)]() mutable {
            if (model) {
                model->finishScan(std::move(outcome), id);
            }
        });
    });
    Q_EMIT changed();
}

void ZizuzOzarModel::reportProgress(int count, const QUuid& scanID) {
    // Counts only grow: 500, 300, 800 shows 500 and then 800.
    if (scanID_ != scanID || count <= scannedCount_) {
        return;
    }
    scannedCount_ = count;
    Q_EMIT changed();
}

void ZizuzOzarModel::finishScan(ZizuzOzarPhase phase, const QUuid& scanID) {
    if (scanID_ != scanID) {
        return;
    }
    scanID_.reset();
    scanTask_.reset();
    const bool lost = phase.kind == ZizuzOzarPhase::Kind::disconnected;
    phase_ = std::move(phase);
    if (lost && selection_) {
        // The lost volume leaves the list before the new read arrives, while selection_ stays so
        // that its name can still be shown.
        std::erase_if(volumes_, [this](const ZizuzOzarVolume& volume) { return volume.id == selection_->id; });
    }
    Q_EMIT changed();
    if (lost) {
        loadVolumes();
    }
}

void ZizuzOzarModel::cancelScan() {
    // Clearing the id silences whatever the old scan still posts, and the token asks it to stop.
    // Resetting scanTask_ at once lets a new scan start before the old worker has ended.
    scanID_.reset();
    if (scanTask_) {
        scanTask_->cancel();
    }
    scanTask_.reset();
}

}  // namespace brimvale
