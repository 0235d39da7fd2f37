#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QMenu;

namespace brimvale {

class CaptureActionsTarget;

// The size of one tile of the strip for the width the page gives it: a sixth of what is left
// after the gaps, between 40 and 88 points wide (80 when compact), 0.625 as high as wide.
QSize recentTileSize(double availableWidth, bool compact);

// The strip of the latest captures of one kind at the foot of the screenshot and recording
// pages: up to six thumbnails that open on click, offer their file on drag and the usual file
// actions in a context menu; "View all" opens the whole history in a sheet when there are more.
// A tile whose file is gone is dimmed and only offers "Remove missing record".
class UtilityRecentDock : public QWidget {
    Q_OBJECT

public:
    static constexpr std::size_t kShownTiles = 6;

    UtilityRecentDock(CaptureActionsTarget& captures, UtilityMediaKind kind, double availableWidth, bool compact,
                      QWidget* parent = nullptr);

    void setAvailableWidth(double width);
    void setCompact(bool compact);

    const std::vector<UtilityCaptureItem>& shownItems() const { return shown_; }
    std::vector<QAbstractButton*> tiles() const;
    QAbstractButton* viewAllButton() const { return viewAll_; }
    QLabel* emptyLabel() const { return empty_; }
    QDialog* historySheet() const { return sheet_; }

    // The context menu of one tile, as it is built when asked for.
    QMenu* makeContextMenu(const UtilityCaptureItem& item, QWidget* parent);

private:
    void refresh();
    void openSheet();
    void closeSheet();

    CaptureActionsTarget& captures_;
    UtilityMediaKind kind_;
    double availableWidth_;
    bool compact_;
    std::vector<UtilityCaptureItem> shown_;
    std::optional<QString> owner_;
    QLabel* title_ = nullptr;
    QAbstractButton* viewAll_ = nullptr;
    QWidget* row_ = nullptr;
    QHBoxLayout* rowLayout_ = nullptr;
    QLabel* empty_ = nullptr;
    // Empties itself when the sheet goes, also when it goes with the dock: a slot run from the
    // sheet's destruction would reach a dock already half destroyed.
    QPointer<QDialog> sheet_;
};

}  // namespace brimvale
