// The signed remote calls (permits, signalling ticket), the host challenge, the task-events socket
// request and the feedback upload: the session's token-bearing calls for other parts of the app.
#include "account/api/account_api_error.h"
#include "account/identity/device_identity.h"
#include "account/identity/signed_payload.h"
#include "account/session/account_reply.h"
#include "account/session/account_session.h"
#include "core/dates.h"
#include "foundation/diagnostics/connection_diagnostics.h"

#include <QElapsedTimer>

namespace brimvale {

namespace {
using account_reply::utf8;

double unixNow(const QDateTime& now) {
    return dates::toUnixSeconds(now);
}

void recordEvent(const QString& name, const std::optional<QString>& session,
                 const ConnectionDiagnostics::Fields& fields) {
    ConnectionDiagnostics::shared().record(name, session, fields);
}
}  // namespace

// Shared path for the signed calls: it signs the body, sends it through authorized, records
// diagnostics and sorts failures. The revision taken at the start identifies the login; if it has
// changed by the end, the caller gets a CancellationError even when the service answered.
QCoro::Task<nlohmann::json> AccountSession::remoteRequest(QString operation, QStringList signedFields,
                                                          nlohmann::json body, std::optional<QString> path) {
    if (!isSignedIn_) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    const QPointer<AccountSession> self(this);
    const QUuid started = revision_;
    // This ID goes only into the diagnostics fields, where it links the request event with its
    // response or failure. It is not added to the body.
    const QString requestID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QElapsedTimer clock;
    clock.start();

    static const QStringList known = {QStringLiteral("prepare"), QStringLiteral("redeem"),
                                      QStringLiteral("signaling"), QStringLiteral("renew")};
    // An operation outside the known list is recorded as "unknown", which keeps the recorded names
    // to a fixed set. The real name is still used for the path and the signature.
    ConnectionDiagnostics::Fields fields = {
        {QStringLiteral("operation"), known.contains(operation) ? operation : QStringLiteral("unknown")},
        {QStringLiteral("request"), requestID}};
    std::optional<QString> eventSession;
    if (body.is_object() && body.contains("session_id") && body["session_id"].is_string()) {
        eventSession = QString::fromStdString(body["session_id"].get<std::string>());
    }
    recordEvent(QStringLiteral("account.remote_request"), eventSession, fields);

    // Without an explicit path, "prepare" becomes v1/remote/prepare. The signalling ticket passes
    // its own path because it lies outside v1/remote.
    const QString resolvedPath = path.value_or(QStringLiteral("v1/remote/") + operation);
    const AccountAPI api = api_;
    // The signature is made inside the operation, when a token is at hand, so it uses the session
    // ID and key of that moment. The check in front stops a request from being signed for a login
    // that has since changed. The body is copied for each call, so the signature never ends up in
    // the captured one.
    TokenOperation signedCall = [self, started, operation, signedFields, body, resolvedPath,
                                 api](QString token) {
        if (self.isNull() || !self->isSignedIn_ || !self->record_ || self->revision_ != started) {
            throw CancellationError();
        }
        const QByteArray text = SignedPayload::remotePayload(
            api.environment(), self->record_->tokens.sessionId, operation, signedFields);
        const Ed25519::PrivateKey key = self->deviceSigningKey();
        nlohmann::json signedBody = body;
        signedBody["signature"] = utf8(DeviceIdentity::signatureText(key, text));
        return account_reply::requestData(api, resolvedPath, std::move(signedBody), std::move(token));
    };

    std::exception_ptr failure;
    nlohmann::json result;
    try {
        result = co_await authorized(std::move(signedCall));
    } catch (...) {
        failure = std::current_exception();
    }
    ensureAlive(self);
    const QString duration = QString::number(clock.elapsed());
    if (!failure && revision_ == started) {
        markServiceReachable();
        std::optional<QString> responseSession = eventSession;
        // A prepare request has no session_id in its body, so its request event has no session and
        // the response event takes the sessionId from the answer. Signalling answers are left out
        // of this and keep the session of the request.
        if (operation != QStringLiteral("signaling") && result.is_object() && result.contains("sessionId") &&
            result["sessionId"].is_string()) {
            responseSession = QString::fromStdString(result["sessionId"].get<std::string>());
        }
        ConnectionDiagnostics::Fields done = fields;
        done[QStringLiteral("durationMilliseconds")] = duration;
        recordEvent(QStringLiteral("account.remote_response"), responseSession, done);
        co_return result;
    }
    // No error but a changed revision: the result belongs to an earlier login, so it is recorded
    // as a cancellation and discarded.
    if (!failure) {
        failure = std::make_exception_ptr(CancellationError());
    }
    ConnectionDiagnostics::Fields failed = fields;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        for (const auto& [key, value] : ConnectionDiagnostics::errorFields(error)) {
            failed[key] = value;
        }
    } catch (...) {
    }
    // Set after the error fields are merged, so the measured duration wins over an error field of
    // the same name.
    failed[QStringLiteral("durationMilliseconds")] = duration;
    recordEvent(QStringLiteral("account.remote_failed"), eventSession, failed);
    // Must come before the steps below. A late failure from an earlier login, or a plain
    // cancellation, must not clear the current session or mark the service unavailable.
    if (revision_ != started || AccountAPI::isCancellation(failure)) {
        throw CancellationError();
    }
    if (account_reply::isSessionEnding(failure)) {
        clearLocalSession();
    }
    setServiceAvailable(false);
    std::rethrow_exception(failure);
}

