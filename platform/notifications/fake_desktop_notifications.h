#pragma once

#include "platform/notifications/desktop_notifications.h"

#include <map>

namespace brimvale {

// Notifications kept in memory, for tests: what is shown, and a user's click on one.
class FakeDesktopNotifications : public DesktopNotifications {
    Q_OBJECT

public:
    using DesktopNotifications::DesktopNotifications;

    void notify(const DesktopNotification& notification,
                std::function<void(std::optional<std::uint32_t>)> done) override {
        if (refuse) {
            done(std::nullopt);
            return;
        }
        const std::uint32_t id = nextID_++;
        shown[id] = notification;
        done(id);
    }
    void close(std::uint32_t id) override {
        if (shown.erase(id) > 0) {
            Q_EMIT closed(id);
        }
    }
    QString mechanism() const override { return QStringLiteral("fake"); }

    void click(std::uint32_t id, const QString& action = QStringLiteral("default")) { Q_EMIT actionInvoked(id, action); }

    std::map<std::uint32_t, DesktopNotification> shown;
    bool refuse = false;

private:
    std::uint32_t nextID_ = 1;
};

}  // namespace brimvale
