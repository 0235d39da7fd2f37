#pragma once

class QAbstractButton;
class QWidget;

namespace brimvale {

// Sets up a question whose other answer deletes, discards or clears (a message box, a sheet, or
// the part of a sheet that holds its buttons): it opens with the keyboard on `safe` (Cancel, Keep
// Editing), which Return and Escape answer too, so Return on the button that asked and Return
// again destroy nothing. Qt alone focuses the first button of the row, often the destructive
// one. Every such question of the application goes through here; call it once its buttons are
// added, before it is shown. A message box is titled too, so no question's title bar shows the
// program's name instead: with `title`, a key of the "Localizable" tables marked with
// QT_TRANSLATE_NOOP that names the action in a few words in Title Case ("Discard Recording",
// "Delete Branch"), said again after a change of language; without one, with the title it is
// given, else with its question. The question itself stays the box's text: a title bar cuts a
// long title. Main thread.
void makeSafeAnswerTheDefault(QWidget& question, QAbstractButton* safe, const char* title = nullptr);

}  // namespace brimvale
