/*
 * Runs the WebSocket side of session signalling, from the handshake and the pairing of two devices
 * to relaying between them. Socket callbacks pass through a shared gate, then take mutex_, which
 * guards the peers, matches and recorded messages; the gate is always taken first. A socket must
 * complete its hello before receive() passes any other message to the session methods, and
 * relaying needs a match made by an earlier connect. Replies are queued to the socket's own
 * thread, so they can be sent while mutex_ is held.
 */
#include "testing/standin/standin_signaling.h"

#include "testing/standin/standin_support.h"

#include "platform/crypto/base64.h"
#include "platform/crypto/ed25519.h"

#include <QMetaObject>
#include <QUrl>
#include <QWebSocket>

namespace brimvale::testing {

using namespace standin;

namespace {

// An absent type becomes an empty string, which matches none of the branches in receive(), so such
// a message gets no reply once the peer is welcomed.
QString typeOf(const nlohmann::json& message) {
    return text(message, "type").value_or(QString());
}

}  // namespace

StandInSignaling::StandInSignaling(StandInService& service) : service_(service) {
    // Set before the route is registered, because a null pointer in the gate makes the handlers
    // ignore a socket. The route's handler holds its own shared_ptr to the gate, so the gate can
    // outlive this object.
    gate_->signaling = this;
    StandInServer::WebSocketRoute route;
    route.accept = [gate = gate_](QWebSocket* socket, const HttpRequest&) {
        const std::scoped_lock entry(gate->mutex);
        if (gate->signaling != nullptr) {
            gate->signaling->accept(socket);
        }
    };
    service_.server().routeWebSocket(QStringLiteral("/ws"), route);
}

StandInSignaling::~StandInSignaling() {
    // Sockets and their handlers live on the server's thread; once this flag is gone they do
    // nothing. The server closes the sockets when it stops.
    {
        // Waits for a handler that is already inside the gate, since handlers hold this mutex for
        // their whole run. Later ones find null and return. The gate is released before mutex_ is
        // taken below.
        const std::scoped_lock entry(gate_->mutex);
        gate_->signaling = nullptr;
    }
    const std::scoped_lock lock(mutex_);
    for (auto& [socket, peer] : peers_) {
        if (peer.socket) {
            QMetaObject::invokeMethod(
                peer.socket,
                [s = peer.socket] {
                    // The socket may be destroyed between queueing and delivery, so the QPointer
                    // is tested again when the call runs.
                    if (s)
                        s->close();
                },
                Qt::QueuedConnection);
        }
    }
}

// Only the host counts, in lower case: an origin with host LocalHost and port 8080 gives
// "localhost". The challenge and the signature check in hello() both use this value, so they have
// to agree on it.
QString StandInSignaling::audience() const {
    return QUrl(service_.originText()).host().toLower();
}

// Uses the socket as context object for both connections, so Qt drops them when the socket is
// destroyed. The raw pointer serves as the key into peers_ until closed() erases it.
void StandInSignaling::accept(QWebSocket* socket) {
    QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                     [gate = gate_, socket](const QString& message) {
                         const std::scoped_lock entry(gate->mutex);
                         if (gate->signaling != nullptr) {
                             gate->signaling->receive(socket, message);
                         }
                     });
    QObject::connect(socket, &QWebSocket::disconnected, socket, [gate = gate_, socket] {
        const std::scoped_lock entry(gate->mutex);
        if (gate->signaling != nullptr) {
            gate->signaling->closed(socket);
        }
    });
    const std::scoped_lock lock(mutex_);
    ++socketsOpened_;
    Peer& peer = peers_[socket];
    peer.socket = socket;
    // A fresh nonce for each socket ties the signature to this connection; a hello signed for
    // another socket's nonce fails verification.
    peer.nonce = randomToken();
    sendTo(socket, {{"type", "challenge"},
                    {"version", kVersion},
                    {"nonce", toJson(peer.nonce)},
                    {"audience", toJson(audience())}});
}

