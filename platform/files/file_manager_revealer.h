#pragma once

#include "platform/files/item_revealer.h"

#include <QDBusConnection>

namespace brimvale {

// The freedesktop file-manager interface: org.freedesktop.FileManager1.ShowItems on the session
// bus, which the common file managers offer (and the bus may start one for it). Where no file
// manager takes the call (no session bus, as under a bare window manager, or no such service),
// the enclosing folder is opened with `opener` (xdg-open, the desktop's default for folders)
// instead. The call is asynchronous; false only when neither showed anything.
class FileManagerRevealer : public ItemRevealer {
public:
    explicit FileManagerRevealer(QDBusConnection bus = QDBusConnection::sessionBus(),
                                 QString opener = QStringLiteral("xdg-open"));

    void reveal(const QString& path, std::function<void(bool shown)> done) override;
    void revealAll(const QStringList& paths, std::function<void(bool shown)> done) override;

private:
    QDBusConnection bus_;
    QString opener_;
};

}  // namespace brimvale
