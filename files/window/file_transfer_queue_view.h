#pragma once

#include "files/file_transfer_snapshot.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace brimvale {

// The transfer card of the file window: a header that folds the list, the first running item's
// progress while folded, and one row per transfer, newest first, with pause or resume, cancel and
// "Show in Finder" (the file manager) for a received item. Holds no transfer state: the owner sets the items
// and answers the signals. Main thread.
class FileTransferQueueView : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        std::vector<FileTransferItem> items;  // in the engine's order
        QString peerName;
        bool compact = false;
        bool canPause = false;
        bool fillsAvailableHeight = false;
        // False once the link is gone: nothing moves, so nothing offers to pause, and the card
        // says its items are paused rather than transferring.
        bool connected = true;
    };

    explicit FileTransferQueueView(QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    void setExpanded(bool expanded);
    bool expanded() const { return expanded_; }

    // Shows a finished item's file; by default in the desktop's file manager.
    std::function<void(const QString& path)> reveal;

Q_SIGNALS:
    void expandedChanged(bool expanded);
    void cancelRequested(const QString& id);
    void pauseRequested(const QString& id, bool pause);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    QWidget* makeRow(const FileTransferItem& item);

    Inputs inputs_;
    bool expanded_ = false;
    QPushButton* header_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* firstName_ = nullptr;
    QLabel* firstPercent_ = nullptr;
    QLabel* chevron_ = nullptr;
    QProgressBar* folded_ = nullptr;
    QWidget* divider_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
};

}  // namespace brimvale
