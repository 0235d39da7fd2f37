#include "sharing/assistant/local_approval_notifications.h"

#include "core/user_defaults.h"
#include "platform/notifications/desktop_notifications.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorosignal.h>

namespace brimvale {
namespace {

// The desktop's answer to one posted notification, for the delivery waiting on it; the desktop
// answers at once or later, from a D-Bus reply. It stays alive until the answer is read: a
// delivery waiting for an object's deletion is never woken, as its queued wake-up dies with it.
class NoticeAnswer : public QObject {
    Q_OBJECT

public:
    bool isGiven() const { return id_.has_value(); }
    std::optional<std::uint32_t> id() const { return *id_; }
    void give(std::optional<std::uint32_t> id) {
        if (!id_) {
            id_ = id;
            Q_EMIT given();
        }
    }

Q_SIGNALS:
    void given();

private:
    std::optional<std::optional<std::uint32_t>> id_;
};

// Rides in the callback the desktop keeps: a desktop that goes away without answering has not
// shown the notification, and the delivery must not wait for it forever.
struct UnansweredIsRefused {
    explicit UnansweredIsRefused(NoticeAnswer* answer) : answer(answer) {}
    UnansweredIsRefused(const UnansweredIsRefused&) = delete;
    UnansweredIsRefused& operator=(const UnansweredIsRefused&) = delete;
    QPointer<NoticeAnswer> answer;
    ~UnansweredIsRefused() {
        if (answer) {
            answer->give(std::nullopt);
        }
    }
};

}  // namespace

LocalApprovalNotifications::LocalApprovalNotifications(DesktopNotifications& desktop, UserDefaults& defaults,
                                                       QObject* parent)
    : QObject(parent), desktop_(desktop), defaults_(defaults) {
    // A stored value that is not a Boolean counts as the default, on.
    const QString stored = defaults_.stringValue(kEnabledKey).trimmed().toLower();
    enabled_ = stored != QLatin1String("false");
    connect(&desktop_, &DesktopNotifications::actionInvoked, this, &LocalApprovalNotifications::onAction);
    connect(&desktop_, &DesktopNotifications::closed, this, &LocalApprovalNotifications::onClosed);
}

void LocalApprovalNotifications::setStatus(LocalizedText status) {
    if (status_ != status) {
        status_ = std::move(status);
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
    setStatus(LocalizedText::tr("New approval requests appear as notifications on this device."));
    return true;
}

QCoro::Task<> LocalApprovalNotifications::deliver(QString identifier, QString title, QString body,
                                                  std::function<bool()> isCurrent) {
    if (!enabled_ || !refresh() || !isCurrent()) {
        co_return;
    }
    QPointer<LocalApprovalNotifications> self(this);
    ++delivering_[identifier];
    DesktopNotification notification{title, body, QStringLiteral("im.received"), true};
    // Kept by this frame, not by the callback, so it lives until the answer has been read.
    const auto answer = std::make_unique<NoticeAnswer>();
    desktop_.notify(notification, [guard = std::make_shared<UnansweredIsRefused>(answer.get())](
                                      std::optional<std::uint32_t> id) {
        if (guard->answer) {
            guard->answer->give(id);
        }
    });
    if (!answer->isGiven()) {
        co_await qCoro(answer.get(), &NoticeAnswer::given);
    }
    if (!self) {
        co_return;
    }
    const bool withdrawnMeanwhile = withdrawnEarly_.contains(identifier);
    if (auto left = delivering_.find(identifier); --left->second == 0) {
        delivering_.erase(left);
        withdrawnEarly_.erase(identifier);
    }
    const auto id = answer->id();
    if (!id) {
        setStatus(LocalizedText::tr("Could not deliver a notification. Check notification settings."));
        co_return;
    }
    shown_[*id] = identifier;
    if (!enabled_ || !isCurrent() || withdrawnMeanwhile) {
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
        // Only a notification on its way can still come: one never posted, or already gone,
        // leaves nothing behind that would close a later one of the same name.
        if (!found && delivering_.contains(identifier)) {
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

#include "local_approval_notifications.moc"
