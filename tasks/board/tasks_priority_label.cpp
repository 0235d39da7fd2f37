/*
 * Turns a stored priority value into a short English text and a colour, and paints both as a
 * capsule. The constructor, the size hint and the painting share the same static lookups, so the
 * text that is measured is the text that is drawn.
 */
#include "tasks/board/tasks_priority_label.h"

#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QPainter>

namespace brimvale {

TasksPriorityLabel::TasksPriorityLabel(const QString& value, QWidget* parent) : QWidget(parent), value_(value) {
    setFont(tasksFont(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text(value));
}

QColor TasksPriorityLabel::color(const QString& value) {
    if (value == u"high") {
        return QColor(255, 101, 94);
    }
    if (value == u"medium") {
        return QColor(255, 192, 67);
    }
    if (value == u"low") {
        return QColor(48, 213, 117);
    }
    // Reached by an empty or unknown value; the comparisons are case-sensitive, so "High" lands
    // here too.
    return TasksPalette::secondaryText.resolved();
}

QString TasksPriorityLabel::text(const QString& value) {
    if (value == u"high") {
        return QStringLiteral("High");
    }
    if (value == u"medium") {
        return QStringLiteral("Medium");
    }
    if (value == u"low") {
        return QStringLiteral("Low");
    }
    return QStringLiteral("No priority");
}

QSize TasksPriorityLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    // Leaves 7 pixels on either side of the centred text and 3 above and below it.
    return {metrics.horizontalAdvance(text(value_)) + 14, metrics.height() + 6};
}

void TasksPriorityLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor shown = color(value_);
    QColor fill = shown;
    fill.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    painter.setPen(shown);
    painter.drawText(rect(), Qt::AlignCenter, text(value_));
}

}  // namespace brimvale
