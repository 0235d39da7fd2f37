// The handshake of a controller's link: "accountHello", the host's challenge proved against a
// permit of the account service, "accountAuthorize", the checked "welcome" and then "hello".
#include "remote/client/remote_client.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "core/launch.h"
#include "files/file_transfer_coordinator.h"
#include "link/connection/tolm_connection.h"

#include <QPointer>

#include <utility>

namespace brimvale {

namespace {

const QString& differentDeviceSentence() {
    static const QString text =
        QStringLiteral("This address belongs to a different device. Check the address and try again.");
    return text;
}

}  // namespace

// Starts from the full list and edits it: without a file coordinator, or with one that refuses
// deletions, "fileDeletionV1" comes out, and "hevc" goes in only if the decoder callback exists
// and says yes. The answer is worked out anew for each hello, so a later change of either setting
// does not alter a hello already sent.
QStringList RemoteClient::helloCapabilities() const {
    QStringList names = {
        QStringLiteral("displayMirrorV1"),       QStringLiteral("accountRemoteV1"),
        QStringLiteral("multiAppV1"),            QStringLiteral("multiAppStreamingV1"),
        QStringLiteral("multiAppFourV1"),        QStringLiteral("appIcons"),
        QStringLiteral("fileTransferV1"),        QStringLiteral("fileTransferDirectoriesV1"),
        QStringLiteral("fileTransferV2"),        QStringLiteral("fileDeletionV1"),
        QStringLiteral("textClipboardV1"),       QStringLiteral("systemAudioV1"),
        QStringLiteral("appActionsV1"),          QStringLiteral("remoteMicrophoneV1"),
        QStringLiteral("screenshotPasteV1"),     QStringLiteral("sharedNoteV1"),
        QStringLiteral("sharedNoteChoiceV1"),    QStringLiteral("macDesktopAvailabilityV1"),
        QStringLiteral("desktopClipboardV1"),    QStringLiteral("gitRepositoriesV1"),
        QStringLiteral("gitWorktreeFilesV1"),    QStringLiteral("adaptiveDesktopVideoV1"),
    };
    if (!d_.files || !d_.files->allowsRemoteDeletion()) {
        // Only while this side would carry a deletion out: the host then never offers one it
        // would see refused.
        names.removeAll(QStringLiteral("fileDeletionV1"));
    }
    if (d_.decodesHevc && d_.decodesHevc()) {
        names << QStringLiteral("hevc");
    }
    return names;
}

// Without an account the hello goes out at once; with one, just "accountHello" is sent here and
// the host's challenge drives the next step. The timeout is armed before either message, so it
// also covers a host that never answers.
void RemoteClient::linkReady(const std::shared_ptr<TolmConnection>& link) {
    lastMessage_ = uptime();
    armAuthorizationTimeout(link);
    if (!d_.account) {
        sendHello(link);
        return;
    }
    TolmMessage hello{QString(tolm_types::kAccountHello)};
    RemoteAuthorizationWire auth;
    auth.controllerDeviceID = d_.account->localDeviceID();
    // The host has to echo this nonce: handleAccountChallenge and welcomeMatchesPermit both
    // compare against it, which ties their messages to this attempt.
    auth.connectionNonce = remoteNonce_;
    auth.replacingSessionID = replacingSessionID_;
    hello.remoteAuth = auth;
    // A failed send is not reported here; if the link stays the current peer without connecting,
    // the timeout armed above ends the attempt.
    try {
        link->send(hello);
    } catch (const std::exception&) {
    }
}

// Runs `fire` once after the delay, unless this object is gone by then. Because of that check,
// `fire` may capture a bare `this`, as armAuthorizationTimeout does.
void RemoteClient::after(double seconds, std::function<void()> fire) {
    const std::uint64_t key = nextWait_++;
    QPointer<RemoteClient> self(this);
    waits_[key] = d_.clock->schedule(seconds, [self, key, fire = std::move(fire)] {
        if (!self) {
            return;
        }
        // The handle goes first: `fire` may schedule more waits or end the controller's session.
        const std::unique_ptr<DiagnosticsClock::Timer> handle = std::move(self->waits_[key]);
        // The map entry is already empty, and the local handle lives until this callback returns,
        // so the timer is not destroyed before `fire` has finished, even if `fire` changes
        // `waits_`.
        self->waits_.erase(key);
        fire();
    });
}

// The wait is not cancelled on success; it checks when it fires instead. It does nothing if the
// link is gone, another link has become the peer, or the session is connected. The weak pointer
// keeps a pending wait from holding the old link open.
void RemoteClient::armAuthorizationTimeout(const std::shared_ptr<TolmConnection>& link) {
    const std::weak_ptr<TolmConnection> weak = link;
    after(kAuthorizationSeconds, [this, weak] {
        const auto live = weak.lock();
        if (!live || peer_ != live || connected_) {
            return;
        }
        disconnect();
        setError(QStringLiteral(
            "Connection authorization timed out. Check the computer and network, then reconnect."));
    });
}

void RemoteClient::sendHello(const std::shared_ptr<TolmConnection>& link) {
    TolmMessage hello{QString(tolm_types::kHello)};
    hello.version = kTolmProtocolVersion;
    hello.deviceName = d_.localDeviceName;
    hello.capabilities = helloCapabilities();
    hello.platform = QString(kTolmPlatform);
    hello.deviceID = d_.deviceIdentifier;
    try {
        link->send(hello);
    } catch (const std::exception&) {
    }
}

// Accepts one challenge per authorization, with this attempt's nonce and a host device ID. If a
// particular device was requested, the ID must be that one; otherwise any ID passes here and
// authorizeAccount checks it against the permit. An empty nonce of our own is refused, since an
// empty echo would equal it.
void RemoteClient::handleAccountChallenge(const std::optional<RemoteAuthorizationWire>& remoteAuth) {
    const bool acceptable = d_.account && peer_ && !remoteAuthorizationSent_ && remoteAuth &&
                            remoteAuth->connectionNonce == remoteNonce_ && !remoteNonce_.isEmpty() &&
                            remoteAuth->hostDeviceID &&
                            (!requestedAccountDeviceID_ || *remoteAuth->hostDeviceID == *requestedAccountDeviceID_);
    if (!acceptable) {
        disconnect();
        setError(differentDeviceSentence());
        return;
    }
    // Set before the permit is fetched, so a second challenge arriving during that wait is refused
    // rather than starting a second authorization.
    remoteAuthorizationSent_ = true;
    authorizeAccount(peer_, *remoteAuth, connectionAttempt_);
}

// Gets a permit, checks the host's proof against it and only then sends the ticket and the code.
// The work is a coroutine that may outlive this call, hence the weak link and the attempt ID,
// which tell it whether its result still matters.
void RemoteClient::authorizeAccount(std::weak_ptr<TolmConnection> peerLink, RemoteAuthorizationWire received,
                                    QUuid attemptID) {
    // The lambda captures nothing: `body` is destroyed when authorizeAccount returns, while
    // parameters are kept in the coroutine's own frame. `account` is a plain pointer used after
    // the wait, so the account session must outlive the coroutine.
    const auto body = [](QPointer<RemoteClient> self, AccountSession* account, std::weak_ptr<TolmConnection> weak,
                         RemoteAuthorizationWire proof, QUuid current, std::optional<RemotePermit> held,
                         QString nonce) -> QCoro::Task<> {
        const RemoteAuthorizationWire challenge = std::move(proof);
        const QUuid attempt = current;
        std::optional<RemotePermit> permit = std::move(held);
        // A permit already held is used as it is, without asking the account service; its expiry
        // is still checked below.
        if (!permit) {
            try {
                permit = co_await account->prepareRemoteConnection(*challenge.hostDeviceID, QStringLiteral("lan"),
                                                                   nonce);
            } catch (const AccountAPIError& error) {
                // A failure that belongs to an abandoned attempt is dropped, so it cannot end a
                // newer connection or show its error there.
                if (self && self->isCurrent(attempt)) {
                    self->disconnect();
                    self->setError(error.message());
                }
                co_return;
            } catch (...) {
                if (self && self->isCurrent(attempt)) {
                    self->disconnect();
                    self->setError(
                        QStringLiteral("Could not reach the account service. New connections are unavailable."));
                }
                co_return;
            }
        }
        // The user may have disconnected or reconnected during the wait, so the object, the
        // attempt and the link are all checked again before any state changes.
        const auto live = weak.lock();
        if (!self || !self->isCurrent(attempt) || !live || self->peer_ != live) {
            co_return;
        }
        // welcomeMatchesPermit later compares the host's welcome with this copy.
        self->remotePermit_ = permit;
        const AccountEnvironment& environment = account->environment();
        // This check has to stay ahead of the send below: a host that fails it, or a permit too
        // close to or past its expiry, ends the connection before the ticket or code leaves this
        // computer.
        if (!challenge.verifyHostChallenge(*permit, environment.name, environment.originText()) ||
            !permit->hasUsableExpiry()) {
            self->disconnect();
            self->setError(AccountAPIError(QStringLiteral("peer_mismatch")).message());
            co_return;
        }
        // From here on the proven device is the requested one, even if the user gave just an
        // address: a later challenge from another device is refused, and startChannels files the
        // host's repositories under this ID.
        self->requestedAccountDeviceID_ = challenge.hostDeviceID;
        // The answer starts as a copy of the challenge, so the host's other fields go back to it
        // unchanged.
        RemoteAuthorizationWire answer = challenge;
        answer.controllerDeviceID = account->localDeviceID();
        answer.ticket = permit->ticket;
        answer.code = self->requestedCode_;
        TolmMessage authorize{QString(tolm_types::kAccountAuthorize)};
        authorize.remoteAuth = answer;
        try {
            live->send(authorize);
        } catch (const std::exception&) {
        }
    };
    launch(body(QPointer<RemoteClient>(this), d_.account, std::move(peerLink), std::move(received), attemptID,
                remotePermit_, remoteNonce_),
           [](std::exception_ptr) {});
}

// Session, host, controller, nonce and user must all agree with the permit; a missing field counts
// as a mismatch. The early return also guards `d_.account`, because handleAccountChallenge sets
// the sent flag only when there is an account.
bool RemoteClient::welcomeMatchesPermit(const TolmMessage& welcome) const {
    if (!remoteAuthorizationSent_ || !remotePermit_ || !welcome.remoteAuth) {
        return false;
    }
    const RemoteAuthorizationWire& auth = *welcome.remoteAuth;
    // The user is read now rather than remembered, so signing out or switching accounts after the
    // permit was issued makes the welcome fail.
    const std::optional<QString> user = d_.account->isSignedIn() ? d_.account->currentUserID() : std::nullopt;
    return auth.sessionID && *auth.sessionID == remotePermit_->sessionId && auth.hostDeviceID &&
           *auth.hostDeviceID == remotePermit_->hostDeviceId &&
           auth.controllerDeviceID == d_.account->localDeviceID() && auth.connectionNonce &&
           *auth.connectionNonce == remoteNonce_ && user && *user == remotePermit_->userId;
}

// A busy host that names a valid session to replace leads to a takeover offer, and the link is not
// closed here. Once connected, or if the session ID is missing or no UUID, the same code is
// handled as a plain refusal.
void RemoteClient::handleAccountDenied(const std::optional<RemoteAuthorizationWire>& remoteAuth) {
    if (!connected_ && remoteAuth && remoteAuth->errorCode == QStringLiteral("host_busy") &&
        remoteAuth->replacingSessionID && !QUuid::fromString(*remoteAuth->replacingSessionID).isNull()) {
        offerTakeover(*remoteAuth->replacingSessionID);
        return;
    }
    QString sentence = QStringLiteral("This remote connection is no longer authorized.");
    if (remoteAuth && remoteAuth->errorCode) {
        sentence = AccountAPIError(*remoteAuth->errorCode).message();
    }
    disconnect();
    // The host refused this computer, also in the middle of a session: the code it used may no
    // longer hold.
    endedAuthorizedSession_ = false;
    setError(sentence);
}

// A status without authorization data, or without the flag, counts as the service being back.
void RemoteClient::handleAccountStatus(const std::optional<RemoteAuthorizationWire>& remoteAuth) {
    offlineContinuation_ = remoteAuth && remoteAuth->offlineContinuation.value_or(false);
    // The text also serves as the note's identity: the comparison below recognises this note by
    // its wording, so both uses must share one string.
    const QString offline = QStringLiteral(
        "Account service unavailable. This connection continues; new connections require the service.");
    if (offlineContinuation_) {
        setNote(offline);
    } else if (note_ == offline) {
        // Only its own note ends with the outage: a host's notice shown meanwhile stays.
        setNote(std::nullopt);
    }
}

}  // namespace brimvale
