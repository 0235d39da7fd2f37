/*
 * Paints a card and a round button directly with QPainter, taking the card's fill from the theme
 * and its outline from the palette. The button picks its white mark by kind and reports a left
 * click or an activating key through the same signal.
 */
#include "foundation/controls/tolm_card.h"

#include "foundation/controls/tolm_icon.h"
#include "foundation/keyboard/focus_ring.h"
#include "foundation/theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace brimvale {

TolmCard::TolmCard(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
}

void TolmCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlphaF(kOutlineOpacity);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(AppTheme::cardBackground.resolved());
    // The 1-wide pen is centred on the path, so the half-unit inset keeps the stroke inside the
    // widget: at width 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

TolmSessionButton::TolmSessionButton(Kind kind, const QString& title, int size, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setFixedSize(size, size);
    setToolTip(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TolmSessionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE5, 0x39, 0x35));
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.drawEllipse(circle);
    if (kind_ == Kind::stop) {
        // At size 40 the disc is 38 wide and the square about 12.
        const qreal side = circle.width() * 0.32;
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(circle.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), 2, 2);
    } else {
        paintTolmIcon(painter, u"disconnect", circle, Qt::white, circle.width() * 0.55);
    }
    // The 2-wide ring lies one unit inside the disc's edge, so it covers the outermost two units
    // of the red and is not clipped.
    if (hasFocus() && FocusRing::keyboardInUse()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
}

void TolmSessionButton::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the button cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

void TolmSessionButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    // Other keys go to the base class, which ignores them so that a parent can handle them.
    QWidget::keyPressEvent(event);
}

}  // namespace brimvale
