#pragma once

#include "core/cancellation_token.h"
#include "link/wire/remote_workspace.h"
#include "link/wire/tolm_message.h"
#include "link/wire/workspace_wire.h"
#include "remote/host/host_clock.h"
#include "remote/host/workspace_session.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The host side of App Split for one controller: the workspaces (each a host session), one
// strictly ordered queue of their operations, the state reports, and the routing of the
// controller's input to the active workspace. Two modes fixed at creation: switching (one
// stream at a time) and simultaneous (every workspace streams). Main thread; made and ended by
// the host controller.
class RemoteWorkspaceHost : public QObject {
    Q_OBJECT

public:
    struct Entry {
        QString id;
        std::shared_ptr<WorkspaceSession> session;
        std::optional<std::uint32_t> streamGeneration;
        std::optional<QString> groupID;
    };

    struct Settings {
        QString deviceName;  // the controller's; "Remote device" when it gave none
        bool supportsHEVC = false;
        bool simultaneous = false;
        bool supportsPanels = false;
        bool supportsDisplay = false;
        std::int64_t workspaceLimit = 3;
    };

    struct Handlers {
        std::function<std::shared_ptr<WorkspaceSession>(const QString& id)> makeSession;
        std::function<void(const TolmMessage&)> send;
        std::function<bool()> desktopIsBlocked;
        // Whether an earlier controller's sessions are still being ended: their windows are put
        // back and held at their places, and what this host starts waits until they are.
        std::function<bool()> earlierSessionsEnding;
        std::function<void()> onWillSwitch;
        std::function<void(WorkspaceSession*)> onActiveChanged;
    };

    // The settings a controller's announced capabilities and platform give.
    static Settings settingsFor(const QString& deviceName, bool supportsHEVC, const QStringList& capabilities,
                                const QString& platform);

    RemoteWorkspaceHost(Settings settings, Handlers handlers, HostClock clock = HostClock::system(),
                        QObject* parent = nullptr);
    ~RemoteWorkspaceHost() override;

    void handleRequest(const WorkspaceWire& request);
    void routeInput(const TolmMessage& message);
    void beginDesktopInterruption();
    void scheduleDesktopRecovery();
    QCoro::Task<> endHost();
    void endHostNow();
    std::vector<RemoteWorkspace> workspaceList() const;

    // State, for the host controller and for tests.
    const std::vector<std::shared_ptr<Entry>>& entries() const { return entries_; }
    std::optional<QString> activeID() const { return activeID_; }
    // The id of the controller's last request, which a stop this host's own user asks for
    // answers, so the controller takes the reply as its own.
    std::optional<QString> latestRequest() const { return latestRequest_; }
    std::uint32_t generation() const { return generation_; }
    bool inputReady() const { return inputReady_; }
    std::int64_t pending() const { return pending_; }
    bool desktopRecoveryPending() const { return desktopRecoveryPending_; }
    bool ended() const { return ended_; }
    bool isIdle() const { return !running_ && queue_.empty(); }

    // For tests of the counter rules.
    void setGenerationForTesting(std::uint32_t value) { generation_ = value; }

    static constexpr std::int64_t kRequestLimit = 16;
    static constexpr std::int64_t kSwitchingWorkspaceLimit = 3;

Q_SIGNALS:
    // The operation queue ran empty.
    void idle();

private:
    using Body = std::function<QCoro::Task<>(CancellationToken)>;
    struct Operation {
        QUuid key;
        CancellationSource cancel;
        Body body;
    };

    // The queue (6.107).
    void enqueue(Body body);
    QCoro::Task<> runQueue();
    void cancelAllOperations();
    QCoro::Task<> runQueuedRequest(WorkspaceWire request, CancellationToken cancel);
    void readyHandshake(const WorkspaceWire& request);
    std::shared_ptr<Entry> entryWithID(const std::optional<QString>& id) const;

    // State report, capability check and activation (6.108).
    void checkSupport(const SessionConfiguration& configuration) const;
    void sendState(std::optional<QString> request, std::optional<QString> text);
    std::uint32_t advanceSwitchingGeneration();
    std::uint32_t advanceSimultaneousGeneration();
    QCoro::Task<> activateWorkspace(QString id, std::optional<QString> requestID, bool restart,
                                    CancellationToken cancel);
    QCoro::Task<> startWorkspaceStream(std::shared_ptr<Entry> entry, bool restart, CancellationToken cancel);
    void makeActive(const std::shared_ptr<Entry>& entry, std::optional<QString> requestID, bool focus);
    void chooseActive(std::optional<QString> preferring, std::optional<QString> requestID, bool focus);
    QCoro::Task<> restartGroup(std::shared_ptr<Entry> entry, std::optional<QString> requestID,
                               std::optional<QString> preferring, bool rearrange, CancellationToken cancel);
    std::function<void()> relayoutHandler(const std::shared_ptr<Entry>& entry);

    // Switching mode (6.109).
    QCoro::Task<> performRequest(WorkspaceWire request, CancellationToken cancel);
    void recordLayouts();
    QCoro::Task<> putWindowsBack(std::vector<std::shared_ptr<Entry>> entries);
    // Closes the entries' displays one after another, each waiting until the windows have
    // settled; the entries' sessions live until then.
    static QCoro::Task<> releaseDisplays(std::vector<std::shared_ptr<Entry>> entries);
    QCoro::Task<> deactivate();

    // Failures and recovery (6.110).
    void handleActiveFailure(QString workspaceID, std::uint32_t generation, std::shared_ptr<Entry> entry,
                             QString text);
    void handleSimultaneousFailure(std::weak_ptr<Entry> entry, std::uint32_t streamGeneration, QString text);
    QCoro::Task<> stopFailedActive(QString workspaceID, std::uint32_t generation,
                                   std::shared_ptr<Entry> entry, std::optional<QString> latestRequest,
                                   QString text);
    QCoro::Task<> recoverFailedWorkspace(std::weak_ptr<Entry> entry, std::uint32_t streamGeneration,
                                         bool focus, std::int64_t interruption, QString text);
    QCoro::Task<> recoverDesktop(std::int64_t interruption, CancellationToken cancel);
    bool recoveryStillValid(std::int64_t interruption, const CancellationToken& cancel) const;

    // Simultaneous mode (6.111).
    QCoro::Task<> performSimultaneous(WorkspaceWire request, CancellationToken cancel);
    QCoro::Task<> releaseActiveWorkspace();
    QCoro::Task<> stopEntryStream(std::shared_ptr<Entry> entry);
    std::vector<std::shared_ptr<Entry>> groupOf(const std::shared_ptr<Entry>& entry) const;

    Settings settings_;
    Handlers handlers_;
    HostClock clock_;

    std::vector<std::shared_ptr<Entry>> entries_;
    std::shared_ptr<Entry> preparing_;
    std::optional<QString> activeID_;
    std::uint32_t generation_ = 0;
    bool inputReady_ = false;
    std::int64_t desktopInterruption_ = 0;
    bool desktopRecoveryPending_ = false;
    bool preserveLocalFocusUntilReady_ = false;
    std::optional<std::pair<std::optional<QString>, std::optional<QString>>> deferredState_;
    std::optional<QString> latestRequest_;
    std::optional<QString> activeRequest_;
    std::int64_t pending_ = 0;
    bool ended_ = false;

    std::deque<std::shared_ptr<Operation>> queue_;
    std::shared_ptr<Operation> current_;
    bool running_ = false;
};

}  // namespace brimvale
