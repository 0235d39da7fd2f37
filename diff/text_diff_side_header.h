#pragma once

#include "diff/text_diff_model.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace brimvale {

class TasksIconButton;

// The header of one side of the compare card: title, subtitle (file name and line count),
// a busy mark while a file loads, and the Open, Paste and Clear buttons. Takes file drops.
class TextDiffSideHeader : public QWidget {
    Q_OBJECT

public:
    TextDiffSideHeader(TextDiffModel::Side side, QWidget* parent = nullptr);

    void setSubtitle(const QString& subtitle);
    QString subtitle() const { return subtitle_; }
    void setLoading(bool loading);
    void setHighlighted(bool highlighted);

    TasksIconButton* openButton() const { return open_; }
    TasksIconButton* pasteButton() const { return paste_; }
    TasksIconButton* clearButton() const { return clear_; }

    std::function<void(bool)> onTargeted;
    std::function<void(const QList<QUrl>&)> onDrop;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void elideSubtitle();

    QLabel* title_;
    QLabel* subtitleLabel_;
    QString subtitle_;
    QProgressBar* busy_;
    TasksIconButton* open_;
    TasksIconButton* paste_;
    TasksIconButton* clear_;
    bool highlighted_ = false;
};

}  // namespace brimvale
