#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// One notification as the desktop shows it.
struct DesktopNotification {
    QString title;
    QString body;
    // Shown grouped with others of the same category where the desktop groups them.
    QString category;
    bool sound = true;
};

// The desktop's notification service (freedesktop Notifications). Permission is always granted
// here: the desktop has no per-application consent. Main thread only.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Posts a notification; `done` gets its id, or nothing when the service refused or is
    // missing. Called on the main thread.
    virtual void notify(const DesktopNotification& notification,
                        std::function<void(std::optional<std::uint32_t>)> done) = 0;
    virtual void close(std::uint32_t id) = 0;
    virtual QString mechanism() const = 0;  // "freedesktop", "fake"

Q_SIGNALS:
    // The user chose the notification itself ("default") or one of its actions.
    void actionInvoked(std::uint32_t id, const QString& action);
    void closed(std::uint32_t id);
};

// The session bus's org.freedesktop.Notifications.
std::unique_ptr<DesktopNotifications> makeDesktopNotifications(QObject* parent = nullptr);

}  // namespace brimvale
