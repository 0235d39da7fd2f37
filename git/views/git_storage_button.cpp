/*
 * A button with a long and a short label that shows whichever fits. setTexts and resizeEvent both
 * end in showFitting, which compares the current width with the hint for the long label.
 */
#include "git/views/git_storage_button.h"

#include <QResizeEvent>

namespace brimvale {

GitStorageButton::GitStorageButton(QWidget* parent) : QPushButton(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GitStorageButton::setTexts(const QString& whole, const QString& size) {
    if (whole == whole_ && size == size_) {
        return;
    }
    whole_ = whole;
    size_ = size;
    setAccessibleName(whole);
    showFitting();
    updateGeometry();
}

// The button's size with `text`: its own hint for the text it shows now, with the text's width
// changed.
QSize GitStorageButton::sizeFor(const QString& text) const {
    // The hint belongs to the label on screen, so only the difference in text width is added. With
    // a 40 px label in a 60 px button, a 100 px text gives 120.
    const QSize shown = QPushButton::sizeHint();
    const int change = fontMetrics().horizontalAdvance(text) - fontMetrics().horizontalAdvance(this->text());
    return {shown.width() + change, shown.height()};
}

QSize GitStorageButton::sizeHint() const {
    return sizeFor(whole_);
}

QSize GitStorageButton::minimumSizeHint() const {
    return sizeFor(size_);
}

void GitStorageButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    showFitting();
}

void GitStorageButton::showFitting() {
    const QString& fitting = width() >= sizeHint().width() ? whole_ : size_;
    if (text() != fitting) {
        setText(fitting);
    }
}

}  // namespace brimvale
