/*
 * Two small widgets paint a coloured word each: the tag as bare text, the pill as text on a tint
 * of its own colour. Both derive their size hint from the font set in the constructor, so
 * measuring and painting agree. The tag's content is fixed at construction, while the pill's
 * changes through setStatus.
 */
#include "apidebugger/controls/api_request_tag.h"

#include "tasks/tasks_font.h"

#include <QFontMetrics>
#include <QPainter>

namespace brimvale {

ApiRequestTag::ApiRequestTag(const ApiRequest& request, std::optional<int> width, QWidget* parent)
    : QWidget(parent), tag_(apiRequestTagText(request)), width_(width) {
    setFont(tasksMonospacedFont(10.5, QFont::Bold));
    setAccessibleName(tag_.text);
    if (width_) {
        setFixedWidth(*width_);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize ApiRequestTag::sizeHint() const {
    const QFontMetrics metrics(font());
    // A given width wins over the measured one; without it the tag is as wide as its text plus one
    // spare pixel.
    return {width_.value_or(metrics.horizontalAdvance(tag_.text) + 1), metrics.height()};
}

void ApiRequestTag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(tag_.color.resolved());
    // Cut to the actual width, which a fixed width can make smaller than the text.
    const QString shown = fontMetrics().elidedText(tag_.text, Qt::ElideRight, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

ApiStatusPill::ApiStatusPill(QWidget* parent) : QWidget(parent) {
    setFont(tasksMonospacedFont(12.5, QFont::Bold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("apiStatusPill"));
}

void ApiStatusPill::setStatus(const QString& text, AdaptiveColor color) {
    text_ = text;
    color_ = color;
    setAccessibleName(text);
    // The size hint depends on the text, so the layout must be told as well as the painter.
    updateGeometry();
    update();
}

QSize ApiStatusPill::sizeHint() const {
    const QFontMetrics metrics(font());
    // 16 and 6 are twice the insets of 8 and 3 that paintEvent takes off.
    return {metrics.horizontalAdvance(text_) + 16 + 1, metrics.height() + 6};
}

void ApiStatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = color_.resolved();
    QColor fill = color;
    fill.setAlphaF(0.14F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 5, 5);
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(rect().adjusted(8, 3, -8, -3), Qt::AlignCenter, text_);
}

}  // namespace brimvale
