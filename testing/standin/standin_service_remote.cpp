// Remote permits (prepare, redeem, renew), signalling tickets and the task-events socket.
#include "testing/standin/standin_service.h"
#include "testing/standin/standin_state.h"
#include "testing/standin/standin_support.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/ed25519.h"

#include <QUrl>
#include <QWebSocket>

namespace brimvale::testing {

using namespace standin;

namespace {

// Answers a device's requests to set up, redeem and renew a remote session, hands out signalling
// tickets and admits task-event sockets. The four POST-style handlers first pass through signedBy,
// which ties the request to a registered device, and then read or write the shared state. A permit
// made by remotePrepare is stored with its ticket; remoteRedeem spends that ticket for the host,
// and remoteRenew finds the same entry by its session id. The handlers take no lock themselves,
// while the lookups for tests and the two task-event functions lock mutex_.
constexpr double kTicketLifetime = 120;
// Longer than the ticket's 120: the host has to redeem early, but the permit it then gets runs a
// full 300 from the moment of redeeming.
constexpr double kPermitLifetime = 300;
constexpr double kNextCheckAfter = 60;
constexpr double kSignalingTicketLifetime = 300;

// The length is checked on the decoded bytes, not on the text: 32 bytes make 43 characters of
// unpadded base64url. Text that does not decode is refused as well.
bool isNonce(const QString& text) {
    const std::optional<QByteArray> bytes = decodeBase64Url(text);
    return bytes && bytes->size() == 32;
}

}  // namespace

// The registered device of the asking session whose signature over the operation's text holds;
// otherwise the refusal to send.
static std::variant<StandInService::Device*, HttpResponse> signedBy(
    StandInState& state, const StandInLoginSession& session, const QString& environment,
    const QString& origin, const QString& operation, const QStringList& fields, const nlohmann::json& body) {
    // Indexing creates an empty device list for a user who has none, so the lookup below has an
    // end() to compare with.
    auto& devices = state.devices[session.userId];
    // A sign-in not yet tied to a device has an empty deviceId and goes straight to the 404.
    const auto found = session.deviceId.isEmpty() ? devices.end() : devices.find(session.deviceId);
    if (found == devices.end()) {
        return refuse(404, QStringLiteral("device_not_found"));
    }
    // The signed text is rebuilt from this service's own environment and origin, the login
    // session's id and the fields the handler read, so a handler must pass its fields in the order
    // the client signed them.
    const QByteArray payload = remotePayload(environment, origin, session.id, operation, fields);
    const std::optional<QByteArray> signature = decodeBase64Url(text(body, "signature").value_or(QString()));
    if (!signature || !Ed25519::verify(found->second.publicKey, *signature, payload)) {
        return refuse(401, QStringLiteral("invalid_signature"));
    }
    // Points at the stored device, not a copy, so it holds only while that entry stays in the map.
    return &found->second;
}

HttpResponse StandInService::remotePrepare(const HttpRequest& request, const nlohmann::json& body) {
    // The pointer is used unchecked: the request must already belong to a valid session when it
    // gets here. The other signed handlers rely on the same.
    const StandInLoginSession& session = *sessionOf(request);
    const QString hostId = text(body, "host_device_id").value_or(QString());
    const QString route = text(body, "route").value_or(QString());
    const QString nonce = text(body, "connection_nonce").value_or(QString());
    auto signer = signedBy(*state_, session, options_.environmentName, origin_, QStringLiteral("prepare"),
                           {hostId, route, nonce}, body);
    // The refusal has to be ruled out first, because std::get<Device*> below throws when the
    // variant holds a response.
    if (auto* refusal = std::get_if<HttpResponse>(&signer)) {
        return *refusal;
    }
    const Device& controller = *std::get<Device*>(signer);
    // Checked after the signature, so a malformed route in a badly signed request is answered with
    // 401, not 400.
    if ((route != QStringLiteral("lan") && route != QStringLiteral("p2p")) || !isNonce(nonce)) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    auto& devices = state_->devices[session.userId];
    // Only the asking user's own devices are searched; another account's device looks the same as
    // one that does not exist.
    const auto host = devices.find(hostId);
    if (host == devices.end()) {
        return refuse(404, QStringLiteral("device_not_found"));
    }
    // A device cannot be its own host, and an offline host gets the same 409.
    if (host->second.id == controller.id || !isOnline(host->second)) {
        return refuse(409, QStringLiteral("device_unavailable"));
    }
    // One reading serves both lifetimes, so they start together: at 1000 the ticket runs to 1120
    // and the permit to 1300.
    const double now = clock();
    nlohmann::json permit = {{"session_id", toJson(newUuid())},
                             {"user_id", toJson(session.userId)},
                             {"controller_device_id", toJson(controller.id)},
                             {"host_device_id", toJson(hostId)},
                             {"controller_public_key", toJson(Base64::encodeUrl(controller.publicKey))},
                             {"host_public_key", toJson(Base64::encodeUrl(host->second.publicKey))},
                             {"route", toJson(route)},
                             {"connection_nonce", toJson(nonce)},
                             {"account_auth_version", 1},
                             {"controller_auth_version", controller.authVersion},
                             {"host_auth_version", host->second.authVersion},
                             {"authorization_context", "standin"},
                             {"ticket", toJson(randomToken())},
                             {"expires_at", now + kPermitLifetime},
                             {"online_valid_until", now + kPermitLifetime},
                             {"next_check_after_seconds", kNextCheckAfter}};
    // The secret stays in the stored permit, so the host receives the same one when it redeems. A
    // lan permit lacks the key altogether.
    if (route == QStringLiteral("p2p")) {
        permit["signaling_secret"] = toJson(randomToken());
    }
    StandInState::RemoteSession remote;
    remote.permit = permit;
    // Read back from the permit, since the token was made inside the initialiser. This copy is the
    // one remoteRedeem compares with.
    remote.ticket = QString::fromStdString(permit["ticket"].get<std::string>());
    remote.ticketExpiresAt = now + kTicketLifetime;
    // Keyed by the permit's own session_id, which is not the login session's id; remoteRenew is
    // given this key.
    state_->remoteSessions[QString::fromStdString(permit["session_id"].get<std::string>())] = remote;
    return ok(permit);
}

// The permit as the host and the renewal see it: no ticket, expiry counted from now.
static nlohmann::json heldPermit(const StandInState::RemoteSession& remote, double now) {
    // Edits a copy: the stored permit keeps its ticket and the expiry given at prepare.
    nlohmann::json permit = remote.permit;
    permit.erase("ticket");
    permit["expires_at"] = now + kPermitLifetime;
    permit["online_valid_until"] = now + kPermitLifetime;
    return permit;
}

HttpResponse StandInService::remoteRedeem(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession& session = *sessionOf(request);
    const QString ticket = text(body, "ticket").value_or(QString());
    const QString nonce = text(body, "connection_nonce").value_or(QString());
    auto signer = signedBy(*state_, session, options_.environmentName, origin_, QStringLiteral("redeem"),
                           {ticket, nonce}, body);
    if (auto* refusal = std::get_if<HttpResponse>(&signer)) {
        return *refusal;
    }
    const Device& host = *std::get<Device*>(signer);
    // Entries are keyed by session id, so the ticket has to be searched for. An empty ticket
    // matches no entry and ends in invalid_ticket.
    for (auto& [id, remote] : state_->remoteSessions) {
        if (ticket.isEmpty() || remote.ticket != ticket) {
            continue;
        }
        if (remote.revoked) {
            return refuse(403, QStringLiteral("session_revoked"));
        }
        // Tested before the expiry, so a second redeem is told ticket_used even when the ticket
        // has also run out.
        if (remote.ticketUsed) {
            return refuse(409, QStringLiteral("ticket_used"));
        }
        // The end is exclusive: a ticket that expires at 1120 is already refused at 1120.
        if (remote.ticketExpiresAt <= clock()) {
            return refuse(410, QStringLiteral("ticket_expired"));
        }
        if (remote.permit["connection_nonce"] != toJson(nonce)) {
            return refuse(400, QStringLiteral("invalid_ticket"));
        }
        // The signer must be the host named in the permit, so the controller cannot redeem the
        // ticket it was given.
        if (remote.permit["host_device_id"] != toJson(host.id) ||
            remote.permit["user_id"] != toJson(session.userId)) {
            return refuse(403, QStringLiteral("peer_mismatch"));
        }
        // Set only after every check has passed; an attempt with the wrong nonce or from the wrong
        // device leaves the ticket usable.
        remote.ticketUsed = true;
        return ok(heldPermit(remote, clock()));
    }
    return refuse(400, QStringLiteral("invalid_ticket"));
}

HttpResponse StandInService::remoteRenew(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession& session = *sessionOf(request);
    const QString remoteId = text(body, "session_id").value_or(QString());
    auto signer = signedBy(*state_, session, options_.environmentName, origin_, QStringLiteral("renew"),
                           {remoteId}, body);
    if (auto* refusal = std::get_if<HttpResponse>(&signer)) {
        return *refusal;
    }
    const Device& caller = *std::get<Device*>(signer);
    const auto found = state_->remoteSessions.find(remoteId);
    if (found == state_->remoteSessions.end()) {
        return refuse(404, QStringLiteral("session_ended"));
    }
    const StandInState::RemoteSession& remote = found->second;
    if (remote.revoked) {
        return refuse(403, QStringLiteral("session_revoked"));
    }
    // Unlike redeeming, renewing is open to both ends of the session, and it needs no ticket.
    const bool party = remote.permit["host_device_id"] == toJson(caller.id) ||
                       remote.permit["controller_device_id"] == toJson(caller.id);
    if (!party || remote.permit["user_id"] != toJson(session.userId)) {
        return refuse(403, QStringLiteral("peer_mismatch"));
    }
    // The later expiry exists only in this reply; nothing in the stored session changes.
    return ok(heldPermit(remote, clock()));
}

HttpResponse StandInService::signalingTicket(const HttpRequest& request, const nlohmann::json& body) {
    const StandInLoginSession& session = *sessionOf(request);
    const QString nonce = text(body, "client_nonce").value_or(QString());
    auto signer = signedBy(*state_, session, options_.environmentName, origin_, QStringLiteral("signaling"),
                           {nonce}, body);
    if (auto* refusal = std::get_if<HttpResponse>(&signer)) {
        return *refusal;
    }
    const Device& device = *std::get<Device*>(signer);
    if (!isNonce(nonce)) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    const QString ticket = randomToken();
    const double expiresAt = clock() + kSignalingTicketLifetime;
    // The two maps share the ticket as key and are filled together; signalingTicketHolder refuses
    // a ticket that is missing from either.
    state_->signalingTickets[ticket] = expiresAt;
    state_->signalingTicketHolders[ticket] = SignalingIdentity{device.id, session.userId, device.publicKey};
    // The signalling service shares this address, so its audience is this host.
    return ok({{"ticket", toJson(ticket)},
               {"expires_at", expiresAt},
               {"device_id", toJson(device.id)},
               {"user_id", toJson(session.userId)},
               {"public_key", toJson(Base64::encodeUrl(device.publicKey))},
               {"environment", toJson(options_.environmentName)},
               {"audience", toJson(QUrl(origin_).host().toLower())}});
}

// Looking a ticket up does not use it up: the same ticket gives the same holder until it expires.
// The result is a copy, so it can be used after the lock is released.
std::optional<StandInService::SignalingIdentity> StandInService::signalingTicketHolder(
    const QString& ticket) const {
    const std::scoped_lock lock(mutex_);
    const auto expiry = state_->signalingTickets.find(ticket);
    const auto holder = state_->signalingTicketHolders.find(ticket);
    if (expiry == state_->signalingTickets.end() || expiry->second <= clock() ||
        holder == state_->signalingTicketHolders.end()) {
        return std::nullopt;
    }
    return holder->second;
}

std::optional<nlohmann::json> StandInService::remotePermit(const QString& remoteSessionId) const {
    const std::scoped_lock lock(mutex_);
    const auto found = state_->remoteSessions.find(remoteSessionId);
    if (found == state_->remoteSessions.end() || found->second.revoked) {
        return std::nullopt;
    }
    // The permit as stored at prepare, with its ticket and first expiry, unlike the replies built
    // by heldPermit.
    return found->second.permit;
}

// An empty result means the request may go on. This only decides; acceptTaskEvents registers the
// socket afterwards. The environment is compared first, so a wrong one gives 400 even without a
// login.
std::optional<HttpResponse> StandInService::admitTaskEvents(const HttpRequest& request) {
    const std::scoped_lock lock(mutex_);
    if (request.header("X-Brimvale-Environment") != options_.environmentName.toUtf8()) {
        return refuse(400, QStringLiteral("environment_mismatch"));
    }
    if (sessionOf(request) == nullptr) {
        return refuse(401, QStringLiteral("unauthorized"));
    }
    return std::nullopt;
}

void StandInService::acceptTaskEvents(QWebSocket* socket, const HttpRequest& request) {
    const std::scoped_lock lock(mutex_);
    // Looked up again because the lock was released after admitTaskEvents, and the sign-in may
    // have ended in between.
    const StandInLoginSession* session = sessionOf(request);
    if (session == nullptr) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        return;
    }
    // The QPointer turns null once the socket is destroyed, which announceTaskChange tests before
    // sending. The session id lets it pass over the device that made the change.
    state_->taskSockets.emplace(session->userId, StandInTaskSocket{QPointer<QWebSocket>(socket), session->id});
}

}  // namespace brimvale::testing
