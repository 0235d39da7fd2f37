#pragma once

class QAbstractButton;

namespace brimvale {

// Makes `button`, a checkable segment of a choice of which one is on at a time (Delay's Now, 3 s,
// 5 s; PNG or JPEG), one of that choice: exclusive among its siblings (a group it is in still
// decides), and read by assistive tools as a radio button, checked while it is on, with a press
// action. Qt reads a checkable tool or push button as a check box. Called as the button is made,
// in any order with its text; main thread.
void readAsOneOfAChoice(QAbstractButton* button);

}  // namespace brimvale
