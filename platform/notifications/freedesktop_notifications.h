#pragma once

#include "platform/notifications/desktop_notifications.h"

#include <QDBusConnection>

namespace brimvale {

// org.freedesktop.Notifications over QtDBus: Notify with a "default" action, CloseNotification,
// and the ActionInvoked and NotificationClosed signals.
class FreedesktopNotifications : public DesktopNotifications {
    Q_OBJECT

public:
    explicit FreedesktopNotifications(QDBusConnection bus, QObject* parent = nullptr);

    void notify(const DesktopNotification& notification,
                std::function<void(std::optional<std::uint32_t>)> done) override;
    void close(std::uint32_t id) override;
    QString mechanism() const override { return QStringLiteral("freedesktop"); }

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
};

}  // namespace brimvale
