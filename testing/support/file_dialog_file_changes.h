#pragma once

#include <QString>

#include <functional>

class QFileDialog;

namespace brimvale::testing {

// What `dialog` did to the files it showed when a person tried to change them through the X
// server: in `folder` (made for it) a folder with a file in it and a file, each clicked in the
// dialog's list and given Delete, F2 and the list's menu's Delete and Rename, any question
// answered Yes and any name editor given a new name and Return. Where the dialog saves or chooses
// a folder, its New Folder must make a folder the person names. One line per thing done;
// empty when the files are as they were and New Folder works.
QString fileChangesMadeBy(QFileDialog& dialog, const QString& folder);

// The same for the file dialog that `open` brings up (as a person does, through the X server),
// tried from inside the dialog's own loop, then cancelled: a dialog shown with exec() holds its
// opener until it closes.
QString fileChangesMadeByTheDialogOf(const std::function<void()>& open, const QString& folder);

}  // namespace brimvale::testing
