#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QPoint>
#include <QWidget>

class QMenu;

namespace brimvale {

class UtilitiesCoordinator;

// One capture of the history list; a missing file turns it into its missing form (no thumbnail
// button, "File unavailable", only "Remove missing record"). Dragging it offers the file.
class CaptureHistoryRow : public QWidget {
    Q_OBJECT

public:
    CaptureHistoryRow(UtilityCaptureItem item, UtilitiesCoordinator& coordinator, QWidget* parent = nullptr);

    const UtilityCaptureItem& item() const { return item_; }
    bool filePresent() const { return present_; }
    // The row's menu, as its "…" button and its context menu show it.
    QMenu* makeMenu(QWidget* parent);
    // The detail line: time, then size and duration or "File unavailable".
    QStringList detailTexts() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    UtilityCaptureItem item_;
    UtilitiesCoordinator& coordinator_;
    bool present_;
    QPoint pressAt_;
};

}  // namespace brimvale