// Text that isn't JSON closes the socket with a protocol error, before mutex_ is taken. Valid JSON
// that isn't an object, such as 5 or [1], is dropped silently and the socket stays open.
void StandInSignaling::receive(QWebSocket* socket, const QString& messageText) {
    nlohmann::json message;
    try {
        message = nlohmann::json::parse(messageText.toStdString());
    } catch (const nlohmann::json::exception&) {
        socket->close(QWebSocketProtocol::CloseCodeProtocolError);
        return;
    }
    const std::scoped_lock lock(mutex_);
    const auto found = peers_.find(socket);
    if (found == peers_.end() || !message.is_object()) {
        return;
    }
    Peer& peer = found->second;
    const QString type = typeOf(message);
    // Handled ahead of the welcomed check, as it is the one message a peer may send before its
    // welcome.
    if (type == QStringLiteral("hello")) {
        hello(peer, message);
        return;
    }
    if (!peer.welcomed) {
        sendTo(socket, {{"type", "error"}, {"code", "unauthorized"}});
        return;
    }
    // Recorded before dispatch, so messages of unknown type and requests that are then refused
    // appear in received() too. The device id is known here because hello() sets it together with
    // welcomed.
    received_[peer.deviceId].push_back(message);
    if (type == QStringLiteral("connect")) {
        connectSession(peer, message);
    } else if (type == QStringLiteral("signal")) {
        relaySignal(peer, message);
    } else if (type == QStringLiteral("ice")) {
        sendTo(socket, {{"type", "ice"},
                        {"sessionId", message.value("sessionId", nlohmann::json())},
                        {"iceServers", nlohmann::json::array()},
                        {"expiresAt", service_.now() + kIceLifetime}});
    } else if (type == QStringLiteral("disconnect")) {
        disconnect(peer, message);
    }
}

// Accepts a peer only if ticket, version, public key and signature all hold; any failure gives the
// same "invalid_ticket" error and closes the socket. A second hello on a welcomed socket fails as
// well, and so ends that connection.
void StandInSignaling::hello(Peer& peer, const nlohmann::json& message) {
    const std::optional<StandInService::SignalingIdentity> holder =
        service_.signalingTicketHolder(text(message, "ticket").value_or(QString()));
    if (holder) {
        received_[holder->deviceId].push_back(message);
    }
    // The signed bytes are header, audience, newline, nonce, with no newline at the end. For
    // audience "localhost" and nonce "abc" they are "BRIMVALE-HELLO\nlocalhost\nabc". Any change
    // here must be matched by the signing side.
    const QByteArray signed_ = QByteArray(kHelloHeader) + audience().toUtf8() + '\n' + peer.nonce.toUtf8();
    const std::optional<QByteArray> signature =
        decodeBase64Url(text(message, "signature").value_or(QString()));
    // The order matters: holder and signature are tested before they are dereferenced. A missing
    // publicKey compares unequal to the encoded key and so fails.
    const bool valid = holder && message.value("version", 0) == kVersion && !peer.welcomed &&
                       text(message, "publicKey") == Base64::encodeUrl(holder->publicKey) && signature &&
                       Ed25519::verify(holder->publicKey, *signature, signed_);
    if (!valid) {
        sendTo(peer.socket, {{"type", "error"}, {"code", "invalid_ticket"}});
        // Queued after the error message on the same socket, so the error is sent before the
        // close.
        QMetaObject::invokeMethod(
            peer.socket,
            [s = peer.socket] {
                if (s)
                    s->close(QWebSocketProtocol::CloseCodePolicyViolated);
            },
            Qt::QueuedConnection);
        return;
    }
    peer.deviceId = holder->deviceId;
    peer.userId = holder->userId;
    peer.publicKey = holder->publicKey;
    peer.welcomed = true;
    sendTo(peer.socket, {{"type", "welcome"},
                         {"version", kVersion},
                         {"deviceId", toJson(peer.deviceId)},
                         {"relayEnabled", false}});
}

// Needs mutex_ held by the caller. If several sessions of the host are active, the one with the
// smallest id is returned, as the map is ordered by id.
std::optional<QString> StandInSignaling::activeSessionOfHost(const QString& hostId) const {
    for (const auto& [id, match] : matches_) {
        if (!match.ended && match.host == hostId) {
            return id;
        }
    }
    return std::nullopt;
}

