/*
 * Paints a capsule with a dot and a label taken from a record. The constructor copies the label
 * and the colour name out of the map, so later changes to the map do not reach the badge. The size
 * hint and the painting use the same horizontal measures and must change together: 11 edge, 9 dot,
 * 7 gap, text, 11 edge.
 */
#include "tasks/tasks_status_badge.h"

#include "tasks/tasks_palette.h"
#include "tasks/tasks_font.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace brimvale {
namespace {

// A missing key or a value of another type gives an empty string; the number 5 is not turned into
// "5".
QString stringValue(const QVariantMap& data, const QString& key) {
    const auto found = data.constFind(key);
    return found != data.constEnd() && found->typeId() == QMetaType::QString ? found->toString() : QString();
}

}  // namespace

TasksStatusBadge::TasksStatusBadge(const QString& kind, const QVariantMap& data, QWidget* parent)
    : QWidget(parent),
      label_(stringValue(data, kind == u"task" ? QStringLiteral("title") : QStringLiteral("name"))),
      colorName_(stringValue(data, QStringLiteral("color"))) {
    setFont(tasksFont(12));
    setAccessibleName(label_);
}

QSize TasksStatusBadge::sizeHint() const {
    // Whole pixels rounded up, and one more: eliding measures the same text a hair wider than
    // its advance, which cut a short name such as "To do" to "To …".
    const QFontMetricsF metrics(font());
    const int text = static_cast<int>(std::ceil(metrics.horizontalAdvance(label_))) + 1;
    // An advance of 34.2 becomes 35 + 1 = 36, and the width 11 + 9 + 7 + 36 + 11 = 74. Painting
    // takes the same 38 off again and has 36 for the text.
    return {11 + 9 + 7 + text + 11, static_cast<int>(std::ceil(metrics.height())) + 14};
}

void TasksStatusBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = paletteColor(colorName_).resolved();
    QColor fill = color;
    fill.setAlphaF(0.15F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(11, height() / 2.0 - 4.5, 9, 9));
    painter.setPen(color);
    painter.setFont(font());
    const QRect text(11 + 9 + 7, 0, width() - 11 - 9 - 7 - 11, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(label_, Qt::ElideRight, text.width()));
}

}  // namespace brimvale
