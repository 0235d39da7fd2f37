/*
 * Paints a round button and accepts clicks only inside its disc. The fixed size of 30 by 30 and
 * the radius of 15 in the hit test describe the same circle, so they have to change together.
 */
#include "utilities/panels/round_icon_button.h"

#include "foundation/keyboard/focus_ring.h"
#include "foundation/localization/localized_string.h"
#include "tasks/symbol_painter.h"

#include <QPainter>

namespace brimvale {

RoundIconButton::RoundIconButton(const QString& symbol, const QString& title, AdaptiveColor symbolColor,
                                 QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), symbolColor_(symbolColor) {
    setFixedSize(30, 30);
    setCursor(Qt::PointingHandCursor);
    const QString text = localizedStringForAppLanguage(title);
    setToolTip(text);
    setAccessibleName(text);
}

void RoundIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        painter.setOpacity(0.7);
    }
    // The one-pixel rim is centred on the path, so the half-pixel inset keeps its outer edge
    // within the widget instead of clipped.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.setPen(QPen(QColor(255, 255, 255, 36), 1));
    painter.drawEllipse(circle);
    paintSymbol(painter, symbol_, QRectF(rect()), symbolColor_.resolved(), 14, true);
    if (FocusRing::marksFocus(*this)) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        painter.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

bool RoundIconButton::hitButton(const QPoint& point) const {
    const QPointF centre = QRectF(rect()).center();
    const QPointF offset = QPointF(point) - centre;
    // With the centre at (15, 15), the point (15, 0) gives 225 and still counts, while the corner
    // (0, 0) gives 450 and is refused.
    return offset.x() * offset.x() + offset.y() * offset.y() <= 15.0 * 15.0;
}

}  // namespace brimvale
