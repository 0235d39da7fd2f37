// The host's account authorization of a controller: challenge, ticket and code, the attempt
// limits, the denial, the start of an authorized session with its "welcome", and the takeover of
// a running session by a second controller.
#include "remote/host_controller/remote_host_controller.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "core/launch.h"
#include "files/file_transfer_coordinator.h"
#include "foundation/connections/six_digit_code.h"
#include "link/authorization/host_code_attempt_limiter.h"
#include "link/authorization/remote_permit_monitor.h"
#include "link/authorization/remote_takeover_handshake.h"
#include "link/connection/tolm_connection.h"
#include "media/system_audio_host.h"
#include "platform/crypto/constant_time.h"
#include "remote/host_controller/host_capabilities.h"

#include <QDebug>

#include <exception>
#include <utility>

namespace brimvale {

namespace {

// Demanded of a controllerDeviceID in a first hello and in a takeover's request alike. With 63 or
// 65 characters the first is dropped without an answer, and the second throws
// authorization_revoked.
constexpr int kControllerDeviceIDLength = 64;

// The parts of an "accountAuthorize" that must match the challenge; the code is compared apart,
// and only once the ticket is redeemed.
bool matchesChallenge(const RemoteAuthorizationWire& received, const RemoteAuthorizationWire& challenge,
                      std::int64_t codeVersion) {
    // Two empty optionals compare equal, so the has_value at the end keeps an answer without a
    // nonce from matching a challenge without one. The code version is held against answer and
    // challenge alike: with a challenge made under version 4 and the host now at 5, an answer
    // fails whether it says 4 or 5.
    return received.ticket && !received.ticket->isEmpty() && received.code && isSixDigitCode(*received.code) &&
           received.connectionNonce == challenge.connectionNonce &&
           received.hostChallengeNonce == challenge.hostChallengeNonce && received.codeVersion == codeVersion &&
           challenge.codeVersion == codeVersion && received.connectionNonce.has_value();
}

// An absent code and an empty host code both fail, so a host without a code can't be entered by
// sending an empty one. The bytes go through constantTimeEquals because an ordinary comparison may
// stop at the first wrong digit and show by its timing how much was right.
bool sameCode(const std::optional<QString>& received, const QString& code) {
    return received && !code.isEmpty() && constantTimeEquals(received->toUtf8(), code.toUtf8());
}

}  // namespace

// ---- On the peer's own connection ----

void RemoteHostController::handleAccountHello(const TolmMessage& message) {
    // A further hello is ignored while a challenge waits or a ticket is being redeemed, so the
    // nonces an answer will be checked against can't be exchanged under it.
    if (pendingChallenge_ || redeemInProgress_) {
        return;
    }
    if (!message.remoteAuth || !message.remoteAuth->connectionNonce || !message.remoteAuth->controllerDeviceID ||
        message.remoteAuth->controllerDeviceID->size() != kControllerDeviceIDLength) {
        return;
    }
    const RemoteAuthorizationWire& hello = *message.remoteAuth;
    if ((peer_->expectedRemoteNonce && *peer_->expectedRemoteNonce != *hello.connectionNonce) ||
        (peer_->expectedRemotePeerID && *peer_->expectedRemotePeerID != *hello.controllerDeviceID)) {
        return;
    }
    try {
        // The challenge is completed in a local first, so a throw from makeHostChallenge leaves
        // pendingChallenge_ empty. It is tied to the hello's nonce, the present code version and
        // the device that asked; handleAccountAuthorize later insists on the same three.
        RemoteAuthorizationWire challenge = d_.account->makeHostChallenge(*hello.connectionNonce, codeVersion_);
        challenge.controllerDeviceID = hello.controllerDeviceID;
        pendingChallenge_ = challenge;
    } catch (const AccountAPIError& error) {
        denyController(error.code(), error.status());
        return;
    } catch (const std::exception&) {
        denyController(QStringLiteral("remote_denied"));
        return;
    }
    TolmMessage answer{QString(tolm_types::kAccountChallenge)};
    answer.remoteAuth = pendingChallenge_;
    send(answer);
}

// Tests what can be told locally before the ticket goes to the service: the source's limit, the
// state of the handshake, then the match with the challenge. It can return while the redemption is
// still running; redeemPermit then decides and either denies the peer or starts the session.
void RemoteHostController::handleAccountAuthorize(const std::optional<RemoteAuthorizationWire>& auth) {
    // A source that failed too often is turned away before anything of its request is used.
    if (!sourceAttempts_.allows(peerSource_)) {
        denyController(QStringLiteral("rate_limited"));
        return;
    }
    // Record first, deny second: denyController ends the session, and endSession clears
    // peerSource_, so in the other order the failure would be counted under an empty source.
    const auto refuse = [this] {
        sourceAttempts_.recordFailure(peerSource_);
        denyController(QStringLiteral("invalid_code"));
    };
    // A second answer during a redemption counts as a failure and ends the session. The redemption
    // still under way then finds that its connection is no longer peer_, gives back the permit if
    // it got one, and counts a failure of its own.
    if (redeemInProgress_ || !auth || !pendingChallenge_ || !peer_) {
        refuse();
        return;
    }
    // matchesChallenge doesn't look at the device, so that is compared here, with the presence
    // test first because two missing identifiers would compare equal. Past this point ticket,
    // nonce, code and device are present, which redeemPermit relies on when it dereferences them.
    if (!auth->controllerDeviceID || auth->controllerDeviceID != pendingChallenge_->controllerDeviceID ||
        !matchesChallenge(*auth, *pendingChallenge_, codeVersion_)) {
        refuse();
        return;
    }
    // Set before the call, because a QCoro task starts running at once: a redemption that finished
    // without waiting would clear the flag first and leave it stuck at true.
    redeemInProgress_ = true;
    launch(redeemPermit(peer_, *auth, *pendingChallenge_, codeVersion_), [](std::exception_ptr) {});
}

// Redeems the ticket, looks again at what may have changed during the wait, then applies the
// device's limit and compares the code. Each refusal that comes after a permit was granted ends
// that permit with endRemotePermit; success passes it on to beginAuthorizedSession.
QCoro::Task<> RemoteHostController::redeemPermit(std::shared_ptr<TolmConnection> connection,
                                                 RemoteAuthorizationWire received,
                                                 RemoteAuthorizationWire challenge, std::int64_t codeVersion) {
    QPointer<RemoteHostController> self(this);
    AccountSession* account = d_.account;
    // Copied because endSession may clear peerSource_ during the wait, and a failure must still
    // count against the source that sent the answer.
    const QString source = peerSource_;
    const std::weak_ptr<TolmConnection> weakConnection = connection;
    // While the service is asked, the coroutine holds just a weak pointer, so it doesn't keep
    // alive a link that the controller has let go.
    connection.reset();
    std::optional<RemotePermit> permit;
    std::optional<QString> failureCode;
    std::optional<int> failureStatus;
    try {
        permit = co_await account->redeemRemoteTicket(*received.ticket, *received.connectionNonce,
                                                      *received.controllerDeviceID);
    } catch (const AccountAPIError& error) {
        failureCode = error.code();
        failureStatus = error.status();
    } catch (const std::exception&) {
        failureCode = QStringLiteral("service_unavailable");
    }
    const auto current = weakConnection.lock();
    if (self.isNull()) {
        co_return;
    }
    // The same connection must still be the peer. Another may have been adopted during the wait,
    // and a denial sent through denyController would hit that one.
    const bool stillPeer = current && self->peer_ == current;
    if (!permit) {
        self->sourceAttempts_.recordFailure(source);
        if (stillPeer) {
            self->denyController(*failureCode, failureStatus);
        }
        co_return;
    }
    const auto endPermit = [self, account, &permit](const QString& code) {
        account->endRemotePermit(*permit);
        self->denyController(code);
    };
    // The checks made before the wait are repeated against the present code version: if the answer
    // was taken under version 7 and the host is now at 8, the permit is ended. A connection that
    // carries an expected session must also get a permit for exactly that one.
    if (!stillPeer || !self->isReady() || self->codeVersion_ != codeVersion ||
        !matchesChallenge(received, challenge, self->codeVersion_) ||
        (current->expectedRemoteSessionID && *current->expectedRemoteSessionID != permit->sessionId)) {
        self->sourceAttempts_.recordFailure(source);
        if (stillPeer) {
            endPermit(QStringLiteral("invalid_code"));
        } else {
            account->endRemotePermit(*permit);
        }
        co_return;
    }
    // The code is compared only now, and counted under the device the service vouched for.
    const std::optional<QString> user = account->currentUserID();
    if (user) {
        try {
            if (!self->codeAttempts_->allowsAttempt(*user, permit->controllerDeviceId)) {
                self->sourceAttempts_.recordFailure(source);
                endPermit(QStringLiteral("rate_limited"));
                co_return;
            }
        } catch (const std::exception&) {
            endPermit(QStringLiteral("storage_unavailable"));
            co_return;
        }
    }
    // No co_await lies between the version check above and this line, so code_ is still as it was
    // when the version was checked.
    if (!sameCode(received.code, self->code_)) {
        self->sourceAttempts_.recordFailure(source);
        if (user) {
            try {
                self->codeAttempts_->recordFailure(*user, permit->controllerDeviceId);
            } catch (const std::exception&) {
                endPermit(QStringLiteral("storage_unavailable"));
                co_return;
            }
        }
        endPermit(QStringLiteral("invalid_code"));
        co_return;
    }
    co_await self->beginAuthorizedSession(current, *permit);
}

// Refuses the peer and ends the session, for a failed handshake as well as for a permit lost
// later. It also works without a peer: nothing is sent then, and the status still shows the
// reason.
void RemoteHostController::denyController(const QString& errorCode, std::optional<int> httpStatus) {
    const QString description = AccountAPIError(errorCode, httpStatus).message();
    if (peer_) {
        send(accountDeniedMessage(errorCode, httpStatus));
        // Message and delayed close have to come before endSession, which lets go of peer_. The
        // 100 milliseconds give the denial time to leave before the link closes.
        closeSoon(peer_, 100);
    }
    endSession(std::nullopt);
    // Comes after endSession, which sets its own waiting text and would overwrite the reason.
    setStatus(description, true);
}

// Turns a checked permit into the running session, for a first connection and for a takeover. The
// connection must already be peer_, since the monitor's callbacks and the test after the audio
// wait compare against it. From the moment remotePermit_ is set, handleMessage takes more than the
// handshake.
QCoro::Task<> RemoteHostController::beginAuthorizedSession(std::shared_ptr<TolmConnection> connection,
                                                           RemotePermit permit) {
    lastMessage_ = nowSeconds();
    remotePermit_ = permit;
    pendingChallenge_.reset();
    redeemInProgress_ = false;
    if (connection->didAuthorize) {
        connection->didAuthorize();
    }
    connection->authorizationScope = permit.sessionId;
    connection->limitIncomingFrames(std::nullopt);

    AccountSession* account = d_.account;
    permitMonitor_ = std::make_unique<RemotePermitMonitor>(
        RemotePermitMonitor::renewalFromTask(
            [account](QString sessionID) { return account->renewRemotePermit(std::move(sessionID)); }),
        permit, d_.clock);
    QPointer<RemoteHostController> self(this);
    const std::weak_ptr<TolmConnection> weakConnection = connection;
    // The callbacks hold controller and connection weakly and act only while that connection is
    // still the peer, so a late renewal result for one controller can't reach the next.
    permitMonitor_->onState = [self, weakConnection](bool offline) {
        const auto live = weakConnection.lock();
        if (!self.isNull() && live && self->peer_ == live) {
            self->sendAccountStatus(offline);
        }
    };
    permitMonitor_->onDenial = [self, weakConnection](const AccountAPIError& error) {
        const auto live = weakConnection.lock();
        if (!self.isNull() && live && self->peer_ == live) {
            self->denyController(error.code(), error.status());
        }
    };
    permitMonitor_->start();

    TolmMessage welcome{QString(tolm_types::kWelcome)};
    welcome.version = kTolmProtocolVersion;
    welcome.deviceName = hostName();
    welcome.capabilities = hostCapabilities();
    if (!d_.files || !d_.files->allowsRemoteDeletion()) {
        // Announced only while this side would carry a deletion out, so the controller never offers,
        // confirms and then meets a refusal.
        welcome.capabilities->removeAll(QStringLiteral("fileDeletionV1"));
    }
    if (!d_.streamsEveryWorkspace) {
        welcome.capabilities->removeAll(QStringLiteral("multiAppStreamingV1"));
        welcome.capabilities->removeAll(QStringLiteral("multiAppFourV1"));
    }
    welcome.desktopSizeLimits = DesktopSizeLimits::thisSystemsHost();
    welcome.deviceID = d_.deviceIdentifier;
    welcome.accountDeviceID = permit.hostDeviceId;
    RemoteAuthorizationWire auth;
    auth.hostDeviceID = permit.hostDeviceId;
    auth.controllerDeviceID = permit.controllerDeviceId;
    auth.connectionNonce = permit.connectionNonce;
    auth.sessionID = permit.sessionId;
    welcome.remoteAuth = auth;
    // The computer-audio channel: its token on every connection, its port on a local one only
    // (over the internet the audio rides on the session's own peer connection).
    if (d_.audio != nullptr) {
        welcome.audioToken = d_.audio->token();
        if (!peerSource_.startsWith(QStringLiteral("device:"))) {
            std::optional<quint16> port;
            try {
                // A listener that can't open doesn't end the session: the failure is logged, port
                // stays empty and the welcome gives a reason in place of a port.
                port = co_await d_.audio->openSessionListener();
            } catch (const std::exception& error) {
                qWarning() << "Audio listener on TCP port" << d_.audioPort << "failed:" << error.what();
            }
            // During the wait the controller may have been destroyed or the peer replaced; without
            // this test the welcome of one permit would be sent to another controller.
            if (self.isNull() || peer_ != connection) {
                co_return;
            }
            if (port) {
                welcome.audioPort = *port;
            } else {
                welcome.audioUnavailableReason = audioUnavailableReason(d_.audioPort);
            }
        }
    }
    setStatus(QStringLiteral("Connected. Choose remote content on your controller."));
    send(welcome);
    co_return;
}

void RemoteHostController::sendAccountStatus(bool offline) {
    TolmMessage message{QString(tolm_types::kAccountStatus)};
    RemoteAuthorizationWire auth;
    auth.offlineContinuation = offline;
    message.remoteAuth = auth;
    send(message);
    if (offline) {
        setStatus(QString::fromUtf8("Account service unavailable \u00b7 Current connection continues"));
    }
}

// ---- Takeover ----

void RemoteHostController::offerTakeover(const std::shared_ptr<TolmConnection>& connection, const QString& source) {
    const std::optional<QString> user = d_.account->currentUserID();
    if (!user) {
        rejectPeer(connection, QStringLiteral("authorization_revoked"));
        return;
    }
    if (static_cast<int>(takeoverPeers_.size()) >= kMostTakeovers) {
        rejectPeer(connection, QStringLiteral("rate_limited"));
        return;
    }
    // A peer still in its handshake has no permit yet, so its peerID_ stands in as the session to
    // be replaced.
    const QString sessionID = remotePermit_ ? remotePermit_->sessionId : peerID_.toString(QUuid::WithoutBraces);
    const QUuid capturedPeerID = peerID_;
    const std::int64_t capturedCodeVersion = codeVersion_;
    const std::weak_ptr<TolmConnection> oldPeer = peer_;
    const std::weak_ptr<TolmConnection> newcomer = connection;
    const QUuid key = QUuid::createUuid();
    QPointer<RemoteHostController> self(this);
    AccountSession* account = d_.account;

    const auto sameState = [self, oldPeer, capturedPeerID, capturedCodeVersion, user, account] {
        const auto old = oldPeer.lock();
        return !self.isNull() && old && self->peer_ == old && self->peerID_ == capturedPeerID &&
               account->currentUserID() == user && self->isReady() && self->codeVersion_ == capturedCodeVersion;
    };

    RemoteTakeoverHandshake::Hooks hooks;
    // Same conditions as handleAccountHello, but a failure is thrown, not ignored, and the
    // challenge is returned to the handshake. pendingChallenge_ belongs to the running peer and
    // isn't touched.
    hooks.challenge = [sameState, newcomer, account,
                       capturedCodeVersion](const RemoteAuthorizationWire& request) -> RemoteAuthorizationWire {
        const auto live = newcomer.lock();
        if (!sameState() || !live || !request.connectionNonce || !request.controllerDeviceID ||
            request.controllerDeviceID->size() != kControllerDeviceIDLength ||
            (live->expectedRemoteNonce && *live->expectedRemoteNonce != *request.connectionNonce) ||
            (live->expectedRemotePeerID && *live->expectedRemotePeerID != *request.controllerDeviceID)) {
            throw AccountAPIError(QStringLiteral("authorization_revoked"));
        }
        RemoteAuthorizationWire challenge = account->makeHostChallenge(*request.connectionNonce, capturedCodeVersion);
        challenge.controllerDeviceID = request.controllerDeviceID;
        return challenge;
    };
    hooks.validate = [self, source, capturedCodeVersion](const RemoteAuthorizationWire& answer,
                                                         const RemoteAuthorizationWire& challenge) {
        if (self.isNull() || !answer.controllerDeviceID || answer.controllerDeviceID != challenge.controllerDeviceID) {
            throw AccountAPIError(QStringLiteral("authorization_revoked"));
        }
        if (!self->sourceAttempts_.allows(source)) {
            throw AccountAPIError(QStringLiteral("rate_limited"));
        }
        if (!matchesChallenge(answer, challenge, capturedCodeVersion) || self->codeVersion_ != capturedCodeVersion) {
            self->sourceAttempts_.recordFailure(source);
            throw AccountAPIError(QStringLiteral("invalid_code"));
        }
    };
    // Returns a permit whose code has been compared. Each refusal after the redemption ends the
    // permit before it throws. As a coroutine lambda it reaches its captures through the closure,
    // so the hook must stay alive until the task is done.
    hooks.redeem = [self, account, source](RemoteAuthorizationWire answer) -> QCoro::Task<RemotePermit> {
        RemotePermit permit;
        try {
            permit = co_await account->redeemRemoteTicket(*answer.ticket, *answer.connectionNonce,
                                                          *answer.controllerDeviceID);
        } catch (...) {
            if (!self.isNull()) {
                self->sourceAttempts_.recordFailure(source);
            }
            throw;
        }
        // As on a first connection, the code counts only against the device the service vouched
        // for, and is compared only after the limits allow it.
        const std::optional<QString> signedIn = account->currentUserID();
        if (self.isNull() || !signedIn) {
            account->endRemotePermit(permit);
            throw AccountAPIError(QStringLiteral("authorization_revoked"));
        }
        bool allowed = false;
        try {
            allowed = self->codeAttempts_->allowsAttempt(*signedIn, permit.controllerDeviceId);
        } catch (const std::exception&) {
            account->endRemotePermit(permit);
            throw AccountAPIError(QStringLiteral("storage_unavailable"));
        }
        if (!allowed) {
            account->endRemotePermit(permit);
            throw AccountAPIError(QStringLiteral("rate_limited"));
        }
        if (!sameCode(answer.code, self->code_)) {
            self->sourceAttempts_.recordFailure(source);
            // Ended before recordFailure, which may throw, so the permit is given back on both
            // ways out.
            account->endRemotePermit(permit);
            try {
                self->codeAttempts_->recordFailure(*signedIn, permit.controllerDeviceId);
            } catch (const std::exception&) {
                throw AccountAPIError(QStringLiteral("storage_unavailable"));
            }
            throw AccountAPIError(QStringLiteral("invalid_code"));
        }
        co_return permit;
    };
    // False means the newcomer didn't get the session; the permit isn't ended here then, which is
    // what the discard hook does.
    hooks.accept = [self, sameState, oldPeer, newcomer, user, account, source,
                    capturedCodeVersion](RemotePermit permit) -> QCoro::Task<bool> {
        const auto live = newcomer.lock();
        const auto old = oldPeer.lock();
        const bool replaces = sameState();
        // The session may have ended while the permit was redeemed: the newcomer, who proved
        // the code and the ticket, is then the controller without replacing anyone.
        const bool followsTheEnded = !replaces && !self.isNull() && self->takesNewController() &&
                                     account->currentUserID() == user &&
                                     self->codeVersion_ == capturedCodeVersion;
        if (!(replaces || followsTheEnded) || !live || permit.userId != *user ||
            (live->expectedRemoteSessionID && *live->expectedRemoteSessionID != permit.sessionId)) {
            co_return false;
        }
        if (replaces) {
            try {
                old->send(accountDeniedMessage(QStringLiteral("session_replaced")));
            } catch (const std::exception&) {
            }
            // The old session is ended first, because endSession after adoptPeer would wipe the
            // newcomer. old was locked above and so outlives the reset of peer_, which its delayed
            // close needs.
            self->endSession(std::nullopt);
            self->closeSoon(old, RemoteTakeoverHandshake::kCloseDelayMilliseconds);
        }
        self->adoptPeer(live, false, source);
        co_await self->beginAuthorizedSession(live, permit);
        co_return true;
    };
    hooks.discard = [account](const RemotePermit& permit) { account->endRemotePermit(permit); };
    // The running session's goodbye can come after a newcomer's link (a controller back at once
    // after ending it): once that session has ended, its hello is a first connection's.
    hooks.takeAsNewcomer = [self, newcomer, source](const TolmMessage& hello) {
        const auto live = newcomer.lock();
        if (self.isNull() || !live || !self->takesNewController()) {
            return false;
        }
        self->adoptPeer(live, false, source);
        self->handleMessage(hello, live);
        return true;
    };
    // Tells whether the request names the device of the session the offer was made against. Before
    // a permit exists, the device of the pending challenge is taken; after the session has ended,
    // the renewed peerID_ makes the answer false.
    hooks.fromTheRunningController = [self, capturedPeerID](const RemoteAuthorizationWire& request) {
        if (self.isNull() || self->peerID_ != capturedPeerID || !request.controllerDeviceID) {
            return false;
        }
        if (self->remotePermit_) {
            return self->remotePermit_->controllerDeviceId == *request.controllerDeviceID;
        }
        return self->pendingChallenge_ && self->pendingChallenge_->controllerDeviceID == request.controllerDeviceID;
    };
    // Later, never inside the handshake's own call.
    hooks.finished = [self, key] {
        postToMainThread([self, key] {
            if (!self.isNull()) {
                self->takeoverPeers_.erase(key);
            }
        });
    };
    hooks.closeLater = [self](std::shared_ptr<TolmConnection> link, int milliseconds) {
        if (self.isNull()) {
            link->cancel();
        } else {
            self->closeSoon(link, milliseconds);
        }
    };
    // For an authorized session the set holds the peer's identifier and the permit's. Before a
    // permit both strings are the same peerID_, and the set holds one.
    QSet<QString> replacementIDs{capturedPeerID.toString(QUuid::WithoutBraces), sessionID};
    auto handshake = std::make_shared<RemoteTakeoverHandshake>(connection, sessionID, std::move(replacementIDs),
                                                               std::move(hooks), d_.clock);
    takeoverPeers_[key] = handshake;
    handshake->start();
}

}  // namespace brimvale
