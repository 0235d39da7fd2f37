#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class DownloadRow;
class DownloadsModel;

// The downloads page: the link card with the destination, the notice, the interrupted banner,
// the filter and the queue of rows, all drawn from one DownloadsModel.
class DownloadsWorkspaceView : public QWidget {
    Q_OBJECT
public:
    explicit DownloadsWorkspaceView(DownloadsModel& model, QWidget* parent = nullptr);

    DownloadRow* row(const QUuid& id) const { return rows_.value(id); }
    DownloadsModel& model() const { return model_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void refreshQueue();
    void refreshNotice();
    void refreshBanner();
    void refreshHints();
    void refreshDestination();
    void addLinks();
    void chooseDestination();

    DownloadsModel& model_;
    QLabel* title_;
    QLabel* subtitle_;
    QPlainTextEdit* links_;
    QPushButton* add_;
    QLabel* saveTo_;
    QLabel* destination_;
    QPushButton* change_;
    QWidget* notice_;
    QLabel* noticeText_;
    QWidget* banner_;
    QLabel* bannerText_;
    QPushButton* resumeAll_;
    QPushButton* dismiss_;
    QButtonGroup* filters_;
    QPushButton* clearCompleted_;
    QLabel* empty_;
    QVBoxLayout* queue_;
    QVBoxLayout* hints_;
    QHash<QUuid, DownloadRow*> rows_;
};

}  // namespace brimvale
