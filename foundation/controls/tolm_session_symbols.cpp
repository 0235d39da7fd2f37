/*
 * Paints symbols by name with hard-coded coordinates, and tells whether a name is one of them.
 * isSessionSymbol looks in a table while paintSessionSymbol runs through its own chain of
 * comparisons, so the set of names is held twice and both must change together. Outlines take the
 * painter's pen as the caller left it; the colour argument serves only the shapes that are filled.
 * Nothing is kept between calls.
 */
#include "foundation/controls/tolm_session_symbols.h"

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace brimvale {
namespace {

// Names are spelt with underscores and compared exactly: "mic_slash" is found, "mic.slash" is not.
// A name added here without a branch below would be reported as known, yet paintSessionSymbol
// would return false for it.
constexpr QStringView kSessionSymbols[] = {u"macwindow",
                                           u"xmark",
                                           u"stop_fill",
                                           u"mic",
                                           u"mic_slash",
                                           u"speaker_wave_2",
                                           u"speaker_slash",
                                           u"keyboard",
                                           u"bell",
                                           u"arrow_uturn_backward",
                                           u"rectangle_on_rectangle",
                                           u"antenna_radiowaves_left_and_right",
                                           u"note_copy",
                                           u"note_paste",
                                           u"note_clear",
                                           u"rectangle_grid_1x2",
                                           u"arrow_up_left_and_arrow_down_right",
                                           u"pause_circle",
                                           u"play_circle",
                                           u"xmark_circle"};

void drawMicrophone(QPainter& p) {
    p.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
    // QPainter counts angles in sixteenths of a degree, counter-clockwise from three o'clock. This
    // arc starts at the left and runs through the bottom to the right; its lowest point is y = 7 +
    // 10 = 17, where the stem begins.
    p.drawArc(QRectF(6, 7, 12, 10), 180 * 16, 180 * 16);
    p.drawLine(QPointF(12, 17), QPointF(12, 21));
}

void drawSpeaker(QPainter& p) {
    p.drawPolygon(QPolygonF(
        {QPointF(3, 9), QPointF(7, 9), QPointF(12, 5), QPointF(12, 19), QPointF(7, 15), QPointF(3, 15)}));
}

}  // namespace

bool isSessionSymbol(QStringView name) {
    for (const auto known : kSessionSymbols) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

bool paintSessionSymbol(QPainter& p, const QString& name, const QColor& color) {
    if (name == u"macwindow") {
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
        // A point is as large as the pen is wide, so these dots grow and shrink with the stroke.
        p.drawPoint(QPointF(6, 7));
        p.drawPoint(QPointF(8.5, 7));
    } else if (name == u"xmark") {
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
        p.drawLine(QPointF(17, 7), QPointF(7, 17));
    } else if (name == u"pause_circle") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(10, 8.5), QPointF(10, 15.5));
        p.drawLine(QPointF(14, 8.5), QPointF(14, 15.5));
    } else if (name == u"play_circle") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        QPainterPath triangle;
        triangle.addPolygon(QPolygonF({QPointF(10, 8), QPointF(16, 12), QPointF(10, 16)}));
        triangle.closeSubpath();
        // fillPath ignores the pen, hence the colour passed in.
        p.fillPath(triangle, color);
    } else if (name == u"xmark_circle") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(9, 9), QPointF(15, 15));
        p.drawLine(QPointF(15, 9), QPointF(9, 15));
    } else if (name == u"stop_fill") {
        QPainterPath square;
        square.addRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
        p.fillPath(square, color);
    } else if (name == u"mic") {
        drawMicrophone(p);
    } else if (name == u"mic_slash") {
        drawMicrophone(p);
        p.drawLine(QPointF(4, 4), QPointF(20, 20));
    } else if (name == u"speaker_wave_2") {
        drawSpeaker(p);
        // From -60 to +60 degrees, so both waves bulge to the right, reaching x = 16 and x = 20.
        p.drawArc(QRectF(10, 8, 6, 8), -60 * 16, 120 * 16);
        p.drawArc(QRectF(10, 5, 10, 14), -60 * 16, 120 * 16);
    } else if (name == u"speaker_slash") {
        drawSpeaker(p);
        // A small cross beside the cone, where the waves would be, rather than a stroke through it
        // as for the microphone.
        p.drawLine(QPointF(15, 9), QPointF(21, 15));
        p.drawLine(QPointF(21, 9), QPointF(15, 15));
    } else if (name == u"keyboard") {
        p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        for (const qreal x : {6.0, 10.0, 14.0, 18.0}) {
            p.drawPoint(QPointF(x, 10));
        }
        p.drawLine(QPointF(8, 14), QPointF(16, 14));
    } else if (name == u"bell") {
        QPainterPath bell;
        bell.moveTo(5, 17);
        // The two curves mirror each other about x = 12 and meet level at the top, (12, 5);
        // closing the path draws the rim from (19, 17) back to (5, 17).
        bell.cubicTo(7, 14, 6, 5, 12, 5);
        bell.cubicTo(18, 5, 17, 14, 19, 17);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawLine(QPointF(10, 20), QPointF(14, 20));
    } else if (name == u"arrow_uturn_backward") {
        p.drawPolyline(QPolygonF({QPointF(8, 5), QPointF(4, 9), QPointF(8, 13)}));
        QPainterPath turn;
        turn.moveTo(4, 9);
        turn.lineTo(14, 9);
        // The negative sweep goes clockwise, from the top of the circle at (14, 9) to its bottom
        // at (14, 19). The line before ends exactly at that top, as arcTo would otherwise add a
        // joining line.
        turn.arcTo(QRectF(9, 9, 10, 10), 90, -180);
        turn.lineTo(8, 19);
        p.drawPath(turn);
    } else if (name == u"rectangle_on_rectangle") {
        p.drawRoundedRect(QRectF(3, 8, 13, 11), 2, 2);
        // The rear rectangle is left open: it starts on the front one's top edge and ends on its
        // right edge, x = 3 + 13 = 16, so no line crosses the front.
        p.drawPolyline(
            QPolygonF({QPointF(8, 8), QPointF(8, 4), QPointF(21, 4), QPointF(21, 14), QPointF(16, 14)}));
    } else if (name == u"antenna_radiowaves_left_and_right") {
        p.drawLine(QPointF(12, 10), QPointF(12, 21));
        p.drawPoint(QPointF(12, 8));
        // Both arcs lie on one ellipse: 120 to 240 degrees is its left side, -60 to 60 its right.
        p.drawArc(QRectF(7, 4, 10, 9), 120 * 16, 120 * 16);
        p.drawArc(QRectF(7, 4, 10, 9), -60 * 16, 120 * 16);
    } else if (name == u"note_copy") {
        p.drawRoundedRect(QRectF(8, 8, 12, 13), 2, 2);
        // The rear sheet's ends stop 3 units short of the front sheet, at x = 5 and y = 5 against
        // 8, which leaves a gap between the two.
        p.drawPolyline(
            QPolygonF({QPointF(5, 16), QPointF(4, 16), QPointF(4, 3), QPointF(15, 3), QPointF(15, 5)}));
    } else if (name == u"note_paste") {
        p.drawRoundedRect(QRectF(5, 5, 14, 16), 2, 2);
        p.drawRoundedRect(QRectF(9, 3, 6, 4), 1, 1);
    } else if (name == u"note_clear") {
        p.drawPolyline(QPolygonF({QPointF(5, 7), QPointF(19, 7)}));
        p.drawPolygon(QPolygonF({QPointF(7, 7), QPointF(8, 21), QPointF(16, 21), QPointF(17, 7)}));
        p.drawLine(QPointF(10, 4), QPointF(14, 4));
    } else if (name == u"rectangle_grid_1x2") {
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawLine(QPointF(12, 4), QPointF(12, 20));
    } else if (name == u"arrow_up_left_and_arrow_down_right") {
        p.drawLine(QPointF(5, 5), QPointF(19, 19));
        // Each arrowhead is an elbow whose corner sits on an end of the diagonal.
        p.drawPolyline(QPolygonF({QPointF(5, 11), QPointF(5, 5), QPointF(11, 5)}));
        p.drawPolyline(QPolygonF({QPointF(13, 19), QPointF(19, 19), QPointF(19, 13)}));
    } else {
        // Nothing has been painted at this point, so the caller can still draw something else.
        return false;
    }
    return true;
}

}  // namespace brimvale
