/*
 * Shows two groups of display tiles and the link between them, drawn by a canvas child that lies
 * above a background child. The setters store what they are given and ask for a repaint, and no
 * geometry is kept between paints. When the canvas repaints, it calls back into the diagram, which
 * works out its pieces from the current size and paints the connector, the two groups and the
 * border in that order. Painting and tile lookup share the same group computation, so a looked-up
 * rectangle matches the drawn tile.
 */
#include "sharing/input/ui/input_sharing_diagram.h"

#include "foundation/controls/relay_page_kit.h"
#include "foundation/localization/localizer.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace brimvale {

namespace {

constexpr double kCornerRadius = 14;
constexpr double kGroupSpacing = 5;
constexpr double kTileSpacing = 3;

// The size is set in pixels and cut to a whole number. Code that measures text must ask for the
// same size and weight as the code that draws it, or the reserved heights no longer fit.
QFont sizedFont(const QFont& base, double pixels, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(static_cast<int>(pixels));
    font.setWeight(weight);
    return font;
}

// A colour as a muted picture shows it: less saturated, flatter and lighter.
QColor muted(QColor colour, bool isMuted) {
    if (!isMuted) {
        return colour;
    }
    float h = 0;
    float s = 0;
    float l = 0;
    float a = 0;
    colour.getHslF(&h, &s, &l, &a);
    // Lightness is pulled towards the middle and then raised: 0.5 becomes 0.63 and 0 becomes
    // 0.205. Full white would reach 1.055, hence the cap at 1.
    return QColor::fromHslF(h, s * 0.58F, std::min(1.0F, 0.5F + (l - 0.5F) * 0.85F + 0.13F), a);
}

// The picture of a laptop, a monitor or a desktop computer, drawn to the measures of its art in
// a frame of `scale` per picture unit, the frame's top at `origin`.
void paintArt(QPainter& painter, InputSharingDisplayArt art, QPointF origin, double scale, bool isMuted) {
    const auto& m = InputSharingDiagramLayout::measures(art);
    painter.save();
    painter.translate(origin);
    painter.scale(scale, scale);
    // Set after the scaling, so the clip is in picture units. It cuts off whatever part of a stand
    // lies below the art's shown height.
    painter.setClipRect(QRectF(0, 0, m.width, m.heightShown));
    painter.setPen(Qt::NoPen);
    const QColor body = muted(QColor(0xC3, 0xCD, 0xDA), isMuted);
    const QColor bezel = muted(QColor(0x22, 0x2E, 0x40), isMuted);
    QLinearGradient glass(m.screen.topLeft(), m.screen.bottomRight());
    glass.setColorAt(0, muted(QColor(0x5B, 0x8F, 0xE8), isMuted));
    glass.setColorAt(1, muted(QColor(0x24, 0x52, 0xB5), isMuted));
    if (art == InputSharingDisplayArt::laptop) {
        QPolygonF base;
        base << QPointF(0, 302) << QPointF(568, 302) << QPointF(548, 324) << QPointF(20, 324);
        painter.setBrush(body);
        painter.drawPolygon(base);
    } else {
        painter.setBrush(body);
        // The neck starts at 300, five units above the screen's lower edge at 305. The bezel is
        // painted later and hides the overlap, so no gap shows between them.
        painter.drawRect(QRectF(229, 300, 60, 150));
        painter.drawRoundedRect(QRectF(139, 440, 240, 47), 18, 18);
    }
    painter.setBrush(bezel);
    painter.drawRoundedRect(m.screen, 16, 16);
    painter.setBrush(glass);
    painter.drawRoundedRect(m.screen.adjusted(14, 14, -14, -14), 6, 6);
    painter.restore();
}

// The Bluetooth rune through the points of its 17 × 22 box.
void paintRune(QPainter& painter, QPointF boxOrigin, const QColor& colour) {
    // One unbroken stroke, so the order of the points matters: the leg from (8, 21) to (8, 1) is
    // the spine, and the first and last legs cross it.
    QPolygonF rune;
    for (const QPointF& point :
         {QPointF(2, 4), QPointF(15, 15), QPointF(8, 21), QPointF(8, 1), QPointF(15, 7), QPointF(2, 18)}) {
        rune << boxOrigin + point;
    }
    QPen pen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(rune);
}

// The local network: three linked nodes in the same 17 × 22 box.
void paintNetwork(QPainter& painter, QPointF boxOrigin, const QColor& colour) {
    QPen pen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF top = boxOrigin + QPointF(8.5, 4);
    const QPointF left = boxOrigin + QPointF(2.5, 18);
    const QPointF right = boxOrigin + QPointF(14.5, 18);
    painter.drawLine(top, left);
    painter.drawLine(top, right);
    painter.drawLine(left, right);
    // The nodes are filled after the links are drawn, so they cover the line ends.
    painter.setBrush(colour);
    for (const QPointF& node : {top, left, right}) {
        painter.drawEllipse(node, 2.5, 2.5);
    }
}

}  // namespace

