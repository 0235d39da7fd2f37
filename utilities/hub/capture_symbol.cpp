/*
 * Draws one symbol with plain painter calls, in fractions of a single size so that it scales
 * without image files. The shared setup picks a pen and a square centred in the box, then the
 * switch adds the strokes or fills of the chosen symbol. Fractions in the comments below are
 * measured from the left or top of that square. The painter's own state is saved first and
 * restored last, so callers keep their pen and brush.
 */
#include "utilities/hub/capture_symbol.h"

#include <QPainterPath>

namespace brimvale {

void paintCaptureSymbol(QPainter& painter, CaptureSymbol symbol, const QRectF& box, const QColor& color,
                        qreal size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Stroke width grows with the symbol but never falls below 1.5: at size 12 a fourteenth would
    // be 0.86 and 1.5 is used, while size 42 gives 3. The floor applies up to size 21.
    const qreal line = std::max<qreal>(1.5, size / 14);
    QPen pen(color, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Only the centre of the box matters. Its width and height neither scale nor clip the drawing,
    // so a size larger than the box spills over its edges.
    const QRectF r(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
    const qreal k = size * 0.28;
    switch (symbol) {
        case CaptureSymbol::viewfinder: {
            // Inset by one stroke width so that the strokes and their round caps stay inside the
            // square.
            const QRectF f = r.adjusted(line, line, -line, -line);
            // The signs dx and dy point from each corner into the frame: the top right has -1 and
            // 1, so its two arms run left and down. Each arm is 0.28 of the size long.
            for (const auto& [corner, dx, dy] :
                 {std::tuple{f.topLeft(), 1, 1}, std::tuple{f.topRight(), -1, 1},
                  std::tuple{f.bottomLeft(), 1, -1}, std::tuple{f.bottomRight(), -1, -1}}) {
                painter.drawLine(corner, corner + QPointF(dx * k, 0));
                painter.drawLine(corner, corner + QPointF(0, dy * k));
            }
            painter.drawEllipse(r.center(), size * 0.08, size * 0.08);
            break;
        }
        case CaptureSymbol::window: {
            const QRectF w = r.adjusted(line, size * 0.15, -line, -size * 0.15);
            painter.drawRoundedRect(w, size * 0.08, size * 0.08);
            // The bar under the window's title sits 0.18 below the top edge of the outline.
            painter.drawLine(QPointF(w.left(), w.top() + size * 0.18),
                             QPointF(w.right(), w.top() + size * 0.18));
            break;
        }
        case CaptureSymbol::display: {
            // The screen ends at 0.12 + 0.58 = 0.70 of the height. The stand reaches down to 0.84,
            // and the foot there is 0.4 wide around the centre.
            const QRectF screen(r.left() + line, r.top() + size * 0.12, size - 2 * line, size * 0.58);
            painter.drawRoundedRect(screen, size * 0.06, size * 0.06);
            painter.drawLine(QPointF(r.center().x(), screen.bottom()),
                             QPointF(r.center().x(), screen.bottom() + size * 0.14));
            painter.drawLine(QPointF(r.center().x() - size * 0.2, screen.bottom() + size * 0.14),
                             QPointF(r.center().x() + size * 0.2, screen.bottom() + size * 0.14));
            break;
        }
        case CaptureSymbol::arrowRight:
            painter.drawLine(QPointF(r.left() + size * 0.15, r.center().y()),
                             QPointF(r.right() - size * 0.15, r.center().y()));
            // Both head strokes start at the tip at 0.85 and go back 0.42 - 0.15 = 0.27 while
            // rising or falling 0.27, which makes them 45 degree lines.
            painter.drawLine(QPointF(r.right() - size * 0.15, r.center().y()),
                             QPointF(r.right() - size * 0.42, r.center().y() - size * 0.27));
            painter.drawLine(QPointF(r.right() - size * 0.15, r.center().y()),
                             QPointF(r.right() - size * 0.42, r.center().y() + size * 0.27));
            break;
        case CaptureSymbol::timer:
            // The dial is lowered by 0.05 to leave room for the button at the top: with radius 0.4
            // it spans 0.15 to 0.95. The hand starts at the lowered centre, not at that of the
            // square.
            painter.drawEllipse(r.center() + QPointF(0, size * 0.05), size * 0.4, size * 0.4);
            painter.drawLine(r.center() + QPointF(0, size * 0.05), r.center() + QPointF(0, -size * 0.2));
            painter.drawLine(QPointF(r.center().x() - size * 0.12, r.top()),
                             QPointF(r.center().x() + size * 0.12, r.top()));
            break;
        case CaptureSymbol::info:
            painter.drawEllipse(r.center(), size * 0.45, size * 0.45);
            painter.drawLine(r.center() + QPointF(0, -size * 0.02), r.center() + QPointF(0, size * 0.22));
            // A single point takes the shape of the pen, so the round cap makes it a dot as wide
            // as the stroke.
            painter.drawPoint(r.center() + QPointF(0, -size * 0.2));
            break;
        case CaptureSymbol::close:
            painter.drawLine(r.topLeft() + QPointF(size * 0.2, size * 0.2),
                             r.bottomRight() - QPointF(size * 0.2, size * 0.2));
            painter.drawLine(r.topRight() + QPointF(-size * 0.2, size * 0.2),
                             r.bottomLeft() + QPointF(size * 0.2, -size * 0.2));
            break;
        case CaptureSymbol::play: {
            // Filled in the colour directly, without an outline. The triangle spans 0.25 to 0.85
            // across and 0.15 to 0.85 down.
            QPainterPath path;
            path.moveTo(r.left() + size * 0.25, r.top() + size * 0.15);
            path.lineTo(r.right() - size * 0.15, r.center().y());
            path.lineTo(r.left() + size * 0.25, r.bottom() - size * 0.15);
            path.closeSubpath();
            painter.fillPath(path, color);
            break;
        }
        case CaptureSymbol::pause:
            // The bars cover 0.22 to 0.40 and 0.60 to 0.78, mirror images about the centre.
            painter.fillRect(QRectF(r.left() + size * 0.22, r.top() + size * 0.15, size * 0.18, size * 0.7),
                             color);
            painter.fillRect(QRectF(r.right() - size * 0.4, r.top() + size * 0.15, size * 0.18, size * 0.7),
                             color);
            break;
        case CaptureSymbol::stop:
            painter.fillRect(r.adjusted(size * 0.2, size * 0.2, -size * 0.2, -size * 0.2), color);
            break;
        case CaptureSymbol::copy:
            // Two outlines of equal size, the second moved right by 0.24 and up by 0.2. The empty
            // brush leaves the lines of both visible where they overlap.
            painter.drawRoundedRect(
                QRectF(r.left() + size * 0.12, r.top() + size * 0.3, size * 0.5, size * 0.58), size * 0.08,
                size * 0.08);
            painter.drawRoundedRect(
                QRectF(r.left() + size * 0.36, r.top() + size * 0.1, size * 0.5, size * 0.58), size * 0.08,
                size * 0.08);
            break;
        case CaptureSymbol::pencil: {
            // A diagonal from the lower left tip to the upper right, with a line on either side.
            // The side lines start 0.14 away from the tip and end 0.1 away on both axes.
            const QPointF tip(r.left() + size * 0.15, r.bottom() - size * 0.15);
            const QPointF end(r.right() - size * 0.18, r.top() + size * 0.18);
            painter.drawLine(tip, end);
            painter.drawLine(tip + QPointF(size * 0.14, 0), end + QPointF(size * 0.1, size * 0.1));
            painter.drawLine(tip + QPointF(0, -size * 0.14), end + QPointF(-size * 0.1, -size * 0.1));
            break;
        }
        case CaptureSymbol::film:
            painter.drawRoundedRect(r.adjusted(size * 0.12, size * 0.2, -size * 0.12, -size * 0.2),
                                    size * 0.06, size * 0.06);
            // These two uprights run from edge to edge of the frame, at 0.3 and 0.7.
            painter.drawLine(QPointF(r.left() + size * 0.3, r.top() + size * 0.2),
                             QPointF(r.left() + size * 0.3, r.bottom() - size * 0.2));
            painter.drawLine(QPointF(r.right() - size * 0.3, r.top() + size * 0.2),
                             QPointF(r.right() - size * 0.3, r.bottom() - size * 0.2));
            break;
        case CaptureSymbol::ellipsis:
            painter.setBrush(color);
            // Without a pen the dots keep their exact radius of 0.08; an outline would widen them
            // by half a stroke all round. Their centres lie at 0.2, 0.5 and 0.8.
            painter.setPen(Qt::NoPen);
            for (const qreal dx : {-0.3, 0.0, 0.3}) {
                painter.drawEllipse(r.center() + QPointF(dx * size, 0), size * 0.08, size * 0.08);
            }
            break;
    }
    // Each case leaves by break and not by return, so this always matches the save at the top.
    painter.restore();
}

}  // namespace brimvale
