#pragma once

class QAbstractButton;
class QWidget;

namespace brimvale {

// Sets up a question whose other answer deletes, discards or clears (a message box, a sheet, or
// the part of a sheet that holds its buttons): it opens with the keyboard on `safe` (Cancel, Keep
// Editing), which Return and Escape answer too, so Return on the button that asked and Return
// again destroy nothing. Qt alone focuses the first button of the row, often the destructive
// one. Every such question of the application goes through here; call it once its buttons are
// added, before it is shown. Main thread.
void makeSafeAnswerTheDefault(QWidget& question, QAbstractButton* safe);

}  // namespace brimvale
