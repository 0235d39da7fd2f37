#pragma once

#include "downloads/model/download_item.h"
#include "downloads/model/download_speed_meter.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace brimvale {

class DownloadsModel;
class DownloadsProgressBar;
class TasksElidedLabel;

// One entry of the queue: its name, progress bar, status line and failure, and the buttons its
// status offers.
class DownloadRow : public QWidget {
    Q_OBJECT
public:
    DownloadRow(DownloadsModel& model, QWidget* parent = nullptr);

    void display(const DownloadItem& item, const std::optional<DownloadLiveStats>& live);
    const DownloadItem& item() const { return item_; }
    DownloadsProgressBar* progressBar() const { return bar_; }
    QLabel* statusLabel() const { return status_; }

private:
    void rebuildButtons();
    void openOutput() const;
    void revealInFileManager() const;

    DownloadsModel& model_;
    DownloadItem item_;
    std::optional<DownloadStatus> buttonsFor_;
    TasksElidedLabel* name_;
    DownloadsProgressBar* bar_;
    QLabel* status_;
    QLabel* failure_;
    QLabel* detail_;
    QHBoxLayout* actions_;
};

}  // namespace brimvale
