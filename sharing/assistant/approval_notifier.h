#pragma once

#include "link/wire/app_actions_wire.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Where approval notifications are posted and withdrawn.
class ApprovalNotificationDelivery {
public:
    virtual ~ApprovalNotificationDelivery() = default;
    virtual void requestPermissionIfNeeded() = 0;
    // Posts one notification unless `isCurrent` says it is no longer wanted.
    virtual QCoro::Task<> deliver(QString identifier, QString title, QString body, std::function<bool()> isCurrent) = 0;
    virtual void withdraw(const QStringList& identifiers) = 0;
};

// Which approvals are pending, which were announced and are still remembered. A value.
struct ApprovalNotificationState {
    struct Key {
        QString scope;
        QString context;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return qHash(key.scope) ^ (qHash(key.context) * 31); }
    };
    using KeySet = std::unordered_set<Key, KeyHash>;

    static constexpr std::size_t kHistoryLimit = 512;

    KeySet active;
    KeySet seen;
    std::deque<Key> history;

    // The approvals the actions show: enabled approval choices with a context id of 1 to 256
    // characters.
    static KeySet pending(const QString& scope, const std::vector<RemoteAppAction>& actions);
    struct Update {
        KeySet fresh;
        KeySet gone;
    };
    Update update(const QString& scope, const std::vector<RemoteAppAction>& actions);
};

// Turns each accepted button list into pending approvals, announces every approval not announced
// before with one notification, and withdraws those whose approval is gone. One for the life of
// the process, main thread; does nothing until it has a delivery.
class ApprovalNotifier : public QObject {
    Q_OBJECT

public:
    using Key = ApprovalNotificationState::Key;

    using QObject::QObject;

    ApprovalNotificationDelivery* delivery() const { return delivery_; }
    void setDelivery(ApprovalNotificationDelivery* delivery) { delivery_ = delivery; }

    void update(const QString& scope, const std::vector<RemoteAppAction>& actions, const QString& computerName,
                const std::optional<QString>& sourceName);
    // App actions stopped: the active notices go, the memory of announced ones stays.
    void clearActive();
    // The session ended: everything is forgotten.
    void reset();
    void removeNotices(const ApprovalNotificationState::KeySet& keys);

    const ApprovalNotificationState& state() const { return state_; }
    // The notification identifier announced for each approval currently notified.
    const std::unordered_map<Key, QString, ApprovalNotificationState::KeyHash>& notices() const { return notices_; }

private:
    QCoro::Task<> deliverNotice(Key key, QString identifier, QString title, QString body,
                                std::shared_ptr<bool> cancelled);

    ApprovalNotificationDelivery* delivery_ = nullptr;
    ApprovalNotificationState state_;
    std::unordered_map<Key, QString, ApprovalNotificationState::KeyHash> notices_;
    QHash<QString, std::shared_ptr<bool>> tasks_;
};

}  // namespace brimvale
