#pragma once

class QWidget;

namespace brimvale {

// The first control Tab reaches inside `area`, in its window's focus order. A scrolling area is
// no control: the keyboard lands on the first one in it or after it, and on the area only when
// nothing else in `area` takes the keyboard. Null when nothing does. Controls inside `leaving`
// (a part about to go) are passed over.
QWidget* firstControlIn(QWidget* area, const QWidget* leaving = nullptr);

// The last control Tab reaches inside `area` (Shift+Tab's first from outside it), as
// firstControlIn finds the first. Null when nothing in `area` takes the keyboard.
QWidget* lastControlIn(QWidget* area);

// Whether `widget` takes the keyboard now: shown with some size, turned on and reached with Tab.
bool takesKeyboard(const QWidget* widget);

// The control Tab goes to next from `from` (or back to, with `forward` false) in its window's
// focus order, as Qt finds it; null when there is none.
QWidget* nextTabStop(QWidget* from, bool forward = true);

}  // namespace brimvale
