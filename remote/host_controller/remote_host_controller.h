#pragma once

#include "foundation/diagnostics/diagnostics_clock.h"
#include "foundation/secure_storage/secure_data_store.h"
#include "link/wire/desktop_size.h"
#include "link/wire/remote_authorization_wire.h"
#include "link/wire/remote_desktop_availability.h"
#include "link/wire/remote_display.h"
#include "link/wire/remote_permit.h"
#include "link/wire/remote_window.h"
#include "link/wire/session_configuration.h"
#include "link/wire/tolm_message.h"
#include "remote/host_controller/session_operations.h"
#include "remote/host_controller/source_attempt_limiter.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUuid>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace brimvale {

class AccountSession;
class Accessibility;
class Pasteboard;
class BonjourClient;
class BonjourOperation;
class DesktopAccess;
class HostCodeAttemptLimiter;
class InputInjector;
class FileTransferCoordinator;
class DesktopClipboard;
class SharedNoteSession;
class TextClipboard;
class GitHostRouter;
class RemoteMicrophoneHost;
class SystemAudioHost;
class InternetService;
class MediaServices;
class PskListener;
class PskNetwork;
class RemotePermitMonitor;
class RemoteSession;
class RemoteTakeoverHandshake;
class RemoteWorkspaceHost;
class WorkspaceSession;
class TolmConnection;
class UserDefaults;
class WindowList;
struct TolmPacket;

