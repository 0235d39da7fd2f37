#pragma once

#include <QDBusConnection>
#include <QString>

namespace brimvale {

// Opens a file-manager window with the item at `path` selected, through the desktop's
// file-manager service; when no file manager answers, opens the item's folder instead. Nothing
// is reported back. `bus` is where the file manager is looked for: the session bus unless a test
// gives its own.
void revealURLInFinder(const QString& path, QDBusConnection bus = QDBusConnection::sessionBus());

}  // namespace brimvale
