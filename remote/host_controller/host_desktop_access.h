#pragma once

#include "remote/host/desktop_access.h"

#include <QObject>

#include <functional>
#include <memory>

namespace brimvale {

class LoginSessionSource;
class PrivacyScreen;

// Whether this desktop may be shown and driven now, from the login session (logind) and the
// privacy screen: "systemLocked" while the session is locked or not in front, the privacy
// screen's own state while it shows, "privacyUnavailable" while a controller asked for it and it
// could not start yet, usable otherwise. A process without a login session (a bare X server)
// counts as usable. Every change into a blocked state grows `interruption`. Main thread.
class HostDesktopAccess : public QObject, public DesktopAccess {
    Q_OBJECT

public:
    // `privacy` may be none (no privacy screen on this desktop); it must outlive this object.
    explicit HostDesktopAccess(std::shared_ptr<LoginSessionSource> session, PrivacyScreen* privacy = nullptr,
                               QObject* parent = nullptr);
    ~HostDesktopAccess() override;

    RemoteDesktopAvailability state() const override { return state_; }
    std::int64_t interruption() const override { return interruption_; }
    QCoro::Task<> waitUntilUsable() override;
    // Reads the session again, starts a requested privacy screen once the console is usable, and
    // reports a change.
    void refresh() override;
    void setPrivacyRequested(bool requested) override;
    PrivacyScreenStart showPrivacyScreen() override;
    bool privacyScreenShowing() const override;

    // Called after every change with the previous and the new state.
    std::function<void(RemoteDesktopAvailability previous, RemoteDesktopAvailability now)> onChange;

Q_SIGNALS:
    void stateChanged();

private:
    bool consoleAvailable() const;

    std::shared_ptr<LoginSessionSource> session_;
    PrivacyScreen* privacy_ = nullptr;
    bool privacyRequested_ = false;
    bool refreshing_ = false;
    RemoteDesktopAvailability state_ = RemoteDesktopAvailability::available;
    std::int64_t interruption_ = 0;
};

}  // namespace brimvale