// This computer as the host of remote control: the user's switch, the authorization code, the
// local TLS listener advertised over DNS-SD, the internet link's sessions, and the one controller
// (the peer) with its authorization, "welcome" and session. Further controllers are offered a
// takeover. Lives on the main thread; connection events are moved there.
class RemoteHostController : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 9876;
    // The status when another program holds the listener's port (%1).
    static constexpr const char* kPortTakenText =
        "Could not start remote control: another program is using port %1 on this computer. Quit that "
        "program, then turn remote control off and on again.";
    static constexpr double kTickSeconds = 2;
    static constexpr double kSilenceSeconds = 15;
    static constexpr double kAdoptionDeadline = 120;
    static constexpr double kReadinessDeadline = 60;
    static constexpr qsizetype kLargestControlPayload = 131072;
    static constexpr int kMostTakeovers = 4;
    static constexpr int kMostRejected = 4;
    // How long an opened app is given to show its window before the catalogue answers.
    static constexpr int kLaunchHoldMilliseconds = 1000;
    // How long a controller told that remote control went off has to leave on its own.
    static constexpr int kFarewellMilliseconds = 1000;
    static inline const QString kServiceType = QStringLiteral("_lattenmoor._tcp");
    static inline const QString kRemoteControlKey = QStringLiteral("remoteControlEnabled");
    static inline const QString kPrivacyScreenKey = QStringLiteral("privacyScreenEnabled");
    static inline const QString kGitPeersKey = QStringLiteral("hostGitFromConnectedDevices");

    struct Dependencies {
        AccountSession* account = nullptr;
        InternetService* internet = nullptr;  // none: no internet sessions
        PskNetwork* network = nullptr;
        QHostAddress listenAddress = QHostAddress::Any;
        quint16 port = kDefaultPort;
        std::shared_ptr<BonjourClient> bonjour;  // none: not advertised
        std::shared_ptr<SecureDataStore> codeStorage;
        std::shared_ptr<SecureDataStore> attemptStorage;
        // Where a damaged attempt record is set aside; none: such a record is a storage error.
        std::shared_ptr<SecureDataStore> attemptSetAside;
        UserDefaults* defaults = nullptr;
        std::shared_ptr<DiagnosticsClock> clock;
        // The computer's name; none when the system gives none.
        std::function<std::optional<QString>()> computerName;
        // Whether there is a desktop to show and drive: capture and input need no grant on X11.
        std::function<bool()> desktopPresent;
        QString deviceIdentifier;
        DesktopAccess* desktopAccess = nullptr;
        WindowList* windows = nullptr;
        InputInjector* injector = nullptr;
        // The media of one controller's connection.
        std::function<std::unique_ptr<MediaServices>(std::shared_ptr<TolmConnection>)> makeMedia;
        // Where the internet link finds the signalling service.
        QString serviceAddress;
        // Where installed applications are found for "launchApp"; empty: the standard folders.
        QStringList applicationFolders;
        // False: a host of the older kind, whose App Split streams one workspace at a time (it
        // announces neither "multiAppStreamingV1" nor "multiAppFourV1").
        bool streamsEveryWorkspace = true;
        // The computer-audio side channel and the remote microphone, both made once per process;
        // none: the welcome offers no audio.
        SystemAudioHost* audio = nullptr;
        RemoteMicrophoneHost* microphone = nullptr;
        // The audio channel's listening port, for the reason a welcome gives when it is taken.
        quint16 audioPort = 9879;
        // The feature channels a controller may use; none: that channel is not offered.
        GitHostRouter* git = nullptr;
        std::shared_ptr<FileTransferCoordinator> files;
        // The key of the file-transfer scopes (32 bytes, kept in the credential vault); empty: no
        // resumable batches.
        std::function<QByteArray()> fileTransferKey;
        // The one-shot text clipboard, the two-way desktop clipboard and the shared text, kept for
        // the life of the process and started for each controller; none: that channel is not run.
        TextClipboard* textClipboard = nullptr;
        DesktopClipboard* desktopClipboard = nullptr;
        SharedNoteSession* sharedNote = nullptr;
        // Other applications' accessibility trees and the clipboard, for the assistant-app
        // features of sessions (focused text, app actions, screenshot paste); none: unavailable.
        Accessibility* accessibility = nullptr;
        Pasteboard* pasteboard = nullptr;
        // The physical displays a controller may choose; none: no displays are offered.
        std::function<std::vector<RemoteDisplay>()> displays;
        // The 64 × 64 PNG icon of an application by its id (the window class), at most 32 KiB;
        // none: the icons of the installed desktop entries.
        std::function<std::optional<QByteArray>(const QString& bundleID)> appIcon;
        // A delay on the real clock, for the short pauses between a refusal and the close.
        std::function<void(int milliseconds, std::function<void()>)> after;
    };

    explicit RemoteHostController(Dependencies dependencies, QObject* parent = nullptr);
    ~RemoteHostController() override;

    // ---- Published state ----
    const QString& code() const { return code_; }
    const QString& status() const { return status_; }
    // Whether `status` says something failed (a refused start, a port another program holds), so
    // the page does not show it beside the sign of a working host.
    bool statusIsFailure() const { return statusIsFailure_; }
    const std::optional<QString>& credentialError() const { return credentialError_; }
    const std::optional<QString>& deviceName() const { return deviceName_; }
    bool remoteControlEnabled() const { return remoteControlEnabled_; }
    bool privacyScreenEnabled() const { return privacyScreenEnabled_; }
    bool listening() const { return listening_; }
    // Links of other controllers still in their takeover handshake.
    std::size_t takeoverCount() const { return takeoverPeers_.size(); }
    // Takeover links whose controller's hello waits for the running session's end.
    std::size_t takeoversAwaitingGoodbye() const;
    bool desktopAllowed() const { return desktopAllowed_; }
    const std::optional<SessionConfiguration>& activeConfiguration() const { return activeConfiguration_; }
    const std::optional<DesktopSize>& actualSize() const { return actualSize_; }
    const std::optional<QString>& sourceName() const { return sourceName_; }
    // The App Split workspaces of a controller that announced them; none otherwise.
    RemoteWorkspaceHost* workspaceHost() const { return workspaceHost_.get(); }
    // The stream generation the controller has not confirmed yet; input waits meanwhile.
    std::optional<std::uint32_t> awaitingCapture() const { return awaitingLegacyPresentation_; }
    const std::set<QString>& sentAppIcons() const { return sentAppIcons_; }
    std::int64_t frames() const { return frames_; }
    // The session's clipboards, for the host page; none when not given.
    TextClipboard* textClipboard() const { return d_.textClipboard; }
    DesktopClipboard* desktopClipboard() const { return d_.desktopClipboard; }

    // Remote control on and a desktop to show.
    bool isReady() const;
    bool isControllerConnected() const;
    bool hasPeer() const { return peer_ != nullptr; }
    bool isAuthorized() const { return remotePermit_.has_value(); }
    // The listener's port while it listens (the one picked when port 0 was asked for).
    std::optional<quint16> listenerPort() const;
    // The name the listener is advertised under.
    QString serviceName() const;
    const std::optional<QString>& advertisedName() const { return advertisedName_; }
    // The host's "deviceName": the computer's name, or "My Mac".
    QString hostName() const;

    // ---- Settings ----
    void setRemoteControlEnabled(bool on);
    void setPrivacyScreenEnabled(bool on);
    // "Git from connected devices": off unless the user turns it on.
    bool gitPeersEnabled() const { return gitPeersEnabled_; }
    void setGitPeersEnabled(bool on);
    // The lock button: the privacy screen starts now, or why it could not.
    void requestPrivacyScreen();
    const std::optional<QString>& privacyScreenError() const { return privacyScreenError_; }
    bool privacyScreenActive() const;
    // Tells the controller the desktop's state: the bare state to one that knows the states, a
    // sentence to an older one ("available" only when `force`).
    void sendDesktopAvailability(bool force);
    // After every change of the desktop's state: streams pause while it is blocked and come back
    // after, the controller is told, and the catalogue follows.
    void handleDesktopChange(RemoteDesktopAvailability old, RemoteDesktopAvailability now);
    // The desktop access says its state changed: the change from the last state seen.
    void desktopStateChanged();
    // The windows and displays a controller may choose, with the icons it has not had yet.
    void requestCatalog();
    void refreshPermissions();
    void renewCode();
    void retryCredentialAccess();

    // ---- Session ----
    // Ends the peer's session: every per-peer state cleared, `status` the given text or
    // "Waiting for a connection".
    void endSession(const std::optional<QString>& status);
    // Closes the peer's connection once; its close ends the session.
    void cancelPeer();
    void stopRemoteContent();
    // At quit: the peer cancelled and its session ended; nothing listens or restarts afterwards.
    void shutdown();

    // The hooks of the internet link, also installed on the given service at creation.
    bool acceptInternetConnection(const std::shared_ptr<TolmConnection>& connection);
    void acceptInternetAudio(const std::shared_ptr<TolmConnection>& connection);
    // Computer audio plays only to an authorized controller with a stream on a usable desktop.
    void updateAudioPermission();
    // The audio channel offers a "microphoneAttach" link: taken only for the running stream of
    // this controller, with the channel's token.
    bool acceptMicrophoneAttachment(const std::shared_ptr<TolmConnection>& link, const TolmMessage& message);
    // While the controller's microphone input is being prepared, presses of the pointer and the
    // keyboard wait (with a notice at most every 3 seconds); releases pass.
    bool passesMicrophoneGate(const TolmMessage& message);
    // The feature channels of the controller that said "hello", and their end.
    void startChannels(const TolmMessage& hello);
    void stopChannels();
    // True when the message belonged to a feature channel (taken or dropped).
    bool routeChannelMessage(const TolmMessage& message);
    // Both clipboards pause exactly while someone types the password on the privacy screen, and
    // what was copied meanwhile is not sent afterwards.
    void pauseClipboardsForPrivacy(RemoteDesktopAvailability now);
    // Sends on the current controller's connection from any thread, in order, never after the
    // connection changed.
    std::function<void(const TolmMessage&)> channelSend();
    // The same for a message already encoded, in order with channelSend()'s.
    std::function<void(const QByteArray&)> channelSendEncoded();
    // The desktop clipboard's files go to the controller through file transfer; the completion
    // runs at once when the connection is gone or nothing carries files.
    std::function<void(const QStringList&, const QString&, std::function<void()>)> clipboardUpload();

    // The internet link is going away: its hooks are cleared and it is not called again.
    void forgetInternet();

    // Counted failures of one source (an address or an authenticated device), for tests.
    SourceAttemptLimiter& sourceAttempts() { return sourceAttempts_; }

