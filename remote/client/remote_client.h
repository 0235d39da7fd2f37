#pragma once

#include "foundation/connections/saved_mac_connection.h"
#include "foundation/connections/saved_mac_endpoint.h"
#include "foundation/diagnostics/diagnostics_clock.h"
#include "link/discovery/discovered_mac.h"
#include "link/wire/desktop_size.h"
#include "link/wire/desktop_size_limits.h"
#include "link/wire/remote_desktop_availability.h"
#include "link/wire/remote_display.h"
#include "link/wire/remote_permit.h"
#include "link/wire/remote_window.h"
#include "link/wire/remote_workspace.h"
#include "link/wire/saved_task.h"
#include "link/wire/session_configuration.h"
#include "link/wire/tolm_message.h"
#include "link/wire/video_encoding.h"
#include "link/wire/workspace_wire.h"
#include "media/stream_statistics.h"
#include "media/video_decoder.h"
#include "remote/client/pointer_control_mode.h"
#include "remote/client/remote_connection_takeover.h"
#include "remote/client/remote_keyboard_input.h"
#include "remote/client/workspace_library.h"
#include "remote/client/workspace_video_stream.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

class AccountHostMemory;
class AccountSession;
class BonjourClient;
class BonjourOperation;
class ConnectionMemory;
class FileTransferCoordinator;
class GitRemoteClient;
struct GitRepository;
class InternetService;
class LocalDeviceDiscovery;
class RemoteMicrophoneClient;
class SystemAudioClient;
class TolmConnection;
class UserDefaults;
struct TolmPacket;

