/*
 * Keeps the full text apart from the shown one, so each new width cuts the original again rather
 * than an already shortened text.
 */
#include "files/window/elided_label.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace brimvale {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // Ignored keeps a long text from widening the layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    setToolTip(text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide() {
    setText(fontMetrics().elidedText(fullText_, Qt::ElideMiddle, std::max(0, width())));
}

}  // namespace brimvale
