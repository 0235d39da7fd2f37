/*
 * Adds room around a flat button's words, clicks it on Return and Enter, and paints it without the
 * style's focus mark.
 */
#include "foundation/controls/text_link_button.h"

#include "foundation/keyboard/focus_ring.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace brimvale {

static_assert(TextLinkButton::kRoom > FocusRing::kWidth + 1,
              "the ring and its inner line fit beside the words");

TextLinkButton::TextLinkButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

QSize TextLinkButton::sizeHint() const {
    // With kRoom at 4, the hint grows by 8 pixels in each direction.
    return QPushButton::sizeHint() + QSize(2 * kRoom, 2 * kRoom);
}

QSize TextLinkButton::minimumSizeHint() const {
    return QPushButton::minimumSizeHint() + QSize(2 * kRoom, 2 * kRoom);
}

void TextLinkButton::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier, which must not count as a modifier here.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A held key clicks once; its repeats are still accepted, so they do not travel on to the
        // parent.
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TextLinkButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace brimvale
