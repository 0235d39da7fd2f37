#pragma once

#include "downloads/model/download_item.h"
#include "tasks/board/tasks_sheet.h"

#include <QUuid>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace brimvale {

class DownloadsInstallCommand;
class DownloadsModel;
class TasksButton;

// The format question of one video entry: the format, for a link inside a playlist the scope,
// and whether the other waiting videos take the same format. What it shows of the entry and of
// the tools is read again from the model on every change; the three choices are its own.
class DownloadsVideoSheet : public TasksSheet {
    Q_OBJECT

public:
    DownloadsVideoSheet(DownloadsModel& model, const QUuid& id, QWidget* parent = nullptr);

    const QUuid& entry() const { return id_; }
    VideoDownloadQuality quality() const { return quality_; }
    bool wholePlaylist() const { return wholePlaylist_; }
    // The line under the name: uploader, length, tallest picture and playlist size.
    static QString details(const std::optional<VideoInfo>& info);
    void download();

private:
    void refresh();

    DownloadsModel& model_;
    QUuid id_;
    VideoDownloadQuality quality_ = VideoDownloadQuality::best;
    bool wholePlaylist_ = false;
    QLabel* name_;
    QLabel* details_;
    QLabel* source_;
    QWidget* playlist_;
    QButtonGroup* scope_;
    QButtonGroup* formats_;
    QWidget* ffmpegHint_;
    QCheckBox* applyToWaiting_;
    TasksButton* download_;
};

}  // namespace brimvale