// Builds the host's signed challenge for one connection, without contacting the service. Throws
// unauthorized if the session has no device ID or the nonce is malformed.
RemoteAuthorizationWire AccountSession::makeHostChallenge(const QString& connectionNonce,
                                                          std::int64_t codeVersion) {
    if (!isSignedIn_ || !localDeviceID_ || localDeviceID_->isEmpty()) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    const std::optional<QByteArray> nonce = DeviceIdentity::decodeBase64Url(connectionNonce);
    // The nonce must decode to exactly 32 bytes, which is 43 characters of unpadded base64url. The
    // decoded bytes serve only this check; the wire carries the text as received.
    if (!nonce || nonce->size() != 32) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    const Ed25519::PrivateKey key = deviceSigningKey();
    RemoteAuthorizationWire wire;
    wire.hostDeviceID = *localDeviceID_;
    wire.hostPublicKey = DeviceIdentity::publicKeyText(key.publicKey());
    wire.connectionNonce = connectionNonce;
    wire.hostChallengeNonce = makeAccountNonce();
    wire.codeVersion = codeVersion;
    // The signing data is derived from the wire itself, so the fields above must be filled in
    // first. Changing one of them after this would leave a signature that no longer matches.
    const std::optional<QByteArray> data =
        wire.hostChallengeSigningData(api_.environment().name, api_.environment().originText());
    if (!data) {
        throw AccountAPIError(QStringLiteral("invalid_response"));
    }
    wire.signature = DeviceIdentity::signatureText(key, *data);
    return wire;
}

// Asks for a permit with this device as controller, then checks that the permit names the same
// user, both devices and the nonce.
QCoro::Task<RemotePermit> AccountSession::prepareRemoteConnection(QString hostDeviceID, QString route,
                                                                  QString connectionNonce) {
    if (!isSignedIn_ || !record_ || !localDeviceID_ || localDeviceID_->isEmpty()) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    const QPointer<AccountSession> self(this);
    // The identities are copied before the wait, so the permit is compared with what was asked for
    // and not with whatever the session holds afterwards.
    const QString user = record_->tokens.user.id;
    const QString controller = *localDeviceID_;
    if (hostDeviceID == controller) {
        // The address typed is one of this computer's own: the service would call it unavailable.
        throw AccountAPIError(QStringLiteral("this_computer"));
    }
    const nlohmann::json body = {{"host_device_id", utf8(hostDeviceID)},
                                 {"route", utf8(route)},
                                 {"connection_nonce", utf8(connectionNonce)}};
    const QStringList fields = {hostDeviceID, route, connectionNonce};
    const auto permit =
        account_reply::read<RemotePermit>(co_await remoteRequest(QStringLiteral("prepare"), fields, body));
    ensureAlive(self);
    if (!permit.isAcceptableAsPrepared(user, controller, hostDeviceID, connectionNonce, unixNow(now_()))) {
        throw AccountAPIError(QStringLiteral("peer_mismatch"));
    }
    co_return permit;
}

// The host's counterpart of prepareRemoteConnection: here the local device is the host and the
// controller's ID comes from the caller. A permit for another user, device or nonce ends in
// peer_mismatch.
QCoro::Task<RemotePermit> AccountSession::redeemRemoteTicket(QString ticket, QString connectionNonce,
                                                             QString controllerDeviceID) {
    if (!isSignedIn_ || !record_ || !localDeviceID_ || localDeviceID_->isEmpty()) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    const QPointer<AccountSession> self(this);
    const QString user = record_->tokens.user.id;
    const QString host = *localDeviceID_;
    const nlohmann::json body = {{"ticket", utf8(ticket)}, {"connection_nonce", utf8(connectionNonce)}};
    const QStringList fields = {ticket, connectionNonce};
    const auto permit =
        account_reply::read<RemotePermit>(co_await remoteRequest(QStringLiteral("redeem"), fields, body));
    ensureAlive(self);
    if (!permit.isAcceptableAsRedeemed(user, controllerDeviceID, host, connectionNonce, unixNow(now_()))) {
        throw AccountAPIError(QStringLiteral("peer_mismatch"));
    }
    co_return permit;
}

QCoro::Task<RemotePermit> AccountSession::renewRemotePermit(QString sessionID) {
    if (!isSignedIn_ || !record_ || !localDeviceID_ || localDeviceID_->isEmpty()) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    // remoteRequest also reads session_id from this body, so the events of a renewal are recorded
    // under the session being renewed.
    const nlohmann::json body = {{"session_id", utf8(sessionID)}};
    const QStringList fields = {sessionID};
    co_return account_reply::read<RemotePermit>(
        co_await remoteRequest(QStringLiteral("renew"), fields, body));
}

