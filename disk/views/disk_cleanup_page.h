#pragma once

#include "disk/model/disk_cleanup_model.h"
#include "disk/views/disk_cleanup_results_list.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

class ItemRevealer;
class ZizuzOzarModel;
class DiskCleanupReviewSheet;
class DiskCleanupHome;

// The disk clean-up page: the home screen, the scan in progress, the results of one volume, the
// clean-up in progress and the summary of the last one. It shows what the model publishes and
// calls its operations; the model outlives it.
class DiskCleanupPage : public QWidget {
    Q_OBJECT

public:
    using ExplorerModelFactory = std::function<std::unique_ptr<ZizuzOzarModel>()>;

    // `explorerModel` makes the disk-usage explorer's model on first use (by default one over the
    // system's volumes and scanner). The home screen lists that model's volumes, so the home and
    // the explorer always offer the same disks.
    DiskCleanupPage(DiskCleanupModel& model, std::function<void()> requestDiskAccess,
                    std::shared_ptr<ItemRevealer> revealer, QWidget* parent = nullptr,
                    ExplorerModelFactory explorerModel = {});
    ~DiskCleanupPage() override;

    // The explorer's model, made on first use (the home screen's volume list is its first use).
    ZizuzOzarModel& explorerModel();
    QString selectedVolumeID() const { return selectedVolumeID_; }
    const CleanupListState& listState() const { return listState_; }
    bool isPreparingCleanup() const { return preparingCleanup_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Screen { lens, cleaning, scanning, results, overview };

    void scheduleRebuild();
    void rebuild();
    Screen screen() const;
    const DiskCleanupVolumeResult* shownResult() const;
    QWidget* makeProgress(const QString& title, double value, const QString& accessibleName, const QString& detail);
    QWidget* makeOverview();
    QWidget* makeResults(const DiskCleanupVolumeResult& shown);
    QWidget* makeVolumeTile(const DiskCleanupVolumeResult& volume, bool marked);
    QWidget* makeSummaryCard();
    QWidget* makeLens();
    void scanMac();
    void openZizuzOzar();
    void startReview();

    DiskCleanupModel& model_;
    std::function<void()> requestDiskAccess_;
    std::shared_ptr<ItemRevealer> revealer_;
    ExplorerModelFactory makeExplorerModel_;
    std::unique_ptr<ZizuzOzarModel> explorer_;
    QLabel* title_;
    QPushButton* clean_;
    QPushButton* back_;
    QPushButton* stop_;
    QVBoxLayout* layout_;
    QHBoxLayout* header_ = nullptr;
    QPointer<QWidget> body_;
    QPointer<QScrollArea> resultsScroll_;
    QPointer<DiskCleanupHome> home_;
    QPointer<DiskCleanupReviewSheet> sheet_;
    Screen shownScreen_ = Screen::overview;
    QString shownVolume_;
    bool rebuildQueued_ = false;

    bool showingLens_ = false;
    CleanupListState listState_;
    bool showingPreserved_ = false;
    QString selectedVolumeID_ = QStringLiteral("/");
    bool preparingCleanup_ = false;
};

}  // namespace brimvale
