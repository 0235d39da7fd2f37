#pragma once

#include "core/cancellation_token.h"
#include "disk/cleanup/cleanup_cleaner.h"
#include "disk/cleanup/cleanup_volume.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// The state behind the clean-up page: access, one scan at a time on a background thread, its
// results per volume, the selection (one set of URLs for all volumes), reviews and the
// clean-up itself. Lives on the main thread; every change is announced by `changed`.
class DiskCleanupModel : public QObject {
    Q_OBJECT

public:
    struct Progress {
        int completed = 0;
        int total = 1;
        std::optional<DiskCleanupRule> rule;
    };
    struct CleanupProgress {
        int completed = 0;
        int total = 0;
    };
    struct CleanupRequest {
        DiskCleanupVolume volume;
        std::vector<DiskCleanupFinding> findings;
        QUuid scanID;
    };
    struct CleanupReview {
        CleanupRequest request;
        DiskCleanupPlan plan;
    };

    // Reports the position in scan order and the number of rules before each rule.
    using ScanProgress = std::function<void(int position, int total, const DiskCleanupRule& rule)>;
    // The whole scan, off the main thread: results per volume, the startup volume first. Throws
    // CancellationError only.
    using ScanOperation =
        std::function<std::vector<DiskCleanupVolumeResult>(const ScanProgress&, const CancellationToken&)>;

    explicit DiskCleanupModel(std::function<bool()> checkFullDiskAccess = probeFullDiskAccess,
                              ScanOperation scan = defaultScan, QObject* parent = nullptr);
    ~DiskCleanupModel() override;

    // Linux grants no blanket disk access: the scan can work when the home folder can be listed.
    static bool probeFullDiskAccess();
    // The catalogue of this user and machine, scanned and split per volume.
    static std::vector<DiskCleanupVolumeResult> defaultScan(const ScanProgress& progress,
                                                            const CancellationToken& cancel);

    const std::optional<Progress>& progress() const { return progress_; }
    const std::optional<std::vector<DiskCleanupVolumeResult>>& results() const { return results_; }
    bool hasFullDiskAccess() const { return hasFullDiskAccess_; }
    const QSet<QString>& selection() const { return selection_; }
    bool isStopping() const { return isStopping_; }
    const std::optional<CleanupProgress>& cleanupProgress() const { return cleanupProgress_; }
    const std::optional<DiskCleanupReport>& cleanupReport() const { return cleanupReport_; }
    QUuid scanID() const { return scanID_; }
    bool isScanning() const { return scan_ != nullptr; }

    bool refreshFullDiskAccess();
    void startScan();
    void stopScan();
    void clearResults();
    void setSelection(const std::vector<DiskCleanupFinding>& findings, bool isSelected);
    bool isSelected(const QString& url) const { return selection_.contains(url); }
    // The selected size of non-kept findings; saturates instead of wrapping.
    std::int64_t selectedBytes(const std::vector<DiskCleanupResult>& results) const;
    CleanupRequest makeCleanupRequest(const DiskCleanupVolumeResult& volume) const;
    bool isCurrent(const CleanupRequest& request) const;
    // `done` runs on the main thread with the review, or none when the request is stale or
    // planning failed; never after the model is gone.
    void prepareReview(const CleanupRequest& request, std::function<void(std::optional<CleanupReview>)> done);
    void performCleanup(const CleanupReview& review);

Q_SIGNALS:
    void changed();

private:
    struct ScanTask;
    void finishScan(std::optional<std::vector<DiskCleanupVolumeResult>> value);
    void applyCleanupReport(const DiskCleanupReport& report, const QSet<QString>& requested);

    std::function<bool()> checkFullDiskAccess_;
    ScanOperation scanOperation_;
    std::optional<Progress> progress_;
    std::optional<std::vector<DiskCleanupVolumeResult>> results_;
    bool hasFullDiskAccess_ = false;
    QSet<QString> selection_;
    bool isStopping_ = false;
    std::optional<CleanupProgress> cleanupProgress_;
    std::optional<DiskCleanupReport> cleanupReport_;
    std::shared_ptr<ScanTask> scan_;
    QUuid scanID_ = QUuid::createUuid();
};

}  // namespace brimvale
