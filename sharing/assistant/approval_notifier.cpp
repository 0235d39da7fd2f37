/*
 * Turns lists of app actions into notifications, one for each approval not announced before, and
 * withdraws those whose approval has gone. The state works out what is new and what is gone; the
 * notifier gives each new approval an identifier and starts its delivery. Delivery is
 * asynchronous, so an approval can vanish while its notice is on the way. The notices_ map and a
 * shared cancel flag let deliverNotice find that out both before posting and afterwards.
 */
#include "sharing/assistant/approval_notifier.h"

#include "core/launch.h"
#include "core/text_measures.h"

#include <QPointer>
#include <QUuid>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

// The approvalOptions operation is left out, so a button with it alone never raises a notice.
bool isApprovalChoice(Operation operation) {
    return RemoteAppAction::isApproval(operation) && operation != Operation::approvalOptions;
}

}  // namespace

ApprovalNotificationState::KeySet ApprovalNotificationState::pending(const QString& scope,
                                                                     const std::vector<RemoteAppAction>& actions) {
    KeySet keys;
    for (const RemoteAppAction& action : actions) {
        if (!action.enabled || !isApprovalChoice(action.operation) || !action.contextID ||
            action.contextID->isEmpty() || text::graphemeCount(*action.contextID) > 256) {
            continue;
        }
        // Buttons with the same scope and context fall together into one key, so "allow once" and
        // "always allow" for one request give one notice.
        keys.insert(Key{scope, *action.contextID});
    }
    return keys;
}

ApprovalNotificationState::Update ApprovalNotificationState::update(const QString& scope,
                                                                    const std::vector<RemoteAppAction>& actions) {
    const KeySet current = pending(scope, actions);
    Update result;
    // Freshness is judged against seen, not active, so an approval that disappears and comes back
    // is not announced again.
    for (const Key& key : current) {
        if (!seen.contains(key)) {
            result.fresh.insert(key);
        }
    }
    for (const Key& key : active) {
        if (!current.contains(key)) {
            result.gone.insert(key);
        }
    }
    for (const Key& key : result.fresh) {
        seen.insert(key);
        history.push_back(key);
    }
    // This must follow the loop for gone keys, which needs the previous set.
    active = current;
    while (history.size() > kHistoryLimit) {
        const Key oldest = history.front();
        history.pop_front();
        // A pending key moves to the back instead of being dropped, since forgetting it would make
        // the next update announce it again. The seen set and the history hold the same keys.
        if (current.contains(oldest)) {
            history.push_back(oldest);
        } else {
            seen.erase(oldest);
        }
    }
    return result;
}

void ApprovalNotifier::update(const QString& scope, const std::vector<RemoteAppAction>& actions,
                              const QString& computerName, const std::optional<QString>& sourceName) {
    // Returning before the state is touched leaves these approvals unseen, so they can still be
    // announced once a delivery is set.
    if (!delivery_) {
        return;
    }
    const auto changes = state_.update(scope, actions);
    removeNotices(changes.gone);
    for (const Key& key : changes.fresh) {
        const QString identifier = QStringLiteral("approval-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // The notice and its flag are stored before the launch, because deliverNotice may run to
        // its end before launch returns and looks at both.
        notices_[key] = identifier;
        const QString source = sourceName && !sourceName->isEmpty() ? text::truncatedToGraphemes(*sourceName, 80)
                                                                     : QStringLiteral("Remote app");
        const QString title = source + QStringLiteral(" needs approval");
        const QString body = QStringLiteral("A new approval request is waiting on ") +
                             text::truncatedToGraphemes(computerName, 80) + QStringLiteral(". Open Brimvale to review it.");
        auto cancelled = std::make_shared<bool>(false);
        tasks_.insert(identifier, cancelled);
        launch(deliverNotice(key, identifier, title, body, cancelled), [](std::exception_ptr) {});
    }
}

// The parameters are taken by value because the coroutine outlives the caller's loop variables.
QCoro::Task<> ApprovalNotifier::deliverNotice(Key key, QString identifier, QString title, QString body,
                                              std::shared_ptr<bool> cancelled) {
    QPointer<ApprovalNotifier> self(this);
    ApprovalNotificationDelivery* delivery = delivery_;
    const auto isCurrent = [self, key, identifier, cancelled] {
        if (!self || *cancelled) {
            return false;
        }
        const auto found = self->notices_.find(key);
        return found != self->notices_.end() && found->second == identifier;
    };
    co_await delivery->deliver(identifier, title, body, isCurrent);
    // The notifier may have been destroyed during the wait, so only locals are used until this
    // check has passed.
    if (!self) {
        delivery->withdraw({identifier});
        co_return;
    }
    const auto found = notices_.find(key);
    // The notice was removed or replaced meanwhile. A newer notice for the same key has another
    // identifier and is not affected.
    if (found == notices_.end() || found->second != identifier) {
        delivery->withdraw({identifier});
    }
    tasks_.remove(identifier);
}

void ApprovalNotifier::removeNotices(const ApprovalNotificationState::KeySet& keys) {
    QStringList identifiers;
    for (const Key& key : keys) {
        if (const auto found = notices_.find(key); found != notices_.end()) {
            identifiers << found->second;
            notices_.erase(found);
        }
    }
    if (identifiers.isEmpty()) {
        return;
    }
    for (const QString& identifier : identifiers) {
        // A finished delivery has already left tasks_, in which case take gives a null pointer and
        // there is nothing to cancel.
        if (const auto task = tasks_.take(identifier)) {
            *task = true;
        }
    }
    if (delivery_) {
        delivery_->withdraw(identifiers);
    }
}

void ApprovalNotifier::clearActive() {
    // The seen set is left alone, so the same approvals stay quiet if they show up again.
    const auto active = std::move(state_.active);
    state_.active.clear();
    removeNotices(active);
}

void ApprovalNotifier::reset() {
    clearActive();
    state_.seen.clear();
    state_.history.clear();
}

}  // namespace brimvale
