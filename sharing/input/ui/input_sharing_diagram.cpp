#include "sharing/input/ui/input_sharing_diagram.h"

#include "foundation/localization/localizer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brimvale {

namespace {

const QColor kTileFill(0xE4, 0xEE, 0xFF);
const QColor kTileLine(0x12, 0x5D, 0xDD);
const QColor kText(0x14, 0x25, 0x41);
const QColor kSecondary(0x4C, 0x5F, 0x7D);
const QColor kSuccess(0x13, 0x77, 0x40);

}  // namespace

InputSharingDiagram::InputSharingDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("inputSharingDiagram"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(170);
}

void InputSharingDiagram::show(const InputSharingSession::DiagramDisplays& displays, SharingEdge edge,
                               const QString& peerName, bool connected,
                               const std::optional<InputSharingPointerDisplay>& pointer) {
    displays_ = displays;
    edge_ = edge;
    peerName_ = peerName;
    connected_ = connected;
    pointer_ = pointer;
    update();
}

std::map<int, QRectF> InputSharingDiagram::placeTiles(const std::map<int, SharingDisplay>& displays,
                                                      const QRectF& area) {
    std::map<int, QRectF> tiles;
    if (displays.empty() || area.isEmpty()) {
        return tiles;
    }
    QRectF bounds;
    for (const auto& [key, display] : displays) {
        bounds = bounds.isNull() ? display.frame : bounds.united(display.frame);
    }
    const double scale = std::min(area.width() / bounds.width(), area.height() / bounds.height());
    const QSizeF size = bounds.size() * scale;
    const QPointF origin(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2);
    for (const auto& [key, display] : displays) {
        const QRectF& f = display.frame;
        // A gap of two points between neighbouring tiles keeps them apart at any scale.
        tiles[key] = QRectF(origin + (f.topLeft() - bounds.topLeft()) * scale, f.size() * scale)
                         .adjusted(1, 1, -1, -1);
    }
    return tiles;
}

void InputSharingDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF whole = rect().adjusted(8, 8, -8, -28);
    const bool horizontal = isHorizontalMoving(edge_);
    const double gap = 36;
    QRectF localArea;
    QRectF remoteArea;
    if (horizontal) {
        const double half = (whole.width() - gap) / 2;
        localArea = QRectF(whole.left(), whole.top(), half, whole.height());
        remoteArea = QRectF(whole.left() + half + gap, whole.top(), half, whole.height());
        if (edge_ == SharingEdge::left) {
            std::swap(localArea, remoteArea);
        }
    } else {
        const double half = (whole.height() - gap) / 2;
        localArea = QRectF(whole.left(), whole.top(), whole.width(), half);
        remoteArea = QRectF(whole.left(), whole.top() + half + gap, whole.width(), half);
        if (edge_ == SharingEdge::top) {
            std::swap(localArea, remoteArea);
        }
    }

    const auto drawGroup = [&](const std::map<int, SharingDisplay>& displays, const QRectF& area, bool remote,
                               const QString& caption) {
        const auto tiles = placeTiles(displays, area);
        if (tiles.empty()) {
            QPainterPath path;
            path.addRoundedRect(area.adjusted(area.width() * 0.2, area.height() * 0.15, -area.width() * 0.2,
                                              -area.height() * 0.15),
                                8, 8);
            QPen dashed(kSecondary, 1.5, Qt::DashLine);
            painter.setPen(dashed);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
        }
        for (const auto& [key, tile] : tiles) {
            const bool holdsPointer = pointer_ && pointer_->remote == remote && pointer_->number == key;
            QPainterPath path;
            path.addRoundedRect(tile, 6, 6);
            painter.setPen(QPen(holdsPointer ? kSuccess : kTileLine, holdsPointer ? 2.5 : 1.2));
            painter.setBrush(kTileFill);
            painter.drawPath(path);
            painter.setPen(kText);
            painter.drawText(tile, Qt::AlignCenter, QString::number(key + 1));
        }
        painter.setPen(kSecondary);
        const QRectF label(area.left(), rect().bottom() - 24, area.width(), 20);
        painter.drawText(horizontal ? label : QRectF(area.left(), area.bottom() - 18, area.width(), 18),
                         Qt::AlignCenter, caption);
    };
    drawGroup(displays_.local, localArea, false, Localizer::tr("This Mac"));
    drawGroup(displays_.remote, remoteArea, true, peerName_.isEmpty() ? Localizer::tr("Other Mac") : peerName_);

    // The connector crosses the gap between the two groups.
    const double gapCenter = horizontal ? (std::min(localArea.right(), remoteArea.right()) +
                                           std::max(localArea.left(), remoteArea.left())) / 2
                                        : (std::min(localArea.bottom(), remoteArea.bottom()) +
                                           std::max(localArea.top(), remoteArea.top())) / 2;
    const double reach = gap / 2 - 6;
    const QPointF from = horizontal ? QPointF(gapCenter - reach, whole.center().y()) : QPointF(whole.center().x(), gapCenter - reach);
    const QPointF to = horizontal ? QPointF(gapCenter + reach, whole.center().y()) : QPointF(whole.center().x(), gapCenter + reach);
    QPen connector(connected_ ? kSuccess : kSecondary, 2, connected_ ? Qt::SolidLine : Qt::DotLine, Qt::RoundCap);
    painter.setPen(connector);
    painter.drawLine(QLineF(from, to));
}

}  // namespace brimvale
