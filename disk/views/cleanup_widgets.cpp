/*
 * Provides the shared pieces of the clean-up screens: plain-text labels, a path label that
 * shortens itself, a card background and an arrow that opens and closes a group. The custom
 * widgets keep a little state and draw it in paintEvent, so their setters store the value and ask
 * for a repaint. The arrow reports what the user wants through `toggled` and leaves its own state
 * alone until the owner calls setOpen.
 */
#include "disk/views/cleanup_widgets.h"

#include "foundation/theme/tool_palette.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace brimvale {

// The colour is resolved once, when the label is made, so a label keeps it until it is made again
// or given a new palette.
QLabel* cleanupLabel(const QString& text, const AdaptiveColor& color, qreal scale, QWidget* parent) {
    auto* label = cleanupLabel(text, scale, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolved());
    label->setPalette(palette);
    return label;
}

QLabel* cleanupLabel(const QString& text, qreal scale, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // The scale multiplies the point size, so 10 pt at 0.85 becomes 8.5 pt.
    if (scale != 1.0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * scale);
        label->setFont(font);
    }
    return label;
}

void setWeight(QWidget* widget, QFont::Weight weight) {
    QFont font = widget->font();
    font.setWeight(weight);
    widget->setFont(font);
}

void setMonospaced(QWidget* widget) {
    // The whole font is replaced and just the point size carried over, so a weight set earlier is
    // lost; call setWeight afterwards.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(widget->font().pointSizeF());
    widget->setFont(font);
}

ElidedPathLabel::ElidedPathLabel(const QString& path, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(path);
    setToolTip(path);
    // With the width ignored, a long path can't force its layout wider; paintEvent shortens it to
    // the room it gets.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMonospaced(this);
    QFont caption = font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    setFont(caption);
}

QSize ElidedPathLabel::minimumSizeHint() const {
    return {40, fontMetrics().height()};
}

void ElidedPathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // text() stays the full path and the shortening is worked out at each paint, so a resize needs
    // no extra handling.
    painter.drawText(contentsRect(), Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()));
}

CleanupCardFrame::CleanupCardFrame(QWidget* parent, qreal radius) : QWidget(parent), radius_(radius) {}

void CleanupCardFrame::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    update();
}

void CleanupCardFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = highlighted_ ? 1.5 : 1.0;
    painter.setPen(QPen(highlighted_ ? ToolPalette::accent.resolved() : ToolPalette::border.resolved(), pen));
    painter.setBrush(ToolPalette::panelBackground.resolved());
    // A pen is drawn centred on its path, so the rectangle shrinks by half the pen: 0.75 on each
    // side for the 1.5 border, which would otherwise be clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2), radius_, radius_);
}

DisclosureArrow::DisclosureArrow(bool open, const QString& accessibleName, QWidget* parent)
    : QWidget(parent), open_(open) {
    setFixedSize(18, 32);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(accessibleName);
}

// Emits nothing, so an owner can call it from its `toggled` handler without a loop.
void DisclosureArrow::setOpen(bool open) {
    open_ = open;
    update();
}

void DisclosureArrow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(hasFocus() ? ToolPalette::accent.resolved() : ToolPalette::secondaryText.resolved(), 1.8,
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = QRectF(rect()).center();
    if (open_) {
        painter.drawPolyline(QPolygonF{c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)});
    } else {
        painter.drawPolyline(QPolygonF{c + QPointF(-2, -4), c + QPointF(2, 0), c + QPointF(-2, 4)});
    }
}

void DisclosureArrow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT toggled(!open_);
    }
}

void DisclosureArrow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT toggled(!open_);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace brimvale
