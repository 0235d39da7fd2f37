/*
 * Draws small named glyphs as vector strokes and answers which names it recognises. A table of
 * names serves the two lookup functions, while paintSymbol picks the drawing through its own chain
 * of name comparisons, so a new symbol has to be added in both places. Shapes are written in
 * unit-square coordinates, and a Glyph value turns these into painter coordinates. Shapes used by
 * several symbols sit in small helpers that draw with whatever pen and brush paintSymbol has set.
 * The functions keep no state between calls.
 */
#include "tasks/symbol_painter.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <array>

namespace brimvale {
namespace {

// Names the lookup functions report. The table does not drive the drawing: a name listed here
// without a branch in paintSymbol gets the fallback ring, and a branch without an entry here draws
// properly while isKnownSymbol still answers false. The order only affects the order of
// knownSymbolNames.
constexpr std::array kKnown = {
    u"xmark",
    u"xmark.circle",
    u"folder",
    u"clipboard",
    u"chevron.up",
    u"chevron.down",
    u"plus",
    u"minus",
    u"pencil",
    u"circle",
    u"checkmark.circle",
    u"checkmark.circle.fill",
    u"arrow.left.arrow.right",
    u"arrow.left.arrow.right.square",
    u"search",
    u"magnifyingglass",
    u"slider.horizontal.3",
    u"exclamationmark.circle",
    u"arrow.up.and.down",
    u"checkmark",
    u"doc",
    u"doc.zipper",
    u"arrow.uturn.backward",
    u"chevron.right",
    u"curlybraces",
    u"exclamationmark.triangle",
    u"exclamationmark.triangle.fill",
    u"info.circle",
    u"xmark.octagon.fill",
    u"doc.on.doc",
    u"doc.on.clipboard",
    u"square.and.arrow.down",
    u"arrow.up.left.and.arrow.down.right",
    u"arrow.down.right.and.arrow.up.left",
    u"ellipsis",
    u"circle.fill",
    u"trash",
    u"arrow.clockwise",
    u"arrow.counterclockwise",
    u"icloud",
    u"list.bullet",
    u"rectangle.split.3x1",
    u"rectangle.split.1x2",
    u"rectangle.split.2x1",
    u"sidebar.left",
    u"arrow.right",
    u"pause.fill",
    u"play.fill",
    u"arrow.up.forward.app",
    u"stop.circle",
    u"pause.circle",
    u"arrow.down.circle",
    u"wrench.and.screwdriver",
    u"play.rectangle",
    u"globe",
    u"arrow.up.arrow.down.circle",
    u"photo",
    u"film",
    u"waveform",
    u"doc.text",
    u"doc.richtext",
    u"stop.fill",
    u"keyboard",
    u"video",
    u"viewfinder",
};

// Maps a point of the unit square (0..1) into the glyph square.
struct Glyph {
    // Glyph area in painter coordinates. paintSymbol builds it with equal sides, which scale
    // relies on.
    QRectF square;
    // Y grows downwards, as in Qt, so 0 is the top edge. With a 10 by 10 square at (5, 5), at(0.2,
    // 0.5) gives (7, 10).
    QPointF at(qreal x, qreal y) const {
        return {square.left() + x * square.width(), square.top() + y * square.height()};
    }
    // Turns a length rather than a position, so the square's origin is left out. It uses the width
    // alone, which serves vertical lengths too because the sides are equal.
    qreal scale(qreal v) const { return v * square.width(); }
};

// The first value is the height of the two outer ends and the second that of the middle point. For
// an upward chevron the ends lie at 0.68 and the tip at 0.32, which is higher on screen because y
// grows downwards.
void chevron(QPainter& p, const Glyph& g, bool up) {
    const qreal top = up ? 0.68 : 0.32;
    const qreal bottom = up ? 0.32 : 0.68;
    const QPointF points[] = {g.at(0.2, top), g.at(0.5, bottom), g.at(0.8, top)};
    p.drawPolyline(points, 3);
}

// The inset is the distance of the four ends from the square's edges, so a larger one gives a
// smaller cross: 0.22 runs from 0.22 to 0.78, while 0.36 runs from 0.36 to 0.64 and leaves room
// for a ring around it.
void cross(QPainter& p, const Glyph& g, qreal inset) {
    p.drawLine(g.at(inset, inset), g.at(1 - inset, 1 - inset));
    p.drawLine(g.at(1 - inset, inset), g.at(inset, 1 - inset));
}

// Takes its colour and width from the current pen, which lets the filled circle variant draw the
// same tick in white.
void check(QPainter& p, const Glyph& g) {
    const QPointF points[] = {g.at(0.28, 0.52), g.at(0.44, 0.68), g.at(0.74, 0.34)};
    p.drawPolyline(points, 3);
}

// The upper arrow points right and the lower one left. The inset moves only the horizontal ends;
// the heads keep their size, reaching 0.15 back from the tip and 0.14 above and below the shaft.
// An inset of 0.24 puts the tips at 0.76 and 0.24, inside the rounded square that one symbol draws
// around them.
void horizontalArrows(QPainter& p, const Glyph& g, qreal inset) {
    const qreal left = inset;
    const qreal right = 1 - inset;
    p.drawLine(g.at(left, 0.36), g.at(right, 0.36));
    const QPointF head1[] = {g.at(right - 0.15, 0.22), g.at(right, 0.36), g.at(right - 0.15, 0.5)};
    p.drawPolyline(head1, 3);
    p.drawLine(g.at(left, 0.64), g.at(right, 0.64));
    const QPointF head2[] = {g.at(left + 0.15, 0.5), g.at(left, 0.64), g.at(left + 0.15, 0.78)};
    p.drawPolyline(head2, 3);
}

// A sheet with its top-right corner folded over.
void page(QPainter& p, const Glyph& g) {
    // The outline cuts the corner diagonally from (0.58, 0.08) to (0.8, 0.3), and the fold then
    // adds the two inner edges that meet at (0.58, 0.3). Marks added by the document symbols must
    // stay between 0.2 and 0.8 across, and below 0.3 where they reach under the fold.
    QPainterPath path;
    path.moveTo(g.at(0.2, 0.08));
    path.lineTo(g.at(0.58, 0.08));
    path.lineTo(g.at(0.8, 0.3));
    path.lineTo(g.at(0.8, 0.92));
    path.lineTo(g.at(0.2, 0.92));
    path.closeSubpath();
    p.drawPath(path);
    const QPointF fold[] = {g.at(0.58, 0.08), g.at(0.58, 0.3), g.at(0.8, 0.3)};
    p.drawPolyline(fold, 3);
}

}  // namespace

// The braces pick the vector's iterator-range constructor, since the array's iterators do not
// convert to QStringView. The views refer to string literals, so they stay valid for the whole run
// and the caller may keep them.
std::vector<QStringView> knownSymbolNames() {
    return {kKnown.begin(), kKnown.end()};
}

// Linear scan with exact, case-sensitive comparison. An empty name matches nothing and gives
// false.
bool isKnownSymbol(QStringView name) {
    for (const auto known : kKnown) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// Sets up a square, a pen and an empty brush, then runs the one branch whose name matches. Only
// the centre of the box matters: its size neither scales nor clips the glyph, so a point size
// larger than the box draws beyond it. Branches may change pen and brush freely, but each must
// reach the restore at the end, so none may return early.
void paintSymbol(QPainter& painter, QStringView name, const QRectF& box, const QColor& color, qreal pointSize,
                 bool bold) {
    const qreal side = pointSize;
    // Centres the square on the box. A box of 28 by 28 at the origin with 24 points gives a square
    // from (2, 2) to (26, 26).
    const Glyph g{QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side)};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Stroke width follows the glyph size but never drops below 1, which keeps small glyphs
    // visible. At 24 points it is 2.16, or 3.12 when bold; at 10 points the regular 0.9 is raised
    // to 1. Round caps also make drawPoint leave a round dot as wide as the stroke, which the
    // exclamation, info, list and keyboard symbols depend on.
    QPen pen(color, std::max<qreal>(1.0, g.scale(bold ? 0.13 : 0.09)), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The 0.06 margin leaves room for the outer half of the stroke, which is 0.045 of the side at
    // regular weight.
    const QRectF ring(g.at(0.06, 0.06), g.at(0.94, 0.94));

    if (name == u"xmark") {
        cross(painter, g, 0.22);
    } else if (name == u"xmark.circle") {
        painter.drawEllipse(ring);
        cross(painter, g, 0.36);
    } else if (name == u"chevron.up" || name == u"chevron.down") {
        chevron(painter, g, name == u"chevron.up");
    } else if (name == u"plus") {
        painter.drawLine(g.at(0.5, 0.18), g.at(0.5, 0.82));
        painter.drawLine(g.at(0.18, 0.5), g.at(0.82, 0.5));
    } else if (name == u"minus") {
        painter.drawLine(g.at(0.18, 0.5), g.at(0.82, 0.5));
    } else if (name == u"pencil") {
        painter.drawLine(g.at(0.22, 0.78), g.at(0.74, 0.26));
        painter.drawLine(g.at(0.22, 0.78), g.at(0.2, 0.8));
        // Short stroke at right angles to the shaft, marking the pencil's blunt end; the opposite
        // end at the lower left is the tip.
        painter.drawLine(g.at(0.66, 0.2), g.at(0.8, 0.34));
    } else if (name == u"circle") {
        painter.drawEllipse(ring);
    } else if (name == u"checkmark") {
        check(painter, g);
    } else if (name == u"checkmark.circle") {
        painter.drawEllipse(ring);
        check(painter, g);
    } else if (name == u"checkmark.circle.fill") {
        // The disc is filled without an outline, so it ends exactly at the ring's bounds.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(ring);
        // The mark is white whatever colour was asked for, and 1.2 times the normal width so that
        // it stands out on the fill. The local pen still holds the base width, as setPen gave the
        // painter its own copy.
        QPen white(Qt::white, pen.widthF() * 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(white);
        painter.setBrush(Qt::NoBrush);
        check(painter, g);
    } else if (name == u"exclamationmark.circle") {
        painter.drawEllipse(ring);
        painter.drawLine(g.at(0.5, 0.26), g.at(0.5, 0.56));
        painter.drawPoint(g.at(0.5, 0.72));
    } else if (name == u"exclamationmark.triangle" || name == u"exclamationmark.triangle.fill") {
        const QPolygonF triangle({g.at(0.5, 0.08), g.at(0.95, 0.9), g.at(0.05, 0.9)});
        if (name == u"exclamationmark.triangle.fill") {
            painter.setBrush(color);
            painter.drawPolygon(triangle);
            // Must follow the polygon, whose edge is still drawn in the symbol's colour. The
            // stroke and dot below are shared by both variants and come out white only for the
            // filled one.
            painter.setPen(QPen(Qt::white, pen.widthF() * 1.2, Qt::SolidLine, Qt::RoundCap));
        } else {
            painter.drawPolygon(triangle);
        }
        painter.drawLine(g.at(0.5, 0.38), g.at(0.5, 0.6));
        painter.drawPoint(g.at(0.5, 0.75));
    } else if (name == u"folder") {
        QPainterPath path;
        path.moveTo(g.at(0.08, 0.26));
        path.lineTo(g.at(0.38, 0.26));
        path.lineTo(g.at(0.46, 0.34));
        path.lineTo(g.at(0.92, 0.34));
        path.lineTo(g.at(0.92, 0.8));
        path.lineTo(g.at(0.08, 0.8));
        path.closeSubpath();
        painter.drawPath(path);
    } else if (name == u"clipboard") {
        painter.drawRoundedRect(QRectF(g.at(0.2, 0.16), g.at(0.8, 0.9)), g.scale(0.06), g.scale(0.06));
        painter.drawRect(QRectF(g.at(0.36, 0.08), g.at(0.64, 0.22)));
    } else if (name == u"arrow.left.arrow.right") {
        horizontalArrows(painter, g, 0.1);
    } else if (name == u"arrow.left.arrow.right.square") {
        painter.drawRoundedRect(ring, g.scale(0.16), g.scale(0.16));
        horizontalArrows(painter, g, 0.24);
    } else if (name == u"arrow.up.and.down") {
        painter.drawLine(g.at(0.5, 0.12), g.at(0.5, 0.88));
        const QPointF top[] = {g.at(0.34, 0.28), g.at(0.5, 0.12), g.at(0.66, 0.28)};
        painter.drawPolyline(top, 3);
        const QPointF bottom[] = {g.at(0.34, 0.72), g.at(0.5, 0.88), g.at(0.66, 0.72)};
        painter.drawPolyline(bottom, 3);
    } else if (name == u"search" || name == u"magnifyingglass") {
        painter.drawEllipse(QRectF(g.at(0.12, 0.12), g.at(0.66, 0.66)));
        // Starts just outside the lens, whose edge on this diagonal lies near 0.58, so the handle
        // meets the rim without entering the glass.
        painter.drawLine(g.at(0.6, 0.6), g.at(0.88, 0.88));
    } else if (name == u"slider.horizontal.3") {
        const qreal rows[] = {0.24, 0.5, 0.76};
        const qreal knobs[] = {0.66, 0.34, 0.58};
        for (int i = 0; i < 3; ++i) {
            painter.drawLine(g.at(0.1, rows[i]), g.at(0.9, rows[i]));
            painter.drawLine(g.at(knobs[i], rows[i] - 0.1), g.at(knobs[i], rows[i] + 0.1));
        }
    } else if (name == u"doc") {
        page(painter, g);
    } else if (name == u"doc.zipper") {
        page(painter, g);
        // The zipper: teeth down the middle of the sheet, then its pull.
        for (int i = 0; i < 4; ++i) {
            // Even teeth lie left of the middle line and odd ones right of it: the first runs from
            // 0.42 to 0.5 at height 0.2, the second from 0.5 to 0.58 at 0.3. The last is at 0.5,
            // clear of the pull that starts at 0.6.
            const qreal y = 0.2 + i * 0.1;
            painter.drawLine(g.at(i % 2 == 0 ? 0.42 : 0.5, y), g.at(i % 2 == 0 ? 0.5 : 0.58, y));
        }
        painter.drawRoundedRect(QRectF(g.at(0.42, 0.6), g.at(0.58, 0.78)), g.scale(0.03), g.scale(0.03));
    } else if (name == u"doc.text") {
        page(painter, g);
        for (const qreal y : {0.46, 0.6, 0.74}) {
            painter.drawLine(g.at(0.34, y), g.at(0.66, y));
        }
    } else if (name == u"doc.richtext") {
        page(painter, g);
        // A small picture beside two short lines, a full line under them.
        painter.setBrush(color);
        painter.drawRect(QRectF(g.at(0.32, 0.42), g.at(0.46, 0.56)));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(g.at(0.56, 0.44), g.at(0.66, 0.44));
        painter.drawLine(g.at(0.56, 0.54), g.at(0.66, 0.54));
        painter.drawLine(g.at(0.34, 0.7), g.at(0.66, 0.7));
    } else if (name == u"photo") {
        // A framed picture: hills along the bottom and a sun in the upper right.
        painter.drawRoundedRect(QRectF(g.at(0.08, 0.18), g.at(0.92, 0.82)), g.scale(0.1), g.scale(0.1));
        const QPointF hills[] = {g.at(0.2, 0.7), g.at(0.4, 0.48), g.at(0.56, 0.62), g.at(0.66, 0.54),
                                 g.at(0.8, 0.7)};
        painter.drawPolyline(hills, 5);
        // The sun is a filled dot without an outline, so its radius stays 0.07 at either weight.
        // The hills need the pen and therefore come first.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(g.at(0.68, 0.36), g.scale(0.07), g.scale(0.07));
    } else if (name == u"film") {
        // An upright strip: a frame between two columns of sprocket holes.
        painter.drawRoundedRect(QRectF(g.at(0.14, 0.08), g.at(0.86, 0.92)), g.scale(0.08), g.scale(0.08));
        painter.drawLine(g.at(0.32, 0.08), g.at(0.32, 0.92));
        painter.drawLine(g.at(0.68, 0.08), g.at(0.68, 0.92));
        painter.drawLine(g.at(0.32, 0.5), g.at(0.68, 0.5));
        // Three lines cut each side column, 0.84 tall, into four equal cells of 0.21. The middle
        // one lines up with the frame divider at 0.5.
        for (const qreal y : {0.29, 0.5, 0.71}) {
            painter.drawLine(g.at(0.14, y), g.at(0.32, y));
            painter.drawLine(g.at(0.68, y), g.at(0.86, y));
        }
    } else if (name == u"waveform") {
        // Upright bars of varying height about the middle line, as a level meter shows sound.
        const qreal heights[] = {0.14, 0.38, 0.7, 0.46, 0.6, 0.28, 0.12};
        for (int i = 0; i < 7; ++i) {
            // Seven bars 0.12 apart run from 0.14 to 0.86, which centres the row. The third, 0.7
            // tall, spans 0.15 to 0.85.
            const qreal x = 0.14 + i * 0.12;
            painter.drawLine(g.at(x, 0.5 - heights[i] / 2), g.at(x, 0.5 + heights[i] / 2));
        }
    } else if (name == u"arrow.uturn.backward") {
        QPainterPath path;
        path.moveTo(g.at(0.2, 0.36));
        path.lineTo(g.at(0.62, 0.36));
        // QPainterPath takes whole degrees, with 0 at three o'clock and positive angles
        // counterclockwise. Starting at 90 and sweeping -180 goes from the top of the circle
        // through its right side to the bottom, and arcTo joins the start to the line before it.
        path.arcTo(QRectF(g.at(0.44, 0.36), g.at(0.84, 0.76)), 90, -180);
        path.lineTo(g.at(0.4, 0.76));
        painter.drawPath(path);
        const QPointF head[] = {g.at(0.34, 0.2), g.at(0.18, 0.36), g.at(0.34, 0.52)};
        painter.drawPolyline(head, 3);
    } else if (name == u"chevron.right") {
        const QPointF points[] = {g.at(0.36, 0.2), g.at(0.66, 0.5), g.at(0.36, 0.8)};
        painter.drawPolyline(points, 3);
    } else if (name == u"curlybraces") {
        for (const qreal facing : {1.0, -1.0}) {
            // Mirrors x about the middle for the second brace, so one set of control points serves
            // both: 0.14 stays 0.14 on the left and becomes 0.86 on the right. The vertical
            // coordinates are the same for both.
            const auto x = [facing](qreal v) { return facing > 0 ? v : 1 - v; };
            QPainterPath brace;
            brace.moveTo(g.at(x(0.4), 0.1));
            brace.cubicTo(g.at(x(0.24), 0.1), g.at(x(0.3), 0.3), g.at(x(0.28), 0.42));
            brace.cubicTo(g.at(x(0.26), 0.48), g.at(x(0.2), 0.5), g.at(x(0.14), 0.5));
            brace.cubicTo(g.at(x(0.2), 0.5), g.at(x(0.26), 0.52), g.at(x(0.28), 0.58));
            brace.cubicTo(g.at(x(0.3), 0.7), g.at(x(0.24), 0.9), g.at(x(0.4), 0.9));
            painter.drawPath(brace);
        }
    } else if (name == u"wrench.and.screwdriver") {
        // The wrench: a handle from the lower left to an open ring at the upper right.
        painter.drawLine(g.at(0.14, 0.86), g.at(0.56, 0.44));
        // Unlike path arcs, drawArc counts in sixteenths of a degree. From 200 degrees the arc
        // runs 270 counterclockwise to 110, leaving a quarter open at the upper left. The handle's
        // end at (0.56, 0.44) touches the circle at about 225 degrees, which is on the drawn part.
        painter.drawArc(QRectF(g.at(0.5, 0.1), g.at(0.9, 0.5)), 200 * 16, 270 * 16);
        // The screwdriver: a blade across the other diagonal with a thicker grip.
        painter.drawLine(g.at(0.18, 0.18), g.at(0.62, 0.62));
        painter.drawLine(g.at(0.62, 0.62), g.at(0.86, 0.86));
        painter.drawLine(g.at(0.56, 0.68), g.at(0.68, 0.56));
    } else if (name == u"info.circle") {
        painter.drawEllipse(ring);
        painter.drawPoint(g.at(0.5, 0.3));
        painter.drawLine(g.at(0.5, 0.44), g.at(0.5, 0.72));
    } else if (name == u"xmark.octagon.fill") {
        QPolygonF octagon;
        // Only the first element spells out its type; the list takes its element type from it, and
        // the other braces follow. The eight corners go round in order, as the polygon joins
        // neighbours and closes itself.
        for (const auto& [x, y] : {std::pair{0.32, 0.06}, {0.68, 0.06}, {0.94, 0.32}, {0.94, 0.68}, {0.68, 0.94},
                                   {0.32, 0.94}, {0.06, 0.68}, {0.06, 0.32}}) {
            octagon << g.at(x, y);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(octagon);
        painter.setPen(QPen(Qt::white, pen.widthF() * 1.2, Qt::SolidLine, Qt::RoundCap));
        cross(painter, g, 0.34);
    } else if (name == u"doc.on.doc" || name == u"doc.on.clipboard") {
        if (name == u"doc.on.doc") {
            painter.drawRoundedRect(QRectF(g.at(0.14, 0.06), g.at(0.66, 0.7)), g.scale(0.06), g.scale(0.06));
        } else {
            painter.drawRoundedRect(QRectF(g.at(0.14, 0.1), g.at(0.66, 0.74)), g.scale(0.06), g.scale(0.06));
            painter.drawRect(QRectF(g.at(0.28, 0.04), g.at(0.52, 0.14)));
        }
        // The front sheet is filled with the painter's background brush to hide the part of the
        // back sheet it overlaps. It must be drawn last, and how well it covers depends on the
        // brush the caller's painter carries.
        painter.setBrush(painter.background());
        painter.drawRoundedRect(QRectF(g.at(0.36, 0.3), g.at(0.88, 0.94)), g.scale(0.06), g.scale(0.06));
    } else if (name == u"square.and.arrow.down") {
        const QPointF tray[] = {g.at(0.3, 0.36), g.at(0.14, 0.36), g.at(0.14, 0.92), g.at(0.86, 0.92),
                               g.at(0.86, 0.36), g.at(0.7, 0.36)};
        painter.drawPolyline(tray, 6);
        painter.drawLine(g.at(0.5, 0.06), g.at(0.5, 0.64));
        const QPointF head[] = {g.at(0.34, 0.48), g.at(0.5, 0.64), g.at(0.66, 0.48)};
        painter.drawPolyline(head, 3);
    } else if (name == u"arrow.up.left.and.arrow.down.right" || name == u"arrow.down.right.and.arrow.up.left") {
        const bool outward = name == u"arrow.up.left.and.arrow.down.right";
        painter.drawLine(g.at(0.12, 0.12), g.at(0.42, 0.42));
        painter.drawLine(g.at(0.58, 0.58), g.at(0.88, 0.88));
        // Heads at the corners (outward) or at the centre (inward).
        const qreal a = outward ? 0.12 : 0.42;
        // The sign turns the heads round. Outward, the first head joins (0.12, 0.32), (0.12, 0.12)
        // and (0.32, 0.12), with its tip at the corner; inward, it joins (0.42, 0.22), (0.42,
        // 0.42) and (0.22, 0.42), with its tip near the centre. The second head subtracts the same
        // value because it mirrors the first.
        const qreal d = outward ? 0.2 : -0.2;
        const QPointF first[] = {g.at(a, a + d), g.at(a, a), g.at(a + d, a)};
        painter.drawPolyline(first, 3);
        const qreal b = outward ? 0.88 : 0.58;
        const QPointF second[] = {g.at(b, b - d), g.at(b, b), g.at(b - d, b)};
        painter.drawPolyline(second, 3);
    } else if (name == u"ellipsis") {
        // The dots are filled circles, so their radius does not change with the stroke weight as
        // drawPoint dots would.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        for (const qreal x : {0.2, 0.5, 0.8}) {
            painter.drawEllipse(g.at(x, 0.5), g.scale(0.07), g.scale(0.07));
        }
    } else if (name == u"circle.fill") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // Smaller than the ring used by the outlined circle: it spans 0.2 to 0.8.
        painter.drawEllipse(QRectF(g.at(0.2, 0.2), g.at(0.8, 0.8)));
    } else if (name == u"trash") {
        painter.drawLine(g.at(0.16, 0.24), g.at(0.84, 0.24));
        painter.drawLine(g.at(0.4, 0.12), g.at(0.6, 0.12));
        const QPointF can[] = {g.at(0.24, 0.24), g.at(0.3, 0.9), g.at(0.7, 0.9), g.at(0.76, 0.24)};
        painter.drawPolyline(can, 4);
    } else if (name == u"arrow.clockwise" || name == u"arrow.counterclockwise") {
        const bool clockwise = name == u"arrow.clockwise";
        const QRectF arc(g.at(0.16, 0.16), g.at(0.84, 0.84));
        // The clockwise arc starts at 100 degrees and runs 290 counterclockwise to 30, leaving the
        // gap at the upper right. The head sits at the starting end near the top, so the arrow
        // reads as travelling the other way, clockwise. The second variant is its mirror image,
        // from 80 degrees back to 150.
        painter.drawArc(arc, clockwise ? 100 * 16 : 80 * 16, clockwise ? 290 * 16 : -290 * 16);
        const qreal x = clockwise ? 0.58 : 0.42;
        // Offset from the tip to the ends of the head: negative puts them left of the tip, so the
        // head points right; positive makes it point left.
        const qreal d = clockwise ? -0.16 : 0.16;
        const QPointF head[] = {g.at(x + d, 0.06), g.at(x, 0.17), g.at(x + d, 0.3)};
        painter.drawPolyline(head, 3);
    } else if (name == u"icloud") {
        QPainterPath cloud;
        cloud.moveTo(g.at(0.26, 0.76));
        // Three clockwise arcs build the outline: the left bulge from bottom to top, the large top
        // from 160 degrees to 10, and the right bulge from top to bottom. arcTo bridges the small
        // gaps between them with straight lines, and closing the path draws the flat base at 0.76.
        cloud.arcTo(QRectF(g.at(0.06, 0.44), g.at(0.38, 0.76)), 270, -180);
        cloud.arcTo(QRectF(g.at(0.24, 0.22), g.at(0.7, 0.68)), 160, -150);
        cloud.arcTo(QRectF(g.at(0.6, 0.42), g.at(0.94, 0.76)), 90, -180);
        cloud.closeSubpath();
        painter.drawPath(cloud);
    } else if (name == u"list.bullet") {
        for (const qreal y : {0.25, 0.5, 0.75}) {
            painter.drawPoint(g.at(0.14, y));
            painter.drawLine(g.at(0.32, y), g.at(0.88, y));
        }
    } else if (name == u"rectangle.split.3x1") {
        painter.drawRoundedRect(QRectF(g.at(0.06, 0.2), g.at(0.94, 0.8)), g.scale(0.08), g.scale(0.08));
        // Dividers at one and two thirds of the frame's width: 0.06 + 0.88 / 3 is about 0.353, and
        // 0.647 mirrors it.
        painter.drawLine(g.at(0.353, 0.2), g.at(0.353, 0.8));
        painter.drawLine(g.at(0.647, 0.2), g.at(0.647, 0.8));
    } else if (name == u"rectangle.split.1x2" || name == u"rectangle.split.2x1") {
        // One pane above the other (1x2) or beside it (2x1).
        painter.drawRoundedRect(QRectF(g.at(0.06, 0.16), g.at(0.94, 0.84)), g.scale(0.08), g.scale(0.08));
        if (name == u"rectangle.split.1x2") {
            painter.drawLine(g.at(0.06, 0.5), g.at(0.94, 0.5));
        } else {
            painter.drawLine(g.at(0.5, 0.16), g.at(0.5, 0.84));
        }
    } else if (name == u"sidebar.left") {
        painter.drawRoundedRect(QRectF(g.at(0.06, 0.16), g.at(0.94, 0.84)), g.scale(0.08), g.scale(0.08));
        painter.drawLine(g.at(0.38, 0.16), g.at(0.38, 0.84));
        for (const qreal y : {0.32, 0.44, 0.56}) {
            painter.drawLine(g.at(0.16, y), g.at(0.28, y));
        }
    } else if (name == u"arrow.right") {
        painter.drawLine(g.at(0.14, 0.5), g.at(0.86, 0.5));
        const QPointF head[] = {g.at(0.6, 0.26), g.at(0.86, 0.5), g.at(0.6, 0.74)};
        painter.drawPolyline(head, 3);
    } else if (name == u"pause.fill") {
        // The pen stays on here, so the bars grow by half a stroke on each side and get rounded
        // corners.
        painter.setBrush(color);
        painter.drawRect(QRectF(g.at(0.24, 0.18), g.at(0.4, 0.82)));
        painter.drawRect(QRectF(g.at(0.6, 0.18), g.at(0.76, 0.82)));
    } else if (name == u"play.fill") {
        painter.setBrush(color);
        const QPointF triangle[] = {g.at(0.26, 0.16), g.at(0.84, 0.5), g.at(0.26, 0.84)};
        painter.drawPolygon(triangle, 3);
    } else if (name == u"arrow.up.forward.app") {
        const QPointF frame[] = {g.at(0.5, 0.14), g.at(0.14, 0.14), g.at(0.14, 0.86), g.at(0.86, 0.86),
                                 g.at(0.86, 0.5)};
        painter.drawPolyline(frame, 5);
        painter.drawLine(g.at(0.44, 0.56), g.at(0.86, 0.14));
        const QPointF head[] = {g.at(0.6, 0.14), g.at(0.86, 0.14), g.at(0.86, 0.4)};
        painter.drawPolyline(head, 3);
    } else if (name == u"stop.circle") {
        painter.drawEllipse(ring);
        // Set only after the ring is drawn; set earlier, it would fill the whole disc and hide the
        // square.
        painter.setBrush(color);
        painter.drawRect(QRectF(g.at(0.36, 0.36), g.at(0.64, 0.64)));
    } else if (name == u"stop.fill") {
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(g.at(0.2, 0.2), g.at(0.8, 0.8)), g.scale(0.08), g.scale(0.08));
    } else if (name == u"keyboard") {
        painter.drawRoundedRect(QRectF(g.at(0.06, 0.24), g.at(0.94, 0.76)), g.scale(0.08), g.scale(0.08));
        for (const qreal y : {0.38, 0.5}) {
            for (const qreal x : {0.22, 0.36, 0.5, 0.64, 0.78}) {
                painter.drawPoint(g.at(x, y));
            }
        }
        painter.drawLine(g.at(0.3, 0.63), g.at(0.7, 0.63));
    } else if (name == u"video") {
        painter.drawRoundedRect(QRectF(g.at(0.06, 0.28), g.at(0.66, 0.72)), g.scale(0.08), g.scale(0.08));
        const QPointF lens[] = {g.at(0.7, 0.44), g.at(0.94, 0.3), g.at(0.94, 0.7), g.at(0.7, 0.56)};
        painter.drawPolygon(lens, 4);
    } else if (name == u"viewfinder") {
        // Each entry is a corner followed by the directions that lead inward from it. For (0.88,
        // 0.12, -1, 1) the bracket joins (0.88, 0.34), (0.88, 0.12) and (0.66, 0.12).
        for (const auto& [x, y, dx, dy] : {std::array<qreal, 4>{0.12, 0.12, 1, 1}, std::array<qreal, 4>{0.88, 0.12, -1, 1},
                                          std::array<qreal, 4>{0.12, 0.88, 1, -1}, std::array<qreal, 4>{0.88, 0.88, -1, -1}}) {
            const QPointF corner[] = {g.at(x, y + dy * 0.22), g.at(x, y), g.at(x + dx * 0.22, y)};
            painter.drawPolyline(corner, 3);
        }
    } else if (name == u"play.rectangle") {
        painter.drawRoundedRect(QRectF(g.at(0.08, 0.2), g.at(0.92, 0.8)), g.scale(0.12), g.scale(0.12));
        // The frame above must stay hollow, so the fill is switched on only for the triangle.
        painter.setBrush(color);
        const QPointF play[] = {g.at(0.42, 0.37), g.at(0.64, 0.5), g.at(0.42, 0.63)};
        painter.drawPolygon(play, 3);
    } else if (name == u"globe") {
        painter.drawEllipse(ring);
        painter.drawEllipse(QRectF(g.at(0.3, 0.06), g.at(0.7, 0.94)));
        painter.drawLine(g.at(0.06, 0.5), g.at(0.94, 0.5));
        painter.drawLine(g.at(0.5, 0.06), g.at(0.5, 0.94));
    } else if (name == u"pause.circle") {
        painter.drawEllipse(ring);
        painter.drawLine(g.at(0.4, 0.32), g.at(0.4, 0.68));
        painter.drawLine(g.at(0.6, 0.32), g.at(0.6, 0.68));
    } else if (name == u"arrow.down.circle") {
        painter.drawEllipse(ring);
        painter.drawLine(g.at(0.5, 0.26), g.at(0.5, 0.72));
        painter.drawPolyline(QPolygonF({g.at(0.32, 0.55), g.at(0.5, 0.73), g.at(0.68, 0.55)}));
    } else if (name == u"arrow.up.arrow.down.circle") {
        painter.drawEllipse(ring);
        // Up on the left, down on the right.
        painter.drawLine(g.at(0.38, 0.7), g.at(0.38, 0.3));
        painter.drawPolyline(QPolygonF({g.at(0.28, 0.4), g.at(0.38, 0.3), g.at(0.48, 0.4)}));
        painter.drawLine(g.at(0.62, 0.3), g.at(0.62, 0.7));
        painter.drawPolyline(QPolygonF({g.at(0.52, 0.6), g.at(0.62, 0.7), g.at(0.72, 0.6)}));
    } else {
        // Fallback for a name without a branch, the empty one included. The tests compare every
        // listed symbol with this ring, so no real symbol may look the same; the circle symbol
        // differs by being larger.
        painter.drawEllipse(QRectF(g.at(0.3, 0.3), g.at(0.7, 0.7)));
    }
    // Gives the caller back its pen, brush and render hints.
    painter.restore();
}

}  // namespace brimvale
