#pragma once

#include <QDBusConnection>
#include <QUrl>

#include <functional>

namespace brimvale {

// Shows a file selected in the desktop's file manager (org.freedesktop.FileManager1.ShowItems,
// asked without blocking); without one, opens the folder that holds it. `done`, when given,
// learns whether the file manager took the call.
void showInFileManager(const QUrl& file, QDBusConnection bus = QDBusConnection::sessionBus(),
                       std::function<void(bool shown)> done = {});

}  // namespace brimvale
