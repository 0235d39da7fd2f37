/*
 * Draws one set of named symbols as strokes and fills on a 24 by 24 grid, and answers whether a
 * name belongs to that set. The two questions are settled separately: the drawing by a chain of
 * name comparisons, the membership by a table, so both have to list the same names. The painter
 * arrives already scaled, with its pen in the symbol's colour and no brush, and some symbols leave
 * a changed pen or brush behind. The caller therefore wraps the call in save and restore, as
 * paintTolmIcon does.
 */
#include "foundation/controls/tolm_git_symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace brimvale {
namespace {

// Keep this in step with the branches of paintGitSymbol. A name only in the table would count as
// known yet draw the default square, and one only in a branch would be drawn yet could be reported
// as unknown.
constexpr QStringView kGitSymbols[] = {u"plus_circle",
                                       u"minus_circle",
                                       u"checkmark_circle_fill",
                                       u"arrow_down",
                                       u"arrow_up",
                                       u"arrow_clockwise",
                                       u"terminal",
                                       u"internaldrive",
                                       u"arrow_down_to_line",
                                       u"plus",
                                       u"trash",
                                       u"point_3_connected_trianglepath_dotted",
                                       u"doc_badge_ellipsis",
                                       u"checkmark",
                                       u"checkmark_circle",
                                       u"smallcircle_filled_circle",
                                       u"cloud",
                                       u"xmark_octagon",
                                       u"questionmark_circle",
                                       u"exclamationmark_triangle_fill",
                                       u"exclamationmark_octagon_fill",
                                       u"square",
                                       u"checkmark_square_fill",
                                       u"doc",
                                       u"folder_fill",
                                       u"link"};

}  // namespace

