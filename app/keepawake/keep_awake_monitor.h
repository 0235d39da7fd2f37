#pragma once

#include "platform/power/login_session_source.h"

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <vector>

namespace brimvale {

class AccountSession;
class KeepAwakeService;

// Turns the desktop's state into keep-awake pauses: sleep and wake, the displays going dark,
// the session's lock and whether it is the active one, and the account's sign-in. Main thread.
class KeepAwakeMonitor : public QObject {
    Q_OBJECT

public:
    // Over logind and the session screen saver of the desktop's own buses.
    KeepAwakeMonitor(KeepAwakeService& service, AccountSession& account, QObject* parent = nullptr);
    KeepAwakeMonitor(KeepAwakeService& service, AccountSession& account,
                        std::unique_ptr<LoginSessionSource> session, QObject* parent = nullptr);
    ~KeepAwakeMonitor() override;

    // Reads the login session again: its lock and activity decide two of the pauses; no session
    // at all pauses keep-awake as an inactive session.
    void refreshSessionState();

    // Ends every observation and stops the service for good.
    void stop();

private:
    void observe(AccountSession& account);

    KeepAwakeService& service_;
    std::unique_ptr<LoginSessionSource> session_;
    std::vector<QMetaObject::Connection> observers_;
};

}  // namespace brimvale
