#pragma once

#include <QString>

class QFileDialog;

namespace brimvale {

// File dialogs start where the user last chose something with the same tool, else in their home
// folder, never in the process's working folder (which is wherever the program was started
// from). `tool` names the dialog's use ("textCompare.open"); the folder is kept per tool in the
// settings.
QString startFolderForFileDialog(const QString& tool);
// Keeps the folder of `chosen` (the folder itself when a folder was chosen) for `tool`.
void rememberFileDialogChoice(const QString& tool, const QString& chosen);
// Points `dialog` at the tool's start folder and remembers what the user chooses in it.
void startInLastFolder(QFileDialog& dialog, const QString& tool);

}  // namespace brimvale
