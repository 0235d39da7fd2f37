#pragma once

class QKeyEvent;
class QWidget;

namespace brimvale {

// Whether `key` presses the focused button it reaches: Return, Enter or Space, not repeated.
bool keyPressesAButton(const QKeyEvent* key);

// A control typed into: a field, a text editor (not one only to read), a spin box.
bool controlTakesTyping(const QWidget* control);

}  // namespace brimvale
