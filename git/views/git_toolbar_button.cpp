#include "git/views/git_toolbar_button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brimvale {
namespace {

constexpr int kSideRoom = 11;
constexpr int kMinimumSide = 32;
constexpr qreal kCornerRadius = 7;

}  // namespace

GitToolbarButtonLook GitToolbarButtonLook::forState(bool enabled, bool pressed, bool hovered) {
    if (!enabled) {
        return {0.42, 0.045, 0.08};
    }
    if (pressed) {
        return {1, 0.21, 0.28};
    }
    if (hovered) {
        return {1, 0.145, 0.28};
    }
    return {1, 0.1, 0.17};
}

GitToolbarButton::GitToolbarButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont GitToolbarButton::labelFont() const {
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

GitToolbarButtonLook GitToolbarButton::look() const {
    return GitToolbarButtonLook::forState(isEnabled(), isDown(), hovered_);
}

QSize GitToolbarButton::sizeHint() const {
    const QFontMetrics metrics(labelFont());
    const int width = std::max(kMinimumSide, metrics.horizontalAdvance(text()) + 2 * kSideRoom);
    return {width, std::max(kMinimumSide, metrics.height())};
}

void GitToolbarButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void GitToolbarButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QPushButton::leaveEvent(event);
}

void GitToolbarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const GitToolbarButtonLook state = look();
    const QColor primary = palette().color(QPalette::WindowText);
    const auto faded = [&](qreal alpha) {
        QColor color = primary;
        color.setAlphaF(alpha);
        return color;
    };
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, faded(state.fill));
    // The line lies inside the edge, so the outer edge of the line is the edge of the shape.
    QPainterPath edge;
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5, kCornerRadius - 0.5);
    painter.setPen(QPen(faded(state.border), 1));
    painter.drawPath(edge);
    painter.setFont(labelFont());
    painter.setPen(faded(state.foreground));
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        QPen focus(palette().color(QPalette::Highlight), 2);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius - 1, kCornerRadius - 1);
    }
}

}  // namespace brimvale
