/*
 * Paints tool and action symbols as vector shapes and hands them back as icons. drawingOf picks a
 * drawing function for a tool, and drawnIcon prepares a transparent pixmap, a scaled painter and a
 * pen before running it. The drawings therefore think only in grid units, with y growing
 * downwards. Nothing is cached: each call paints a new pixmap.
 */
#include "utilities/annotation/annotation_tool_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace brimvale {
namespace {

// Draws on a 24 × 24 grid; the pen is set.
using Drawing = std::function<void(QPainter&, const QColor&)>;

// Size 18 at a ratio of 2 makes a 36 × 36 pixmap that the painter still addresses as 18 × 18. The
// scale of 18 / 24 = 0.75 then maps the grid onto it, so a grid unit covers 1.5 device pixels and
// the 1.8 pen about 2.7.
QIcon drawnIcon(const Drawing& draw, const QColor& color, int size) {
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    // Has to be set before the painter opens, which takes its coordinate scale from the pixmap.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    painter.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter, color);
    painter.end();
    return QIcon(pixmap);
}

// `pixels` is in grid units, since the painter's scale applies to text too: 17 becomes 12.75 at
// icon size 18. The font and a thin plain pen stay set on the painter afterwards, so outlines must
// be drawn before the letters, as the counter does with its ring.
void drawLetters(QPainter& painter, const QColor& color, const QString& letters, int pixels) {
    QFont font = painter.font();
    font.setPixelSize(pixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, letters);
}

Drawing drawingOf(UtilityAnnotationTool tool) {
    switch (tool) {
        case UtilityAnnotationTool::select:
            return [](QPainter& p, const QColor&) {
                QPainterPath arrow(QPointF(6, 3));
                arrow.lineTo(6, 19);
                arrow.lineTo(10, 15);
                arrow.lineTo(13, 21);
                arrow.lineTo(15.5, 20);
                arrow.lineTo(12.5, 14);
                arrow.lineTo(18, 14);
                arrow.closeSubpath();
                p.drawPath(arrow);
            };
        case UtilityAnnotationTool::rectangle:
            return [](QPainter& p, const QColor&) { p.drawRect(QRectF(4, 6, 16, 12)); };
        case UtilityAnnotationTool::cover:
            return [](QPainter& p, const QColor& c) { p.fillRect(QRectF(4, 6, 16, 12), c); };
        case UtilityAnnotationTool::ellipse:
            return [](QPainter& p, const QColor&) { p.drawEllipse(QRectF(4, 4, 16, 16)); };
        case UtilityAnnotationTool::arrow:
            return [](QPainter& p, const QColor&) {
                p.drawLine(QPointF(5, 19), QPointF(19, 5));
                p.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(19, 5), QPointF(19, 13)}));
            };
        case UtilityAnnotationTool::line:
            return [](QPainter& p, const QColor&) { p.drawLine(QPointF(5, 19), QPointF(19, 5)); };
        case UtilityAnnotationTool::text:
            return [](QPainter& p, const QColor& c) { drawLetters(p, c, QStringLiteral("T"), 17); };
        case UtilityAnnotationTool::watermark:
            return [](QPainter& p, const QColor& c) { drawLetters(p, c, QStringLiteral("abc"), 10); };
        case UtilityAnnotationTool::pen:
            return [](QPainter& p, const QColor&) {
                QPainterPath path(QPointF(4, 18));
                path.cubicTo(QPointF(8, 6), QPointF(12, 22), QPointF(20, 6));
                p.drawPath(path);
            };
        case UtilityAnnotationTool::highlighter:
            return [](QPainter& p, const QColor& c) {
                QColor faint = c;
                faint.setAlphaF(0.45F);
                // Replaces the prepared pen: the band is 6 units wide and lets the background
                // through.
                p.setPen(QPen(faint, 6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(5, 15), QPointF(19, 9));
            };
        case UtilityAnnotationTool::mosaic:
            return [](QPainter& p, const QColor& c) {
                for (int row = 0; row < 3; ++row) {
                    for (int column = 0; column < 3; ++column) {
                        // Filled and outlined cells alternate like a chessboard: the corners and
                        // the centre are filled, the other four outlined. Cells repeat every 5.5
                        // units, leaving a gap of 0.5 between filled ones.
                        if ((row + column) % 2 == 0) {
                            p.fillRect(QRectF(4 + column * 5.5, 4 + row * 5.5, 5, 5), c);
                        } else {
                            // The pen adds half its width outside the rectangle, so an outlined
                            // cell is drawn smaller than a filled one.
                            p.drawRect(QRectF(4.5 + column * 5.5, 4.5 + row * 5.5, 4, 4));
                        }
                    }
                }
            };
        case UtilityAnnotationTool::blur:
            return [](QPainter& p, const QColor&) {
                QPainterPath drop(QPointF(12, 3));
                drop.cubicTo(QPointF(16, 9), QPointF(19, 12), QPointF(19, 15));
                // Sweeps clockwise from three o'clock, (19, 15), through the bottom to (5, 15). It
                // starts where the curve before it ends, so no joining line appears.
                drop.arcTo(QRectF(5, 8, 14, 14), 0, -180);
                drop.cubicTo(QPointF(5, 12), QPointF(8, 9), QPointF(12, 3));
                p.drawPath(drop);
            };
        case UtilityAnnotationTool::counter:
            return [](QPainter& p, const QColor& c) {
                p.drawEllipse(QRectF(3, 3, 18, 18));
                drawLetters(p, c, QStringLiteral("1"), 12);
            };
        case UtilityAnnotationTool::crop:
            return [](QPainter& p, const QColor&) {
                p.drawPolyline(QPolygonF({QPointF(7, 2), QPointF(7, 17), QPointF(22, 17)}));
                p.drawPolyline(QPolygonF({QPointF(2, 7), QPointF(17, 7), QPointF(17, 22)}));
            };
    }
    // Reached only by a value without a case above; its icon is fully transparent.
    return [](QPainter&, const QColor&) {};
}

}  // namespace

QIcon annotationToolIcon(UtilityAnnotationTool tool, const QColor& color, int size) {
    return drawnIcon(drawingOf(tool), color, size);
}

// Crop shares the tool's drawing. Any name other than "crop" and "undo" gets the redo arrow.
QIcon annotationActionIcon(const QString& action, const QColor& color, int size) {
    if (action == QStringLiteral("crop")) {
        return annotationToolIcon(UtilityAnnotationTool::crop, color, size);
    }
    const bool back = action == QStringLiteral("undo");
    return drawnIcon(
        [back](QPainter& p, const QColor&) {
            // Redo is undo mirrored, x becoming 24 - x, so the arrowhead's tip moves from 6 to 18.
            // The translation has to come first: the other way round, 6 would land at -30, outside
            // the pixmap.
            if (!back) {
                p.translate(24, 0);
                p.scale(-1, 1);
            }
            QPainterPath turn(QPointF(6, 10));
            turn.lineTo(15, 10);
            turn.cubicTo(QPointF(21, 10), QPointF(21, 19), QPointF(15, 19));
            turn.lineTo(10, 19);
            p.drawPath(turn);
            p.drawPolyline(QPolygonF({QPointF(10, 6), QPointF(6, 10), QPointF(10, 14)}));
        },
        color, size);
}

}  // namespace brimvale
