/*
 * Draws the application's icons from code, each on a 24 by 24 grid that is moved and scaled to the
 * requested place. A name first has its dots turned into underscores, then is tried against the
 * shapes drawn here, the account symbols, the Git symbols and the session symbols in that order,
 * and ends as a rounded square if none takes it. The QIcon and the widget both go through this one
 * drawing function, so they show the same shapes. Whether a name is known is answered from name
 * tables instead, without drawing.
 */
#include "foundation/controls/tolm_icon.h"

#include "foundation/controls/tolm_git_symbols.h"
#include "foundation/controls/tolm_session_symbols.h"

#include <QPaintEvent>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>

#include <cmath>
#include <utility>

namespace brimvale {

namespace {

// Lists the names drawn by paintTolmIcon's own branches and by paintAccountSymbol, and has to
// change with them. Names of the Git and session sets need no entry, since isKnownTolmIcon asks
// those sets itself.
constexpr QStringView kKnownNames[] = {u"chevron_up",
                                       u"chevron_down",
                                       u"chevron_right",
                                       u"desktop",
                                       u"window",
                                       u"disconnect",
                                       u"desktopcomputer",
                                       u"laptopcomputer",
                                       u"iphone",
                                       u"globe",
                                       u"circle_lefthalf_filled",
                                       u"info_circle",
                                       u"folder",
                                       u"arrow_up_right",
                                       u"doc_text",
                                       u"hand_raised",
                                       u"bubble_left",
                                       u"waveform_path_ecg",
                                       u"person_crop_circle_badge_minus",
                                       u"arrow_up_arrow_down",
                                       u"arrow_triangle_branch",
                                       u"display",
                                       u"rectangle_on_rectangle",
                                       u"arrow_right",
                                       u"checkmark_circle_fill",
                                       u"circle"};

// The account section's row symbols, drawn on the same 24-point grid with the same 2-point pen.
bool paintAccountSymbol(QPainter& p, const QString& name, const QColor& color) {
    // As in paintGitSymbol, false means that nothing was drawn and the next set may be tried. The
    // pen and brush are not restored here; paintTolmIcon does that.
    if (name == u"laptopcomputer") {
        p.drawRoundedRect(QRectF(4, 5, 16, 11), 1.5, 1.5);
        p.drawLine(QPointF(2, 19), QPointF(22, 19));
    } else if (name == u"iphone") {
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2.5, 2.5);
        p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
    } else if (name == u"globe") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
    } else if (name == u"circle_lefthalf_filled") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        QPainterPath half;
        half.moveTo(12, 3);
        // The arc runs anticlockwise from the top through the left side to the bottom, and closing
        // the path draws the straight edge down the middle.
        half.arcTo(QRectF(3, 3, 18, 18), 90, 180);
        half.closeSubpath();
        p.fillPath(half, color);
    } else if (name == u"checkmark_circle_fill") {
        // fillPath uses no pen, so the disc is exactly 20 units wide; drawEllipse with a brush
        // would add the stroke and make it 22.
        QPainterPath disc;
        disc.addEllipse(QRectF(2, 2, 20, 20));
        p.fillPath(disc, color);
        // This is a new pen rather than a copy, so the round cap and join must be set again; QPen
        // starts with a square cap and a bevel join.
        QPen tick(Qt::white, 2.2);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        p.setPen(tick);
        p.drawPolyline(QPolygonF({QPointF(7, 12.5), QPointF(10.5, 16), QPointF(17, 8.5)}));
    } else if (name == u"circle") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
    } else if (name == u"info_circle") {
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        p.drawPoint(QPointF(12, 7.5));
    } else if (name == u"folder") {
        p.drawPolygon(QPolygonF(
            {QPointF(3, 6), QPointF(9, 6), QPointF(11, 8), QPointF(21, 8), QPointF(21, 19), QPointF(3, 19)}));
    } else if (name == u"arrow_up_right") {
        p.drawLine(QPointF(7, 17), QPointF(17, 7));
        p.drawPolyline(QPolygonF({QPointF(9, 7), QPointF(17, 7), QPointF(17, 15)}));
    } else if (name == u"doc_text") {
        p.drawPolygon(
            QPolygonF({QPointF(5, 2), QPointF(14, 2), QPointF(19, 7), QPointF(19, 22), QPointF(5, 22)}));
        for (const qreal y : {11.0, 14.5, 18.0}) {
            p.drawLine(QPointF(8, y), QPointF(16, y));
        }
    } else if (name == u"hand_raised") {
        // An open hand, palm out: four fingers up, the thumb out to the left, the heel rounded.
        for (const auto& [x, top] : {std::pair{8.0, 6.0}, std::pair{11.3, 3.5}, std::pair{14.6, 4.5}}) {
            p.drawLine(QPointF(x, top), QPointF(x, 12.5));
        }
        QPainterPath outline;
        // The outline supplies the fourth finger: it starts at that fingertip, runs down the side,
        // round the heel and up over the thumb, and ends open at the palm.
        outline.moveTo(18, 7.5);
        outline.lineTo(18, 15.5);
        outline.cubicTo(18, 19.5, 15.5, 21.5, 12.5, 21.5);
        outline.cubicTo(9.8, 21.5, 8, 19.8, 6.8, 17.8);
        outline.lineTo(4.2, 13.2);
        outline.cubicTo(3.6, 12, 5.2, 10.6, 6.3, 11.7);
        outline.lineTo(8, 13.6);
        p.drawPath(outline);
    } else if (name == u"bubble_left") {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 18, 13), 5, 5);
        p.drawPath(bubble);
        // The tail starts and ends at the bubble's lower edge, about y 17, and is left open there.
        p.drawPolyline(QPolygonF({QPointF(7, 16.5), QPointF(5, 21), QPointF(11, 17)}));
    } else if (name == u"waveform_path_ecg") {
        p.drawPolyline(QPolygonF({QPointF(2, 12), QPointF(7, 12), QPointF(9, 7), QPointF(12, 18),
                                  QPointF(15, 4), QPointF(17, 12), QPointF(22, 12)}));
    } else if (name == u"arrow_up_arrow_down") {
        // Push and pull: an arrow up beside an arrow down.
        p.drawLine(QPointF(8, 20), QPointF(8, 4));
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(8, 4), QPointF(12, 8)}));
        p.drawLine(QPointF(16, 4), QPointF(16, 20));
        p.drawPolyline(QPolygonF({QPointF(12, 16), QPointF(16, 20), QPointF(20, 16)}));
    } else if (name == u"arrow_triangle_branch") {
        // Two lines of work that part: a stem forking into two arrows.
        p.drawLine(QPointF(12, 22), QPointF(12, 13));
        p.drawLine(QPointF(12, 13), QPointF(5, 5));
        p.drawLine(QPointF(12, 13), QPointF(19, 5));
        p.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(5, 5), QPointF(10, 5)}));
        p.drawPolyline(QPolygonF({QPointF(14, 5), QPointF(19, 5), QPointF(19, 10)}));
    } else if (name == u"person_crop_circle_badge_minus") {
        // Starting at 30° and sweeping 300° stops at 330°, so the circle stays open on the right,
        // towards the minus badge.
        p.drawArc(QRectF(2, 2, 18, 18), 30 * 16, 300 * 16);
        p.drawEllipse(QRectF(8, 6, 6, 6));
        p.drawArc(QRectF(6, 13, 10, 8), 20 * 16, 140 * 16);
        p.drawLine(QPointF(17, 18), QPointF(22, 18));
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Names already written with underscores pass through unchanged, so converting a name twice does
// no harm.
QString tolmIconAssetName(QStringView symbolName) {
    QString name = symbolName.toString();
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return name;
}

bool isKnownTolmIcon(QStringView symbolName) {
    // The tables hold underscored names only, so the conversion has to come before any comparison.
    const QString name = tolmIconAssetName(symbolName);
    for (const auto known : kKnownNames) {
        if (name == known) {
            return true;
        }
    }
    return isGitSymbol(name) || isSessionSymbol(name);
}

QIcon tolmQIcon(QStringView name, int size, const QColor& color) {
    // For size 16 this makes 32 by 32 pixels. With the ratio set to 2 before painting starts, the
    // painter still works in 16 by 16 units, so the drawing below needs no doubling.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    // A new pixmap's contents are undefined, so it must be cleared before the strokes go on.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintTolmIcon(painter, name, QRectF(0, 0, size, size), color, size);
    // The painter has to release the pixmap before it is handed to the QIcon.
    painter.end();
    return QIcon(pixmap);
}

void paintTolmIcon(QPainter& p, QStringView symbolName, const QRectF& box, const QColor& color, qreal size) {
    const QString name = tolmIconAssetName(symbolName);
    // Together with the restore at the end, this shields the caller from the changed transform,
    // pen, brush and render hint, including what the symbol functions leave set.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The offset is in the caller's units, so it must come before the scaling. For size 12 in a 20
    // by 20 box at the origin it is 4 and the scale 0.5, which puts grid point (12, 12) at 4 + 6 =
    // 10, the centre of the box.
    p.translate(box.center().x() - size / 2, box.center().y() - size / 2);
    p.scale(size / 24.0, size / 24.0);
    // The width is in grid units and scales with the icon: 2 points at size 24, 1 point at size
    // 12.
    QPen pen(color, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // A brush left by the caller would fill the closed outlines, such as the window's frame;
    // symbols that want a fill set it themselves.
    p.setBrush(Qt::NoBrush);
    if (name == u"chevron_up") {
        p.drawPolyline(QPolygonF({QPointF(6, 15), QPointF(12, 9), QPointF(18, 15)}));
    } else if (name == u"chevron_down") {
        p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(12, 15), QPointF(18, 9)}));
    } else if (name == u"chevron_right") {
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(15, 12), QPointF(9, 18)}));
    } else if (name == u"desktop" || name == u"desktopcomputer") {
        p.drawRoundedRect(QRectF(2, 4, 20, 13), 2, 2);
        p.drawLine(QPointF(12, 17), QPointF(12, 21));
        p.drawLine(QPointF(7, 21), QPointF(17, 21));
    } else if (name == u"display") {
        p.drawRoundedRect(QRectF(2, 3, 20, 14), 2, 2);
        p.drawLine(QPointF(9, 21), QPointF(15, 21));
        p.drawLine(QPointF(12, 17), QPointF(12, 21));
    } else if (name == u"rectangle_on_rectangle") {
        p.drawRoundedRect(QRectF(7, 3, 14, 11), 2, 2);
        // The rear sheet is an open line that starts at the front sheet's left edge, (7, 8), and
        // ends at its lower edge, (17, 14), so nothing shows through the front one.
        p.drawPolyline(QPolygonF({QPointF(7, 8), QPointF(5, 8), QPointF(3, 10), QPointF(3, 19),
                                  QPointF(5, 21), QPointF(15, 21), QPointF(17, 19), QPointF(17, 14)}));
    } else if (name == u"arrow_right") {
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(14, 6), QPointF(20, 12), QPointF(14, 18)}));
    } else if (name == u"window") {
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        p.drawLine(QPointF(3, 9), QPointF(21, 9));
    } else if (name == u"disconnect") {
        // The arc sweeps 300° from 120° round to 60°, and the upright bar passes through the gap
        // this leaves at the top.
        p.drawArc(QRectF(4, 4, 16, 16), 120 * 16, 300 * 16);
        // The first set to return true ends the chain, so the order decides when a name is in two
        // of them: "checkmark_circle_fill" gets the account drawing, not the Git one. The default
        // square is drawn only when all three return false.
        p.drawLine(QPointF(12, 2), QPointF(12, 11));
    } else if (!paintAccountSymbol(p, name, color) && !paintGitSymbol(p, name, color) &&
               !paintSessionSymbol(p, name, color)) {
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 4, 4);
    }
    p.restore();
}

TolmIcon::TolmIcon(const QString& name, qreal size, QWidget* parent)
    : QWidget(parent), name_(name), size_(size) {
    // Mouse events pass through to the widget beneath, so an icon placed on a button does not take
    // its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Widgets have whole-number sizes, so a fractional size is rounded up: 12.5 gives a side of
    // 13, and the icon is still drawn at 12.5, centred. sizeHint must round the same way.
    const int side = static_cast<int>(std::ceil(size));
    setFixedSize(side, side);
}

void TolmIcon::setName(const QString& name) {
    // The widget's size depends only on size_, so a new name needs a repaint but no new layout.
    name_ = name;
    update();
}

void TolmIcon::setColor(const QColor& color) {
    // Passing an invalid QColor goes back to the palette's colour.
    color_ = color;
    update();
}

QSize TolmIcon::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void TolmIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // color_ is invalid until one is set. Looking the palette up at each paint lets an icon
    // without its own colour follow a palette change.
    const QColor color = color_.isValid() ? color_ : palette().color(foregroundRole());
    paintTolmIcon(painter, name_, rect(), color, size_);
}

}  // namespace brimvale