void StandInSignaling::connectSession(Peer& peer, const nlohmann::json& message) {
    const QString sessionId = text(message, "remoteSessionId").value_or(QString());
    const std::optional<nlohmann::json> permit = service_.remotePermit(sessionId);
    // A permit field that is absent compares unequal, so an incomplete permit is refused rather
    // than matched. The requester must be the permit's controller; the host can't start the
    // pairing.
    if (!permit || text(*permit, "route") != QStringLiteral("p2p") ||
        text(*permit, "controller_device_id") != peer.deviceId || text(*permit, "user_id") != peer.userId) {
        sendTo(peer.socket,
               {{"type", "error"}, {"code", "not-authorized"}, {"sessionId", toJson(sessionId)}});
        return;
    }
    const QString hostId = text(*permit, "host_device_id").value_or(QString());
    const Peer* host = nullptr;
    // Runs through all peers without stopping, so with several welcomed sockets for the host the
    // last in map order gets the "session" message. Later signals go to every socket of the
    // device.
    for (const auto& [socket, candidate] : peers_) {
        if (candidate.welcomed && candidate.deviceId == hostId && candidate.userId == peer.userId &&
            candidate.socket) {
            host = &candidate;
        }
    }
    if (host == nullptr) {
        sendTo(peer.socket, {{"type", "error"}, {"code", "peer-offline"}, {"sessionId", toJson(sessionId)}});
        return;
    }
    const std::optional<QString> occupying = activeSessionOfHost(hostId);
    // With the host in s1, a connect for s2 gets "peer-busy" naming s1, and passes when repeated
    // with replacingSessionId s1. A repeated connect for s1 itself isn't busy.
    if (occupying && *occupying != sessionId && text(message, "replacingSessionId") != *occupying) {
        sendTo(peer.socket, {{"type", "error"},
                             {"code", "peer-busy"},
                             {"sessionId", toJson(sessionId)},
                             {"replacingSessionId", toJson(*occupying)}});
        return;
    }
    // Overwrites an existing entry, so connecting again with an ended session's id makes it active
    // again while its permit is still found.
    matches_[sessionId] = Match{peer.deviceId, hostId, false};
    // Chosen once, outside the lambda, so both devices receive the same secret even when it is
    // random.
    const QString secret = text(*permit, "signaling_secret").value_or(randomToken());
    // Describes the other side to each recipient: peerId and peerKey differ between the two
    // messages, while offerer is the controller in both.
    const auto session = [&](const Peer& other) {
        return nlohmann::json{{"type", "session"},
                              {"sessionId", toJson(sessionId)},
                              {"remoteSessionId", toJson(sessionId)},
                              {"connectionNonce", (*permit)["connection_nonce"]},
                              {"peerId", toJson(other.deviceId)},
                              {"peerKey", toJson(Base64::encodeUrl(other.publicKey))},
                              {"secret", toJson(secret)},
                              {"offerer", toJson(peer.deviceId)},
                              {"iceServers", nlohmann::json::array()},
                              {"relayEnabled", false},
                              {"expiresAt", service_.now() + kIceLifetime}};
    };
    sendTo(host->socket, session(peer));
    sendTo(peer.socket, session(*host));
}

void StandInSignaling::relaySignal(Peer& peer, const nlohmann::json& message) {
    const QString sessionId = text(message, "sessionId").value_or(QString());
    const auto found = matches_.find(sessionId);
    // Unknown, ended and foreign sessions all get the same error, so the sender can't tell which
    // case applies.
    if (found == matches_.end() || found->second.ended ||
        (found->second.controller != peer.deviceId && found->second.host != peer.deviceId)) {
        sendTo(peer.socket, {{"type", "error"}, {"code", "session_ended"}, {"sessionId", toJson(sessionId)}});
        return;
    }
    const QString to =
        found->second.controller == peer.deviceId ? found->second.host : found->second.controller;
    nlohmann::json relayed = message;
    // Overwrites any "from" the sender supplied, so the receiver sees the device id proven in the
    // handshake. All other members pass through unchanged.
    relayed["from"] = toJson(peer.deviceId);
    sendToDeviceLocked(to, relayed);
}

void StandInSignaling::disconnect(Peer& peer, const nlohmann::json& message) {
    const QString sessionId = text(message, "sessionId").value_or(QString());
    const auto found = matches_.find(sessionId);
    if (found != matches_.end() && !found->second.ended &&
        (found->second.controller == peer.deviceId || found->second.host == peer.deviceId)) {
        // The entry is kept and only marked, so a repeated disconnect skips this block and doesn't
        // notify the other device twice.
        found->second.ended = true;
        const QString other =
            found->second.controller == peer.deviceId ? found->second.host : found->second.controller;
        sendToDeviceLocked(
            other,
            {{"type", "session-ended"}, {"sessionId", toJson(sessionId)}, {"reason", "peer-disconnected"}});
    }
    // Confirms the end to the device that asked, also for sessions it ended long ago.
    sendTo(peer.socket,
           {{"type", "session-ended"}, {"sessionId", toJson(sessionId)}, {"reason", "disconnected"}});
}

