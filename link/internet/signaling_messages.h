#pragma once

#include "link/internet/internet_pair.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace brimvale::signaling_messages {

// The readers of what the signalling service sends, each on its own: a reader checks the
// message's form (types, sizes, the peer key's hash, a signal's MAC) and hands back its parts;
// what a message means for the sessions under way is the service's to decide. None throws.

inline constexpr int kHandshakeVersion = 3;

// A string member, or nothing when it is missing or of another type.
std::optional<QString> textMember(const nlohmann::json& message, const char* name);

struct Challenge {
    QString nonce;
    QString audience;
};
// A "challenge" of our handshake version whose nonce is 32 bytes.
std::optional<Challenge> readChallenge(const nlohmann::json& message);

// A "welcome" of our handshake version addressed to `deviceId`.
bool isWelcomeFor(const nlohmann::json& message, const QString& deviceId);
bool relayEnabled(const nlohmann::json& message);
std::optional<double> expiresAt(const nlohmann::json& message);

// A "session" announcement: a 32-byte nonce and secret, a peer key that hashes to the peer's
// id, and a list of ICE server objects.
struct SessionAnnouncement {
    QString id;
    QString offerer;
    QString peerId;
    QString peerKey;
    QString connectionNonce;
    QString secret;
    nlohmann::json iceServers;
    bool relayEnabled = false;
    // When the ICE servers' credentials run out, in seconds since 1970.
    std::optional<double> expiresAt;
};
std::optional<SessionAnnouncement> readSessionAnnouncement(const nlohmann::json& message);

// A "signal" of `pair`'s peer to `ownId` in session `sessionId`: its MAC verifies under the
// pair's secret and its payload is base64url of a JSON value. Anything else gives nothing.
struct Signal {
    QString kind;
    nlohmann::json payload;
};
std::optional<Signal> openSignal(const nlohmann::json& message, const QString& sessionId,
                                 const InternetPair& pair, const QString& ownId);

// An "ice" update: the session it names (none for the device's own) and its server objects.
struct IceUpdate {
    std::optional<QString> sessionId;
    nlohmann::json iceServers;
    std::optional<double> expiresAt;
};
std::optional<IceUpdate> readIceUpdate(const nlohmann::json& message);

// An "error": its code ("service_unavailable" when it gives none), the session it names, whether
// it concerns the connection as a whole, and the session a busy host serves when that is a UUID.
struct ServiceError {
    QString code;
    std::optional<QString> sessionId;
    bool connectionScope = false;
    std::optional<QString> replacingSessionId;
};
ServiceError readServiceError(const nlohmann::json& message);

}  // namespace brimvale::signaling_messages