// The match is exact and expects underscores: "folder_fill" is found, "folder.fill" is not, so
// callers convert the dots first.
bool isGitSymbol(QStringView name) {
    for (const auto known : kGitSymbols) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

namespace {

// The white mark inside a filled warning symbol: a stroke from `top` to `bottom` and a dot.
void drawWhiteExclamation(QPainter& p, qreal top, qreal bottom, qreal dot) {
    // The saved state brings the symbol's own pen back once the white mark is drawn.
    p.save();
    // Copying the current pen keeps its width and round caps, and the round cap is what turns
    // drawPoint into a visible round dot.
    QPen white = p.pen();
    white.setColor(Qt::white);
    p.setPen(white);
    p.drawLine(QPointF(12, top), QPointF(12, bottom));
    p.drawPoint(QPointF(12, dot));
    p.restore();
}

}  // namespace

// Returns true once a symbol is drawn. For an unknown name it returns false with nothing drawn and
// the painter unchanged, so the caller can try another set.
bool paintGitSymbol(QPainter& p, const QString& name, const QColor& color) {
    if (name == u"plus_circle" || name == u"minus_circle") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        // Both names share the ring and the horizontal bar; only the plus adds the upright.
        if (name == u"plus_circle") {
            p.drawLine(QPointF(12, 8), QPointF(12, 16));
        }
    } else if (name == u"square") {
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
    } else if (name == u"checkmark_square_fill") {
        // The pen still strokes the edge in the same colour, so with a 2-unit pen the filled box
        // reaches from 2 to 22 rather than 3 to 21.
        p.setBrush(color);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 4, 4);
        // The pen turns white only after the box is drawn; any earlier and the box would get a
        // white border.
        QPen white = p.pen();
        white.setColor(Qt::white);
        p.setPen(white);
        p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 8.5)}));
    } else if (name == u"checkmark_circle_fill") {
        p.setBrush(color);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        QPen white = p.pen();
        white.setColor(Qt::white);
        p.setPen(white);
        p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 8.5)}));
    } else if (name == u"arrow_down" || name == u"arrow_down_to_line") {
        // The plain arrow ends at 20. The one with a bar stops at 16, with its head's wings at 10,
        // to leave a gap above the bar at 21.
        const qreal end = name == u"arrow_down" ? 20 : 16;
        p.drawLine(QPointF(12, 3), QPointF(12, end));
        p.drawPolyline(QPolygonF({QPointF(6, end - 6), QPointF(12, end), QPointF(18, end - 6)}));
        if (name == u"arrow_down_to_line") {
            p.drawLine(QPointF(5, 21), QPointF(19, 21));
        }
    } else if (name == u"arrow_up") {
        p.drawLine(QPointF(12, 21), QPointF(12, 4));
        p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(12, 4), QPointF(18, 10)}));
    } else if (name == u"arrow_clockwise") {
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 60° and sweeping 300° clockwise ends at 120°, which leaves a 60° gap at the
        // top; the arrowhead sits by the 60° end, near (16, 5).
        p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, -300 * 16);
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(17, 5.5), QPointF(14, 8.5)}));
    } else if (name == u"terminal") {
        p.drawRoundedRect(QRectF(2, 4, 20, 16), 2.5, 2.5);
        p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(9, 12), QPointF(6, 15)}));
        p.drawLine(QPointF(11, 15), QPointF(17, 15));
    } else if (name == u"internaldrive") {
        p.drawRoundedRect(QRectF(2, 7, 20, 10), 2, 2);
        p.drawPoint(QPointF(17, 12));
    } else if (name == u"plus") {
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
    } else if (name == u"trash") {
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(9, 3), QPointF(15, 3), QPointF(15, 6)}));
        // The polygon closes itself along y 6, on top of the lid's line.
        p.drawPolygon(QPolygonF({QPointF(6, 6), QPointF(7, 21), QPointF(17, 21), QPointF(18, 6)}));
    } else if (name == u"point_3_connected_trianglepath_dotted") {
        p.drawEllipse(QRectF(10, 2, 4, 4));
        p.drawEllipse(QRectF(3, 17, 4, 4));
        p.drawEllipse(QRectF(17, 17, 4, 4));
        // The dotted style comes after the three circles so that their outlines stay solid and
        // only the connecting lines are dotted.
        QPen dotted = p.pen();
        dotted.setStyle(Qt::DotLine);
        p.setPen(dotted);
        p.drawLine(QPointF(11, 6), QPointF(6, 17));
        p.drawLine(QPointF(13, 6), QPointF(18, 17));
        p.drawLine(QPointF(7, 19), QPointF(17, 19));
    } else if (name == u"doc_badge_ellipsis") {
        p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(14, 2), QPointF(19, 7), QPointF(19, 22), QPointF(5, 22)}));
        for (const qreal x : {8.5, 12.0, 15.5}) {
            p.drawPoint(QPointF(x, 15));
        }
    } else if (name == u"doc") {
        // A sheet with its corner folded: a file that is not text.
        p.drawPolygon(
            QPolygonF({QPointF(5, 2), QPointF(14, 2), QPointF(19, 7), QPointF(19, 22), QPointF(5, 22)}));
        p.drawPolyline(QPolygonF({QPointF(14, 2), QPointF(14, 7), QPointF(19, 7)}));
    } else if (name == u"folder_fill") {
        p.setBrush(color);
        p.drawPolygon(QPolygonF(
            {QPointF(3, 6), QPointF(9, 6), QPointF(11, 8), QPointF(21, 8), QPointF(21, 19), QPointF(3, 19)}));
    } else if (name == u"link") {
        // Two links of a chain, across the square.
        p.save();
        // The origin moves to the grid's centre first, so the rotation turns the links about the
        // middle of the symbol.
        p.translate(12, 12);
        p.rotate(-45);
        // Before the rotation the links span -10 to 1.5 and -1.5 to 10, so they overlap by 3 units
        // about the centre. The turn of -45° makes the chain rise to the right.
        p.drawRoundedRect(QRectF(-10, -3.5, 11.5, 7), 3.5, 3.5);
        p.drawRoundedRect(QRectF(-1.5, -3.5, 11.5, 7), 3.5, 3.5);
        p.restore();
    } else if (name == u"checkmark") {
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19.5, 6.5)}));
    } else if (name == u"checkmark_circle") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawPolyline(QPolygonF({QPointF(8, 12.5), QPointF(11, 15.5), QPointF(16, 9)}));
    } else if (name == u"smallcircle_filled_circle") {
        // The ring has to come before the brush is set, or it would be filled and swallow the
        // inner dot.
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setBrush(color);
        p.drawEllipse(QRectF(9, 9, 6, 6));
    } else if (name == u"cloud") {
        QPainterPath cloud;
        cloud.moveTo(7, 19);
        // Each arcTo first draws a straight line from the current point to the start of its arc,
        // which joins the three lobes. The path goes clockwise: up the left lobe from (6, 19) to
        // (6, 11), over the top, then down the right lobe to (18, 19). Closing it draws the flat
        // base.
        cloud.arcTo(QRectF(2, 11, 8, 8), 270, -180);
        cloud.arcTo(QRectF(6, 5, 11, 11), 160, -150);
        cloud.arcTo(QRectF(14, 10, 8, 9), 90, -180);
        cloud.closeSubpath();
        p.drawPath(cloud);
    } else if (name == u"xmark_octagon" || name == u"exclamationmark_octagon_fill") {
        const QPolygonF octagon({QPointF(8, 2.5), QPointF(16, 2.5), QPointF(21.5, 8), QPointF(21.5, 16),
                                 QPointF(16, 21.5), QPointF(8, 21.5), QPointF(2.5, 16), QPointF(2.5, 8)});
        if (name == u"xmark_octagon") {
            // This octagon stays hollow because no brush is set on this path; the other name fills
            // the same shape.
            p.drawPolygon(octagon);
            p.drawLine(QPointF(9, 9), QPointF(15, 15));
            p.drawLine(QPointF(15, 9), QPointF(9, 15));
        } else {
            p.setBrush(color);
            p.drawPolygon(octagon);
            drawWhiteExclamation(p, 7.5, 13, 16.5);
        }
    } else if (name == u"exclamationmark_triangle_fill") {
        p.setBrush(color);
        p.drawPolygon(QPolygonF({QPointF(12, 2.5), QPointF(22, 20.5), QPointF(2, 20.5)}));
        drawWhiteExclamation(p, 9, 13.5, 17);
    } else if (name == u"questionmark_circle") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        QPainterPath hook;
        hook.moveTo(9.5, 9.5);
        // The arc begins at (9.5, 9.5), where moveTo left the path, so no joining line shows. It
        // sweeps 240° clockwise over the top to about (13.2, 11.7), and the line then leads back
        // to the middle above the dot.
        hook.arcTo(QRectF(9.5, 7, 5, 5), 180, -240);
        hook.lineTo(12, 13.5);
        p.drawPath(hook);
        p.drawPoint(QPointF(12, 16.5));
    } else {
        return false;
    }
    return true;
}

}  // namespace brimvale
