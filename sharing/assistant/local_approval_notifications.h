#pragma once

#include "foundation/localization/localized_text.h"
#include "sharing/assistant/approval_notifier.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <set>

namespace brimvale {

class DesktopNotifications;
class UserDefaults;

// The desktop notifications of approval requests waiting on a connected computer, under the
// setting "approvalNotificationsEnabled" (on by default). Opening one renews `openRequest` (the
// app brings a window forward) and then runs `onOpen`. The desktop has no per-application
// permission, so permission is always granted. One per process, main thread.
class LocalApprovalNotifications : public QObject, public ApprovalNotificationDelivery {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QUuid openRequest READ openRequest NOTIFY openRequestChanged)

public:
    static inline const QString kEnabledKey = QStringLiteral("approvalNotificationsEnabled");

    LocalApprovalNotifications(DesktopNotifications& desktop, UserDefaults& defaults, QObject* parent = nullptr);
    // The process-wide one, over the session bus's notification daemon and the standard
    // settings; made on first use and never deleted.
    static LocalApprovalNotifications& shared();

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // What the desktop does with the notices, in the app language of the moment.
    QString status() const { return status_.text(); }
    bool denied() const { return false; }
    QUuid openRequest() const { return openRequest_; }
    std::function<void()> onOpen;

    void requestPermissionIfNeeded() override;
    bool refresh();
    QCoro::Task<> deliver(QString identifier, QString title, QString body, std::function<bool()> isCurrent) override;
    void withdraw(const QStringList& identifiers) override;

    // Identifiers of the notifications shown now.
    QStringList posted() const;

Q_SIGNALS:
    void enabledChanged();
    void statusChanged();
    void openRequestChanged(const QUuid& request);

private:
    void setStatus(LocalizedText status);
    void onAction(std::uint32_t id, const QString& action);
    void onClosed(std::uint32_t id);

    DesktopNotifications& desktop_;
    UserDefaults& defaults_;
    bool enabled_ = true;
    LocalizedText status_ =
        LocalizedText::tr("Notification permission is requested when connecting to a remote app.");
    QUuid openRequest_;
    // Our identifier for each notification the desktop shows, by the desktop's id.
    std::map<std::uint32_t, QString> shown_;
    // Deliveries waiting for the desktop's id, by identifier, and those of them withdrawn
    // meanwhile: closed as soon as the id comes.
    std::map<QString, int> delivering_;
    std::set<QString> withdrawnEarly_;
};

}  // namespace brimvale
