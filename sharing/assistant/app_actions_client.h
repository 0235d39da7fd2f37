#pragma once

#include "link/wire/app_actions_wire.h"
#include "link/wire/tolm_message.h"

#include <QObject>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The controller's model of the host's remote buttons: polls the host every 0.75 s while a
// session runs, publishes the list, and presses a button by sending "invoke", readying this
// device's microphone first for dictation and voice chat. One for the life of the process, main
// thread; the remote client controller starts and stops it and hands it every "appActions"
// payload.
class AppActionsClient : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool invoking READ invoking NOTIFY invokingChanged)

public:
    static constexpr int kPollMilliseconds = 750;
    static constexpr double kRequestLifetime = 3.0;

    explicit AppActionsClient(std::function<double()> now, QObject* parent = nullptr);

    void start(std::function<void(const TolmMessage&)> transmit);
    void stop(bool notifyOwner);
    void invoke(const RemoteAppAction& action);
    void handle(const AppActionsWire& wire);
    void requestSnapshot();

    const std::vector<RemoteAppAction>& actions() const { return actions_; }
    bool invoking() const { return invoking_; }
    bool isRunning() const { return static_cast<bool>(transmit_); }

    // Operations that leave a standing permission on the host; the screen asks before pressing.
    static bool grantsStandingPermission(RemoteAppAction::Operation operation);

    std::function<void(const std::vector<RemoteAppAction>&)> onSnapshot;
    std::function<void()> onStop;
    std::function<void(const QString&)> onNotice;
    // Readies this device before a start operation; throws Error when it cannot. Must not be a
    // capturing lambda coroutine.
    std::function<QCoro::Task<>(const RemoteAppAction&)> prepareInvocation;
    std::function<void(const RemoteAppAction&, bool succeeded)> onInvocationFinished;

Q_SIGNALS:
    void actionsChanged();
    void invokingChanged();

private:
    void setActions(std::vector<RemoteAppAction> actions);
    void setInvoking(bool invoking);
    void sendInvoke(const RemoteAppAction& action);
    void send(const AppActionsWire& wire);
    void finishPending(bool succeeded);
    QCoro::Task<> prepare(RemoteAppAction action, QUuid epoch);

    std::function<double()> now_;
    std::vector<RemoteAppAction> actions_;
    bool invoking_ = false;
    std::optional<QString> revision_;
    std::optional<QString> requestID_;
    double requestedAt_ = 0;
    double updatedAt_ = 0;
    std::function<void(const TolmMessage&)> transmit_;
    QTimer polling_;
    bool preparing_ = false;
    std::optional<RemoteAppAction> pendingAction_;
    std::optional<RemoteAppAction> sentAction_;
    QUuid epoch_ = QUuid::createUuid();
};

}  // namespace brimvale