// The diagram's drawing surface, above the background.
class InputSharingDiagramCanvas : public QWidget {
public:
    explicit InputSharingDiagramCanvas(InputSharingDiagram* diagram) : QWidget(diagram) {
        // Mouse events pass through to the diagram, which the canvas covers completely.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Run on every repaint with a painter that lives only for that call, so it must not be kept.
    // An empty function paints nothing.
    std::function<void(QPainter&)> paint;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (paint) {
            paint(painter);
        }
    }
};

InputSharingDiagram::InputSharingDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inputSharingDiagram"));
    setAccessibleName(QStringLiteral("inputSharingDiagram"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag a layout would not ask for heightForWidth and the panel would keep a fixed
    // preferred height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Created before the canvas, because later siblings stack on top; swapping the two would hide
    // the drawing. Both are children of the diagram, which deletes them.
    background_ = new RelaySchematicBackground(this);
    auto* canvas = new InputSharingDiagramCanvas(this);
    canvas->paint = [this](QPainter& painter) {
        const auto laid = pieces();
        // Comes before the groups because the dotted line can run into their frames, where the
        // pictures must cover it.
        paintConnector(painter, laid);
        paintGroup(painter, true, laid.local);
        paintGroup(painter, false, laid.remote);
        QColor line = RelayPalette::border.resolved();
        line.setAlphaF(0.8F);
        painter.setPen(QPen(line, 1));
        painter.setBrush(Qt::NoBrush);
        // Moving in by half a pixel puts the one-pixel line wholly inside the widget; on the bare
        // edge, half of its width would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    };
    canvas_ = canvas;
}

// Takes a full snapshot of what to draw. The name hides QWidget::show() for calls made through
// this class, so making the widget visible needs setVisible(true) or a call through QWidget.
void InputSharingDiagram::show(const InputSharingSession::DiagramDisplays& displays, SharingEdge edge,
                               const QString& peerName, bool connected,
                               const std::optional<InputSharingPointerDisplay>& pointer) {
    // Compared before the members are overwritten, since it needs the old values.
    const bool resized = displays.local.size() != displays_.local.size() ||
                         displays.remote.size() != displays_.remote.size() || edge != edge_;
    displays_ = displays;
    edge_ = edge;
    peerName_ = peerName;
    connected_ = connected;
    pointer_ = pointer;
    if (resized) {
        updateGeometry();
    }
    // Only schedules a repaint, so several calls in a row cost one. The background does not depend
    // on this data and is left alone.
    canvas_->update();
}

int InputSharingDiagram::heightForWidth(int width) const {
    // Rounded up so the panel is never a fraction too short: with no displays, a side edge and a
    // width of 700, 0.25 * 700 + 24 gives 199; at 702 it is 199.5 and becomes 200.
    return static_cast<int>(
        std::ceil(InputSharingDiagramLayout::panelHeight(width, displays_.local, displays_.remote, edge_)));
}

QSize InputSharingDiagram::sizeHint() const {
    const int width = static_cast<int>(InputSharingDiagramLayout::kOpenWidth);
    return {width, heightForWidth(width)};
}

void InputSharingDiagram::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the two children, so they are stretched here by hand.
    background_->setGeometry(rect());
    canvas_->setGeometry(rect());
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask also clips the children, which keeps the background out of the rounded corners. A
    // mask has hard pixel edges; the border painted by the canvas uses the same radius.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

// Left empty because the two children do all the drawing.
void InputSharingDiagram::paintEvent(QPaintEvent*) {}

void InputSharingDiagram::setMedium(InputSharingRadio::Medium medium) {
    if (medium_ != medium) {
        medium_ = medium;
        update();
        for (QWidget* child : findChildren<QWidget*>()) {
            child->update();
        }
    }
}

InputSharingDiagramLayout::Pieces InputSharingDiagram::pieces() const {
    return InputSharingDiagramLayout::pieces(QSizeF(size()), displays_.local, displays_.remote, edge_);
}

QString InputSharingDiagram::groupName(bool local) const {
    if (local) {
        return Localizer::tr("This Mac");
    }
    return peerName_.isEmpty() ? Localizer::tr("Other Mac") : peerName_;
}

// Splits a frame into the tile area and the name line below it, then places the tiles. With no
// displays the arrangement stays empty and the offset zero, and paintGroup draws a stand-alone
// picture instead.
InputSharingDiagram::Group InputSharingDiagram::group(bool local, const QRectF& frame) const {
    // Must be the font paintGroup uses for the name, because its height decides how much room is
    // left for the tiles.
    const QFontMetricsF nameMetrics(sizedFont(font(), 15, QFont::DemiBold));
    Group result;
    result.tileArea = QRectF(frame.left(), frame.top(), frame.width(),
                             std::max(0.0, frame.height() - kGroupSpacing - nameMetrics.height()));
    const auto& displays = local ? displays_.local : displays_.remote;
    if (displays.empty()) {
        return result;
    }
    result.arrangement = InputSharingDiagramLayout::arrangement(displays, result.tileArea.size());
    // Tiles that do not fit are clipped; the pointer's tile is kept in view.
    std::optional<int> pointerSlot;
    // The two flags have opposite senses, so "not equal" means the pointer is on this side: remote
    // false with local true is this computer.
    if (pointer_ && pointer_->remote != local) {
        pointerSlot = pointer_->number;
    }
    if (pointerSlot) {
        if (const auto tile = result.arrangement.tiles.find(*pointerSlot);
            tile != result.arrangement.tiles.end()) {
            // The offset is zero or negative, so tiles move only left or up. In an area 200 wide,
            // a tile ending at 260 gives -60 and ends at 200; one ending at 180 stays put.
            // Vertically, 2 more units keep the tile's lower margin in view.
            result.offset.setX(std::min(0.0, result.tileArea.width() - tile->second.right()));
            result.offset.setY(std::min(0.0, result.tileArea.height() - tile->second.bottom() - 2));
        }
    }
    return result;
}

// Goes through the same steps as painting, including the pointer offset. The rectangle is not cut
// to the tile area, so part of it may be hidden on screen. A side without displays yields nothing,
// even though a picture is painted there.
std::optional<QRectF> InputSharingDiagram::tileRect(bool local, int slot) const {
    const auto laid = pieces();
    const Group g = group(local, local ? laid.local : laid.remote);
    const auto tile = g.arrangement.tiles.find(slot);
    if (tile == g.arrangement.tiles.end()) {
        return std::nullopt;
    }
    return tile->second.translated(g.tileArea.topLeft() + g.offset);
}

void InputSharingDiagram::paintGroup(QPainter& painter, bool local, const QRectF& frame) const {
    const Group g = group(local, frame);
    const auto& displays = local ? displays_.local : displays_.remote;
    painter.save();
    // Tiles can need more room than the frame has; the clip keeps them off the name and the other
    // group. It is undone before the name is drawn, because the name lies outside it.
    painter.setClipRect(g.tileArea);
    if (displays.empty()) {
        // With no displays known, one picture fills the area without a title. Only the other
        // computer's picture is muted, and only while it is not connected.
        paintTile(painter, g.tileArea, std::nullopt,
                  local ? InputSharingDisplayArt::desktop : InputSharingDisplayArt::laptop, false,
                  !local && !connected_);
    } else {
        for (const int slot : InputSharingDiagramLayout::slotOrder(displays)) {
            const auto tile = g.arrangement.tiles.find(slot);
            // A slot has no tile when its arrangement could not be placed, for example when the
            // frames have no extent along an axis.
            if (tile == g.arrangement.tiles.end()) {
                continue;
            }
            const bool active = pointer_ && pointer_->remote != local && pointer_->number == slot;
            paintTile(painter, tile->second.translated(g.tileArea.topLeft() + g.offset), slot,
                      InputSharingDiagramLayout::art(local, slot, displays.at(slot).kind), active, false);
        }
    }
    painter.restore();
    painter.setFont(sizedFont(font(), 15, QFont::DemiBold));
    painter.setPen(local || connected_ ? RelayPalette::text.resolved()
                                       : RelayPalette::secondaryText.resolved());
    const QRectF nameArea(frame.left(), g.tileArea.bottom() + kGroupSpacing, frame.width(),
                          frame.bottom() - g.tileArea.bottom() - kGroupSpacing);
    painter.drawText(
        nameArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
        QFontMetricsF(painter.font()).elidedText(groupName(local), Qt::ElideRight, frame.width()));
}

// Stacks picture, title and badge from top to bottom with a small gap between them. Relies on the
// caller's clip to cut anything wider than the group.
void InputSharingDiagram::paintTile(QPainter& painter, const QRectF& rect, std::optional<int> slot,
                                    InputSharingDisplayArt art, bool active, bool isMuted) const {
    const QFont titleFont = sizedFont(font(), 12, QFont::Medium);
    const QFont badgeFont = sizedFont(font(), 11, QFont::DemiBold);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double badgeHeight = QFontMetricsF(badgeFont).height() + 4;
    // The badge's height is reserved even when there is no badge, so the picture does not change
    // size as the pointer comes and goes. With a title 15 high and a badge 18 high, a tile of 120
    // leaves 120 - 15 - 18 - 6 = 81.
    const double pictureHeight = std::max(0.0, rect.height() - titleHeight - badgeHeight - 2 * kTileSpacing);
    const QRectF pictureArea(rect.left(), rect.top(), rect.width(), pictureHeight);

    const auto& m = InputSharingDiagramLayout::measures(art);
    const double d = InputSharingDiagramLayout::artScale(art, pictureArea.size());
    const QSizeF frame(m.width * d, m.heightShown * d);
    const QPointF origin(pictureArea.center().x() - frame.width() / 2,
                         pictureArea.center().y() - frame.height() / 2);
    // The scale is 0 when the tile is too small for a picture; the picture and its highlight are
    // then skipped, while the title and badge are still drawn.
    if (d > 0) {
        paintArt(painter, art, origin, d, isMuted);
    }
    const QColor accent = RelayPalette::accent.resolved();
    if (active && d > 0) {
        // paintArt has restored the painter, so the screen's place must be converted from picture
        // units to widget coordinates here.
        const QRectF screen(origin + m.screen.topLeft() * d, m.screen.size() * d);
        painter.setPen(QPen(accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(screen.adjusted(-2, -2, 2, 2), 5, 5);
        // The pointer arrow, white with a dark edge so it reads on the screen's blue.
        const double size = std::min(0.38 * screen.height(), 22.0);
        const QPointF tip(screen.left() + 0.72 * screen.width() - size * 0.3,
                          screen.top() + 0.64 * screen.height() - size * 0.5);
        QPolygonF arrow;
        for (const QPointF& p : {QPointF(0, 0), QPointF(0, 1), QPointF(0.28, 0.76), QPointF(0.45, 1.1),
                                 QPointF(0.58, 1.04), QPointF(0.42, 0.7), QPointF(0.75, 0.7)}) {
            arrow << tip + p * size;
        }
        painter.setPen(QPen(QColor(0, 0, 0, 217), 1));
        painter.setBrush(Qt::white);
        painter.drawPolygon(arrow);
    }

    const QRectF titleArea(rect.left(), pictureArea.bottom() + kTileSpacing, rect.width(), titleHeight);
    if (slot) {
        // Slots count from 0 but titles from 1, so slot 1 reads "Display 2".
        const QString title = *slot == 0 ? Localizer::tr("Main display")
                                         : Localizer::tr("Display %u", static_cast<qint64>(*slot + 1));
        painter.setFont(titleFont);
        painter.setPen(RelayPalette::text.resolved());
        painter.drawText(titleArea, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(titleFont).elidedText(title, Qt::ElideRight, rect.width()));
    }
    if (active) {
        const QString text = Localizer::tr("Pointer here");
        // Seven units of padding on each side of the text. Unlike the title, this text is not
        // shortened to the tile's width.
        const double width = QFontMetricsF(badgeFont).horizontalAdvance(text) + 14;
        const QRectF badge(rect.center().x() - width / 2, titleArea.bottom() + kTileSpacing, width,
                           badgeHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RelayPalette::iconTileFill.resolved());
        painter.drawRoundedRect(badge, 5, 5);
        painter.setFont(badgeFont);
        painter.setPen(accent);
        painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

void InputSharingDiagram::paintConnector(QPainter& painter,
                                         const InputSharingDiagramLayout::Pieces& laid) const {
    const QRectF c = laid.connector;
    QColor line = RelayPalette::accent.resolved();
    line.setAlphaF(0.65F);
    QPen dots(line, 2, Qt::CustomDashLine, Qt::RoundCap, Qt::MiterJoin);
    // Dash lengths are in pen widths: 0.05 is a dash of 0.1, which the round caps turn into a dot,
    // and 3 is a gap of 6.
    dots.setDashPattern({0.05, 3});
    painter.setPen(dots);
    if (edge_ == SharingEdge::left || edge_ == SharingEdge::right) {
        // The line reaches past the connector into both groups, up to about where a lone picture
        // begins. With the right edge this computer is on the left, so its inset extends the left
        // end; with the left edge the roles swap.
        const double lead = edge_ == SharingEdge::right ? laid.localInset : laid.remoteInset;
        const double trail = edge_ == SharingEdge::right ? laid.remoteInset : laid.localInset;
        painter.drawLine(QPointF(c.left() - lead, c.center().y()),
                         QPointF(c.right() + trail, c.center().y()));
    } else {
        painter.drawLine(QPointF(c.center().x(), c.top()), QPointF(c.center().x(), c.bottom()));
    }
    const QRectF badge(c.center().x() - 19, c.center().y() - 19, 38, 38);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 20));
    // A faint shadow one unit lower; the badge painted next covers all but its lower rim.
    painter.drawEllipse(badge.translated(0, 1));
    painter.setBrush(RelayPalette::surface.resolved());
    painter.drawEllipse(badge);
    // Half of the 17 × 22 glyph box, which centres it on the badge. Both glyphs must keep to that
    // box.
    const QPointF glyph(badge.center().x() - 8.5, badge.center().y() - 11);
    if (medium_ == InputSharingRadio::Medium::localNetwork) {
        paintNetwork(painter, glyph, RelayPalette::accent.resolved());
    } else {
        paintRune(painter, glyph, RelayPalette::accent.resolved());
    }
}

}  // namespace brimvale
