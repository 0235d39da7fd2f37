// The messages of the host's peer by phase, the controller's introduction, the single-stream
// session's start and stop, and the end of a session.
#include "remote/host_controller/remote_host_controller.h"

#include "core/error.h"
#include "core/launch.h"
#include "core/logging.h"
#include "link/authorization/remote_permit_monitor.h"
#include "link/authorization/remote_takeover_handshake.h"
#include "link/connection/tolm_connection.h"
#include "link/internet/internet_service.h"
#include "link/wire/key_events.h"
#include "media/remote_microphone_host.h"
#include "media/system_audio_host.h"
#include "platform/bonjour/bonjour_client.h"
#include "platform/net/psk_network.h"
#include "remote/host/desktop_access.h"
#include "remote/host/media_services.h"
#include "remote/host/remote_session.h"
#include "remote/host/remote_workspace_host.h"
#include "remote/host_controller/desktop_application_launcher.h"
#include "remote/host_controller/host_status_text.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>
#include <utility>

namespace brimvale {

namespace {

// No default case, so a compiler can warn when a new selection lacks a label; the empty string is
// for a value outside the enumeration.
QString modeLabel(CaptureSelection selection) {
    switch (selection) {
    case CaptureSelection::desktop:
        return QStringLiteral("Virtual desktop");
    case CaptureSelection::application:
        return QStringLiteral("App Windows");
    case CaptureSelection::window:
        return QStringLiteral("Window");
    case CaptureSelection::display:
        return QStringLiteral("Desktop");
    case CaptureSelection::appPanels:
        return QStringLiteral("App Split");
    }
    return QString();
}

// Stops a session that no longer streams to anyone: capture, then the session, then its display.
QCoro::Task<> retireSession(std::shared_ptr<RemoteSession> session) {
    if (!session) {
        co_return;
    }
    try {
        // A failed capture stop is swallowed, since the session must still be stopped and its
        // display released.
        co_await session->stopStream();
    } catch (const std::exception&) {
    }
    session->stop(true);
    QCoro::Task<> releasing = session->releaseDisplay();
    co_await releasing;
}

}  // namespace

// A row of gates: the permit, the hello, then control messages, channels, the blocked desktop, the
// changed capture and the microphone. The order is the rule for what works when. While the desktop
// is blocked, ping, stop, Git and files are still served because they are handled above that gate;
// pointer and key input stands below it and is dropped.
void RemoteHostController::handleMessage(const TolmMessage& message,
                                         const std::shared_ptr<TolmConnection>& connection) {
    // Counts for messages that are dropped further down too: whatever is received is a sign of
    // life.
    lastMessage_ = nowSeconds();
    const QString& type = message.type;
    if (!remotePermit_) {
        // Before a permit only the account handshake and a goodbye are taken.
        if (type == tolm_types::kAccountHello) {
            handleAccountHello(message);
        } else if (type == tolm_types::kAccountAuthorize) {
            handleAccountAuthorize(message.remoteAuth);
        } else if (type == tolm_types::kDisconnect) {
            // Cancelled before endSession, which resets peer_ and ends this class's hold on the
            // link.
            connection->cancel();
            endSession(std::nullopt);
        }
        return;
    }
    // Between permit and hello only these four types pass, because handlers below rely on
    // deviceName_ and the announced capabilities.
    if (!deviceName_ && type != tolm_types::kHello && type != tolm_types::kDisconnect &&
        type != tolm_types::kPing && type != tolm_types::kPong) {
        return;
    }
    if (type == tolm_types::kHello) {
        // A repeated hello is ignored, so the capabilities and channels stay those of the first.
        if (!deviceName_) {
            handleHello(message);
        }
        return;
    }
    if (type == tolm_types::kDisconnect) {
        connection->cancel();
        endSession(std::nullopt);
        return;
    }
    if (type == tolm_types::kPing) {
        TolmMessage pong{QString(tolm_types::kPong)};
        pong.pingID = message.pingID;
        send(pong);
        return;
    }
    if (type == tolm_types::kPong) {
        return;
    }
    if (type == tolm_types::kWorkspace) {
        handleWorkspace(message);
        return;
    }
    if (type == QStringLiteral("showDialogs")) {
        handleShowDialogs();
        return;
    }
    if (type == tolm_types::kCatalog) {
        requestCatalog();
        return;
    }
    if (type == QStringLiteral("captureReady")) {
        handleCaptureReady(message);
        return;
    }
    if (type == tolm_types::kStart) {
        // App Split's workspaces are started through "workspace" requests.
        if (!message.configuration || workspaceHost_) {
            return;
        }
        // A controller that doesn't know the desktop states is answered with "stopped" and a
        // sentence in place of a start; one that knows them goes on to the start even while
        // blocked.
        if (!clientKnowsDesktopAvailability_ && d_.desktopAccess != nullptr && d_.desktopAccess->isBlocked()) {
            send(TolmMessage(QString(tolm_types::kStopped)));
            sendDesktopAvailability(false);
            return;
        }
        startRequestedSession(*message.configuration);
        return;
    }
    if (type == tolm_types::kStop) {
        stopRemoteContent();
        return;
    }
    if (type == QStringLiteral("launchApp")) {
        handleLaunchApp(message);
        return;
    }
    if (routeChannelMessage(message)) {
        return;
    }
    if (d_.desktopAccess != nullptr && d_.desktopAccess->isBlocked()) {
        return;
    }
    // Until the controller has shown the changed capture, only a keyframe request and the
    // release of held input reach the session.
    if (awaitingLegacyPresentation_ && type != tolm_types::kKeyframe && type != QStringLiteral("releaseInput")) {
        return;
    }
    if (!passesMicrophoneGate(message)) {
        return;
    }
    if (workspaceHost_) {
        workspaceHost_->routeInput(message);
    } else if (session_) {
        session_->handleMessage(message);
    }
}

// Returns whether the message may go on. Pointer and key input is held back if the controller
// announced microphone support and the host's microphone input is neither prepared nor
// unavailable; other types pass.
bool RemoteHostController::passesMicrophoneGate(const TolmMessage& message) {
    static const QStringList kInputTypes = {QStringLiteral("pointer"), QStringLiteral("mouse"),
                                            QStringLiteral("key"), QStringLiteral("keyboard")};
    // A microphone that could not be prepared holds nothing back: remote input matters more
    // than the microphone, and the controller has been told it has none.
    if (!clientSupportsMicrophone_ || d_.microphone == nullptr || d_.microphone->inputPrepared() ||
        d_.microphone->inputUnavailable() || !kInputTypes.contains(message.type)) {
        return true;
    }
    // Releases always pass, so nothing stays held while the input is being prepared.
    const QString phase = message.phase.value_or(QString());
    if (phase == QStringLiteral("up") || phase == QStringLiteral("reset") ||
        (message.hardwareKey && message.hardwareKey->phase == HardwareKeyEvent::Phase::up)) {
        return true;
    }
    const double now = nowSeconds();
    // One notice in three seconds at most: after one at 100.0, input at 101.5 is dropped silently
    // and input at 103.0 brings the next.
    if (now - lastMicrophoneNotice_ >= 3) {
        lastMicrophoneNotice_ = now;
        TolmMessage notice{QStringLiteral("sessionNotice")};
        notice.text = d_.microphone->inputError().value_or(
            QStringLiteral("Preparing the remote microphone input. Please try again in a moment."));
        send(notice);
    }
    return false;
}

// Completes the introduction after the permit. A wrong protocol version ends the session with an
// explanation; otherwise the capabilities become flags, the channels and, where announced, the
// workspaces start, and the catalogue is requested once all that is in place.
void RemoteHostController::handleHello(const TolmMessage& message) {
    if (message.version != kTolmProtocolVersion) {
        if (peer_) {
            TolmMessage error{QString(tolm_types::kError)};
            error.text = QStringLiteral("These app versions are incompatible. Update Brimvale on both devices.");
            send(error);
            closeSoon(peer_, 100);
        }
        endSession(std::nullopt);
        return;
    }
    // Having a name is what marks the hello as done: handleMessage, sendDesktopAvailability and
    // routeChannelMessage test it. The fallback gets a nameless controller past those tests, and
    // the name must be set before the calls below.
    deviceName_ = message.deviceName.value_or(QStringLiteral("Remote device"));
    const QStringList capabilities = message.capabilities.value_or(QStringList());
    clientKnowsDesktopAvailability_ = capabilities.contains(QStringLiteral("macDesktopAvailabilityV1"));
    clientSupportsHEVC_ = capabilities.contains(QStringLiteral("hevc"));
    clientSupportsAppActions_ = capabilities.contains(QStringLiteral("appActionsV1"));
    clientSupportsScreenshotPaste_ = capabilities.contains(QStringLiteral("screenshotPasteV1"));
    clientSupportsMicrophone_ = capabilities.contains(QStringLiteral("remoteMicrophoneV1"));
    clientSupportsAppIcons_ = capabilities.contains(QStringLiteral("appIcons"));
    startChannels(message);
    if (peer_) {
        peer_->updateAdaptiveVideoSupport(message);
    }
    // With a workspace host in place handleMessage ignores "start"; streams then begin through
    // "workspace".
    if (capabilities.contains(QStringLiteral("multiAppV1"))) {
        makeWorkspaceHost(message);
    }
    if (d_.desktopAccess != nullptr) {
        // A privacy screen asked for in the settings comes up with the controller; a change of
        // state it brings is told through the change itself.
        const RemoteDesktopAvailability before = d_.desktopAccess->state();
        d_.desktopAccess->setPrivacyRequested(privacyScreenEnabled_);
        if (d_.desktopAccess->state() == before) {
            sendDesktopAvailability(false);
        }
    }
    requestCatalog();
    Q_EMIT deviceNameChanged();
    Q_EMIT changed();
}

// A controller that knows the states gets the raw value each time. For the others the state is put
// into words, and force matters only for them, when the desktop is available: without it nothing
// is sent, so an ordinary hello brings no notice.
void RemoteHostController::sendDesktopAvailability(bool force) {
    if (!peer_ || !deviceName_ || d_.desktopAccess == nullptr) {
        return;
    }
    const RemoteDesktopAvailability state = d_.desktopAccess->state();
    if (clientKnowsDesktopAvailability_) {
        TolmMessage message{QStringLiteral("desktopState")};
        message.phase = rawValue(state);
        send(message);
        return;
    }
    std::optional<QString> sentence;
    switch (state) {
        case RemoteDesktopAvailability::available:
            if (force) {
                send(TolmMessage(QStringLiteral("sessionNotice")));
            }
            return;
        case RemoteDesktopAvailability::privacyScreen: {
            TolmMessage notice{QStringLiteral("sessionNotice")};
            notice.text = QStringLiteral("Privacy Screen is on. The Mac\u2019s displays are covered.");
            send(notice);
            return;
        }
        case RemoteDesktopAvailability::privacyAuthentication:
            // The sentences of this case and the next three go out as an error below; the two
            // cases above return on their own.
            sentence = QStringLiteral("Someone is unlocking Privacy Screen on the Mac. Remote control is paused.");
            break;
        case RemoteDesktopAvailability::privacySecureInput:
            sentence = QStringLiteral(
                "Secure Keyboard Entry is active on the Mac. Remote control will resume when it ends.");
            break;
        case RemoteDesktopAvailability::privacyUnavailable:
            sentence = QStringLiteral(
                "Privacy Screen could not start. Check Input Monitoring and Accessibility on the Mac.");
            break;
        case RemoteDesktopAvailability::systemLocked:
            sentence = QStringLiteral("The Mac is locked. Unlock it locally to resume the remote desktop.");
            break;
    }
    TolmMessage error{QString(tolm_types::kError)};
    error.text = sentence;
    send(error);
}

void RemoteHostController::handleLaunchApp(const TolmMessage& message) {
    if (!peer_ || (!clientKnowsDesktopAvailability_ && d_.desktopAccess != nullptr && d_.desktopAccess->isBlocked())) {
        return;
    }
    std::optional<QString> requestID;
    // An identifier that isn't a UUID is dropped, not refused: the app can still be launched, but
    // errors and completedLaunchID_ then carry no identifier.
    if (message.launchRequestID && !QUuid::fromString(*message.launchRequestID).isNull()) {
        requestID = message.launchRequestID;
    }
    const auto fail = [this, &requestID](const QString& text) {
        TolmMessage error{QString(tolm_types::kError)};
        error.text = text;
        error.launchRequestID = requestID;
        send(error);
    };
    const DesktopApplicationLauncher launcher(d_.applicationFolders.isEmpty()
                                                  ? DesktopApplicationLauncher::standardFolders()
                                                  : d_.applicationFolders);
    // What the controller sends is only looked up through the launcher; a text without an entry
    // launches nothing. A missing text is looked up as an empty one.
    const std::optional<QString> entry = launcher.entryFor(message.text.value_or(QString()));
    if (!entry) {
        fail(QStringLiteral("This app is unavailable. Choose another task."));
        return;
    }
    if (!DesktopApplicationLauncher::launch(*entry)) {
        fail(QStringLiteral("Could not open this app. Check the host computer."));
        return;
    }
    // An app shows its first window a moment after it starts; the catalogue that tells the
    // controller its opening is done waits that moment, for the same controller only.
    QPointer<RemoteHostController> self(this);
    const std::weak_ptr<TolmConnection> connection = peer_;
    d_.after(kLaunchHoldMilliseconds, [self, connection, requestID] {
        const auto live = connection.lock();
        if (self.isNull() || !live || self->peer_ != live) {
            return;
        }
        // Set before the request, so that the catalogue asked for here can name the launch.
        self->completedLaunchID_ = requestID;
        self->requestCatalog();
    });
}

// ---- Session start and stop ----

void RemoteHostController::startRequestedSession(const SessionConfiguration& configuration) {
    if (!peer_) {
        return;
    }
    // The newest request counts, so operations enqueued earlier are cancelled before this one
    // joins them.
    configurationOperations_.cancelAll();
    setStatus(QString::fromUtf8("Preparing remote desktop…"));
    // Moving the session out empties session_ at once, so input and late callbacks no longer act
    // on the old stream while it waits to be retired.
    std::shared_ptr<RemoteSession> retired = std::move(session_);
    const std::weak_ptr<TolmConnection> peer = peer_;
    QPointer<RemoteHostController> self(this);
    configurationOperations_.enqueue(
        [self, retired, configuration, peer](CancellationToken cancel) -> QCoro::Task<> {
            // Even without the controller the old session must be wound up, as its capture and
            // display would otherwise stay.
            if (self.isNull()) {
                co_await retireSession(retired);
                co_return;
            }
            co_await self->runSessionStart(retired, configuration, peer, cancel);
        });
}

// Retires the old session, then starts the new one. Each wait can see the controller destroyed,
// the peer replaced or the operation cancelled, so these are looked at again afterwards, and a
// session that lost its place is retired instead of announced.
QCoro::Task<> RemoteHostController::runSessionStart(std::shared_ptr<RemoteSession> retired,
                                                    SessionConfiguration configuration,
                                                    std::weak_ptr<TolmConnection> peer, CancellationToken cancel) {
    QPointer<RemoteHostController> self(this);
    co_await retireSession(std::move(retired));
    const auto connection = peer.lock();
    // Tested after the retirement, so a cancelled start still winds up the session it was given.
    if (self.isNull() || cancel.isCancelled() || !connection || self->peer_ != connection || !self->d_.makeMedia) {
        co_return;
    }
    std::shared_ptr<RemoteSession> session = self->makeSession(connection, std::nullopt);
    const std::weak_ptr<RemoteSession> weakSession = session;
    // Weak pointers, because the session stores this callback and a strong one to itself would
    // keep it alive for good. Failures of a session that has been replaced are ignored.
    session->setOnFailure([self, weakSession, peer](QString text) {
        const auto failed = weakSession.lock();
        const auto live = peer.lock();
        if (self.isNull() || !failed || !live || self->session_ != failed || self->peer_ != live) {
            return;
        }
        TolmMessage error{QString(tolm_types::kError)};
        error.text = text;
        self->send(error);
        self->stopRemoteContent();
        // Set last, as stopRemoteContent can write a status of its own.
        self->setStatus(hostStatusText(text), true);
    });
    // In place before start is awaited: the failure and frame callbacks act only for the session
    // held in session_.
    self->session_ = session;
    self->awaitingLegacyPresentation_.reset();
    const QString deviceName = self->deviceName_.value_or(QStringLiteral("Remote device"));
    std::optional<DesktopSize> size;
    QString failure;
    try {
        size = co_await session->start(configuration, deviceName, self->clientSupportsHEVC_);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
        if (const auto* described = dynamic_cast<const Error*>(&error)) {
            failure = described->message();
        }
    }
    // A start that succeeded but was cancelled meanwhile takes the failure path below, where the
    // session is retired and, because of the cancellation, nothing is reported.
    if (size && cancel.isCancelled()) {
        size.reset();
    }
    if (self.isNull()) {
        co_await retireSession(session);
        co_return;
    }
    if (!size) {
        co_await retireSession(session);
        if (self.isNull()) {
            co_return;
        }
        // During the waits a newer start may have put its own session here; that one must stay.
        if (self->session_ == session) {
            self->session_.reset();
        }
        if (self->peer_ == connection && !cancel.isCancelled()) {
            self->activeConfiguration_.reset();
            self->setStatus(hostStatusText(failure), true);
            TolmMessage error{QString(tolm_types::kError)};
            error.text = failure;
            self->send(error);
        }
        co_return;
    }
    // The session started, but the controller left or another request took over: it is retired
    // without "started".
    if (self->peer_ != connection || self->session_ != session) {
        co_await retireSession(session);
        co_return;
    }
    self->activeConfiguration_ = configuration;
    self->actualSize_ = size;
    self->sourceName_ = session->sourceName();
    self->setStatus(QString::fromUtf8("Remote control \u00b7 ") + modeLabel(configuration.selection));
    TolmMessage started{QString(tolm_types::kStarted)};
    started.sourceName = session->sourceName();
    started.configuration = configuration;
    started.size = size;
    // Asked for 1280 by 800 and given 1440 by 800, the widths differ and the controller gets the
    // explanation; with equal sizes text stays unset.
    if (size->width != configuration.size.width || size->height != configuration.size.height) {
        started.text = QString::fromUtf8(
            "The desktop was enlarged to fit the app\u2019s minimum window size. The view scales "
            "automatically.");
    }
    started.encoding = session->videoEncoding();
    self->send(started);
    // After "started": the controller clears its notices when a stream starts, and a preparation
    // that fails at once reports before this returns.
    if (self->clientSupportsMicrophone_ && self->d_.microphone != nullptr) {
        self->d_.microphone->prepareInput();
    }
}

// Builds a session for one connection, with a workspaceID for a workspace and without one for the
// single stream. It neither starts the session nor puts it into session_; that is left to the
// caller.
std::shared_ptr<RemoteSession> RemoteHostController::makeSession(
    const std::shared_ptr<TolmConnection>& connection, std::optional<QString> workspaceID) {
    // The session's media live exactly as long as the session.
    MediaServices* media = d_.makeMedia(connection).release();
    const std::weak_ptr<TolmConnection> peer = connection;
    RemoteSession::Dependencies dependencies;
    // Once the connection is gone messages are dropped, and a failed send is swallowed, so a
    // broken link doesn't throw into the session's own work.
    dependencies.send = [peer](const TolmMessage& message) {
        if (const auto live = peer.lock()) {
            try {
                live->send(message);
            } catch (const std::exception&) {
            }
        }
    };
    dependencies.desktopAccess = d_.desktopAccess;
    dependencies.media = media;
    dependencies.windows = d_.windows;
    dependencies.injector = d_.injector;
    dependencies.ownProcessID = QCoreApplication::applicationPid();
    dependencies.accessibility = d_.accessibility;
    dependencies.pasteboard = d_.pasteboard;
    if (d_.defaults != nullptr) {
        dependencies.assistantApps = AssistantAppIds::fromSettings(*d_.defaults);
    }
    // Evaluated at the moment of the call, so it follows the present controller's support and the
    // microphone's state instead of those at creation.
    dependencies.canStartVoice = [controller = QPointer<RemoteHostController>(this)] {
        return !controller.isNull() && controller->clientSupportsMicrophone_ && controller->d_.microphone != nullptr &&
               controller->d_.microphone->canStartVoice();
    };
    const bool isWorkspace = workspaceID.has_value();
    std::shared_ptr<RemoteSession> session(
        new RemoteSession(std::move(dependencies), std::move(workspaceID), clientSupportsAppActions_,
                          clientSupportsScreenshotPaste_),
        [media](RemoteSession* ended) {
            // The session goes first, since it was given the media pointer and may still use it
            // while it is destroyed. release() above ended the smart pointer's ownership, so this
            // deleter is what frees the media.
            delete ended;
            delete media;
        });
    // Computer audio of every stream of the session goes to the audio channel, a restarted one's
    // too; of the workspaces only the one in front is heard.
    if (SystemAudioHost* audio = d_.audio) {
        if (isWorkspace) {
            const RemoteSession* raw = session.get();
            // raw is only compared, never followed. A shared pointer here would make the session
            // own itself through its own handler.
            session->setOnAudio([audio, audible = audibleWorkspace_, raw](QByteArray payload) {
                if (audible->load() == raw) {
                    audio->sendAudio(payload);
                }
            });
        } else {
            session->setOnAudio([audio](QByteArray payload) { audio->sendAudio(payload); });
        }
    }
    QPointer<RemoteHostController> self(this);
    const std::weak_ptr<RemoteSession> weakSession = session;
    session->setOnFrames([self, weakSession](std::int64_t count) {
        // Without the null test an empty session_ would equal an expired weak pointer, and a late
        // count could overwrite the zero set when the session stopped.
        if (!self.isNull() && self->session_ && self->session_ == weakSession.lock()) {
            self->frames_ = count;
        }
    });
    return session;
}

// Ends what is shown and keeps the controller connected, unlike endSession. With a workspace host
// the stop goes through a "stop" request and the rest of the method is skipped.
void RemoteHostController::stopRemoteContent() {
    awaitingLegacyPresentation_.reset();
    if (d_.microphone != nullptr) {
        d_.microphone->stopInput();
    }
    if (workspaceHost_) {
        // The workspaces end as if the controller had asked: their windows and displays are put
        // back, and the reply tells the controller there is nothing left to show.
        WorkspaceWire stop;
        stop.op = QStringLiteral("stop");
        stop.requestID =
            workspaceHost_->latestRequest().value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
        workspaceHost_->handleRequest(stop);
        return;
    }
    if (d_.audio != nullptr) {
        d_.audio->stop(false);
    }
    // Cancels a start under way; runSessionStart notices after its wait and retires its session
    // itself.
    configurationOperations_.cancelAll();
    std::shared_ptr<RemoteSession> retired = std::move(session_);
    activeConfiguration_.reset();
    actualSize_.reset();
    sourceName_.reset();
    frames_ = 0;
    setStatus(isControllerConnected() ? QStringLiteral("Connected. Choose remote content on your controller.")
                                      : QStringLiteral("Waiting for a connection"));
    const std::weak_ptr<TolmConnection> peer = peer_;
    QPointer<RemoteHostController> self(this);
    configurationOperations_.enqueue([self, retired, peer](CancellationToken cancel) -> QCoro::Task<> {
        // "stopped" follows only when the old session is wound up. If a newer start has cancelled
        // this operation, it isn't sent, as it would contradict the stream that is about to begin.
        co_await retireSession(retired);
        const auto connection = peer.lock();
        if (!self.isNull() && !cancel.isCancelled() && connection && self->peer_ == connection) {
            self->send(TolmMessage(QString(tolm_types::kStopped)));
        }
    });
}

// ---- End of a session ----

void RemoteHostController::endSession(const std::optional<QString>& status) {
    // Read before the reset below, so that deviceNameChanged is emitted only if there was a name.
    const bool hadName = deviceName_.has_value();
    peer_.reset();
    // A new identifier on each end lets the takeover hooks tell that the session they were made
    // for is over.
    peerID_ = QUuid::createUuid();
    peerSource_.clear();
    peerDeadlines_.clear();
    pendingChallenge_.reset();
    remotePermit_.reset();
    redeemInProgress_ = false;
    if (permitMonitor_) {
        permitMonitor_->stop();
        permitMonitor_.reset();
    }
    deviceName_.reset();
    clientKnowsDesktopAvailability_ = false;
    clientSupportsHEVC_ = false;
    clientSupportsAppActions_ = false;
    clientSupportsScreenshotPaste_ = false;
    clientSupportsMicrophone_ = false;
    clientSupportsAppIcons_ = false;
    awaitingLegacyPresentation_.reset();
    sentAppIcons_.clear();
    completedLaunchID_.reset();
    stopChannels();
    if (d_.audio != nullptr) {
        d_.audio->stop(true);
    }
    if (d_.microphone != nullptr) {
        d_.microphone->stopInput();
    }
    // Cancel first, then queue the retirement; the other way round cancelAll would hit the
    // retirement too.
    configurationOperations_.cancelAll();
    endWorkspaceHost();
    if (std::shared_ptr<RemoteSession> retired = std::move(session_)) {
        configurationOperations_.enqueue(
            [retired](CancellationToken) -> QCoro::Task<> { co_await retireSession(retired); });
    }
    activeConfiguration_.reset();
    actualSize_.reset();
    sourceName_.reset();
    frames_ = 0;
    setStatus(status.value_or(QStringLiteral("Waiting for a connection")));
    if (hadName) {
        Q_EMIT deviceNameChanged();
    }
    // A hello of the same controller that came before its goodbye waits for this; later, since
    // a takeover ends the session only to adopt its newcomer next.
    if (!takeoverPeers_.empty()) {
        QPointer<RemoteHostController> self(this);
        postToMainThread([self] {
            if (self.isNull()) {
                return;
            }
            // Copied first, so the loop that calls sessionEnded doesn't depend on takeoverPeers_
            // staying unchanged meanwhile. The copies also keep each handshake alive through its
            // call.
            std::vector<std::shared_ptr<RemoteTakeoverHandshake>> waiting;
            for (const auto& [key, handshake] : self->takeoverPeers_) {
                waiting.push_back(handshake);
            }
            for (const std::shared_ptr<RemoteTakeoverHandshake>& handshake : waiting) {
                handshake->sessionEnded();
            }
        });
    }
}

void RemoteHostController::shutdown() {
    // Nothing waits at quit: the workspaces end at once.
    if (const std::shared_ptr<RemoteWorkspaceHost> host = std::move(workspaceHost_)) {
        host->endHostNow();
        session_.reset();
    } else if (session_) {
        // The single session's windows too: its retirement, queued below, may not get to run
        // before the process ends.
        session_->stop(true);
        session_->releaseDisplayNow();
    }
    // Comes before endSession, which forgets the peer that is to be cancelled.
    cancelPeer();
    endSession(std::nullopt);
    if (leaving_) {
        finishFarewell();
    }
    shutDown_ = true;
    tickTimer_.reset();
    listener_.reset();
    advertisement_.reset();
    listening_ = false;
    // endSession may have posted a task over this map; if that still runs later, the map is empty
    // and nobody is told.
    takeoverPeers_.clear();
    forgetInternet();
}

}  // namespace brimvale

namespace brimvale {

// Clears both callbacks before giving up the pointer, so the service no longer calls into this
// controller through them. The service isn't destroyed here, and a second call finds null and does
// nothing.
void RemoteHostController::forgetInternet() {
    if (d_.internet != nullptr) {
        d_.internet->onIncoming = nullptr;
        d_.internet->onIncomingAudio = nullptr;
        d_.internet = nullptr;
    }
}

}  // namespace brimvale
