/*
 * Paints workspace icons from outlines held in code. paintWorkspaceGlyph places and scales a grid
 * of 24 by 24 units, sets up the pen and hands over to drawWorkspaceGlyph, which draws in grid
 * units and relies on that set-up. WorkspaceIcon wraps the same path in a widget of fixed size,
 * whose paint event asks for the colour anew each time.
 */
#include "foundation/controls/workspace_icon.h"

#include <QPainterPath>
#include <QPen>

#include <cmath>

namespace brimvale {

namespace {

// Every glyph is drawn on a 24 × 24 grid and scaled to the asked size.
void drawWorkspaceGlyph(QPainter& p, WorkspaceGlyph glyph) {
    using G = WorkspaceGlyph;
    // With no default case, a value that has no case of its own draws nothing. The outlines below
    // lie between 2 and 22 on both axes; the pen reaches 0.85 past a line, so ink stays between
    // 1.15 and 22.85, inside the grid. A new glyph that goes nearer the edge would spill out of
    // its square.
    switch (glyph) {
        case G::remoteDevices:
            p.drawRoundedRect(QRectF(2, 4, 14, 10), 1.5, 1.5);
            // Nothing is filled, so both outlines show where the two rectangles overlap.
            p.drawRoundedRect(QRectF(10, 9, 12, 9), 1.5, 1.5);
            p.drawLine(QPointF(13, 21), QPointF(19, 21));
            break;
        case G::thisComputer:
            p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
            p.drawLine(QPointF(12, 16), QPointF(12, 20));
            p.drawLine(QPointF(8, 20), QPointF(16, 20));
            break;
        case G::gitRepositories:
            p.drawEllipse(QPointF(7, 5), 2, 2);
            p.drawEllipse(QPointF(7, 19), 2, 2);
            p.drawEllipse(QPointF(17, 8), 2, 2);
            p.drawLine(QPointF(7, 7), QPointF(7, 17));
            // Arc angles count in sixteenths of a degree from three o'clock, positive being
            // counter-clockwise. This quarter turn runs clockwise from (17, 13) to (12, 18).
            p.drawArc(QRectF(7, 8, 10, 10), 0, -90 * 16);
            break;
        case G::localNote:
            p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
            p.drawLine(QPointF(8, 9), QPointF(16, 9));
            p.drawLine(QPointF(8, 13), QPointF(16, 13));
            p.drawLine(QPointF(8, 17), QPointF(13, 17));
            break;
        case G::tasks:
            p.drawRoundedRect(QRectF(3, 4, 5, 5), 1, 1);
            p.drawRoundedRect(QRectF(3, 14, 5, 5), 1, 1);
            p.drawLine(QPointF(11, 6.5), QPointF(21, 6.5));
            p.drawLine(QPointF(11, 16.5), QPointF(21, 16.5));
            break;
        case G::fileTransfer:
            p.drawLine(QPointF(4, 8), QPointF(19, 8));
            p.drawLine(QPointF(15, 4), QPointF(19, 8));
            p.drawLine(QPointF(20, 16), QPointF(5, 16));
            p.drawLine(QPointF(9, 20), QPointF(5, 16));
            break;
        case G::sharedNote:
            p.drawRoundedRect(QRectF(5, 5, 14, 16), 2, 2);
            p.drawRoundedRect(QRectF(9, 3, 6, 4), 1, 1);
            break;
        case G::terminal:
            p.drawRoundedRect(QRectF(2, 4, 20, 16), 2, 2);
            p.drawLine(QPointF(6, 9), QPointF(9, 12));
            p.drawLine(QPointF(9, 12), QPointF(6, 15));
            p.drawLine(QPointF(11, 15), QPointF(17, 15));
            break;
        case G::office:
            p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
            p.drawRoundedRect(QRectF(8, 3, 8, 4), 1, 1);
            p.drawLine(QPointF(3, 12), QPointF(21, 12));
            break;
        case G::utilities:
            for (const auto& box :
                 {QRectF(3, 3, 7, 7), QRectF(14, 3, 7, 7), QRectF(3, 14, 7, 7), QRectF(14, 14, 7, 7)}) {
                p.drawRoundedRect(box, 1.5, 1.5);
            }
            break;
        case G::account:
            p.drawEllipse(QPointF(12, 8), 4, 4);
            // Only the upper half of the ellipse is drawn, from (20, 20) over (12, 14) to (4, 20),
            // so its box can reach down to 26 without ink leaving the grid.
            p.drawArc(QRectF(4, 14, 16, 12), 0, 180 * 16);
            break;
        case G::screenshot:
            p.drawRoundedRect(QRectF(2, 6, 20, 14), 2, 2);
            p.drawEllipse(QPointF(12, 13), 4, 4);
            p.drawLine(QPointF(8, 6), QPointF(10, 3));
            p.drawLine(QPointF(10, 3), QPointF(14, 3));
            p.drawLine(QPointF(14, 3), QPointF(16, 6));
            break;
        case G::recording:
            p.drawEllipse(QPointF(12, 12), 9, 9);
            p.save();
            // The dot is filled with the pen's colour, so it follows the icon's colour; the
            // restore brings the empty brush back.
            p.setBrush(p.pen().color());
            p.drawEllipse(QPointF(12, 12), 4, 4);
            p.restore();
            break;
        case G::translation:
            p.drawLine(QPointF(3, 6), QPointF(13, 6));
            p.drawLine(QPointF(8, 3), QPointF(8, 6));
            p.drawLine(QPointF(5, 13), QPointF(11, 6));
            p.drawLine(QPointF(13, 21), QPointF(17, 11));
            p.drawLine(QPointF(17, 11), QPointF(21, 21));
            p.drawLine(QPointF(14.5, 17), QPointF(19.5, 17));
            break;
        case G::archive:
            p.drawRoundedRect(QRectF(3, 4, 18, 5), 1, 1);
            p.drawRect(QRectF(5, 9, 14, 11));
            p.drawLine(QPointF(10, 13), QPointF(14, 13));
            break;
        case G::word:
        case G::excel:
        case G::powerPoint:
        case G::pdf: {
            p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
            QFont font = p.font();
            font.setBold(true);
            const char* letter = glyph == G::word    ? "W"
                                 : glyph == G::excel ? "X"
                                 : glyph == G::pdf   ? "PDF"
                                                     : "P";
            // The painter is already scaled, so this counts in grid units: at an icon size of 48
            // the 8 comes out as 16 pixels. Three letters have to fit the page's width of 14, so
            // they are set smaller.
            font.setPixelSize(glyph == G::pdf ? 5 : 8);
            p.setFont(font);
            p.drawText(QRectF(5, 3, 14, 18), Qt::AlignCenter, QString::fromLatin1(letter));
            break;
        }
        case G::mindMap:
            p.drawEllipse(QPointF(12, 12), 3, 3);
            for (const auto& end : {QPointF(4, 5), QPointF(20, 5), QPointF(4, 19), QPointF(20, 19)}) {
                // The line starts 35% of the way out, which clears the middle circle of radius 3.
                // Towards (4, 5) that is (9.2, 9.55), about 3.7 from the centre.
                p.drawLine(QPointF(12, 12) + (end - QPointF(12, 12)) * 0.35, end);
                p.drawEllipse(end, 1.5, 1.5);
            }
            break;
        case G::whiteboard:
            p.drawRoundedRect(QRectF(2, 4, 20, 13), 1.5, 1.5);
            p.drawLine(QPointF(8, 21), QPointF(10, 17));
            p.drawLine(QPointF(16, 21), QPointF(14, 17));
            p.drawLine(QPointF(6, 13), QPointF(11, 8));
            p.drawLine(QPointF(11, 8), QPointF(14, 11));
            p.drawLine(QPointF(14, 11), QPointF(18, 7));
            break;
        case G::jsonFormatter:
            // Each brace is two quarter arcs with a gap between them: the left one runs from (7,
            // 3) to (4, 7.5), then from (4, 16.5) to (7, 21), and the right one mirrors it.
            p.drawArc(QRectF(4, 3, 6, 9), 90 * 16, 90 * 16);
            p.drawArc(QRectF(4, 12, 6, 9), 180 * 16, 90 * 16);
            p.drawArc(QRectF(14, 3, 6, 9), 0, 90 * 16);
            p.drawArc(QRectF(14, 12, 6, 9), 0, -90 * 16);
            break;
        case G::textDiff:
            p.drawRoundedRect(QRectF(3, 4, 8, 16), 1.5, 1.5);
            p.drawRoundedRect(QRectF(13, 4, 8, 16), 1.5, 1.5);
            p.drawLine(QPointF(5, 9), QPointF(9, 9));
            p.drawLine(QPointF(15, 14), QPointF(19, 14));
            break;
        case G::apiDebugger:
            p.drawLine(QPointF(8, 6), QPointF(2, 12));
            p.drawLine(QPointF(2, 12), QPointF(8, 18));
            p.drawLine(QPointF(16, 6), QPointF(22, 12));
            p.drawLine(QPointF(22, 12), QPointF(16, 18));
            p.drawLine(QPointF(14, 4), QPointF(10, 20));
            break;
        case G::downloads:
            p.drawLine(QPointF(12, 3), QPointF(12, 15));
            p.drawLine(QPointF(7, 10), QPointF(12, 15));
            p.drawLine(QPointF(17, 10), QPointF(12, 15));
            p.drawLine(QPointF(4, 20), QPointF(20, 20));
            break;
        case G::containers:
            p.drawRect(QRectF(3, 12, 6, 5));
            p.drawRect(QRectF(9, 12, 6, 5));
            p.drawRect(QRectF(15, 12, 6, 5));
            // The upper row is shifted by half a box, so it spans 6 to 18 over a lower row of 3 to
            // 21, and its lower edge falls on the lower row's upper edge at 12.
            p.drawRect(QRectF(6, 7, 6, 5));
            p.drawRect(QRectF(12, 7, 6, 5));
            break;
        case G::diskCleanup:
            p.drawEllipse(QRectF(3, 4, 18, 6));
            p.drawLine(QPointF(3, 7), QPointF(3, 17));
            p.drawLine(QPointF(21, 7), QPointF(21, 17));
            // The lower half of the ellipse, from (3, 17) through (12, 20) to (21, 17), where the
            // two side lines end.
            p.drawArc(QRectF(3, 14, 18, 6), 180 * 16, 180 * 16);
            break;
        case G::displayRelay:
            p.drawRoundedRect(QRectF(2, 5, 12, 9), 1, 1);
            p.drawRoundedRect(QRectF(10, 9, 12, 9), 1, 1);
            p.drawLine(QPointF(13, 21), QPointF(19, 21));
            break;
        case G::inputSharing:
            p.drawRoundedRect(QRectF(2, 8, 13, 9), 1.5, 1.5);
            p.drawRoundedRect(QRectF(17, 7, 5, 9), 2.5, 2.5);
            p.drawLine(QPointF(5, 14), QPointF(12, 14));
            break;
    }
}

}  // namespace

// `box` only gives the centre: nothing is clipped to it, so a `size` larger than the box draws
// past its edges. The painter's transform, pen, brush, font and hints are as before on return.
void paintWorkspaceGlyph(QPainter& painter, WorkspaceGlyph glyph, const QRectF& box, const QColor& color,
                         qreal size) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The move comes before the scaling so that it counts in the caller's units. For a box at (10,
    // 10) of 40 by 40 and a size of 40, the origin goes to (10, 10), and grid point (2, 12) lands
    // at about (13.3, 30).
    painter.translate(box.center().x() - size / 2, box.center().y() - size / 2);
    painter.scale(size / 24.0, size / 24.0);
    // The width is in grid units and scales with the glyph: 1.7 at size 24, about 2.8 at size 40.
    QPen pen(color, 1.7);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawWorkspaceGlyph(painter, glyph);
    painter.restore();
}

WorkspaceIcon::WorkspaceIcon(WorkspaceGlyph glyph, qreal size, QWidget* parent)
    : QWidget(parent), glyph_(glyph), size_(size) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The size is fixed once, from size_, which the initialiser list has already set.
    setFixedSize(sizeHint());
}

void WorkspaceIcon::setColor(const QColor& color) {
    // An invalid colour is accepted and brings the default tint back, as color() tests for
    // validity.
    color_ = color;
    update();
}

QColor WorkspaceIcon::color() const {
    // The tint is resolved at each call and not stored, so a later paint uses what it resolves to
    // by then.
    return color_.isValid() ? color_ : workspaceIconTint.resolved();
}

QSize WorkspaceIcon::sizeHint() const {
    // Rounded up so that a fractional size is not cut: 18.5 gives a widget of 19, with the glyph
    // still drawn at 18.5 in its middle.
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void WorkspaceIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintWorkspaceGlyph(painter, glyph_, QRectF(rect()), color(), size_);
}

}  // namespace brimvale
