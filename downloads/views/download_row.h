#pragma once

#include "downloads/model/download_item.h"
#include "downloads/model/download_speed_meter.h"

#include <QDBusConnection>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QMenu;

namespace brimvale {

class DownloadsModel;
class DownloadsProgressBar;
class DownloadKindTile;
class TasksButton;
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
    TasksButton* chooseButton() const { return choose_; }
    // The entries of the "More" menu and of the context menu, made for the entry shown now.
    void fillMenu(QMenu& menu) const;
    void copyLink() const;
    // "Show in Finder": the output file, else the part file, selected in the file manager.
    void revealInFileManager(QDBusConnection bus = QDBusConnection::sessionBus()) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuildButtons();
    void openOutput() const;

    DownloadsModel& model_;
    DownloadKindTile* tile_ = nullptr;
    DownloadItem item_;
    std::optional<DownloadStatus> buttonsFor_;
    TasksElidedLabel* name_;
    DownloadsProgressBar* bar_;
    QLabel* status_;
    QLabel* failure_;
    QLabel* detail_;
    TasksButton* choose_;
    QHBoxLayout* actions_;
};

}  // namespace brimvale