// Forgets only the socket. Matches are keyed by device id and stay active, so a device that
// reconnects and completes a new hello can go on signalling in its session.
void StandInSignaling::closed(QWebSocket* socket) {
    const std::scoped_lock lock(mutex_);
    peers_.erase(socket);
}

void StandInSignaling::endSession(const QString& sessionId, const QString& reason) {
    const std::scoped_lock lock(mutex_);
    const auto found = matches_.find(sessionId);
    if (found == matches_.end()) {
        return;
    }
    // Does not look at the earlier state: a session that has already ended is announced again to
    // both devices. An unknown id does nothing.
    found->second.ended = true;
    const nlohmann::json message = {
        {"type", "session-ended"}, {"sessionId", toJson(sessionId)}, {"reason", toJson(reason)}};
    sendToDeviceLocked(found->second.controller, message);
    sendToDeviceLocked(found->second.host, message);
}

void StandInSignaling::sendError(const QString& deviceId, const nlohmann::json& members) {
    nlohmann::json message = members;
    message["type"] = "error";
    // Goes through the locking variant, so it must not be called with mutex_ held; the mutex isn't
    // recursive.
    sendToDevice(deviceId, message);
}

void StandInSignaling::sendToDevice(const QString& deviceId, const nlohmann::json& message) {
    const std::scoped_lock lock(mutex_);
    sendToDeviceLocked(deviceId, message);
}

void StandInSignaling::dropDevice(const QString& deviceId) {
    const std::scoped_lock lock(mutex_);
    for (auto& [socket, peer] : peers_) {
        // A peer has an empty deviceId until its welcome, so sockets still in the handshake aren't
        // matched by a real device id. The peers_ entry stays until the disconnected signal
        // reaches closed().
        if (peer.deviceId == deviceId && peer.socket) {
            QMetaObject::invokeMethod(
                peer.socket,
                [s = peer.socket] {
                    if (s)
                        s->close(QWebSocketProtocol::CloseCodeGoingAway);
                },
                Qt::QueuedConnection);
        }
    }
}

void StandInSignaling::sendToDeviceLocked(const QString& deviceId, const nlohmann::json& message) {
    for (auto& [socket, peer] : peers_) {
        if (peer.welcomed && peer.deviceId == deviceId) {
            sendTo(peer.socket, message);
        }
    }
}

void StandInSignaling::sendTo(QWebSocket* socket, const nlohmann::json& message) {
    if (socket == nullptr) {
        return;
    }
    // Serialised on the calling thread, so the queued call owns its text and doesn't depend on the
    // caller's JSON object.
    const QString text = QString::fromStdString(message.dump());
    // Queued on the socket's own thread, in order, whichever thread asks.
    QMetaObject::invokeMethod(
        socket,
        [s = QPointer<QWebSocket>(socket), text] {
            if (s)
                s->sendTextMessage(text);
        },
        Qt::QueuedConnection);
}

std::vector<nlohmann::json> StandInSignaling::received(const QString& deviceId) const {
    const std::scoped_lock lock(mutex_);
    const auto found = received_.find(deviceId);
    return found == received_.end() ? std::vector<nlohmann::json>{} : found->second;
}

std::vector<nlohmann::json> StandInSignaling::received(const QString& deviceId, const QString& type) const {
    std::vector<nlohmann::json> matching;
    // The other overload locks and returns a copy, so the filtering runs without the lock; taking
    // mutex_ here as well would deadlock.
    for (const nlohmann::json& message : received(deviceId)) {
        if (typeOf(message) == type) {
            matching.push_back(message);
        }
    }
    return matching;
}

bool StandInSignaling::isOnline(const QString& deviceId) const {
    const std::scoped_lock lock(mutex_);
    return std::any_of(peers_.begin(), peers_.end(), [&deviceId](const auto& entry) {
        return entry.second.welcomed && entry.second.deviceId == deviceId;
    });
}

std::vector<QString> StandInSignaling::activeSessions() const {
    const std::scoped_lock lock(mutex_);
    std::vector<QString> ids;
    for (const auto& [id, match] : matches_) {
        if (!match.ended) {
            ids.push_back(id);
        }
    }
    return ids;
}

int StandInSignaling::socketsOpened() const {
    const std::scoped_lock lock(mutex_);
    return socketsOpened_;
}

}  // namespace brimvale::testing
