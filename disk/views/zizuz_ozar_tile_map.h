#pragma once

#include "disk/zizuzozar/zizuz_ozar_folder.h"

#include <QSizeF>
#include <QWidget>

#include <optional>
#include <set>
#include <vector>

namespace brimvale {

// What a tile of a given size shows: the labels only from 56 × 22, the symbol from 65 × 80, the
// size text from a height of 46; fonts follow the tile's size.
struct ZizuzOzarTileLabels {
    bool labels = false;
    bool symbol = false;
    bool sizeText = false;
    qreal baseSize = 0;      // the name's (and symbol's) font size
    qreal sizeTextSize = 0;  // the size text's font size
    qreal inset = 0;

    static ZizuzOzarTileLabels forSize(QSizeF size);
};

// The current folder's largest items as tiles whose areas follow their sizes. A click focuses a
// tile; a double click opens a folder tile (and focuses any other).
class ZizuzOzarTileMap : public QWidget {
    Q_OBJECT

public:
    explicit ZizuzOzarTileMap(QWidget* parent = nullptr);

    // The tiles are the first `tileCount` items of the folder.
    void present(const ZizuzOzarFolder& folder, const std::optional<ZizuzOzarNode>& focused,
                 const std::set<int>& checkedIDs);
    // The tiles' rectangles in this widget, in tile order.
    std::vector<QRectF> tileRects() const;

Q_SIGNALS:
    void tileClicked(const ZizuzOzarNode& node);
    void tileDoubleClicked(const ZizuzOzarNode& node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    int tileAt(QPointF point) const;

    std::vector<ZizuzOzarFolder::Item> tiles_;
    std::optional<int> focusedID_;
    std::set<int> checkedIDs_;
};

}  // namespace brimvale
