#pragma once

#include "remote/host/desktop_access.h"

#include <QObject>

#include <functional>
#include <memory>

namespace brimvale {

class LoginSessionSource;

// Whether this desktop may be shown and driven now, from the login session (logind): it is
// usable while the session is in front and unlocked, "systemLocked" otherwise. A process without
// a login session (a bare X server) counts as usable. Every change into a blocked state grows
// `interruption`. The privacy screen's states join here when it does. Main thread.
class HostDesktopAccess : public QObject, public DesktopAccess {
    Q_OBJECT

public:
    explicit HostDesktopAccess(std::shared_ptr<LoginSessionSource> session, QObject* parent = nullptr);
    ~HostDesktopAccess() override;

    RemoteDesktopAvailability state() const override { return state_; }
    std::int64_t interruption() const override { return interruption_; }
    QCoro::Task<> waitUntilUsable() override;
    // Reads the session again and reports a change.
    void refresh() override;

    // Called after every change with the previous and the new state.
    std::function<void(RemoteDesktopAvailability previous, RemoteDesktopAvailability now)> onChange;

Q_SIGNALS:
    void stateChanged();

private:
    std::shared_ptr<LoginSessionSource> session_;
    RemoteDesktopAvailability state_ = RemoteDesktopAvailability::available;
    std::int64_t interruption_ = 0;
};

}  // namespace brimvale