// This computer as the controlling side of a remote session, from the connection attempt to the
// end of the session: the link with its handshake, the host's messages, the streams and App
// Split workspaces, and the takeover offer. Lives on the main thread; link events are moved
// there and checked against the current attempt and link, so stale ones do nothing.
class RemoteClient : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kLargestControlPayload = 131072;
    static constexpr double kStatisticsSeconds = 1;
    static constexpr double kHeartbeatSeconds = 2;
    static constexpr double kSilenceSeconds = 15;
    static constexpr double kAuthorizationSeconds = 60;
    // How long an internet attempt may take to reach a link that says "welcome": pairing through
    // the signalling service, gathering and the handshake together.
    static constexpr double kInternetAttemptSeconds = 60;
    static constexpr double kWatchdogPollSeconds = 0.5;
    static constexpr int kWatchdogPolls = 40;
    // How long a saved Bonjour service may take to be found again on the network.
    static constexpr double kServiceLookupSeconds = 10;

    struct Dependencies {
        // None: the plain "hello" handshake, kept for test doubles.
        AccountSession* account = nullptr;
        // None: no internet attempts.
        InternetService* internet = nullptr;
        std::shared_ptr<DiagnosticsClock> clock;
        // Opens a local link to the endpoint keyed by the code; not started.
        std::function<std::shared_ptr<TolmConnection>(const SavedMacEndpoint&, const QString& code)> makeConnection;
        // Makes the discovery of nearby hosts; none: no discovery.
        std::function<std::unique_ptr<LocalDeviceDiscovery>(std::function<void(const std::vector<DiscoveredMac>&)>)>
            makeDiscovery;
        // This computer's "deviceName" in "hello".
        QString localDeviceName = QStringLiteral("Mac");
        // The local device identifier ("deviceID").
        QString deviceIdentifier;
        // The last successful connection; none: nothing is remembered.
        std::shared_ptr<ConnectionMemory> connectionMemory;
        // The saved computers and their tasks; none: nothing is remembered.
        std::shared_ptr<WorkspaceLibrary> library;
        // Codes, connections and tasks of the account's hosts; none: not remembered.
        std::shared_ptr<AccountHostMemory> accountHostMemory;
        // Whether this computer decodes HEVC in hardware.
        std::function<bool()> decodesHevc;
        // Where "pointerControlMode" is read once; none: mouse.
        const UserDefaults* defaults = nullptr;
        // The file-transfer engine of this computer's file window; none: "file" payloads are
        // dropped.
        std::shared_ptr<FileTransferCoordinator> files;
        // The secret behind the resumable-transfer scope; empty: transfers run, only not resumably.
        std::function<QByteArray()> fileTransferKey;
        // The Git client of the sessions, outliving the controller; none: "git" payloads are
        // dropped.
        GitRemoteClient* git = nullptr;
        // Takes each repository list of a host of the signed-in account: the list, the host's
        // account device id and the user id it was received for.
        std::function<void(const std::vector<GitRepository>&, const QString& deviceID, const QString& owner)>
            importRepositories;
        // Looks a saved Bonjour service up again when a computer saved by it is connected to; its
        // address then goes to makeConnection. None: the service goes to makeConnection as saved.
        std::shared_ptr<BonjourClient> bonjour;
        // The computer audio and the remote microphone of the sessions, outliving the controller;
        // none: a host's offer of either is not taken up.
        SystemAudioClient* audio = nullptr;
        RemoteMicrophoneClient* microphone = nullptr;
    };

    explicit RemoteClient(Dependencies dependencies, QObject* parent = nullptr);
    ~RemoteClient() override;

    // ---- Published state ----
    const std::vector<DiscoveredMac>& computers() const { return computers_; }
    bool connected() const { return connected_; }
    bool connecting() const { return connecting_; }
    bool isInternetSession() const { return isInternetSession_; }
    bool offlineContinuation() const { return offlineContinuation_; }
    const std::optional<RemoteConnectionTakeover>& connectionTakeover() const { return connectionTakeover_; }
    const std::optional<SavedMacConnection>& savedConnection() const { return savedConnection_; }
    const QString& computerName() const { return computerName_; }
    const QString& status() const { return status_; }
    const std::optional<QString>& error() const { return error_; }
    // Whether the last session or attempt ended after the host had let this computer in (it
    // turned remote control off, the link broke or went silent): the code it was let in with
    // still holds, so the error showing is no reason to ask for the code again.
    bool endedAuthorizedSession() const { return endedAuthorizedSession_; }
    const std::optional<QString>& note() const { return note_; }
    RemoteDesktopAvailability hostDesktopAvailability() const { return hostDesktopAvailability_; }
    bool streaming() const { return streaming_; }
    bool starting() const { return starting_; }
    const SessionConfiguration& configuration() const { return configuration_; }
    QSize videoSize() const { return videoSize_; }
    const std::optional<DesktopSize>& actualSize() const { return actualSize_; }
    const std::optional<QString>& sourceName() const { return sourceName_; }
    const std::optional<VideoEncoding>& videoEncoding() const { return videoEncoding_; }
    const StreamStatistics& statistics() const { return statistics_; }
    const std::vector<RemoteWindow>& windows() const { return windows_; }
    const std::vector<RemoteDisplay>& displays() const { return displays_; }
    const QHash<QString, QImage>& appIcons() const { return appIcons_; }
    const std::optional<DesktopSizeLimits>& desktopSizeLimits() const { return desktopSizeLimits_; }
    const std::vector<RemoteWorkspace>& workspaces() const { return workspaces_; }
    const std::optional<QString>& activeWorkspaceID() const { return activeWorkspaceID_; }
    const std::optional<QString>& displayedWorkspaceID() const { return displayedWorkspaceID_; }
    int workspaceLimit() const { return workspaceLimit_; }
    const std::optional<SavedTask>& pendingTask() const { return pendingTask_; }
    const std::vector<SavedComputer>& savedComputers() const { return savedComputers_; }
    const std::vector<SavedTask>& accountRecentTasks() const { return accountRecentTasks_; }

    // Host capabilities from "welcome".
    bool supportsWorkspaces() const { return supportsWorkspaces_; }
    bool supportsSimultaneousWorkspaces() const { return supportsSimultaneousWorkspaces_; }
    bool supportsDisplayMirror() const { return supportsDisplayMirror_; }
    bool supportsStreamTuning() const { return supportsStreamTuning_; }
    bool supportsHEVC() const { return supportsHEVC_; }
    bool supportsRelativeMouse() const { return supportsRelativeMouse_; }
    bool supportsNativeInput() const { return supportsNativeInput_; }
    bool supportsWindowsInput() const { return supportsWindowsInput_; }
    bool supportsTasks() const { return supportsTasks_; }
    bool supportsLaunchCatalogID() const { return supportsLaunchCatalogID_; }
    bool supportsAdaptiveDesktopVideo() const { return supportsAdaptiveDesktopVideo_; }
    RemoteKeyboardPlatform remoteKeyboardPlatform() const { return remoteKeyboardPlatform_; }
    PointerControlMode pointerMode() const { return pointerMode_; }
    RemoteKeyboardInput& keyboardInput() { return keyboardInput_; }

    // ---- Derived values ----
    bool isSessionVisible() const;
    std::optional<QString> desktopLimitNote() const;
    int availableAppSlots() const;
    bool onlyAppWorkspaces() const;
    bool displayedStreamReady() const;
    bool isWorkspaceLive(const std::optional<QString>& id) const;
    std::optional<QString> liveStreamKey(const std::optional<QString>& id) const;
    // The decoder of the picture on screen: the displayed workspace's stream, or the single one.
    VideoDecoder& currentDecoder();
    // The streams of a host that streams every workspace at once, by workspace id.
    const std::map<QString, std::shared_ptr<WorkspaceVideoStream>>& workspaceStreams() const {
        return workspaceStreams_;
    }
    // The title of a workspace's tab: "Left", "Center" or "Right" for App Split panels.
    QString tabTitle(const RemoteWorkspace& workspace) const;
    // The recent application tasks of the connected computer, newest first, at most 10.
    std::vector<SavedTask> recentAppTasks() const;
    // The capabilities this computer announces in "hello".
    QStringList helloCapabilities() const;
    // The capabilities the host announced in its "welcome"; empty without a connection.
    const QStringList& hostCapabilities() const { return hostCapabilities_; }
    // The host streams to this controller and takes its input.
    bool sessionReady() const { return sessionReady_; }

    // ---- Connecting ----
    void startBrowsing();
    void connect(const SavedMacEndpoint& endpoint, const QString& code,
                 std::optional<QString> accountDeviceID = std::nullopt,
                 std::optional<QString> replacingSessionID = std::nullopt);
    void connectOverInternet(const QString& deviceID, const QString& code,
                             std::optional<QString> replacingSessionID = std::nullopt);
    void disconnect();
    void acceptTakeover(const QUuid& id);
    void declineTakeover();
    void clearError();
    // The stores of another history (another account signed in), loaded at once; an empty
    // library is seeded with the saved connection. None forgets the history.
    void useHistory(std::shared_ptr<ConnectionMemory> memory, std::shared_ptr<WorkspaceLibrary> library);
    void forgetDevice(const QString& id);
    // The code remembered for a host of the signed-in account.
    std::optional<QString> savedCode(const QString& hostDeviceID);
    // The internet link is going away: an internet session ends and it is not used again.
    void forgetInternet();
    // At quit: disconnects, stops discovery and both timers.
    void shutdown();

    // ---- Session ----
    void send(TolmMessage message);
    void sendRelativeMouse(const QString& phase, std::optional<double> dx, std::optional<double> dy);
    void requestCatalog();
    void start(const SessionConfiguration& configuration);
    void openApps(const std::vector<SessionConfiguration>& configurations);
    void openSavedTask(const SavedTask& task);
    void activateWorkspace(const QString& id);
    void removeWorkspace(const QString& id);
    void showWindowsAndDialogs();
    void restoreWindow();
    void releaseInput();

