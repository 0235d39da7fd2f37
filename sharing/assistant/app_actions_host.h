#pragma once

#include "link/wire/app_actions_wire.h"
#include "sharing/assistant/accessible_action_target.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The host's end of remote app actions: answers "list" with the current buttons and a revision,
// and "invoke" by pressing one, with a short-lived cache an invoke must match, one waiting slot,
// a cool-down after a press and the microphone checks. One per host session, main thread; the
// session hands in the candidate scan and the "can serve this action now" check, and calls
// reset() whenever its stream changes state.
class AppActionsHost : public QObject {
    Q_OBJECT

public:
    using Targets = std::vector<std::shared_ptr<AppActionTarget>>;
    // Must not be a capturing lambda coroutine: a function returning the scan's task.
    using TargetsFunction = std::function<QCoro::Task<Targets>(const AppActionsWire& request)>;
    using AvailabilityFunction = std::function<bool(const RemoteAppAction& action)>;

    explicit AppActionsHost(std::function<double()> now = systemUptime, QObject* parent = nullptr);

    void reset();
    QCoro::Task<std::optional<AppActionsWire>> handle(AppActionsWire request, TargetsFunction targets,
                                                      AvailabilityFunction microphoneAvailable);

    std::optional<QString> microphoneProblem(const AppActionTarget& target,
                                             const AvailabilityFunction& microphoneAvailable) const;
    // Whether the agent app's voice settings take input from the default device.
    static bool antigravityUsesDefaultMicrophone(const QString& configPath);
    // Where the agent app keeps them; the home folder's ".gemini/config/config.json".
    QString antigravityConfigPath;
    // Whether a process belongs to this user (the owner of /proc/<pid>).
    std::function<bool(std::int64_t processID)> ownedByThisUser;

    const QString& revision() const { return revision_; }
    bool busy() const { return busy_; }

private:
    static AppActionsWire result(const AppActionsWire& request, const QString& status);
    QCoro::Task<std::optional<AppActionsWire>> refreshAndAnswer(AppActionsWire request, TargetsFunction targets,
                                                                AvailabilityFunction microphoneAvailable);
    QCoro::Task<std::optional<AppActionsWire>> waitForPress(AppActionsWire request, TargetsFunction targets,
                                                            AvailabilityFunction microphoneAvailable);
    static bool sameList(const Targets& a, const Targets& b);

    std::function<double()> now_;
    Targets targets_;
    QString revision_;
    QUuid epoch_;
    bool busy_ = false;
    bool waitingForPress_ = false;
    double validUntil_ = 0;
    double cooldownUntil_ = 0;
};

}  // namespace brimvale
