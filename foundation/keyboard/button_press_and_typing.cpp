/*
 * Two stateless checks, one on a key event and one on a widget; the event must not be null, while
 * a null widget gives false.
 */
#include "foundation/keyboard/button_press_and_typing.h"

#include <QKeyEvent>
#include <QWidget>

namespace brimvale {

bool keyPressesAButton(const QKeyEvent* key) {
    const int code = key->key();
    return !key->isAutoRepeat() && (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space);
}

bool controlTakesTyping(const QWidget* control) {
    return control != nullptr && control->isEnabled() && control->testAttribute(Qt::WA_InputMethodEnabled);
}

}  // namespace brimvale
