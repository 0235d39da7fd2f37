#pragma once

#include "downloads/views/downloads_page_picker.h"
#include "downloads/views/downloads_video_sheet.h"

#include <QFileDialog>
#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class QBoxLayout;
class QButtonGroup;
class QResizeEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;

namespace brimvale {

class DownloadRow;
class DownloadsModel;
class TasksElidedLabel;
class TasksIconButton;

// The downloads page: the link card with the destination, the notice, the stored files' notice,
// the interrupted banner, the filter and the queue of rows, all drawn from one DownloadsModel.
class DownloadsWorkspaceView : public QWidget {
    Q_OBJECT
public:
    explicit DownloadsWorkspaceView(DownloadsModel& model, QWidget* parent = nullptr);

    DownloadRow* row(const QUuid& id) const { return rows_.value(id); }
    DownloadsModel& model() const { return model_; }
    // The format sheet shown for the model's video prompt, if any.
    DownloadsVideoSheet* videoSheet() const { return videoSheet_; }
    // The file chooser shown for the model's page prompt, if any.
    DownloadsPagePicker* pagePicker() const { return pagePicker_; }
    // The settings panel while it is open.
    QWidget* settingsPanel() const { return settingsPanel_; }
    // The open chooser of "Add Torrent File…", if any.
    QFileDialog* torrentChooser() const { return torrentChooser_; }
    // What a drop brings: addresses and text become links; local files are offered by path.
    void acceptDrop(const QMimeData& data);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    void refreshQueue();
    void refreshNotice();
    void refreshStorageNotice();
    void refreshBanner();
    void refreshHints();
    void refreshDestination();
    void addLinks();
    void refreshAddLinks();
    void chooseDestination();
    void chooseTorrentFiles();
    void refreshPrompt();
    void openSettings();

    DownloadsModel& model_;
    QLabel* title_;
    QLabel* subtitle_;
    QPlainTextEdit* links_;
    QPushButton* add_;
    QPushButton* addTorrent_;
    QLabel* saveTo_;
    TasksElidedLabel* destination_;
    QBoxLayout* controls_ = nullptr;
    QPushButton* change_;
    QPushButton* settingsButton_;
    QWidget* notice_;
    QLabel* noticeText_;
    // The account's stored queue or settings could not be read or saved.
    QWidget* storageNotice_;
    QLabel* storageNoticeText_;
    QWidget* banner_;
    QLabel* bannerText_;
    QPushButton* resumeAll_;
    TasksIconButton* dismiss_;
    QButtonGroup* filters_;
    QPushButton* clearCompleted_;
    QWidget* emptyState_;
    QLabel* emptyTitle_;
    QLabel* empty_;
    QVBoxLayout* queue_;
    QVBoxLayout* hints_;
    QHash<QUuid, DownloadRow*> rows_;
    QPointer<DownloadsVideoSheet> videoSheet_;
    QPointer<DownloadsPagePicker> pagePicker_;
    QPointer<QWidget> settingsPanel_;
    QPointer<QFileDialog> torrentChooser_;
};

}  // namespace brimvale
