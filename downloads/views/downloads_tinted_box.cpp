/*
 * Paints a filled rounded shape from the values given at construction, then an optional outline
 * over it.
 */
#include "downloads/views/downloads_tinted_box.h"

#include <QPainter>
#include <QPainterPath>

namespace brimvale {

DownloadsTintedBox::DownloadsTintedBox(AdaptiveColor fill, qreal opacity, std::optional<AdaptiveColor> border,
                                       qreal radius, QWidget* parent)
    : QWidget(parent), fill_(fill), opacity_(opacity), border_(border), radius_(radius) {}

void DownloadsTintedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = fill_.resolved();
    fill.setAlphaF(opacity_);
    // The outline is drawn inside the shape.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The 1-pixel pen straddles the path, so a box 100 wide runs from 0.5 to 99.5 and its outline
    // covers 0 to 100 without being cut.
    QPainterPath path;
    path.addRoundedRect(box, radius_, radius_);
    painter.fillPath(path, fill);
    if (border_) {
        painter.setPen(QPen(border_->resolved(), 1));
        painter.drawPath(path);
    }
}

}  // namespace brimvale
