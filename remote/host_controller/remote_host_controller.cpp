#include "remote/host_controller/remote_host_controller.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "core/launch.h"
#include "core/logging.h"
#include "core/user_defaults.h"
#include "foundation/connections/host_pairing_code_store.h"
#include "foundation/connections/six_digit_code.h"
#include "link/authorization/host_code_attempt_limiter.h"
#include "link/authorization/remote_permit_monitor.h"
#include "link/authorization/remote_takeover_handshake.h"
#include "link/connection/tolm_connection.h"
#include "link/internet/internet_service.h"
#include "media/remote_microphone_host.h"
#include "media/system_audio_host.h"
#include "platform/bonjour/bonjour_client.h"
#include "platform/net/net_error.h"
#include "platform/net/psk_network.h"
#include "remote/host/desktop_access.h"
#include "remote/host/media_services.h"
#include "remote/host/remote_session.h"
#include "remote/host/remote_workspace_host.h"
#include "sharing/clipboard/clipboard_routing.h"

#include <QTimer>

#include <exception>
#include <utility>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcHost, "brimvale.host")

}  // namespace

RemoteHostController::RemoteHostController(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      d_(std::move(dependencies)),
      sourceAttempts_([clock = d_.clock] { return clock->continuousSeconds(); }),
      status_(QStringLiteral("Starting…")) {
    codeAttempts_ = std::make_unique<HostCodeAttemptLimiter>(
        d_.attemptStorage, [clock = d_.clock] { return clock->now(); }, d_.attemptSetAside);
    if (!d_.after) {
        d_.after = [](int milliseconds, std::function<void()> fn) {
            QTimer::singleShot(milliseconds, std::move(fn));
        };
    }
    remoteControlEnabled_ = d_.defaults->boolValue(kRemoteControlKey, false);
    privacyScreenEnabled_ = d_.defaults->boolValue(kPrivacyScreenKey, false);
    gitPeersEnabled_ = d_.defaults->boolValue(kGitPeersKey, false);
    lastMessage_ = nowSeconds();
    if (d_.textClipboard != nullptr && d_.desktopClipboard != nullptr) {
        linkClipboards(*d_.textClipboard, *d_.desktopClipboard);
    }

    if (d_.internet != nullptr) {
        const std::weak_ptr<bool> alive = alive_;
        d_.internet->onIncoming = [this, alive](std::shared_ptr<TolmConnection> connection) {
            return !alive.expired() && acceptInternetConnection(connection);
        };
        d_.internet->onIncomingAudio = [this, alive](std::shared_ptr<TolmConnection> connection) {
            if (!alive.expired()) {
                acceptInternetAudio(connection);
            }
        };
    }
    if (d_.audio != nullptr) {
        const std::weak_ptr<bool> alive = alive_;
        d_.audio->allowsPlayback = [allowed = audioAllowed_] { return allowed->load(); };
        d_.audio->onEnabled = [this, alive](bool enabled) {
            if (!alive.expired() && session_) {
                launch(session_->setAudioEnabled(enabled), [](std::exception_ptr) {});
            }
        };
        d_.audio->onOtherAttachment = [this, alive](std::shared_ptr<TolmConnection> link, const TolmMessage& message) {
            return !alive.expired() && acceptMicrophoneAttachment(link, message);
        };
        connect(this, &RemoteHostController::changed, this, &RemoteHostController::updateAudioPermission);
    }
    if (d_.microphone != nullptr) {
        const std::weak_ptr<bool> alive = alive_;
        // Input no longer waits for a microphone that could not be prepared; the controller is
        // told why it has none, once per preparation.
        // The notice goes after what the current turn sends ("started", a workspace's state),
        // which the controller takes as the end of earlier notices.
        d_.microphone->setPreparationFailureHandler([this, alive](const QString& text) {
            QTimer::singleShot(0, this, [this, alive, text] {
                if (!alive.expired() && peer_ && deviceName_ && clientSupportsMicrophone_) {
                    TolmMessage notice{QStringLiteral("sessionNotice")};
                    notice.text = text;
                    send(notice);
                }
            });
        });
    }
    if (d_.desktopAccess != nullptr) {
        lastDesktopState_ = d_.desktopAccess->state();
    }
    refreshPermissions();

    connect(d_.account, &AccountSession::isSignedInChanged, this, [this](bool signedIn) {
        if (shutDown_) {
            return;
        }
        if (signedIn) {
            loadCode();
            if (remoteControlEnabled_) {
                restartHosting();
                if (d_.internet != nullptr) {
                    d_.internet->enable(d_.serviceAddress);
                }
            } else {
                setStatus(QStringLiteral("Turn on remote control on this computer"));
            }
            return;
        }
        listener_.reset();
        advertisement_.reset();
        listening_ = false;
        cancelPeer();
        endSession(std::nullopt);
        setStatus(QStringLiteral("Sign in to Brimvale first"));
    });
    connect(d_.account, &AccountSession::deletedHostCredentialVersionChanged, this, [this] { forgetCode(); });
    // The current sign-in state counts as the first change.
    if (d_.account->isSignedIn()) {
        loadCode();
        if (remoteControlEnabled_) {
            restartHosting();
            if (d_.internet != nullptr) {
                d_.internet->enable(d_.serviceAddress);
            }
        } else {
            setStatus(QStringLiteral("Turn on remote control on this computer"));
        }
    } else {
        setStatus(QStringLiteral("Sign in to Brimvale first"));
    }
    scheduleTick();
}

RemoteHostController::~RemoteHostController() {
    *alive_ = false;
    // The workspaces' windows go back where they were before anything of theirs is freed.
    if (workspaceHost_) {
        workspaceHost_->endHostNow();
    }
    if (d_.audio != nullptr) {
        audioAllowed_->store(false);
        d_.audio->onEnabled = nullptr;
        d_.audio->onOtherAttachment = nullptr;
        d_.audio->stop(true);
    }
    if (d_.microphone != nullptr) {
        d_.microphone->setPreparationFailureHandler(nullptr);
        d_.microphone->stopInput();
    }
    if (d_.internet != nullptr) {
        d_.internet->onIncoming = nullptr;
        d_.internet->onIncomingAudio = nullptr;
    }
    takeoverPeers_.clear();
    if (peer_) {
        peer_->cancel();
    }
    for (auto& [key, connection] : rejectedPeers_) {
        connection->cancel();
    }
    permitMonitor_.reset();
}

double RemoteHostController::nowSeconds() const {
    return d_.clock->continuousSeconds();
}

void RemoteHostController::setStatus(const QString& text, bool failure) {
    status_ = text;
    statusIsFailure_ = failure;
    Q_EMIT changed();
}

// ---- Readiness and settings ----

bool RemoteHostController::isReady() const {
    return remoteControlEnabled_ && desktopAllowed_;
}

bool RemoteHostController::isControllerConnected() const {
    return peer_ != nullptr && deviceName_.has_value();
}

QString RemoteHostController::hostName() const {
    const std::optional<QString> name = d_.computerName ? d_.computerName() : std::nullopt;
    return name && !name->isEmpty() ? *name : QStringLiteral("My Mac");
}

QString RemoteHostController::serviceName() const {
    return hostName() + QString::fromUtf8(" \u00b7 Lattenmoor");
}

std::optional<quint16> RemoteHostController::listenerPort() const {
    return listener_ ? std::optional(listener_->port()) : std::nullopt;
}

void RemoteHostController::refreshPermissions() {
    const bool wasReady = isReady();
    desktopAllowed_ = d_.desktopPresent ? d_.desktopPresent() : true;
    if (isReady() != wasReady) {
        restartHosting();
    }
    Q_EMIT changed();
}

void RemoteHostController::setRemoteControlEnabled(bool on) {
    if (!d_.account->isSignedIn() || shutDown_) {
        Q_EMIT changed();
        return;
    }
    if (leaving_) {
        finishFarewell();
    }
    remoteControlEnabled_ = on;
    d_.defaults->setBool(kRemoteControlKey, on);
    if (on) {
        restartHosting();
        if (d_.internet != nullptr) {
            d_.internet->enable(d_.serviceAddress);
        }
        Q_EMIT changed();
        return;
    }
    reportHostState(std::nullopt);
    listener_.reset();
    advertisement_.reset();
    listening_ = false;
    if (peer_ && remotePermit_) {
        bidFarewell();
    } else {
        if (d_.internet != nullptr) {
            d_.internet->disable();
        }
        cancelPeer();
    }
    endSession(std::nullopt);
    setStatus(QStringLiteral("Remote control off"));
}

void RemoteHostController::setPrivacyScreenEnabled(bool on) {
    privacyScreenEnabled_ = on;
    d_.defaults->setBool(kPrivacyScreenKey, on);
    Q_EMIT changed();
}

void RemoteHostController::setGitPeersEnabled(bool on) {
    gitPeersEnabled_ = on;
    d_.defaults->setBool(kGitPeersKey, on);
    Q_EMIT changed();
}

void RemoteHostController::requestPrivacyScreen() {
    refreshPermissions();
    const PrivacyScreenStart result =
        d_.desktopAccess != nullptr ? d_.desktopAccess->showPrivacyScreen() : PrivacyScreenStart::unavailable;
    switch (result) {
        case PrivacyScreenStart::started:
            privacyScreenError_.reset();
            break;
        case PrivacyScreenStart::noDisplay:
            privacyScreenError_ = QStringLiteral("Privacy Screen requires a connected physical display.");
            break;
        case PrivacyScreenStart::unavailable:
            privacyScreenError_ = QStringLiteral(
                "Privacy Screen could not start. Check Input Monitoring and Accessibility, then reopen Brimvale if "
                "you just granted access.");
            break;
    }
    Q_EMIT changed();
}

bool RemoteHostController::privacyScreenActive() const {
    return d_.desktopAccess != nullptr && d_.desktopAccess->privacyScreenShowing();
}

QString RemoteHostController::hostStateByRule() const {
    if (!remoteControlEnabled_) {
        return QStringLiteral("off");
    }
    return isReady() ? QStringLiteral("setup_required") : QStringLiteral("permissions_required");
}

void RemoteHostController::reportHostState(std::optional<QString> serviceName) {
    if (!d_.account->isSignedIn()) {
        return;
    }
    if (serviceName) {
        d_.account->updateHostService(serviceName, QStringLiteral("ready"));
    } else {
        d_.account->updateHostService(std::nullopt, hostStateByRule());
    }
}

// ---- Listener and intake ----

void RemoteHostController::restartHosting() {
    const bool hadListener = listener_ != nullptr;
    listener_.reset();
    advertisement_.reset();
    advertisedName_.reset();
    listening_ = false;
    listenerGeneration_ = QUuid::createUuid();
    if (shutDown_) {
        return;
    }
    if (d_.account->isSignedIn() && isReady()) {
        if (!isControllerConnected()) {
            setStatus(QStringLiteral("Starting remote control…"));
        }
        reportHostState(std::nullopt);
        const QUuid generation = listenerGeneration_;
        const std::weak_ptr<bool> alive = alive_;
        // Closing a listener is synchronous here; the short pause only lets the system release
        // the port before it is bound again.
        d_.after(hadListener ? 100 : 0, [this, alive, generation] {
            if (!alive.expired()) {
                relaunchListener(generation);
            }
        });
        return;
    }
    reportHostState(std::nullopt);
    Q_EMIT changed();
}

void RemoteHostController::relaunchListener(QUuid generation) {
    if (listenerGeneration_ != generation || !d_.account->isSignedIn() || !isReady() || shutDown_) {
        return;
    }
    startListener();
}

void RemoteHostController::startListener() {
    const QUuid generation = listenerGeneration_;
    const std::weak_ptr<bool> alive = alive_;
    QPointer<RemoteHostController> self(this);
    try {
        listener_ = d_.network->listen(
            d_.listenAddress, d_.port, TolmConnection::makeParameters(code_),
            [self, alive, generation](PskConnectionPtr accepted) {
                // The network thread: wrap the link here, decide on the main thread.
                const std::optional<NetEndpoint> endpoint = accepted->remoteEndpoint();
                const QString source = endpoint ? endpoint->host : QStringLiteral("unknown");
                std::shared_ptr<TolmConnection> connection = TolmConnection::make(std::move(accepted));
                postToMainThread([self, alive, generation, connection, source] {
                    if (alive.expired() || self.isNull() || self->listenerGeneration_ != generation) {
                        connection->cancel();
                        return;
                    }
                    self->acceptLocalConnection(connection, source);
                });
            });
    } catch (const NetError& error) {
        listener_.reset();
        reportHostState(std::nullopt);
        // The socket layer's own words name the address and the system's error; a taken port is
        // said in the user's words, with what to do.
        setStatus(error.addressInUse() ? QString::fromUtf8(kPortTakenText).arg(d_.port) : error.message(), true);
        // In the log too, for whoever reads why a host that should listen does not.
        qCWarning(lcHost).noquote() << status_;
        return;
    } catch (const std::exception& error) {
        listener_.reset();
        reportHostState(std::nullopt);
        setStatus(QString::fromUtf8(error.what()), true);
        return;
    }
    listenerReady(generation);
}

void RemoteHostController::listenerReady(QUuid generation) {
    if (generation != listenerGeneration_ || !listener_) {
        return;
    }
    listening_ = true;
    const QString name = serviceName();
    if (d_.bonjour) {
        const std::weak_ptr<bool> alive = alive_;
        BonjourClient::AdvertiseEvents events;
        events.published = [this, alive](const QString& published) {
            if (!alive.expired()) {
                advertisedName_ = published;
                Q_EMIT changed();
            }
        };
        events.failed = [](const QString& reason) {
            qCWarning(lcHost) << "Advertising the host failed:" << reason;
        };
        advertisement_ = d_.bonjour->advertise(name, kServiceType, listener_->port(), std::move(events));
    }
    reportHostState(name);
    if (!peer_) {
        setStatus(QStringLiteral("Waiting for a connection"));
    } else {
        Q_EMIT changed();
    }
}

std::size_t RemoteHostController::takeoversAwaitingGoodbye() const {
    std::size_t count = 0;
    for (const auto& [key, handshake] : takeoverPeers_) {
        count += handshake->holdsHello() ? 1 : 0;
    }
    return count;
}

bool RemoteHostController::takesNewController() const {
    return !peer_ && d_.account->isSignedIn() && isReady() && !shutDown_;
}

void RemoteHostController::acceptLocalConnection(const std::shared_ptr<TolmConnection>& connection,
                                                 const QString& source) {
    if (!d_.account->isSignedIn() || !isReady() || shutDown_) {
        connection->cancel();
        return;
    }
    if (!peer_) {
        adoptPeer(connection, true, source);
    } else {
        offerTakeover(connection, source);
    }
}

bool RemoteHostController::acceptInternetConnection(const std::shared_ptr<TolmConnection>& connection) {
    if (!isReady()) {
        return false;
    }
    // The signalling service authenticated the device at the other end: that is its source.
    const QString source = QStringLiteral("device:") + connection->expectedRemotePeerID.value_or(QString());
    if (d_.account->isSignedIn() && !shutDown_) {
        if (peer_) {
            offerTakeover(connection, source);
        } else {
            adoptPeer(connection, true, source);
        }
    } else {
        connection->cancel();
    }
    return true;
}

void RemoteHostController::acceptInternetAudio(const std::shared_ptr<TolmConnection>& connection) {
    // Audio links of the internet belong to the authorized controller only.
    if (d_.audio != nullptr && peer_ && remotePermit_ && !shutDown_) {
        d_.audio->accept(connection);
        return;
    }
    connection->cancel();
}

void RemoteHostController::updateAudioPermission() {
    const bool blocked = d_.desktopAccess != nullptr && d_.desktopAccess->isBlocked();
    audioAllowed_->store(peer_ != nullptr && remotePermit_.has_value() && session_ != nullptr && !blocked);
}

bool RemoteHostController::acceptMicrophoneAttachment(const std::shared_ptr<TolmConnection>& link,
                                                      const TolmMessage& message) {
    if (d_.microphone == nullptr || d_.audio == nullptr || !peer_ || !deviceName_ || !clientSupportsMicrophone_ ||
        !session_ || awaitingLegacyPresentation_) {
        return false;
    }
    if (!message.audioToken || *message.audioToken != d_.audio->token() || !message.microphone ||
        message.microphone->op != QLatin1String(RemoteMicrophoneWire::kAttach) ||
        QUuid::fromString(message.microphone->id).isNull()) {
        return false;
    }
    // The stream the controller shows: the workspace in front (its session is `session_`), or
    // the single stream, which has no workspace.
    if (message.workspaceID != session_->workspaceID()) {
        return false;
    }
    if (!session_->isCurrentLiveStream(session_->streamer(), message.streamGeneration)) {
        return false;
    }
    const QString scope = d_.audio->token() + QLatin1Char('/') +
                          session_->workspaceID().value_or(QStringLiteral("legacy")) + QLatin1Char('/') +
                          QString::number(message.streamGeneration.value_or(0));
    d_.microphone->attach(link, message.microphone->id, scope);
    return true;
}

void RemoteHostController::adoptPeer(const std::shared_ptr<TolmConnection>& connection, bool start,
                                     const QString& source) {
    peer_ = connection;
    peerID_ = QUuid::createUuid();
    peerSource_ = source;
    lastMessage_ = nowSeconds();
    const std::weak_ptr<TolmConnection> weakConnection = connection;
    QPointer<RemoteHostController> self(this);
    auto ready = [self, weakConnection] {
        postToMainThread([self, weakConnection] {
            const auto live = weakConnection.lock();
            if (self.isNull() || !live || self->peer_ != live) {
                return;
            }
            self->setStatus(QStringLiteral("Verifying this connection…"));
            self->armAuthorizationDeadline(live, kReadinessDeadline);
        });
    };
    auto packets = [self, weakConnection](const TolmPacket& packet) {
        // Size and decoding are checked on the network thread; only the message moves on.
        std::optional<TolmMessage> message = peerControlMessage(packet);
        if (!message) {
            return;
        }
        postToMainThread([self, weakConnection, message = std::move(*message)] {
            const auto live = weakConnection.lock();
            if (self.isNull() || !live || self->peer_ != live) {
                return;
            }
            self->handleMessage(message, live);
        });
    };
    auto closed = [self, weakConnection](const std::optional<QString>& reason) {
        postToMainThread([self, weakConnection, reason] {
            const auto live = weakConnection.lock();
            if (!self.isNull() && live) {
                self->peerClosed(live, reason);
            }
        });
    };
    // Until it is authorized, a peer's frames are refused from their length field on when they
    // could not hold a control message we would read.
    connection->limitIncomingFrames(static_cast<std::uint32_t>(kLargestControlPayload + 1));
    if (start) {
        connection->onReady = std::move(ready);
        connection->onPacket = std::move(packets);
        connection->onClose = std::move(closed);
        connection->start();
    } else {
        // A link a takeover handshake ran is live already: its callbacks change hands on its
        // own thread.
        connection->handOver(std::move(ready), std::move(packets), std::move(closed));
    }
    armAuthorizationDeadline(connection, kAdoptionDeadline);
}

void RemoteHostController::armAuthorizationDeadline(const std::shared_ptr<TolmConnection>& connection,
                                                    double seconds) {
    const std::weak_ptr<TolmConnection> weakConnection = connection;
    QPointer<RemoteHostController> self(this);
    peerDeadlines_.push_back(d_.clock->schedule(seconds, [self, weakConnection] {
        const auto live = weakConnection.lock();
        if (self.isNull() || !live || self->peer_ != live || self->remotePermit_) {
            return;
        }
        self->denyController(QStringLiteral("ticket_expired"));
    }));
}

void RemoteHostController::peerClosed(const std::shared_ptr<TolmConnection>& connection,
                                      const std::optional<QString>& reason) {
    if (leaving_ && leaving_ == connection) {
        finishFarewell();
        return;
    }
    if (peer_ != connection) {
        return;
    }
    endSession(reason);
}

void RemoteHostController::cancelPeer() {
    if (peer_) {
        peer_->cancel();
    }
}

// A peer connection over the internet that is torn down under its channel is noticed at the
// other end only when the network gives up on it, seconds later; a closed TLS socket at once,
// but with no word of why. So the controller hears "disconnect" first, and its link (and the
// internet link) go once it has left, or after a moment.
void RemoteHostController::bidFarewell() {
    leaving_ = peer_;
    leaving_->send(TolmMessage(QString(tolm_types::kDisconnect)));
    const std::weak_ptr<TolmConnection> weak = leaving_;
    QPointer<RemoteHostController> self(this);
    d_.after(kFarewellMilliseconds, [self, weak] {
        const auto live = weak.lock();
        if (!self.isNull() && live && self->leaving_ == live) {
            self->finishFarewell();
        }
    });
}

void RemoteHostController::finishFarewell() {
    const std::shared_ptr<TolmConnection> leaving = std::move(leaving_);
    leaving_.reset();
    if (leaving) {
        leaving->cancel();
    }
    if (!remoteControlEnabled_ && d_.internet != nullptr) {
        d_.internet->disable();
    }
}

void RemoteHostController::closeSoon(const std::shared_ptr<TolmConnection>& connection, int milliseconds) {
    // The pause lets the last message leave before the link closes.
    d_.after(milliseconds, [connection] { connection->cancel(); });
}

// ---- Tick ----

void RemoteHostController::scheduleTick() {
    QPointer<RemoteHostController> self(this);
    tickTimer_ = d_.clock->schedule(kTickSeconds, [self] {
        if (!self.isNull()) {
            self->tick();
            self->scheduleTick();
        }
    });
}

void RemoteHostController::tick() {
    if (shutDown_) {
        return;
    }
    refreshPermissions();
    if (d_.desktopAccess != nullptr) {
        d_.desktopAccess->refresh();
    }
    if (peer_ && remotePermit_) {
        if (nowSeconds() - lastMessage_ > kSilenceSeconds) {
            // Said in the log: the controller sees only that the link closed.
            qCWarning(lcHost) << "The controller was silent for" << nowSeconds() - lastMessage_
                              << "s; its session ends.";
            cancelPeer();
            endSession(std::nullopt);
            return;
        }
        send(TolmMessage(QString(tolm_types::kPing)));
    }
}

void RemoteHostController::send(const TolmMessage& message) {
    if (!peer_) {
        return;
    }
    try {
        peer_->send(message);
    } catch (const std::exception& error) {
        qCWarning(lcHost) << "A message to the controller was too large:" << error.what();
    }
}

// ---- Code ----

void RemoteHostController::loadCode() {
    if (codeLoaded_) {
        return;
    }
    codeLoaded_ = true;
    HostPairingCodeStore store(d_.codeStorage);
    const QString failure =
        QStringLiteral("Could not access the saved authorization code. Retry Keychain access to restore it.");
    try {
        if (std::optional<QString> stored = store.load()) {
            code_ = *stored;
            credentialError_.reset();
            Q_EMIT changed();
            return;
        }
    } catch (const std::exception&) {
        code_ = HostPairingCodeStore::generateCode(std::nullopt);
        credentialError_ = failure;
        Q_EMIT changed();
        return;
    }
    try {
        code_ = store.regenerate(std::nullopt);
        credentialError_.reset();
    } catch (const std::exception&) {
        code_ = HostPairingCodeStore::generateCode(std::nullopt);
        credentialError_ = failure;
    }
    Q_EMIT changed();
}

void RemoteHostController::renewCode() {
    HostPairingCodeStore store(d_.codeStorage);
    try {
        code_ = store.regenerate(code_.isEmpty() ? std::nullopt : std::optional(code_));
    } catch (const std::exception&) {
        credentialError_ =
            QStringLiteral("Could not save a new authorization code. Your previous code is unchanged.");
        Q_EMIT changed();
        return;
    }
    ++codeVersion_;
    pendingChallenge_.reset();
    if (!remotePermit_) {
        cancelPeer();
        endSession(std::nullopt);
    }
    credentialError_.reset();
    restartHosting();
    Q_EMIT changed();
}

void RemoteHostController::retryCredentialAccess() {
    if (isControllerConnected()) {
        return;
    }
    codeLoaded_ = false;
    loadCode();
    if (!credentialError_) {
        ++codeVersion_;
        pendingChallenge_.reset();
        restartHosting();
    }
}

void RemoteHostController::forgetCode() {
    code_.clear();
    codeLoaded_ = false;
    credentialError_.reset();
    Q_EMIT changed();
}

// ---- Takeover and rejection ----

void RemoteHostController::rejectPeer(const std::shared_ptr<TolmConnection>& connection, const QString& errorCode,
                                      std::optional<QString> replacingSessionID) {
    if (static_cast<int>(rejectedPeers_.size()) >= kMostRejected) {
        connection->cancel();
        return;
    }
    const QUuid key = QUuid::createUuid();
    rejectedPeers_[key] = connection;
    QPointer<RemoteHostController> self(this);
    const std::weak_ptr<TolmConnection> weakConnection = connection;
    connection->onReady = [self, weakConnection, errorCode, replacingSessionID, key] {
        postToMainThread([self, weakConnection, errorCode, replacingSessionID, key] {
            const auto live = weakConnection.lock();
            if (self.isNull() || !live) {
                return;
            }
            try {
                live->send(accountDeniedMessage(errorCode, std::nullopt, replacingSessionID));
            } catch (const std::exception&) {
            }
            self->d_.after(100, [self, live, key] {
                live->cancel();
                if (!self.isNull()) {
                    self->rejectedPeers_.erase(key);
                }
            });
        });
    };
    connection->onPacket = nullptr;
    connection->onClose = [self, key](const std::optional<QString>&) {
        postToMainThread([self, key] {
            if (!self.isNull()) {
                self->rejectedPeers_.erase(key);
            }
        });
    };
    connection->start();
}

}  // namespace brimvale
