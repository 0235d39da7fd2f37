/*
 * Keeps at most one request open to the host, identified by requestID_, and matches every reply
 * against it. A "list" request is answered by a snapshot that replaces the actions and their
 * revision; an "invoke" request is answered by a result that ends the press and empties the list.
 * An operation that starts the microphone takes a longer way: prepare() runs first, then a new
 * list is fetched, and the invoke goes out only if the action is still in it. The timer drives
 * both polling and the expiry of lost requests, and stop() returns everything to the idle state.
 */
#include "sharing/assistant/app_actions_client.h"

#include "core/error.h"
#include "core/launch.h"
#include "sharing/assistant/assistant_logging.h"

#include <QPointer>

#include <algorithm>

namespace brimvale {
namespace {

using Operation = RemoteAppAction::Operation;

// handle() compares IDs as exact strings, so a reply has to echo this upper-case form unchanged.
QString newID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

const QString kChangedNotice = QStringLiteral("The remote action changed or is unavailable. Refreshing…");

// An empty string means there is nothing to tell the user. A missing status and one not known here
// both end in the general notice.
QString noticeFor(const std::optional<QString>& status) {
    if (!status) {
        return kChangedNotice;
    }
    if (*status == QLatin1String("sent")) {
        return {};
    }
    if (*status == QLatin1String("antigravityMicrophoneUnverified")) {
        return QStringLiteral("On the computer, open Antigravity Settings → General → Voice mode and set Microphone to "
                              "System default. If you use WSL, switch Antigravity to Windows first.");
    }
    if (*status == QLatin1String("antigravityWindowsMicrophoneUnverified")) {
        return QStringLiteral("On the Windows computer, open Settings → System → Sound → Volume mixer and set "
                              "Antigravity’s input device to Default. Restart Antigravity if needed.");
    }
    if (*status == QLatin1String("microphoneUnavailable")) {
        return QStringLiteral("This device’s microphone is not ready. Recording has not started.");
    }
    return kChangedNotice;
}

}  // namespace

AppActionsClient::AppActionsClient(std::function<double()> now, QObject* parent)
    : QObject(parent), now_(std::move(now)) {
    // Qt's default coarse timer may stray by about 5 percent of the interval; the precise type
    // keeps the polls at 750 ms.
    polling_.setInterval(kPollMilliseconds);
    polling_.setTimerType(Qt::PreciseTimer);
    connect(&polling_, &QTimer::timeout, this, &AppActionsClient::requestSnapshot);
}

// An operation not listed falls to the default and counts as not standing, so a new lasting grant
// has to be added here for the screen to ask first.
bool AppActionsClient::grantsStandingPermission(Operation operation) {
    switch (operation) {
    case Operation::allowAlways:
    case Operation::allowAllEdits:
    case Operation::allowSimilarCommands:
    case Operation::allowAllSites:
    case Operation::allowAlwaysApp:
    case Operation::allowConversation:
        return true;
    default:
        return false;
    }
}

void AppActionsClient::start(std::function<void(const TolmMessage&)> transmit) {
    // A set transmit_ is what marks the client as running. A second start is ignored completely,
    // including the function it passes.
    if (transmit_) {
        return;
    }
    qCInfo(lcAppActions) << "Button synchronization started";
    transmit_ = std::move(transmit);
    requestSnapshot();
    polling_.start();
}

void AppActionsClient::stop(bool notifyOwner) {
    // The owner is told before anything is cleared, so isRunning() and actions() still show the
    // old session inside the callback.
    if (notifyOwner && onStop) {
        onStop();
    }
    if (transmit_) {
        qCInfo(lcAppActions) << "Button synchronization stopped";
    }
    polling_.stop();
    transmit_ = nullptr;
    requestID_.reset();
    setActions({});
    revision_.reset();
    setInvoking(false);
    // A prepare() that is still suspended holds the old epoch and returns without touching
    // anything once it sees this one. The pending and sent actions below are dropped without a
    // call to onInvocationFinished.
    epoch_ = QUuid::createUuid();
    preparing_ = false;
    pendingAction_.reset();
    sentAction_.reset();
}

void AppActionsClient::setActions(std::vector<RemoteAppAction> actions) {
    // Must be worked out before the move below. Polls that bring the same list emit no signal.
    const bool changed = actions != actions_;
    actions_ = std::move(actions);
    if (changed) {
        Q_EMIT actionsChanged();
    }
}

void AppActionsClient::setInvoking(bool invoking) {
    if (invoking_ != invoking) {
        invoking_ = invoking;
        Q_EMIT invokingChanged();
    }
}

void AppActionsClient::send(const AppActionsWire& wire) {
    TolmMessage message(QStringLiteral("appActions"));
    message.appActions = wire;
    // transmit_ is called unchecked, and an empty std::function throws, so callers must make sure
    // the client is running.
    transmit_(message);
}

void AppActionsClient::finishPending(bool succeeded) {
    // Copied and cleared before the callback, so the callback finds no press in progress.
    std::optional<RemoteAppAction> action = sentAction_ ? sentAction_ : pendingAction_;
    sentAction_.reset();
    pendingAction_.reset();
    if (action && onInvocationFinished) {
        onInvocationFinished(*action, succeeded);
    }
}

void AppActionsClient::requestSnapshot() {
    if (!transmit_ || preparing_) {
        return;
    }
    if (requestID_) {
        // An open invoke uses the same slot as a list, so polling pauses until its result arrives.
        // With the lifetime of 3.0, a request made at 10 is still awaited at 13.0 and given up at
        // 13.1. Giving up clears the list, reports any press as failed and goes straight on to a
        // new list request.
        if (now_() - requestedAt_ <= kRequestLifetime) {
            return;
        }
        setActions({});
        revision_.reset();
        setInvoking(false);
        requestID_.reset();
        finishPending(false);
    }
    requestID_ = newID();
    requestedAt_ = now_();
    AppActionsWire wire;
    wire.op = QStringLiteral("list");
    wire.id = *requestID_;
    wire.includeApprovals = true;
    send(wire);
}

void AppActionsClient::handle(const AppActionsWire& wire) {
    if (!transmit_ || !requestID_ || wire.id != *requestID_) {
        return;
    }
    if (wire.op == QLatin1String("snapshot")) {
        // Both cases leave requestID_ in place: during a press the result can still arrive under
        // it, and after an unacceptable snapshot the request simply runs out.
        if (invoking_ || !wire.isAcceptableSnapshot()) {
            return;
        }
        if (*wire.actions != actions_) {
            qCInfo(lcAppActions) << "Available buttons changed:" << wire.actions->size();
        }
        revision_ = wire.revision;
        setActions(*wire.actions);
        updatedAt_ = now_();
        requestID_.reset();
        if (onSnapshot) {
            onSnapshot(actions_);
        }
        if (pendingAction_) {
            const RemoteAppAction pending = *pendingAction_;
            pendingAction_.reset();
            // The whole action has to be equal, not just its operation: a startDictation that has
            // become disabled no longer matches, and the user is asked to tap again.
            if (std::find(actions_.begin(), actions_.end(), pending) != actions_.end() && transmit_) {
                sendInvoke(pending);
                return;
            }
            if (onInvocationFinished) {
                onInvocationFinished(pending, false);
            }
            if (onNotice) {
                onNotice(QStringLiteral("The remote action changed. Tap again."));
            }
        }
        return;
    }
    if (wire.op == QLatin1String("result")) {
        if (!invoking_) {
            return;
        }
        requestID_.reset();
        setInvoking(false);
        // The press may have changed what the host shows, so the old buttons go. With revision_
        // empty as well, invoke() refuses until the next snapshot.
        setActions({});
        revision_.reset();
        if (sentAction_ && onInvocationFinished) {
            onInvocationFinished(*sentAction_, wire.status == QStringLiteral("sent"));
        }
        sentAction_.reset();
        const QString notice = noticeFor(wire.status);
        if (!notice.isEmpty() && onNotice) {
            onNotice(notice);
        }
    }
}

void AppActionsClient::invoke(const RemoteAppAction& action) {
    // A refused press is silent. The list must be younger than 3.0: one received at 10 can be
    // pressed at 12.9 but not at 13.0.
    if (!transmit_ || invoking_ || !action.enabled || !revision_ ||
        std::find(actions_.begin(), actions_.end(), action) == actions_.end() || now_() - updatedAt_ >= kRequestLifetime) {
        return;
    }
    if (prepareInvocation && RemoteAppAction::startsMicrophone(action.operation)) {
        setInvoking(true);
        // Drops any list request under way, so its reply is ignored. preparing_ must be set before
        // the launch, because a QCoro task runs at once until it first suspends and may already
        // have cleared the flag; set afterwards, it would stay true and block polling.
        requestID_.reset();
        preparing_ = true;
        launch(prepare(action, epoch_), [](std::exception_ptr) {});
        return;
    }
    sendInvoke(action);
}

// Takes the action by value, since a reference into the list could dangle once the coroutine
// suspends.
QCoro::Task<> AppActionsClient::prepare(RemoteAppAction action, QUuid epoch) {
    QPointer<AppActionsClient> self(this);
    std::optional<QString> failure;
    try {
        co_await prepareInvocation(action);
    } catch (const Error& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // self is tested first because epoch_ may be read only while the object still exists.
    if (!self || epoch_ != epoch) {
        co_return;
    }
    // Has to be cleared before requestSnapshot(), which otherwise returns at once. The action is
    // only parked here: preparation may have outlasted the list it came from, so handle() checks
    // it against a new one before sending.
    preparing_ = false;
    setInvoking(false);
    if (!failure) {
        pendingAction_ = action;
        requestSnapshot();
        co_return;
    }
    if (onInvocationFinished) {
        onInvocationFinished(action, false);
    }
    if (onNotice) {
        onNotice(*failure);
    }
    requestSnapshot();
}

void AppActionsClient::sendInvoke(const RemoteAppAction& action) {
    // Replaces any open list request, whose late reply then no longer matches. If the result is
    // lost, the expiry in requestSnapshot() ends the press as failed.
    requestID_ = newID();
    requestedAt_ = now_();
    setInvoking(true);
    sentAction_ = action;
    AppActionsWire wire;
    wire.op = QStringLiteral("invoke");
    wire.id = *requestID_;
    wire.revision = revision_;
    wire.actionID = action.id();
    wire.includeApprovals = true;
    send(wire);
}

}  // namespace brimvale
