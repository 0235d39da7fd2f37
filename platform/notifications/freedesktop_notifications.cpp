#include "platform/notifications/freedesktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace brimvale {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : DesktopNotifications(parent), bus_(std::move(bus)) {
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
}

void FreedesktopNotifications::notify(const DesktopNotification& notification,
                                      std::function<void(std::optional<std::uint32_t>)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    if (!notification.category.isEmpty()) {
        hints.insert(QStringLiteral("category"), notification.category);
    }
    if (notification.sound) {
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    }
    call << QStringLiteral("Brimvale") << 0U << QString() << notification.title << notification.body
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done = std::move(done)](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        if (done) {
            done(reply.isError() ? std::nullopt : std::optional<std::uint32_t>(reply.value()));
        }
    });
}

void FreedesktopNotifications::close(std::uint32_t id) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << static_cast<uint>(id);
    bus_.asyncCall(call);
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString& action) {
    Q_EMIT actionInvoked(id, action);
}

void FreedesktopNotifications::onClosed(uint id, uint) {
    Q_EMIT closed(id);
}

std::unique_ptr<DesktopNotifications> makeDesktopNotifications(QObject* parent) {
    return std::make_unique<FreedesktopNotifications>(QDBusConnection::sessionBus(), parent);
}

}  // namespace brimvale
