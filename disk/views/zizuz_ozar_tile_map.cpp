/*
 * Draws a folder's tiled items as coloured rectangles and turns mouse input over them into signals
 * and tool tips. present() replaces the tiles, the focused id and the checked ids, then asks for a
 * repaint. Painting, clicks and tool tips all take their layout from tileRects(), which works from
 * the current tiles and widget size, so what is drawn and what is hit agree. The widget changes no
 * focus or check itself: it emits the node, and the highlight moves when present() brings new ids.
 */
#include "disk/views/zizuz_ozar_tile_map.h"

#include "core/path_bytes.h"
#include "disk/views/disk_byte_text.h"
#include "disk/views/zizuz_ozar_style.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace brimvale {

ZizuzOzarTileLabels ZizuzOzarTileLabels::forSize(QSizeF size) {
    const qreal w = size.width();
    const qreal h = size.height();
    ZizuzOzarTileLabels labels;
    labels.labels = w >= 56 && h >= 22;
    // Both the symbol and the size text depend on the labels flag, so a tall but narrow tile, such
    // as 40 × 200, shows bare colour.
    labels.symbol = labels.labels && w >= 65 && h >= 80;
    labels.sizeText = labels.labels && h >= 46;
    labels.inset = (w > 90 && h > 65) ? 10 : 3;
    // The tighter direction decides: 140 × 100 gives min(20, 25) = 20, while 56 × 22 gives 5.5,
    // which is raised to 12.
    labels.baseSize = std::clamp(std::min(w / 7, h / 4), 12.0, 26.0);
    // The floor matters for small tiles: a base of 12 would give 9.6, so 10 is used; a base of 20
    // gives 16.
    labels.sizeTextSize = std::max(0.8 * labels.baseSize, 10.0);
    return labels;
}

ZizuzOzarTileMap::ZizuzOzarTileMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("zizuzOzarMap"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(120, 120);
}

void ZizuzOzarTileMap::present(const ZizuzOzarFolder& folder, const std::optional<ZizuzOzarNode>& focused,
                               const std::set<int>& checkedIDs) {
    // The end of this range is valid because the folder's constructor never counts more tiles than
    // it has items.
    tiles_.assign(folder.items().begin(), folder.items().begin() + folder.tileCount());
    focusedID_ = focused ? std::optional<int>(focused->id()) : std::nullopt;
    checkedIDs_ = checkedIDs;
    update();
}

std::vector<QRectF> ZizuzOzarTileMap::tileRects() const {
    std::vector<std::int64_t> values;
    values.reserve(tiles_.size());
    for (const auto& tile : tiles_) {
        values.push_back(tile.bytes);
    }
    // Worked out afresh on each call, so a resize leaves no stale layout behind. The order matches
    // tiles_, which lets callers use one index for both.
    return zizuzOzarTileRects(values, QSizeF(size()));
}

int ZizuzOzarTileMap::tileAt(QPointF point) const {
    const auto rects = tileRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // QRectF counts its edges as inside, so a point on a border shared by two tiles goes to
        // the lower index. An empty rectangle contains no point.
        if (rects[i].contains(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ZizuzOzarTileMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (tiles_.empty()) {
        painter.setPen(ToolPalette::secondaryText.resolved());
        painter.drawText(rect(), Qt::AlignCenter, Localizer::tr("No measured space in this folder"));
        return;
    }
    const auto rects = tileRects();
    const QColor background = ToolPalette::pageBackground.resolved();
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const QRectF tile = rects[i];
        if (tile.isEmpty()) {
            continue;
        }
        const auto& item = tiles_[i];
        painter.save();
        // The clip keeps text and symbol from running into a neighbouring tile. The restore at the
        // end of the loop body lifts it, along with the font and pen set here.
        painter.setClipRect(tile);
        painter.fillRect(tile, zizuzOzarTileColor(static_cast<int>(i)));
        const auto labels = ZizuzOzarTileLabels::forSize(tile.size());
        if (labels.labels) {
            const QRectF inner = tile.adjusted(labels.inset, labels.inset, -labels.inset, -labels.inset);
            qreal y = inner.top();
            QFont base = font();
            base.setPixelSize(static_cast<int>(labels.baseSize));
            if (labels.symbol) {
                const QIcon icon = style()->standardIcon(item.node.isDirectory() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
                const int side = static_cast<int>(labels.baseSize);
                icon.paint(&painter, QRect(QPoint(static_cast<int>(inner.left()), static_cast<int>(y)), QSize(side, side)));
                y += side + 3;
            }
            QFont name = base;
            name.setWeight(QFont::DemiBold);
            painter.setFont(name);
            painter.setPen(Qt::white);
            const QFontMetricsF nameMetrics(name);
            // drawText places the baseline at the given point, so the ascent is added to put the
            // top of the text at y.
            painter.drawText(QPointF(inner.left(), y + nameMetrics.ascent()),
                             nameMetrics.elidedText(visiblePath(item.node.name()), Qt::ElideMiddle,
                                                    std::max<qreal>(inner.width(), 0)));
            y += nameMetrics.height() + 3;
            if (labels.sizeText) {
                QFont sizeFont = base;
                sizeFont.setPixelSize(static_cast<int>(labels.sizeTextSize));
                painter.setFont(sizeFont);
                QColor faded(Qt::white);
                faded.setAlphaF(0.87F);
                painter.setPen(faded);
                painter.drawText(QPointF(inner.left(), y + QFontMetricsF(sizeFont).ascent()), zizuzOzarSizeText(item.bytes));
            }
        }
        // Focus and check marks look the same on the map; a tile with either gets the wide blue
        // border, the others a thin line in the page colour.
        const bool highlighted = (focusedID_ && *focusedID_ == item.id()) || checkedIDs_.contains(item.id());
        const qreal pen = highlighted ? 2.0 : 0.8;
        painter.setPen(QPen(highlighted ? QColor(0x32, 0xAD, 0xE6) : background, pen));
        painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the rectangle shrinks by half the pen, 1 for a
        // highlighted tile. Without that the clip would cut off the outer half.
        painter.drawRect(tile.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
        painter.restore();
    }
}

void ZizuzOzarTileMap::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int index = tileAt(event->position());
    if (index >= 0) {
        Q_EMIT tileClicked(tiles_[static_cast<std::size_t>(index)].node);
    }
}

void ZizuzOzarTileMap::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int index = tileAt(event->position());
    if (index >= 0) {
        // Qt delivers an ordinary press before the double click, so tileClicked has already gone
        // out for the first press. The tile is looked up again here, from the tiles present now.
        Q_EMIT tileDoubleClicked(tiles_[static_cast<std::size_t>(index)].node);
    }
}

bool ZizuzOzarTileMap::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = tileAt(help->pos());
        if (index >= 0) {
            const auto& item = tiles_[static_cast<std::size_t>(index)];
            // Escaped, so a name from disk is never read as markup.
            const QString text =
                visiblePath(item.node.name()) + QStringLiteral(" · ") + zizuzOzarSizeText(item.bytes);
            // The pre style keeps runs of spaces in a name as they are and stops the tip from
            // wrapping.
            QToolTip::showText(help->globalPos(), QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped()),
                               this);
        } else {
            QToolTip::hideText();
        }
        // Tool tip events are handled fully here, over a tile or not; other events go on to
        // QWidget, which also dispatches the paint and mouse handlers above.
        return true;
    }
    return QWidget::event(event);
}

}  // namespace brimvale
