#pragma once

#include "app/lifetime/approval_notifier.h"

#include <QObject>
#include <QUuid>

#include <functional>

namespace brimvale {

// The desktop notifications of approval requests from the connected computer. When the user
// opens one, `openRequest` is renewed (the app brings a window forward) and `onOpen` runs.
class LocalApprovalNotifications : public QObject, public ApprovalNotificationDelivery {
    Q_OBJECT
    Q_PROPERTY(QUuid openRequest READ openRequest NOTIFY openRequestChanged)

public:
    static LocalApprovalNotifications& shared();

    using QObject::QObject;

    virtual QUuid openRequest() const = 0;
    virtual void setOnOpen(std::function<void()> action) = 0;
    // Starts answering the desktop's notification activations, at launch.
    virtual void becomeNotificationHandler() = 0;
    // Withdraws every notification this application posted earlier, at launch.
    virtual void removeAllNotifications() = 0;

Q_SIGNALS:
    void openRequestChanged(const QUuid& request);
};

class NullLocalApprovalNotifications : public LocalApprovalNotifications {
    Q_OBJECT

public:
    using LocalApprovalNotifications::LocalApprovalNotifications;

    QUuid openRequest() const override { return openRequest_; }
    void setOnOpen(std::function<void()> action) override { onOpen_ = std::move(action); }
    void becomeNotificationHandler() override {}
    void removeAllNotifications() override {}

private:
    QUuid openRequest_ = QUuid::createUuid();
    std::function<void()> onOpen_;
};

}  // namespace brimvale
