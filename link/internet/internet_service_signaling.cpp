// The signalling protocol: what each message of the service means, and the authenticated
// "signal" in both directions.
#include "link/internet/internet_service.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "core/json.h"
#include "link/internet/signaling_messages.h"
#include "link/wire/account_signaling_ticket.h"

#include <QUrl>

#include <algorithm>
#include <array>

namespace brimvale {

namespace {

// Only diagnosticFields consults this list, and handleServerMessage dispatches separately. Adding
// a type here changes what is recorded, not what is handled.
constexpr std::array kKnownTypes = {"challenge",  "hello",  "welcome", "connect",
                                    "disconnect", "resume", "session", "session-ended",
                                    "signal",     "ice",    "error"};
constexpr std::array kSignalKinds = {"offer", "answer", "candidate"};
// Codes that may appear word for word in diagnostics; others are recorded as "unknown". Being
// listed gives a code no special handling, which serviceErrorText, isRevocation and the handlers
// decide by exact spelling.
constexpr std::array kKnownCodes = {"peer-offline",
                                    "peer-busy",
                                    "not-authorized",
                                    "rate-limited",
                                    "service_unavailable",
                                    "invalid_response",
                                    "unauthorized",
                                    "authorization_revoked",
                                    "session-revoked",
                                    "session_revoked",
                                    "session_ended",
                                    "device_unavailable",
                                    "host_unavailable",
                                    "host_busy",
                                    "invalid_ticket",
                                    "ticket_expired",
                                    "ticket_used",
                                    "peer_mismatch",
                                    "invalid_code",
                                    "storage_unavailable",
                                    "rate_limited",
                                    "signaling-offline",
                                    "peer-disconnected",
                                    "disconnected",
                                    "expired"};
constexpr char kPeerAuthenticationFailed[] = "Peer authentication failed.";
constexpr char kSessionEnded[] = "This remote connection has ended.";

using signaling_messages::kHandshakeVersion;
using signaling_messages::textMember;

template <std::size_t N>
bool isOneOf(const QString& text, const std::array<const char*, N>& list) {
    // Comparing a QByteArray with a const char* compares the characters. Comparing the raw
    // pointers instead would test addresses.
    const QByteArray utf8 = text.toUtf8();
    return std::any_of(list.begin(), list.end(), [&utf8](const char* item) { return utf8 == item; });
}

// Callers depend on this not returning: handleChallenge dereferences the very optionals it has
// just found usable.
[[noreturn]] void peerMismatch() {
    throw AccountAPIError(QStringLiteral("peer_mismatch"));
}

// Turns a code into the sentence the user sees. An unlisted code gets the general sentence, so raw
// service text does not reach the user this way.
QString serviceErrorText(const QString& code) {
    if (code == QStringLiteral("peer-offline")) {
        return QStringLiteral("This computer is offline. Enable remote control on it and try again.");
    }
    if (code == QStringLiteral("peer-busy")) {
        return QStringLiteral("This computer already has a remote connection.");
    }
    if (code == QStringLiteral("not-authorized")) {
        return QStringLiteral("This connection is no longer authorized.");
    }
    if (code == QStringLiteral("rate-limited")) {
        return QStringLiteral("Too many attempts. Please try again.");
    }
    return QStringLiteral("The coordination service could not complete this request.");
}

bool isRevocation(const QString& code) {
    return code == QStringLiteral("not-authorized") || code == QStringLiteral("authorization_revoked") ||
           code == QStringLiteral("session-revoked");
}

}  // namespace

// Builds the record from fixed vocabularies, so text chosen by the other end is replaced by
// "unknown" unless it is listed.
ConnectionDiagnostics::Fields InternetService::diagnosticFields(const nlohmann::json& message) const {
    ConnectionDiagnostics::Fields fields;
    const std::optional<QString> type = textMember(message, "type");
    fields[QStringLiteral("type")] = type && isOneOf(*type, kKnownTypes) ? *type : QStringLiteral("unknown");
    // An absent type also compares unequal to "signal" and leaves here with type "unknown".
    if (type != QStringLiteral("signal")) {
        return fields;
    }
    const std::optional<QString> kind = textMember(message, "kind");
    fields[QStringLiteral("kind")] = kind && isOneOf(*kind, kSignalKinds) ? *kind : QStringLiteral("unknown");
    const std::optional<QString> payload = textMember(message, "payload");
    const std::optional<QString> session = textMember(message, "sessionId");
    // The payload itself is not put in the fields, only a tag computed with the redaction key.
    // Lowercasing the session id gives the same tag input whichever case the id arrived in.
    if (payload && session && d_.diagnostics != nullptr) {
        fields[QStringLiteral("payloadTag")] =
            ConnectionDiagnostics::redactionTag(*payload, session->toLower(), d_.diagnostics->redactionKey());
    }
    return fields;
}

// Records every message first, then hands it to one handler. The message is taken by value so that
// it lives in this coroutine's frame while handleChallenge, which holds a reference to it, is
// suspended. A type without a branch is recorded and otherwise ignored.
QCoro::Task<> InternetService::handleServerMessage(nlohmann::json message, quint64 generation) {
    record(QStringLiteral("signaling.received"), textMember(message, "sessionId"), diagnosticFields(message));
    const QString type = textMember(message, "type").value_or(QString());
    if (type == QStringLiteral("challenge")) {
        co_await handleChallenge(message, generation);
    } else if (type == QStringLiteral("welcome")) {
        handleWelcome(message);
    } else if (type == QStringLiteral("session")) {
        handleSession(message);
    } else if (type == QStringLiteral("signal")) {
        handleSignal(message);
    } else if (type == QStringLiteral("ice")) {
        handleIce(message);
    } else if (type == QStringLiteral("session-ended")) {
        handleSessionEnded(message);
    } else if (type == QStringLiteral("error")) {
        handleError(message);
    }
}

QCoro::Task<> InternetService::handleChallenge(const nlohmann::json& message, quint64 generation) {
    const std::optional<signaling_messages::Challenge> challenge = signaling_messages::readChallenge(message);
    const std::optional<QString> host = serverHost();
    // The host is lowercased but the audience is compared as received, so the service must name it
    // in lower case. A missing account, key or host fails the same way as a wrong audience, before
    // a ticket is requested.
    if (!d_.account || !key_ || !challenge || !host || host->toLower() != challenge->audience) {
        peerMismatch();
    }
    const QString audience = challenge->audience;
    const QString nonce = challenge->nonce;
    // The service can be destroyed while the ticket request is pending. This pointer then becomes
    // null and is tested before any member is touched again.
    const QPointer<InternetService> self(this);
    const QPointer<AccountSession> account = d_.account;
    record(QStringLiteral("signaling.ticket_requested"), std::nullopt);
    const AccountSignalingTicket ticket = co_await account->signalingTicket(audience);
    if (self.isNull()) {
        co_return;
    }
    record(QStringLiteral("signaling.ticket_received"), std::nullopt);
    // The nonce belongs to the socket that delivered the challenge. If that socket was replaced
    // during the wait, its generation differs and the answer is dropped instead of going out on
    // the new one. The key is tested again because it too may have gone meanwhile.
    if (!socket_ || socketGeneration_ != generation || !key_) {
        co_return;
    }
    // The signature covers both audience and nonce, so it answers this one challenge from this one
    // host.
    const QByteArray signature = key_->sign(internet_pair::helloSigningData(audience, nonce));
    send({{"type", "hello"},
          {"version", kHandshakeVersion},
          {"publicKey", ticket.publicKey},
          {"signature", internet_pair::base64URLEncoded(signature)},
          {"ticket", ticket.ticket}});
}

void InternetService::handleWelcome(const nlohmann::json& message) {
    // Checked before any state changes: a welcome meant for another device neither marks the
    // service online nor resets the attempt count.
    if (!signaling_messages::isWelcomeFor(message, deviceIdentifier())) {
        peerMismatch();
    }
    signalingDeadline_.reset();
    setOnline(true);
    attempt_ = 0;
    setRelayEnabled(signaling_messages::relayEnabled(message));
    setStatus(QString::fromUtf8(kOnlineStatus));
    recordStatus();
    // Ended sessions stay in this journal until handleSessionEnded sees their confirmation.
    // Repeating the disconnects at every welcome covers those sent, or due, while the socket was
    // down.
    for (const QString& id : endedSessions()) {
        send({{"type", "disconnect"}, {"sessionId", id}});
    }
    // A running session takes precedence: it is resumed under its existing id, and a waiting
    // permit is sent only when there is nothing to resume.
    if (sessionId_ && rtc_) {
        send({{"type", "resume"}, {"remoteSessionId", *sessionId_}});
    } else if (requestedPermit_) {
        sendConnect(*requestedPermit_);
    }
}

void InternetService::handleSession(const nlohmann::json& message) {
    std::optional<signaling_messages::SessionAnnouncement> announcement =
        signaling_messages::readSessionAnnouncement(message);
    // The same session may be announced again, whether it is the active one or still a candidate.
    // Starting it twice would create a second peer session for one id. Unreadable announcements
    // end here too.
    if (!announcement || announcement->id == sessionId_ || candidates_.contains(announcement->id)) {
        record(QStringLiteral("signaling.session_ignored"), textMember(message, "sessionId"));
        return;
    }
    startSession(std::move(*announcement));
}

void InternetService::handleSignal(const nlohmann::json& message) {
    const std::optional<QString> id = textMember(message, "sessionId");
    if (!id) {
        record(QStringLiteral("signaling.signal_no_session"), std::nullopt, diagnosticFields(message));
        return;
    }
    // Holding a shared_ptr copy keeps the peer session alive through the calls below, even if they
    // lead to its removal from candidates_ or rtc_.
    std::shared_ptr<InternetPeerSession> session;
    std::optional<InternetPair> pair;
    if (const auto candidate = candidates_.find(*id); candidate != candidates_.end()) {
        session = candidate->second.rtc;
        pair = candidate->second.pair;
    } else if (sessionId_ == id && rtc_) {
        session = rtc_;
        pair = sessionPair_;
    }
    if (!session || !pair) {
        record(QStringLiteral("signaling.signal_no_session"), id, diagnosticFields(message));
        return;
    }
    // Verification uses the pair of the session found above, so a signal made for one session does
    // not pass under another's secret.
    const std::optional<signaling_messages::Signal> signal =
        signaling_messages::openSignal(message, *id, *pair, deviceIdentifier());
    if (!signal) {
        record(QStringLiteral("signaling.signal_auth_failed"), id);
        // A signal that fails verification closes the session rather than being skipped, and its
        // content never reaches the peer session.
        session->close(QString::fromUtf8(kPeerAuthenticationFailed));
        return;
    }
    record(QStringLiteral("signaling.signal_verified"), id, diagnosticFields(message));
    session->handleRemoteSignal(signal->kind, signal->payload);
}

void InternetService::sendSignal(const QString& kind, const nlohmann::json& payload, const QString& sessionId,
                                 const InternetPair& pair) {
    // A peer session may still produce signals after its session was dropped; those stop here.
    if (sessionId_ != sessionId && !candidates_.contains(sessionId)) {
        return;
    }
    QByteArray bytes;
    try {
        bytes = json::dump(payload);
    } catch (const std::exception&) {
        return;
    }
    const QString encoded = internet_pair::base64URLEncoded(bytes);
    // The authenticated data names the session, sender, recipient, kind and encoded payload. It
    // takes the base64 text rather than the raw bytes, so the MAC covers the exact string that is
    // sent.
    const QByteArray data =
        internet_pair::signalAuthenticationData(sessionId, deviceIdentifier(), pair.peerId, kind, encoded);
    send({{"type", "signal"},
          {"sessionId", sessionId},
          {"kind", kind},
          {"payload", encoded},
          {"mac", internet_pair::signalMAC(data, pair.secret)}});
}

void InternetService::handleIce(const nlohmann::json& message) {
    const std::optional<signaling_messages::IceUpdate> update = signaling_messages::readIceUpdate(message);
    // An update with an id must name the active session, and one without an id counts only when
    // there is none. With session A active, an update for B and one without an id are both
    // dropped; a candidate's id does not match either.
    if (!update || (update->sessionId ? sessionId_ != update->sessionId : sessionId_.has_value())) {
        return;
    }
    if (rtc_) {
        rtc_->updateIceServers(internet_pair::normalizedIceServers(update->iceServers, serverHost(),
                                                                   baseHost(), d_.builtInStunServers));
    }
    // Runs even without a peer connection, so the next refresh follows the expiry just received.
    scheduleIceRefresh(update->expiresAt);
}

void InternetService::handleSessionEnded(const nlohmann::json& message) {
    const std::optional<QString> id = textMember(message, "sessionId");
    const std::optional<QString> reason = textMember(message, "reason");
    record(QStringLiteral("signaling.session_ended"), id,
           {{QStringLiteral("reason"),
             reason && isOneOf(*reason, kKnownCodes) ? *reason : QStringLiteral("unknown")}});
    if (id) {
        // The journal entry is cleared before the early returns, because the confirmation usually
        // concerns a session that is no longer active here. Storage is rewritten only if something
        // was removed.
        const auto found = std::find(endedSessions_.begin(), endedSessions_.end(), *id);
        if (found != endedSessions_.end()) {
            endedSessions_.erase(found);
            persistEndedSessions();
        }
        // Losing a candidate leaves the active session running.
        if (candidates_.contains(*id)) {
            dropCandidate(*id);
            return;
        }
        if (!sessionId_ || *sessionId_ != *id) {
            return;
        }
    } else if (sessionId_) {
        return;
    }
    // With this reason the peer connection is left open, unlike with the others.
    if (reason == QStringLiteral("signaling-offline")) {
        return;
    }
    if (rtc_) {
        rtc_->close(QString::fromUtf8(kSessionEnded));
    }
}

void InternetService::handleError(const nlohmann::json& message) {
    const signaling_messages::ServiceError error = signaling_messages::readServiceError(message);
    const QString& code = error.code;
    const std::optional<QString>& id = error.sessionId;
    // An error without an id is recorded under the pending request's session, if there is one.
    const std::optional<QString> pendingId =
        requestedPermit_ ? std::optional<QString>(requestedPermit_->sessionId) : std::nullopt;
    record(QStringLiteral("signaling.service_error"), id ? id : pendingId,
           {{QStringLiteral("code"), isOneOf(code, kKnownCodes) ? code : QStringLiteral("unknown")}});
    const bool connectionScope = error.connectionScope;
    if (id) {
        if (candidates_.contains(*id)) {
            dropCandidate(*id);
            return;
        }
        // Errors for sessions that are neither active nor pending are stale and change nothing.
        if (sessionId_ != id && pendingId != id) {
            return;
        }
    } else if (online_ && !requestedPermit_ && !connectionScope) {
        return;
    }
    if (requestedPermit_ && code == QStringLiteral("peer-busy") && error.replacingSessionId &&
        onConnectionBusy_) {
        const QString replacing = *error.replacingSessionId;
        // The callback is moved out first so that it survives whatever endAllSessions does to the
        // member. It runs last, when the state is settled, because it may start a new request.
        const TextCallback busy = std::move(onConnectionBusy_);
        endAllSessions();
        busy(replacing);
        return;
    }
    const QString text = serviceErrorText(code);
    // A pending request comes before the revocation branch, so "not-authorized" during an attempt
    // fails that attempt and leaves a running session to its own messages.
    if (requestedPermit_) {
        failConnection(text);
        return;
    }
    if (isRevocation(code)) {
        if (connectionScope) {
            std::map<QString, Candidate> candidates;
            // Swapping empties the member before anything is closed, so code reached from
            // endSession or close can change candidates_ without disturbing this loop.
            candidates.swap(candidates_);
            for (auto& [candidateId, candidate] : candidates) {
                endSession(candidateId);
                candidate.rtc->close(std::nullopt);
            }
        }
        // Without connection scope a revocation closes just this session; candidates close only in
        // the branch above.
        if (rtc_) {
            rtc_->close(text);
        }
        return;
    }
    setError(text);
}

}  // namespace brimvale
