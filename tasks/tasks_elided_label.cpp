/*
 * Keeps the whole text apart from the text QLabel shows, and works out the shown one again
 * whenever the full text is set or the label is resized.
 */
#include "tasks/tasks_elided_label.h"

#include <QResizeEvent>

#include <algorithm>

namespace brimvale {

TasksElidedLabel::TasksElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFullText(text);
}

void TasksElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    setToolTip(text);
    updateGeometry();
    elide();
}

QSize TasksElidedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("W…W")), QLabel::minimumSizeHint().height()};
}

QSize TasksElidedLabel::sizeHint() const {
    // Measured on the full text, not the shown one, so a label that has been cut still asks for
    // the room it needs.
    return {fontMetrics().horizontalAdvance(fullText_) + 2, QLabel::sizeHint().height()};
}

void TasksElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void TasksElidedLabel::elide() {
    const QString shown =
        fontMetrics().elidedText(fullText_, Qt::ElideMiddle, std::max(1, contentsRect().width()));
    // setText() can start another layout pass that resizes the label and leads back here; skipping
    // an equal text stops that.
    if (text() != shown) {
        setText(shown);
    }
}

}  // namespace brimvale
