#include "sharing/assistant/local_approval_notifications.h"

#include "core/user_defaults.h"
#include "platform/notifications/freedesktop_notifications.h"

#include <QCoreApplication>
#include <QDBusConnection>

namespace brimvale {

LocalApprovalNotifications& LocalApprovalNotifications::shared() {
    // Never deleted: notices may still be withdrawn while the application object goes away.
    static LocalApprovalNotifications* const instance = [] {
        auto* desktop = new FreedesktopNotifications(QDBusConnection::sessionBus());
        auto* notifications = new LocalApprovalNotifications(*desktop, UserDefaults::standard());
        if (const auto* application = QCoreApplication::instance();
            application != nullptr && notifications->thread() != application->thread()) {
            desktop->moveToThread(application->thread());
            notifications->moveToThread(application->thread());
        }
        return notifications;
    }();
    return *instance;
}

}  // namespace brimvale