void AccountSession::endRemotePermit(const RemotePermit&) {}

// A fresh nonce is made for each ticket and is both signed and sent. There is no sign-in check
// here because remoteRequest makes it before anything is sent.
QCoro::Task<AccountSignalingTicket> AccountSession::signalingTicket(QString audience) {
    const QPointer<AccountSession> self(this);
    const QString nonce = makeAccountNonce();
    const QStringList fields = {nonce};
    const nlohmann::json body = {{"client_nonce", utf8(nonce)}};
    const auto ticket = account_reply::read<AccountSignalingTicket>(co_await remoteRequest(
        QStringLiteral("signaling"), fields, body, QStringLiteral("v1/signaling/ticket")));
    ensureAlive(self);
    // Read after the wait, unlike in the permit calls; remoteRequest has already refused an answer
    // that arrived under a changed revision.
    const std::optional<QString> user =
        isSignedIn_ && record_ ? std::optional<QString>(record_->tokens.user.id) : std::nullopt;
    if (!ticket.isAcceptable(api_.environment().name, audience, localDeviceID_, user)) {
        throw AccountAPIError(QStringLiteral("invalid_response"));
    }
    co_return ticket;
}

// Returns the address and headers for the socket and opens nothing itself. Throws
// CancellationError if the user is not the signed-in one, before or after the token is fetched.
QCoro::Task<AccountSession::WebSocketRequest> AccountSession::tasksEventsRequest(QString userID) {
    const QPointer<AccountSession> self(this);
    const QUuid started = revision_;
    if (!isOwnedBy(userID)) {
        throw CancellationError();
    }
    const QString token = co_await accessToken(std::nullopt);
    ensureAlive(self);
    // Fetching the token can suspend, so the login is checked again. Otherwise a token could be
    // paired with a user who has signed out or been replaced meanwhile.
    if (revision_ != started || !isSignedIn_ || !record_ || record_->tokens.user.id != userID) {
        throw CancellationError();
    }
    QUrl url = api_.environment().origin;
    QString base = url.path();
    // Keeps a path in the origin and avoids a doubled slash: both "/base" and "/base/" give
    // "/base/v1/tasks/events", and an origin without a path gives "/v1/tasks/events".
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    url.setPath(base + QStringLiteral("v1/tasks/events"));
    // Only https maps to the encrypted socket scheme; every other scheme becomes ws.
    url.setScheme(url.scheme() == QStringLiteral("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    WebSocketRequest request;
    request.url = url;
    request.headers = {{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8()},
                       {QByteArrayLiteral("X-Brimvale-Environment"), api_.environment().name.toUtf8()}};
    co_return request;
}

// Uploads feedback for one particular login, given by owner and login. The submission ID comes
// from the caller, so a repeated call can carry the same one.
QCoro::Task<> AccountSession::submitFeedback(QUuid submissionID, QString message, QStringList images,
                                             QString owner, QString login) {
    const QPointer<AccountSession> self(this);
    const QUuid started = revision_;
    const auto same = [&self, started, owner, login] {
        return !self.isNull() && self->isSameSession(started, owner, login);
    };
    if (!same()) {
        throw CancellationError();
    }
    nlohmann::json imageList = nlohmann::json::array();
    for (const QString& image : images) {
        imageList.push_back(utf8(image));
    }
    const nlohmann::json body = {
        {"submission_id", utf8(submissionID.toString(QUuid::WithoutBraces).toUpper())},
        {"platform", utf8(DeviceIdentity::platform())},
        {"message", utf8(message)},
        {"images", imageList}};
    const AccountAPI api = api_;
    // Checks the login again when the token is handed over, since authorized may have waited and
    // the message must not go out under another account. It captures self by value because it is
    // moved into authorized.
    TokenOperation upload = [self, started, owner, login, body, api](QString token) {
        if (self.isNull() || !self->isSameSession(started, owner, login)) {
            throw CancellationError();
        }
        return account_reply::requestData(api, QStringLiteral("v1/feedback"), body, std::move(token));
    };
    std::exception_ptr failure;
    try {
        const auto receipt = account_reply::read<Receipt>(co_await authorized(std::move(upload)));
        // A reply that parses but does not confirm the submission counts as a failure, so a normal
        // return means that the service reported it as submitted.
        if (!receipt.submitted) {
            throw AccountAPIError(QStringLiteral("invalid_response"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before success and failure are told apart. If the login changed during the upload, the
    // caller gets a CancellationError even if the upload went through, and an error from the old
    // login cannot clear the new session below.
    if (!same()) {
        throw CancellationError();
    }
    if (!failure) {
        co_return;
    }
    if (account_reply::isSessionEnding(failure)) {
        clearLocalSession();
    }
    std::rethrow_exception(failure);
}

}  // namespace brimvale
