#pragma once

#include "platform/power/login_session_source.h"

#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>

namespace brimvale {

// The login session as logind sees it, over the system bus: the session of this process
// (Manager.GetSession("auto")), its "LockedHint" and "Active" properties, its Lock and Unlock
// signals and their change notifications, and the manager's PrepareForSleep. The displays going
// dark is the session screen saver's ActiveChanged on the session bus. Only the services' own
// names are listened to, so another peer on the bus cannot fake an event.
class LogindSessionSource : public LoginSessionSource {
    Q_OBJECT

public:
    LogindSessionSource(QDBusConnection systemBus, QDBusConnection sessionBus, QObject* parent = nullptr);

    std::optional<LoginSessionState> currentState() override;

    // The session's object path, once found.
    const QString& sessionPath() const { return sessionPath_; }

private Q_SLOTS:
    void onPrepareForSleep(bool start);
    void onScreenSaverActiveChanged(bool active);
    void onLock();
    void onUnlock();
    void onSessionPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                    const QStringList& invalidated);

private:
    // Finds the session and subscribes to its signals; false when there is none (yet).
    bool attachSession();

    QDBusConnection systemBus_;
    QDBusConnection sessionBus_;
    QString sessionPath_;
};

}  // namespace brimvale
