#pragma once

class QFileDialog;

namespace brimvale {

// Qt's own file dialog leaves its folder and file type choosers without a label of their own, so
// a screen reader named them by what they showed ("/home/ada", "All Files (*)"). Each is made the
// buddy of the label beside it ("Look in:", "Files of type:"), which names it in the dialog's
// language and follows a change of language with the label. A dialog of the desktop's own is left
// as it is. Main thread.
void nameFileDialogChoosers(QFileDialog& dialog);

}  // namespace brimvale
