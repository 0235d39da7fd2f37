#pragma once

#include "utilities/model/recording_types.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class CaptureHistoryStore;
class UtilitiesCoordinator;

// "Recent captures": the saved screenshots or the saved recordings of the history, newest first
// as the store keeps them, twenty at a time, each row with its thumbnail, name, time, size or
// duration and the capture actions. Rows are rebuilt when the history changes; paging keeps a
// rebuild to at most the shown rows. Main thread.
class CaptureHistoryView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPage = 20;

    CaptureHistoryView(UtilitiesCoordinator& coordinator, CaptureHistoryStore& history, UtilityMediaKind kind,
                       QWidget* parent = nullptr);

    void setKind(UtilityMediaKind kind);
    int visibleCount() const { return visibleCount_; }
    void showMore();
    // Rebuilds the rows, checking each file's presence again.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The header's and the empty state's words, in the app language; the rows say their own.
    void sayWords();

    UtilitiesCoordinator& coordinator_;
    CaptureHistoryStore& history_;
    UtilityMediaKind kind_;
    int visibleCount_ = kPage;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    QLabel* heading_;
    QLabel* place_;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyNote_ = nullptr;
};

}  // namespace brimvale
