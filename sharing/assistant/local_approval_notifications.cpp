#include "sharing/assistant/local_approval_notifications.h"

#include "core/user_defaults.h"
#include "platform/notifications/desktop_notifications.h"

#include <QPointer>

#include <vector>

#include <qcoro/qcorosignal.h>

namespace brimvale {

LocalApprovalNotifications::LocalApprovalNotifications(DesktopNotifications& desktop, UserDefaults& defaults,
                                                       QObject* parent)
    : QObject(parent), desktop_(desktop), defaults_(defaults) {
    // A stored value that is not a Boolean counts as the default, on.
    const QString stored = defaults_.stringValue(kEnabledKey).trimmed().toLower();
    enabled_ = stored != QLatin1String("false");
    connect(&desktop_, &DesktopNotifications::actionInvoked, this, &LocalApprovalNotifications::onAction);
    connect(&desktop_, &DesktopNotifications::closed, this, &LocalApprovalNotifications::onClosed);
}

void LocalApprovalNotifications::setStatus(const QString& status) {
    if (status_ != status) {
        status_ = status;
        Q_EMIT statusChanged();
    }
}

void LocalApprovalNotifications::setEnabled(bool enabled) {
    defaults_.setBool(kEnabledKey, enabled);
    if (enabled_ != enabled) {
        enabled_ = enabled;
        Q_EMIT enabledChanged();
    }
    if (enabled) {
        requestPermissionIfNeeded();
    } else {
        withdraw(posted());
    }
}

void LocalApprovalNotifications::requestPermissionIfNeeded() {
    if (enabled_) {
        refresh();
    }
}

bool LocalApprovalNotifications::refresh() {
    setStatus(QStringLiteral("New approval requests appear as notifications on this device."));
    return true;
}

QCoro::Task<> LocalApprovalNotifications::deliver(QString identifier, QString title, QString body,
                                                  std::function<bool()> isCurrent) {
    if (!enabled_ || !refresh() || !isCurrent()) {
        co_return;
    }
    QPointer<LocalApprovalNotifications> self(this);
    DesktopNotification notification{title, body, QStringLiteral("im.received"), true};
    auto outcome = std::make_shared<std::optional<std::optional<std::uint32_t>>>();
    auto waiter = std::make_unique<QObject>();
    QObject* signal = waiter.get();
    desktop_.notify(notification, [outcome, signal](std::optional<std::uint32_t> id) {
        *outcome = id;
        QMetaObject::invokeMethod(signal, [signal] { signal->deleteLater(); }, Qt::QueuedConnection);
    });
    if (!outcome->has_value()) {
        co_await qCoro(signal, &QObject::destroyed);
        waiter.release();
    }
    if (!self) {
        co_return;
    }
    const auto id = **outcome;
    if (!id) {
        setStatus(QStringLiteral("Could not deliver a notification. Check notification settings."));
        co_return;
    }
    shown_[*id] = identifier;
    if (!enabled_ || !isCurrent() || withdrawnEarly_.erase(identifier) > 0) {
        withdraw({identifier});
    }
}

void LocalApprovalNotifications::withdraw(const QStringList& identifiers) {
    // Closing can report the notification closed at once, which edits `shown_`: ids first.
    std::vector<std::uint32_t> closing;
    for (const QString& identifier : identifiers) {
        bool found = false;
        for (auto it = shown_.begin(); it != shown_.end();) {
            if (it->second == identifier) {
                closing.push_back(it->first);
                it = shown_.erase(it);
                found = true;
            } else {
                ++it;
            }
        }
        if (!found) {
            withdrawnEarly_.insert(identifier);
        }
    }
    for (const std::uint32_t id : closing) {
        desktop_.close(id);
    }
}

QStringList LocalApprovalNotifications::posted() const {
    QStringList identifiers;
    for (const auto& [id, identifier] : shown_) {
        identifiers << identifier;
    }
    return identifiers;
}

void LocalApprovalNotifications::onAction(std::uint32_t, const QString& action) {
    // The daemon sends the activation to the program that posted the notification only, and may
    // report it closed first.
    if (action != QLatin1String("default")) {
        return;
    }
    openRequest_ = QUuid::createUuid();
    Q_EMIT openRequestChanged(openRequest_);
    if (onOpen) {
        onOpen();
    }
}

void LocalApprovalNotifications::onClosed(std::uint32_t id) {
    shown_.erase(id);
}

}  // namespace brimvale
