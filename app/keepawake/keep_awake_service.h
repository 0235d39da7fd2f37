#pragma once

#include "app/keepawake/keep_awake_requests.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <set>

namespace brimvale {

class KeepAwakeMonitor;
class UserDefaults;

// Keep-awake: while the user has switched it on and nothing pauses it, this computer neither
// idles into sleep nor turns its display off. Main thread only.
//
// Invariants: `status` is active only while both power requests are held; off or paused only
// after everything held was given back; failed only together with an error text. After stop()
// every call is ignored for good.
class KeepAwakeService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)

public:
    enum class Status { off, active, paused, failed };
    Q_ENUM(Status)
    enum class PauseReason { signedOut, locked, sleeping, inactiveSession, displayAsleep };
    Q_ENUM(PauseReason)

    static constexpr const char* kEnabledKey = "keepAwakeEnabled";

    // The process's service: the standard settings and the desktop's power requests named
    // "Brimvale Keep awake". Made on first use, on the main thread.
    static KeepAwakeService& shared();

    KeepAwakeService(UserDefaults& defaults, std::unique_ptr<KeepAwakeRequesting> requests,
                        QObject* parent = nullptr);
    ~KeepAwakeService() override;

    bool enabled() const { return enabled_; }
    Status status() const { return status_; }
    const std::optional<QString>& error() const { return error_; }
    QString errorText() const { return error_.value_or(QString()); }
    const std::set<PauseReason>& pauses() const { return pauses_; }
    bool stopped() const { return stopped_; }
    KeepAwakeRequesting& requests() { return *requests_; }

    void setEnabled(bool on);
    // Brings the power requests and the status in line with the switch and the pauses; also the
    // "Retry" action.
    void apply();
    void pause(PauseReason reason);
    void resume(PauseReason reason);
    void applySession(bool locked, bool active);
    // Gives everything back and ignores every later call.
    void stop();

    // Creates the monitor that turns the desktop's state and the account's sign-in into pauses
    // (once), with the shared account session.
    void startMonitoring();
    // At termination: stops the monitor, or the service itself when there is none.
    void shutdown();

Q_SIGNALS:
    void enabledChanged(bool enabled);
    void statusChanged(brimvale::KeepAwakeService::Status status);
    void errorChanged();
    void pausesChanged();

private:
    void setStatus(Status status);
    void setError(std::optional<QString> error);
    void updatePauses(PauseReason reason, bool present);

    UserDefaults& defaults_;
    std::unique_ptr<KeepAwakeRequesting> requests_;
    bool enabled_ = false;
    Status status_ = Status::off;
    std::optional<QString> error_;
    std::set<PauseReason> pauses_{PauseReason::signedOut};
    bool stopped_ = false;
    std::unique_ptr<KeepAwakeMonitor> monitor_;
};

}  // namespace brimvale