Q_SIGNALS:
    // Any published value changed.
    void changed();
    void connectedChanged(bool connected);
    void computerNameChanged(const QString& name);
    void startingChanged(bool starting);
    void sessionVisibleChanged(bool visible);
    // A picture was decoded for the stream on screen.
    void frameDecoded();
    // A payload of the assistant-app features ("focusedText", "appActions", "screenshot") came;
    // `currentStream`: it belongs to the stream the controller shows.
    void assistantMessage(const TolmMessage& message, bool currentStream);
    // The host said "stopped": its stream ended.
    void hostStopped();
    // The host's checked "welcome", after the session's own state took it.
    void welcomed(const TolmMessage& welcome);
    // A payload of the clipboards or the shared text ("clipboard", "sharedNote") came.
    void sharingMessage(const TolmMessage& message);

private:
    // Link and receive path.
    void beginAttempt();
    void installPeer(const std::shared_ptr<TolmConnection>& link);
    void linkReady(const std::shared_ptr<TolmConnection>& link);
    void receivePacket(const std::shared_ptr<TolmConnection>& link, const TolmPacket& packet);
    void linkClosed(const std::shared_ptr<TolmConnection>& link, const std::optional<QString>& reason);
    void receiveVideo(const QByteArray& payload);
    void resetSession();
    bool isCurrent(const QUuid& attempt) const { return attempt == connectionAttempt_; }
    void failAttempt(const QUuid& attempt, const QString& sentence);
    void runLocalChecks(QUuid attempt);
    // Opens the link of a local attempt, after looking a saved service up again.
    void openLocalLink();
    void runInternetAttempt(QUuid attempt, QString deviceID);

    // Handshake.
    void armAuthorizationTimeout(const std::shared_ptr<TolmConnection>& link);
    void sendHello(const std::shared_ptr<TolmConnection>& link);
    void handleAccountChallenge(const std::optional<RemoteAuthorizationWire>& remoteAuth);
    void authorizeAccount(std::weak_ptr<TolmConnection> link, RemoteAuthorizationWire challenge, QUuid attempt);
    bool welcomeMatchesPermit(const TolmMessage& welcome) const;
    void handleAccountDenied(const std::optional<RemoteAuthorizationWire>& remoteAuth);
    void handleAccountStatus(const std::optional<RemoteAuthorizationWire>& remoteAuth);
    void offerTakeover(const QString& sessionID);

    // Feature channels: file transfer and Git.
    void startChannels(const TolmMessage& welcome);
    void stopChannels();
    bool routeChannelMessage(const TolmMessage& message);

    // Computer audio and the remote microphone.
    void configureMedia(const TolmMessage& welcome);
    void startMedia();
    void stopMedia();
    void detachMedia();

    // Messages.
    void handleMessage(const TolmMessage& message);
    bool isCurrentStream(const TolmMessage& message) const;
    void handleWelcome(const TolmMessage& message);
    void applyCapabilities(const TolmMessage& message);
    void handlePong(const TolmMessage& message);
    void handleStarted(const TolmMessage& message);
    void handleCaptureChanged(const TolmMessage& message);
    void handleStopped();
    // The note that says the host, not this computer, ended what was shown.
    QString contentEndedByHostNote() const;
    void handleDesktopState(const TolmMessage& message);
    void handleHostError(const TolmMessage& message);
    void handleHostDisconnect();
    void handleCatalog(const TolmMessage& message);
    void handleAppIcon(const TolmMessage& message);
    void suspendForUnavailableDesktop();
    void resumePendingTask(const std::optional<QString>& launchRequestID);
    void rememberStartedApp();
    void rememberAccountHost(const TolmMessage& welcome);
    std::optional<QString> accountOwner() const;

    // Streams.
    void requestKeyframe();
    void requestStreamKeyframe(const std::shared_ptr<WorkspaceVideoStream>& stream);
    void legacyFrameReady();
    void activeStreamReady();
    void sendReadyReport();
    void startNextPending();
    void handleWorkspaceReply(const WorkspaceWire& wire);
    void applySimultaneousState(const WorkspaceWire& wire);
    std::shared_ptr<WorkspaceVideoStream> makeStream(const RemoteWorkspace& workspace);
    void retireStreams();
    std::optional<QString> hostErrorText(const std::optional<QString>& text);
    void resetStreamFigures();
    void tearDownStream();
    void sendWorkspaceRequest(WorkspaceWire wire);
    void showWorkspace(const QString& id);
    void watchStreamStart(QUuid request, bool pausesWhileHostBlocked, bool disconnectsOnExpiry, QString message);
    void watchdogPoll(QUuid request, bool pausesWhileHostBlocked, bool disconnectsOnExpiry, QString message,
                      int counted);
    void failStart(const QString& sentence);

    // Timers.
    void statisticsTick();
    void heartbeatTick();
    void sendPing();
    void scheduleStatistics();
    void scheduleHeartbeat();
    double uptime() const;
    // Runs `fire` after `seconds` on the clock unless the controller is gone first.
    void after(double seconds, std::function<void()> fire);

    // Publishing.
    void setStatus(const QString& text);
    void setError(std::optional<QString> text);
    void setNote(std::optional<QString> text);
    void setConnected(bool value);
    void setStarting(bool value);
    void publish();

    Dependencies d_;

    std::vector<DiscoveredMac> computers_;
    bool connected_ = false;
    bool endedAuthorizedSession_ = false;
    bool connecting_ = false;
    bool isInternetSession_ = false;
    bool offlineContinuation_ = false;
    std::optional<RemoteConnectionTakeover> connectionTakeover_;
    std::optional<SavedMacConnection> savedConnection_;
    QString computerName_ = QStringLiteral("Mac");
    QString status_ = QString::fromUtf8("Looking for nearby computers\u2026");
    std::optional<QString> error_;
    std::optional<QString> note_;
    RemoteDesktopAvailability hostDesktopAvailability_ = RemoteDesktopAvailability::available;

    // The attempt.
    std::optional<SavedMacEndpoint> requestedEndpoint_;
    QString requestedCode_;
    std::optional<QString> requestedAccountDeviceID_;
    std::optional<QString> requestedAccountOwner_;
    std::optional<QString> replacingSessionID_;
    QString remoteNonce_;
    std::optional<RemotePermit> remotePermit_;
    bool remoteAuthorizationSent_ = false;
    std::unique_ptr<LocalDeviceDiscovery> browser_;
    std::shared_ptr<TolmConnection> peer_;
    // The look-up of a saved service for the current attempt.
    std::unique_ptr<BonjourOperation> serviceLookup_;
    QUuid connectionAttempt_ = QUuid::createUuid();
    double lastMessage_ = 0;

    // The picture.
    bool streaming_ = false;
    bool starting_ = false;
    SessionConfiguration configuration_;
    QSize videoSize_;
    std::optional<DesktopSize> actualSize_;
    std::optional<QString> sourceName_;
    std::optional<VideoEncoding> videoEncoding_;
    StreamStatistics statistics_;
    std::vector<RemoteWindow> windows_;
    std::vector<RemoteDisplay> displays_;
    QHash<QString, QImage> appIcons_;
    VideoDecoder legacyDecoder_;
    VideoTrafficMeter trafficMeter_;
    LatencyProbe latencyProbe_;
    bool firstFrameReceived_ = false;
    bool sessionReady_ = false;
    QStringList hostCapabilities_;
    bool awaitingDesktopFrame_ = false;
    std::optional<std::uint32_t> legacyPresentationGeneration_;
    // "stop" messages sent whose "stopped" has not come back yet.
    int stopsAsked_ = 0;
    QUuid startRequest_ = QUuid::createUuid();
    std::optional<DesktopSizeLimits> desktopSizeLimits_;
    bool legacyDesktopLimitsDetected_ = false;

    // Capabilities.
    bool supportsWorkspaces_ = false;
    bool supportsSimultaneousWorkspaces_ = false;
    bool supportsDisplayMirror_ = false;
    bool supportsAppPanels_ = false;
    bool supportsStreamTuning_ = false;
    bool supportsHEVC_ = false;
    bool supportsAdaptiveDesktopVideo_ = false;
    bool supportsRelativeMouse_ = false;
    bool supportsNativeInput_ = false;
    bool supportsWindowsInput_ = false;
    bool supportsTasks_ = false;
    bool supportsLaunchCatalogID_ = false;
    int workspaceLimit_ = 3;
    RemoteKeyboardPlatform remoteKeyboardPlatform_ = RemoteKeyboardPlatform::macOS;
    PointerControlMode pointerMode_ = PointerControlMode::mouse;
    RemoteKeyboardInput keyboardInput_;

    // Workspaces.
    std::vector<RemoteWorkspace> workspaces_;
    std::map<QString, std::shared_ptr<WorkspaceVideoStream>> workspaceStreams_;
    std::optional<QString> activeWorkspaceID_;
    std::optional<QString> displayedWorkspaceID_;
    std::vector<SessionConfiguration> pendingAppConfigurations_;
    bool focusRequest_ = false;
    std::optional<QString> workspaceRequestID_;
    // What the latest workspace request asked, and whether its reply has come: a later report
    // that empties the workspaces answers nothing of ours, so the host ended them.
    QString workspaceRequestOp_;
    bool workspaceRequestAnswered_ = false;
    std::optional<std::uint32_t> streamGeneration_;
    std::optional<std::uint32_t> interruptedWorkspaceGeneration_;

    // History and tasks.
    std::vector<SavedComputer> savedComputers_;
    std::vector<SavedTask> accountRecentTasks_;
    std::optional<QString> activeDeviceID_;
    std::optional<SavedTask> pendingTask_;
    std::optional<SessionConfiguration> resolvedTaskConfiguration_;
    std::optional<QString> launchRequestID_;

    // Timers and pending waits; dropping a handle cancels it.
    std::unique_ptr<DiagnosticsClock::Timer> statisticsTimer_;
    std::unique_ptr<DiagnosticsClock::Timer> heartbeat_;
    std::map<std::uint64_t, std::unique_ptr<DiagnosticsClock::Timer>> waits_;
    std::uint64_t nextWait_ = 0;
    bool shutDown_ = false;
    bool lastSessionVisible_ = false;
    // Feature channels.
    bool channelsStarted_ = false;
    bool gitAttached_ = false;
    // Where the file engine's sends (made on its own queue) are moved to the main thread; gone
    // with the controller.
    std::shared_ptr<QObject> channelMailbox_ = std::make_shared<QObject>();

    // Lets queued work and finished service calls see that the controller is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
