#pragma once

#include "core/cancellation_token.h"
#include "core/error.h"
#include "disk/zizuzozar/mount_watcher.h"
#include "disk/zizuzozar/zizuz_ozar_index.h"
#include "disk/zizuzozar/zizuz_ozar_volume.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// What the explorer page shows.
struct ZizuzOzarPhase {
    enum class Kind { results, disconnected, failed, picker, scanning };

    Kind kind = Kind::picker;
    std::shared_ptr<const ZizuzOzarScanResult> result;  // results
    bool scanIncomplete = false;                        // disconnected: lost before its scan finished
    QString message;                                    // failed: the error's sentence, unchanged

    static ZizuzOzarPhase picker() { return {}; }
};

// The state behind the explorer page: the offered volumes, the chosen one, one background scan
// at a time and its progress, and what happens when the chosen disk goes away or comes back.
// Lives on the main thread; every change is announced by `changed`. Background work holds the
// model weakly and drops its outcome once the model is gone or the work is superseded.
class ZizuzOzarModel : public QObject {
    Q_OBJECT

public:
    // The scanned volume is gone, or its mount point now holds another volume.
    class UnmountedError : public Error {
    public:
        UnmountedError();
    };

    using Progress = std::function<void(int count)>;
    // Scans one volume off the main thread. Throws UnmountedError, CancellationError or any Error.
    using ScanOperation =
        std::function<ZizuzOzarScanResult(const ZizuzOzarVolume&, const Progress&, const CancellationToken&)>;
    // Lists the offered volumes, in display order; called off the main thread.
    using VolumeLister = std::function<std::vector<ZizuzOzarVolume>()>;
    using WatcherFactory = std::function<std::unique_ptr<MountWatcher>()>;

    explicit ZizuzOzarModel(ScanOperation scan = scanVolume, VolumeLister lister = systemVolumes,
                            WatcherFactory watcher = MountWatcher::system, QObject* parent = nullptr);
    ~ZizuzOzarModel() override;

    // The default scan: checks the volume is still the one mounted at its path before and after
    // the walk; a cancellation wins over a lost volume, which wins over the walk's own error.
    static ZizuzOzarScanResult scanVolume(const ZizuzOzarVolume& volume, const Progress& progress,
                                          const CancellationToken& cancel);
    static std::vector<ZizuzOzarVolume> systemVolumes();

    const std::vector<ZizuzOzarVolume>& volumes() const { return volumes_; }
    const ZizuzOzarPhase& phase() const { return phase_; }
    std::int64_t scannedCount() const { return scannedCount_; }
    bool isLoadingVolumes() const { return isLoadingVolumes_; }
    const std::optional<ZizuzOzarVolume>& selection() const { return selection_; }
    std::optional<QString> selectionID() const;
    std::optional<QString> selectionName() const;
    // The listed volume with the selection's id (never matched by name or path).
    std::optional<ZizuzOzarVolume> listedSelection() const;
    bool isScanning() const { return scanTask_ != nullptr; }

    // Starts watching mounts (once), then reads the volume list again in the background; a newer
    // read supersedes an older one.
    void loadVolumes();
    void selectVolume(const ZizuzOzarVolume& volume);
    void startScan();
    void returnToPicker();

Q_SIGNALS:
    void changed();

private:
    void applyVolumes(std::vector<ZizuzOzarVolume> list);
    void volumeUnmounted(const QString& mountPoint);
    void cancelScan();
    void reportProgress(int count, const QUuid& scanID);
    void finishScan(ZizuzOzarPhase phase, const QUuid& scanID);
    void selectOnlyVolume();

    ScanOperation scan_;
    VolumeLister lister_;
    WatcherFactory watcherFactory_;
    std::unique_ptr<MountWatcher> watcher_;
    std::vector<ZizuzOzarVolume> volumes_;
    ZizuzOzarPhase phase_;
    std::int64_t scannedCount_ = 0;
    bool isLoadingVolumes_ = true;
    std::optional<ZizuzOzarVolume> selection_;
    std::shared_ptr<CancellationSource> scanTask_;
    std::optional<QUuid> scanID_;
    std::shared_ptr<CancellationSource> inventoryTask_;
    QSet<QString> duplicatedUUIDs_;
};

}  // namespace brimvale
