/*
 * Small drawn pieces shared by the JSON views: a coloured label, a spinner, a card frame and
 * symbol icons. The widgets keep adaptive colours and resolve them at each paint, so a repaint is
 * enough to pick up a changed theme, and their setters just store a value and ask for that
 * repaint. The icon is the exception, with its colour fixed when it is made.
 */
#include "json/views/json_view_parts.h"

#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QPainter>
#include <QPainterPath>

namespace brimvale {

JSONColoredLabel::JSONColoredLabel(const QString& text, std::optional<AdaptiveColor> color, qreal pointSize,
                                   QFont::Weight weight, bool monospaced, QWidget* parent)
    : QLabel(text, parent), color_(color) {
    setFont(monospaced ? tasksMonospacedFont(pointSize, weight) : tasksFont(pointSize, weight));
}

void JSONColoredLabel::setColor(std::optional<AdaptiveColor> color) {
    color_ = color;
    update();
}

void JSONColoredLabel::paintEvent(QPaintEvent* event) {
    // No colour of its own means the primary text colour.
    const QColor color = color_.value_or(tasksPrimaryText).resolved();
    // Setting a palette schedules another paint, so it is done only when the colour differs;
    // otherwise each paint would trigger the next.
    if (palette().color(QPalette::WindowText) != color) {
        QPalette colors = palette();
        colors.setColor(QPalette::WindowText, color);
        colors.setColor(QPalette::Text, color);
        setPalette(colors);
    }
    QLabel::paintEvent(event);
}

JSONActivityIndicator::JSONActivityIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(16, 16);
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Twelve steps of 80 ms make one turn in 960 ms.
        step_ = (step_ + 1) % 12;
        update();
    });
}

void JSONActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor base = tasksSecondaryText.resolved();
    for (int i = 0; i < 12; ++i) {
        QColor spoke = base;
        // Opacity runs from 0.25 to 1 around the ring. At step 3, spoke 2 gives 11 and is fully
        // opaque, while spoke 3 gives 0 and is the faintest, so the bright spoke moves clockwise
        // as the step grows.
        spoke.setAlphaF(0.25 + 0.75 * ((i + 12 - step_) % 12) / 11.0);
        painter.save();
        painter.translate(8, 8);
        painter.rotate(i * 30.0);
        painter.setPen(QPen(spoke, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -3.5), QPointF(0, -6.5));
        painter.restore();
    }
}

void JSONActivityIndicator::showEvent(QShowEvent* event) {
    // The timer runs only between show and hide, so a hidden spinner causes no wake-ups.
    timer_.start();
    QWidget::showEvent(event);
}

void JSONActivityIndicator::hideEvent(QHideEvent* event) {
    timer_.stop();
    QWidget::hideEvent(event);
}

JSONCardFrame::JSONCardFrame(AdaptiveColor fill, AdaptiveColor border, QWidget* parent)
    : QWidget(parent), fill_(fill), border_(border) {}

void JSONCardFrame::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        update();
    }
}

void JSONCardFrame::setFilled(bool filled) {
    if (filled_ != filled) {
        filled_ = filled;
        update();
    }
}

void JSONCardFrame::paintEvent(QPaintEvent*) {
    // An unfilled card loses its border and highlight as well.
    if (!filled_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = highlighted_ ? 2 : 1;
    // A pen is centred on its path, so the box shrinks by half the pen's width, 0.5 or 1 point, to
    // keep the whole border inside the widget.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(highlighted_ ? tasksAccent.resolved() : border_.resolved(), width));
    painter.setBrush(fill_.resolved());
    painter.drawRoundedRect(box, 10, 10);
}

QIcon jsonSymbolIcon(const QString& symbol, AdaptiveColor color, int size) {
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        // A size of 14 gives pixmaps of 14 and 28 pixels; the device pixel ratio lets both be
        // drawn in the same 14-point coordinates.
        QPixmap pixmap(QSize(size, size) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintSymbol(painter, symbol, QRectF(0, 0, size, size), color.resolved(), size * 0.9);
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace brimvale
