// Internet sessions: the controlling side's request, the set-up of each announced session, the
// host's candidate that may take the current session over, audio side channels, ICE refresh and
// the end of sessions.
#include "link/internet/internet_service.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "platform/dispatch/main_thread.h"

#include <QCoreApplication>
#include <QUrl>

#include <algorithm>

namespace brimvale {

namespace {

// Counted from requestConnection, so the minute includes connecting and the handshake.
// startSession cancels the timer once the matching session is announced.
constexpr double kRequestTimeoutSeconds = 60;
constexpr double kCandidateDeadlineSeconds = 120;
constexpr double kRetirementDelaySeconds = 0.15;
constexpr double kIceRefreshMarginSeconds = 120;
constexpr double kIceRefreshMinimumSeconds = 60;
constexpr char kNotThisDevice[] = "This connection authorization does not belong to this device.";
constexpr char kRequestTimedOut[] =
    "Connection timed out. Check that remote control is enabled on the computer.";
constexpr char kCannotStart[] = "Could not initialize the internet connection.";
constexpr char kNoAddress[] = QT_TRANSLATE_NOOP("Localizable",
                                                "This computer has no network address to offer the other "
                                                "computer. Connect it to a network, then try again.");

}  // namespace

void InternetService::requestConnection(const RemotePermit& permit,
                                        const std::optional<QString>& replacingSessionId,
                                        ConnectedCallback onConnected, TextCallback onBusy,
                                        TextCallback onError) {
    // Both checks come before any state is touched, so a refused request leaves running sessions
    // and an earlier request as they were. The permit must use the p2p route and name this very
    // device as controller; a device without an id is refused too.
    const std::optional<QString> device = d_.account ? d_.account->localDeviceID() : std::nullopt;
    if (permit.route != QStringLiteral("p2p") || !device || *device != permit.controllerDeviceId) {
        if (onError) {
            onError(QString::fromUtf8(kNotThisDevice));
        }
        return;
    }
    // Without an address of ours the peer could never be reached: said now, not after the
    // request's minute.
    if (d_.hasAddressToOffer && !d_.hasAddressToOffer()) {
        record(QStringLiteral("connection.no_local_address"), permit.sessionId);
        if (onError) {
            onError(QString::fromUtf8(kNoAddress));
        }
        return;
    }
    // A controller starts from nothing: startSession turns its session away while rtc_ is still
    // set, so whatever runs now has to go first.
    endAllSessions();
    // Switched on before the request is stored: switching to another address ends every session,
    // which would otherwise forget this request without a word.
    enable(d_.baseAddress);
    requestedPermit_ = permit;
    onConnected_ = std::move(onConnected);
    onConnectionBusy_ = std::move(onBusy);
    onConnectionError_ = std::move(onError);
    record(QStringLiteral("connection.requested"), permit.sessionId,
           {{QStringLiteral("role"), QStringLiteral("controller")}});
    replacingSessionID_ = replacingSessionId;
    setError(std::nullopt);
    // While offline nothing is sent here. The stored permit carries the request over the
    // handshake, and the connect message follows the welcome.
    if (online_) {
        sendConnect(permit);
    }
    const QPointer<InternetService> self(this);
    watchdog_ = d_.clock->schedule(kRequestTimeoutSeconds, [self] {
        // The QPointer is null once the service has been destroyed, and an empty permit means the
        // request has already been settled.
        if (!self || !self->requestedPermit_) {
            return;
        }
        self->record(QStringLiteral("signaling.session_timeout"), self->requestedPermit_->sessionId);
        // The callback is taken out first because endAllSessions forgets the request along with
        // its callbacks. It runs last, so a handler that asks for a new connection at once does
        // not have that request or its cleared error overwritten here.
        const TextCallback failed = std::move(self->onConnectionError_);
        self->endAllSessions();
        self->setError(QString::fromUtf8(kRequestTimedOut));
        if (failed) {
            failed(QString::fromUtf8(kRequestTimedOut));
        }
    });
}

void InternetService::sendConnect(const RemotePermit& permit) {
    nlohmann::json message = {{"type", "connect"}, {"remoteSessionId", permit.sessionId}};
    // The field is left out when nothing is replaced, not sent as null.
    if (replacingSessionID_) {
        message["replacingSessionId"] = *replacingSessionID_;
    }
    send(message);
}

// Keeps the same order as the timeout: take the callback, end the sessions, set the error, then
// call. The error is set after endAllSessions so that it describes the state the caller finds.
void InternetService::failConnection(const QString& failure) {
    const TextCallback failed = std::move(onConnectionError_);
    endAllSessions();
    setError(failure);
    if (failed) {
        failed(failure);
    }
}

// Sets up either role. The checks come first and store nothing, so a throw or an early return
// leaves the current session and a pending request in place. The announcement is taken by value
// because its server list is moved out further down; the references name other fields and stay
// valid.
void InternetService::startSession(signaling_messages::SessionAnnouncement announcement) {
    const QString& id = announcement.id;
    const QString& offerer = announcement.offerer;
    const QString& peerId = announcement.peerId;
    const QString& peerKey = announcement.peerKey;
    const QString& nonce = announcement.connectionNonce;
    const QString& secret = announcement.secret;
    // The offerer is the controlling side, so the role follows from one comparison: our own id
    // there makes us the controller, another id makes us the host.
    const bool controller = offerer == deviceIdentifier();
    if (controller) {
        if (rtc_) {
            endSession(id);
            return;
        }
        // An offer we never asked for is the service's mistake, not a reason to drop the
        // connection every other session relies on.
        if (!requestedPermit_) {
            record(QStringLiteral("signaling.session_ignored"), id);
            return;
        }
        const RemotePermit& permit = *requestedPermit_;
        // The announcement has to repeat what the permit says about session, host, key and nonce.
        // The secret is compared only when the permit carries one. Throwing here keeps
        // requestedPermit_, so the request can be made again on the next connection.
        if (permit.sessionId != id || permit.hostDeviceId != peerId || permit.hostPublicKey != peerKey ||
            permit.connectionNonce != nonce ||
            (permit.signalingSecret && *permit.signalingSecret != secret)) {
            throw AccountAPIError(QStringLiteral("peer_mismatch"));
        }
    } else {
        // A host accepts an offer when it has no session, or when its current one is also hosted
        // and no candidate waits. With S1 current and S2 waiting, S3 is ended at once and the
        // other two are not touched.
        if (rtc_ && (!sessionPair_ || sessionPair_->role != QStringLiteral("host") || !candidates_.empty())) {
            endSession(id);
            return;
        }
        // In the host role the other device must be the offerer itself; an offer made in the name
        // of a third device is a mismatch.
        if (peerId != offerer) {
            throw AccountAPIError(QStringLiteral("peer_mismatch"));
        }
    }

    InternetPair pair{id,
                      serverAddress_,
                      controller ? QStringLiteral("controller") : QStringLiteral("host"),
                      peerId,
                      peerKey,
                      QStringLiteral("Account device"),
                      internet_pair::base64URLDecoded(secret).value_or(QByteArray())};
    InternetPeerSession::Configuration configuration;
    configuration.offerer = controller;
    configuration.iceServers = internet_pair::normalizedIceServers(
        std::move(announcement.iceServers), serverHost(), baseHost(), d_.builtInStunServers);
    configuration.allowRelay = announcement.relayEnabled;
    configuration.sessionId = id;
    const std::shared_ptr<InternetPeerSession> session =
        d_.makePeerSession ? d_.makePeerSession(configuration) : nullptr;
    // A controller still holds its permit and callbacks at this point, so failConnection can
    // report the failure. A host has nobody to tell except the service.
    if (!session) {
        endSession(id);
        if (controller) {
            failConnection(QString::fromUtf8(kCannotStart));
        }
        return;
    }

    // Must be read before rtc_ is assigned below. A set rtc_ can only mean a host here, since a
    // controller with a session has already returned.
    const bool candidate = rtc_ != nullptr;
    if (candidate) {
        candidates_[id] = Candidate{session, pair, nullptr};
    } else {
        rtc_ = session;
        sessionId_ = id;
        sessionPair_ = pair;
        setRoute(QString::fromUtf8(kEstablishingRoute));
    }
    installCallbacks(session, id, pair);

    const std::shared_ptr<TolmConnection> link = TolmConnection::make(session->mainPipe());
    // The expected values come from this one announcement and are set before the link is handed to
    // its user below.
    link->authorizationScope = id;
    link->expectedRemoteSessionID = id;
    link->expectedRemoteNonce = nonce;
    link->expectedRemotePeerID = peerId;
    const QPointer<InternetService> self(this);
    // Authorization may be reported on another thread, while the session state is changed on the
    // main thread only. On the main thread it runs at once, so the takeover is complete when
    // didAuthorize returns. For a session that is already current, adoptCandidate finds no entry
    // and only the record remains.
    link->didAuthorize = [self, id] {
        const auto authorized = [self, id] {
            if (self) {
                self->record(QStringLiteral("connection.authorized"), id);
                self->adoptCandidate(id);
            }
        };
        if (isMainThread()) {
            authorized();
        } else {
            runOnMain(authorized);
        }
    };
    // Weak, because the link can outlive its session; openAudioChannel then fails to lock it and
    // the caller gets null.
    const std::weak_ptr<InternetPeerSession> weakSession = session;
    link->makeAudioConnection = [self, weakSession]() -> std::shared_ptr<TolmConnection> {
        if (!isMainThread() || !self) {
            qCWarning(lcInternetService) << "an audio channel was asked for off the main thread";
            return nullptr;
        }
        return self->openAudioChannel(weakSession);
    };

    // The request is cleared and its timer cancelled before the callback runs. A success can thus
    // not be followed by a timeout, and the callback may start another request without having it
    // erased here.
    if (controller) {
        requestedPermit_.reset();
        const ConnectedCallback connected = std::move(onConnected_);
        onConnected_ = nullptr;
        onConnectionError_ = nullptr;
        onConnectionBusy_ = nullptr;
        watchdog_.reset();
        if (connected) {
            connected(link);
        }
    } else if (!onIncoming || !onIncoming(link)) {
        // Either nobody listens for incoming links or the listener declined. A refused candidate
        // goes alone and the current session continues; a refused first session leaves nothing
        // worth keeping.
        record(QStringLiteral("connection.host_not_ready"), id);
        if (candidate) {
            dropCandidate(id);
        } else {
            endAllSessions();
        }
        return;
    }
    if (candidate) {
        // Looked up again because the incoming handler has run in between and may already have
        // caused the candidate to be adopted or dropped. Then there is nothing left to time out.
        if (const auto found = candidates_.find(id); found != candidates_.end()) {
            found->second.deadline = d_.clock->schedule(kCandidateDeadlineSeconds, [self, id, weakSession] {
                if (!self) {
                    return;
                }
                const auto held = self->candidates_.find(id);
                const std::shared_ptr<InternetPeerSession> expired = weakSession.lock();
                // The id alone is not enough: the entry must still hold the session this timer was
                // made for. An adopted candidate is no longer in the map.
                if (held == self->candidates_.end() || held->second.rtc != expired) {
                    return;
                }
                // Removed from the map before closing, so an onClosed raised by the close finds
                // neither a candidate nor the current session and does not end the same id twice.
                Candidate dropped = std::move(held->second);
                self->candidates_.erase(held);
                self->endSession(id);
                dropped.rtc->close(std::nullopt);
            });
        }
    }
    // Started last, when the callbacks, the link and its user are all in place for the first
    // signal.
    session->start();
    scheduleIceRefresh(announcement.expiresAt);
}

// The session owns these callbacks, so they refer to it weakly; a strong reference would make it
// keep itself alive. The id and pair are copied per session, which lets a candidate signal under
// its own id and secret while another session is current.
void InternetService::installCallbacks(const std::shared_ptr<InternetPeerSession>& session, const QString& id,
                                       const InternetPair& pair) {
    // Each callback makes its own guard: copies of one local guard trip a false use-after-free
    // warning of GCC 12 at -O2.
    const std::weak_ptr<InternetPeerSession> weak = session;
    session->sendSignal = [self = QPointer<InternetService>(this), id, pair](const QString& kind,
                                                                             const nlohmann::json& payload) {
        if (self) {
            self->sendSignal(kind, payload, id, pair);
        }
    };
    session->onRoute = [self = QPointer<InternetService>(this), weak](const QString& route) {
        if (const auto reporting = weak.lock(); self && reporting) {
            self->handleRoute(reporting, route);
        }
    };
    session->onAudio = [self = QPointer<InternetService>(this), weak](std::shared_ptr<TolmConnection> link) {
        const auto reporting = weak.lock();
        if (self && reporting) {
            self->handleIncomingAudio(reporting, std::move(link));
        } else if (link) {
            // Nobody is left to take the link, so it is cancelled instead of being left open.
            link->cancel();
        }
    };
    session->onClosed = [self = QPointer<InternetService>(this), weak, id] {
        if (const auto closing = weak.lock(); self && closing) {
            self->handleSessionClosed(closing, id);
        }
    };
}

// Makes the waiting candidate current and retires the session it replaces. Does nothing for an id
// that is not a candidate. The candidate's deadline goes away with the local copy, so the adopted
// session is no longer timed.
void InternetService::adoptCandidate(const QString& id) {
    const auto found = candidates_.find(id);
    if (found == candidates_.end()) {
        return;
    }
    Candidate adopted = std::move(found->second);
    candidates_.erase(found);
    // The timer below keeps the old session alive until it is closed. As rtc_ already names the
    // new one by then, handleSessionClosed ignores the old session's end and does not clear the
    // new state.
    const std::shared_ptr<InternetPeerSession> previous = std::move(rtc_);
    const std::optional<QString> previousId = sessionId_;
    rtc_ = adopted.rtc;
    sessionId_ = id;
    sessionPair_ = adopted.pair;
    // The old session gets a moment to say goodbye over its own link before it is ended.
    const QPointer<InternetService> self(this);
    // A key for each retirement lets several run side by side; a single slot would lose the first
    // timer if a second takeover came within 0.15 seconds.
    const quint64 key = ++retirementCounter_;
    retirements_[key] = d_.clock->schedule(kRetirementDelaySeconds, [self, previous, previousId, key] {
        if (self && previousId) {
            self->endSession(*previousId);
        }
        if (previous) {
            previous->close(std::nullopt);
        }
        // Comes last because it removes the entry of the very timer that is running.
        if (self) {
            self->retirements_.erase(key);
        }
    });
}

// Records and announces the end but does not close the peer session; that is up to the caller. The
// id is noted even when offline, so the end can be told after the next welcome.
void InternetService::endSession(const QString& id) {
    addEnded(id);
    if (online_) {
        send({{"type", "disconnect"}, {"sessionId", id}});
    }
}

void InternetService::dropCandidate(const QString& id) {
    const auto found = candidates_.find(id);
    if (found == candidates_.end()) {
        return;
    }
    Candidate dropped = std::move(found->second);
    candidates_.erase(found);
    endSession(id);
    dropped.rtc->close(std::nullopt);
}

// The old timer is cancelled even when no new one is set, so it cannot ask on behalf of a later
// session. Only a controller with a known expiry schedules a refresh.
void InternetService::scheduleIceRefresh(std::optional<double> expiresAt) {
    iceRefresh_.reset();
    if (!sessionPair_ || sessionPair_->role != QStringLiteral("controller") || !expiresAt) {
        return;
    }
    // The clock gives milliseconds and expiresAt is in seconds since the epoch. With 600 seconds
    // left the refresh comes after 600 - 120 = 480; with 90 left the result is -30, which the
    // minimum raises to 60.
    const double now = static_cast<double>(d_.clock->now().toMSecsSinceEpoch()) / 1000.0;
    const double delay = std::max(*expiresAt - now - kIceRefreshMarginSeconds, kIceRefreshMinimumSeconds);
    const QPointer<InternetService> self(this);
    iceRefresh_ = d_.clock->schedule(delay, [self] {
        if (self && self->sessionId_) {
            self->send({{"type", "ice"}, {"sessionId", *self->sessionId_}});
        }
    });
}

// A candidate's or a retired session's route is ignored, so the shown route describes the current
// session only.
void InternetService::handleRoute(const std::shared_ptr<InternetPeerSession>& session, const QString& route) {
    if (session == rtc_) {
        setRoute(route);
    }
}

void InternetService::handleIncomingAudio(const std::shared_ptr<InternetPeerSession>& session,
                                          std::shared_ptr<TolmConnection> link) {
    if (!link) {
        return;
    }
    if (session != rtc_) {
        link->cancel();
        return;
    }
    if (onIncomingAudio) {
        onIncomingAudio(std::move(link));
    }
}

// A waiting candidate is dropped alone. A session that is neither a candidate nor current has been
// replaced or ended already, so its close changes nothing. Only the current session's close clears
// the state, and its id is announced before it is forgotten.
void InternetService::handleSessionClosed(const std::shared_ptr<InternetPeerSession>& session,
                                          const QString& id) {
    if (const auto found = candidates_.find(id); found != candidates_.end() && found->second.rtc == session) {
        dropCandidate(id);
        return;
    }
    if (session != rtc_) {
        return;
    }
    if (sessionId_) {
        endSession(*sessionId_);
    }
    rtc_.reset();
    sessionId_.reset();
    sessionPair_.reset();
    setRoute(QString());
}

// Returns null when the session is gone, closed, not yet established or refuses another pipe, so
// callers must check the result.
std::shared_ptr<TolmConnection> InternetService::openAudioChannel(
    const std::weak_ptr<InternetPeerSession>& weak) {
    const std::shared_ptr<InternetPeerSession> session = weak.lock();
    if (!session || session->closed() || !session->established()) {
        return nullptr;
    }
    std::shared_ptr<TolmByteTransport> pipe = session->openAudioPipe();
    if (!pipe) {
        return nullptr;
    }
    return TolmConnection::make(std::move(pipe));
}

}  // namespace brimvale
