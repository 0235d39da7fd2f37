/*
 * Flows toolbar items into rows from left to right. arrangeRows is plain arithmetic over sizes,
 * and GitToolbarLayout::rows feeds it the size hints of the non-empty items: with no limit for
 * sizeHint, and with the width left inside the margins for heightForWidth and setGeometry. As the
 * last two share that calculation, the height reported for a width is the height the placed rows
 * take in it.
 */
#include "git/views/git_toolbar_layout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brimvale {

GitToolbarRows arrangeRows(const std::vector<QSizeF>& sizes, std::optional<qreal> maxWidth, qreal spacing) {
    GitToolbarRows rows;
    qreal x = 0;
    qreal y = 0;
    qreal rowHeight = 0;
    for (const QSizeF& size : sizes) {
        // x is 0 at the start of a row, so an item wider than the limit stays in that row instead
        // of wrapping again and leaving an empty one above it.
        if (x > 0 && maxWidth && x + size.width() > *maxWidth) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        rows.frames.emplace_back(x, y, size.width(), size.height());
        // Taken before the gap is added to x, so the width has no trailing spacing: two 50s with a
        // gap of 8 give 108, not 116.
        rows.width = std::max(rows.width, x + size.width());
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
    }
    rows.height = sizes.empty() ? 0 : y + rowHeight;
    return rows;
}

GitToolbarLayout::GitToolbarLayout(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

GitToolbarLayout::~GitToolbarLayout() {
    // takeAt returns null on an empty list, which ends the loop; QLayout leaves deleting the items
    // to its subclass.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void GitToolbarLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int GitToolbarLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* GitToolbarLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* GitToolbarLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

// Frames match the non-empty items, not items_, so setGeometry has to skip by the same isEmpty
// test to keep its index in step.
GitToolbarRows GitToolbarLayout::rows(std::optional<qreal> width) const {
    std::vector<QSizeF> sizes;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            sizes.emplace_back(item->sizeHint());
        }
    }
    return arrangeRows(sizes, width, gap_);
}

int GitToolbarLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    return static_cast<int>(std::ceil(rows(static_cast<qreal>(inner)).height)) + margins.top() + margins.bottom();
}

QSize GitToolbarLayout::sizeHint() const {
    const GitToolbarRows oneRow = rows(std::nullopt);
    const QMargins margins = contentsMargins();
    return QSize(static_cast<int>(std::ceil(oneRow.width)), static_cast<int>(std::ceil(oneRow.height))) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize GitToolbarLayout::minimumSize() const {
    // The widest item must fit; everything else can wrap.
    QSize minimum;
    for (const QLayoutItem* item : items_) {
        minimum = minimum.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return minimum + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void GitToolbarLayout::setGeometry(const QRect& outer) {
    QLayout::setGeometry(outer);
    const QRect rect = outer.marginsRemoved(contentsMargins());
    const GitToolbarRows placed = rows(static_cast<qreal>(rect.width()));
    std::size_t index = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QRectF& frame = placed.frames[index++];
        item->setGeometry(QRect(rect.x() + static_cast<int>(frame.x()), rect.y() + static_cast<int>(frame.y()),
                                static_cast<int>(frame.width()), static_cast<int>(frame.height())));
    }
}

}  // namespace brimvale