Q_SIGNALS:
    void changed();
    void deviceNameChanged();

private:
    friend class HostAuthorization;

    // Listener and intake.
    void restartHosting();
    void relaunchListener(QUuid generation);
    void startListener();
    void listenerReady(QUuid generation);
    void acceptLocalConnection(const std::shared_ptr<TolmConnection>& connection, const QString& source);
    void adoptPeer(const std::shared_ptr<TolmConnection>& connection, bool start, const QString& source);
    // Whether a connection arriving now would become the controller: no peer, signed in, ready.
    bool takesNewController() const;
    void receivePacket(const std::shared_ptr<TolmConnection>& connection, const TolmPacket& packet);
    void armAuthorizationDeadline(const std::shared_ptr<TolmConnection>& connection, double seconds);
    void peerClosed(const std::shared_ptr<TolmConnection>& connection, const std::optional<QString>& reason);
    void reportHostState(std::optional<QString> serviceName);
    QString hostStateByRule() const;

    // Code.
    void loadCode();
    void forgetCode();

    // Takeover and rejection.
    void offerTakeover(const std::shared_ptr<TolmConnection>& connection, const QString& source);
    void rejectPeer(const std::shared_ptr<TolmConnection>& connection, const QString& errorCode,
                    std::optional<QString> replacingSessionID = std::nullopt);
    void closeSoon(const std::shared_ptr<TolmConnection>& connection, int milliseconds);
    void bidFarewell();
    void finishFarewell();

    // Messages.
    void handleMessage(const TolmMessage& message, const std::shared_ptr<TolmConnection>& connection);
    void handleHello(const TolmMessage& message);
    void handleLaunchApp(const TolmMessage& message);
    void handleAccountHello(const TolmMessage& message);
    void handleAccountAuthorize(const std::optional<RemoteAuthorizationWire>& auth);
    QCoro::Task<> redeemPermit(std::shared_ptr<TolmConnection> connection, RemoteAuthorizationWire received,
                               RemoteAuthorizationWire challenge, std::int64_t codeVersion);
    void denyController(const QString& errorCode, std::optional<int> httpStatus = std::nullopt);
    QCoro::Task<> beginAuthorizedSession(std::shared_ptr<TolmConnection> connection, RemotePermit permit);
    void sendAccountStatus(bool offline);
    void send(const TolmMessage& message);
    void tick();
    void scheduleTick();
    double nowSeconds() const;

    // Session start and stop.
    void startRequestedSession(const SessionConfiguration& configuration);
    QCoro::Task<> runSessionStart(std::shared_ptr<RemoteSession> retired, SessionConfiguration configuration,
                                  std::weak_ptr<TolmConnection> peer, CancellationToken cancel);
    QCoro::Task<> runSessionStop(std::shared_ptr<RemoteSession> retired, std::weak_ptr<TolmConnection> peer,
                                 CancellationToken cancel);
    void setStatus(const QString& text, bool failure = false);
    std::shared_ptr<RemoteSession> makeSession(const std::shared_ptr<TolmConnection>& connection,
                                               std::optional<QString> workspaceID);

    // App Split, the capture notices and the catalogue.
    void makeWorkspaceHost(const TolmMessage& hello);
    void handleWorkspace(const TolmMessage& message);
    void handleCaptureReady(const TolmMessage& message);
    void handleShowDialogs();
    void sendCaptureChanged(const std::shared_ptr<RemoteSession>& session, std::optional<QString> text);
    void refreshCapture();
    void workspaceWillSwitch(RemoteWorkspaceHost* host);
    void workspaceActiveChanged(RemoteWorkspaceHost* host, const std::weak_ptr<TolmConnection>& peer,
                                WorkspaceSession* active);
    void endWorkspaceHost();
    void listCatalog();
    void sendAppIcons(const std::vector<RemoteWindow>& windows);
    std::optional<QByteArray> appIconFor(const QString& bundleID) const;

    Dependencies d_;
    std::unique_ptr<HostCodeAttemptLimiter> codeAttempts_;
    SourceAttemptLimiter sourceAttempts_;

    QString code_;
    QString status_;
    bool statusIsFailure_ = false;
    std::optional<QString> credentialError_;
    std::optional<QString> deviceName_;
    bool remoteControlEnabled_ = false;
    bool privacyScreenEnabled_ = false;
    bool gitPeersEnabled_ = false;
    std::optional<QString> privacyScreenError_;
    bool desktopAllowed_ = false;
    bool listening_ = false;
    bool codeLoaded_ = false;
    bool shutDown_ = false;
    std::optional<SessionConfiguration> activeConfiguration_;
    std::optional<DesktopSize> actualSize_;
    std::int64_t frames_ = 0;
    std::optional<QString> sourceName_;

    std::unique_ptr<PskListener> listener_;
    std::unique_ptr<BonjourOperation> advertisement_;
    std::optional<QString> advertisedName_;
    QUuid listenerGeneration_ = QUuid::createUuid();

    std::shared_ptr<TolmConnection> peer_;
    // The controller told that remote control went off, until it has left.
    std::shared_ptr<TolmConnection> leaving_;
    QUuid peerID_ = QUuid::createUuid();
    QString peerSource_;
    std::vector<std::unique_ptr<DiagnosticsClock::Timer>> peerDeadlines_;
    std::map<QUuid, std::shared_ptr<TolmConnection>> rejectedPeers_;
    std::map<QUuid, std::shared_ptr<RemoteTakeoverHandshake>> takeoverPeers_;
    std::int64_t codeVersion_ = 0;
    std::optional<RemoteAuthorizationWire> pendingChallenge_;
    std::optional<RemotePermit> remotePermit_;
    std::unique_ptr<RemotePermitMonitor> permitMonitor_;
    bool redeemInProgress_ = false;

    std::shared_ptr<RemoteSession> session_;
    SessionOperations configurationOperations_;
    double lastMessage_ = 0;
    bool clientKnowsDesktopAvailability_ = false;
    bool clientSupportsHEVC_ = false;
    bool clientSupportsAppActions_ = false;
    bool clientSupportsScreenshotPaste_ = false;
    bool clientSupportsMicrophone_ = false;
    bool clientSupportsAppIcons_ = false;
    double lastMicrophoneNotice_ = -1e9;
    std::shared_ptr<RemoteWorkspaceHost> workspaceHost_;
    // Which workspace's computer audio reaches the channel; read on the capture thread.
    std::shared_ptr<std::atomic<const WorkspaceSession*>> audibleWorkspace_ =
        std::make_shared<std::atomic<const WorkspaceSession*>>(nullptr);
    std::uint32_t legacyCaptureGeneration_ = 0;
    std::optional<std::uint32_t> awaitingLegacyPresentation_;
    std::set<QString> sentAppIcons_;
    std::vector<std::weak_ptr<RemoteSession>> workspaceSessions_;
    RemoteDesktopAvailability lastDesktopState_ = RemoteDesktopAvailability::available;
    std::optional<QString> completedLaunchID_;
    // The Git scope of the current controller, while it has one.
    std::optional<QString> gitConnectionID_;
    bool channelsStarted_ = false;
    // Receives what feature engines send from their own threads; lives until those sends are in.
    std::shared_ptr<QObject> channelMailbox_{new QObject, [](QObject* mailbox) { mailbox->deleteLater(); }};
    // Read by the audio capture thread: computer audio may play now.
    std::shared_ptr<std::atomic<bool>> audioAllowed_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<DiagnosticsClock::Timer> tickTimer_;
    std::uint64_t nextPingID_ = 1;
    // Lets queued work see that the controller is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brimvale
