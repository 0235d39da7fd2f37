#pragma once

#include <QUrl>

namespace brimvale {

// Shows a file selected in the desktop's file manager (org.freedesktop.FileManager1.ShowItems on
// the session bus); without one, opens the folder that holds it. Returns whether the file manager
// took the call.
bool showInFileManager(const QUrl& file);

}  // namespace brimvale
