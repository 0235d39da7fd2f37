#pragma once

#include "platform/files/item_revealer.h"

#include <QDBusConnection>

namespace brimvale {

// The freedesktop file-manager interface: org.freedesktop.FileManager1.ShowItems on the session
// bus, which the common file managers offer (and the bus may start one for it). The call is
// asynchronous; an error, including no such service, answers false.
class FileManagerRevealer : public ItemRevealer {
public:
    explicit FileManagerRevealer(QDBusConnection bus = QDBusConnection::sessionBus());

    void reveal(const QString& path, std::function<void(bool shown)> done) override;
    void revealAll(const QStringList& paths, std::function<void(bool shown)> done) override;

private:
    QDBusConnection bus_;
};

}  // namespace brimvale
