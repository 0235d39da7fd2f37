/*
 * Shows one line of plain text shortened in the middle to the width it has, while the full text
 * stays in the tooltip and in fullText_. A new text and a resize both end in elide(), which works
 * out the shown text afresh from the full one.
 */
#include "tasks/mac_tasks_elided_label.h"

#include <QResizeEvent>

#include <algorithm>

namespace brimvale {

MacTasksElidedLabel::MacTasksElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFullText(text);
}

void MacTasksElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    setToolTip(text);
    updateGeometry();
    elide();
}

// Room for a letter on each side of the ellipsis, so a layout may squeeze the label far below its
// full text.
QSize MacTasksElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("W…W")), QLabel::minimumSizeHint().height()};
}

// Measured from the full text: measured from the shown one, a shortened label would never ask for
// its width back.
QSize MacTasksElidedLabel::sizeHint() const {
    return {fontMetrics().horizontalAdvance(fullText_) + 2, QLabel::sizeHint().height()};
}

void MacTasksElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void MacTasksElidedLabel::elide() {
    const QString shown =
        fontMetrics().elidedText(fullText_, Qt::ElideMiddle, std::max(1, contentsRect().width()));
    if (text() != shown) {
        setText(shown);
    }
}

}  // namespace brimvale
