/*
 * Turns the signalling service's JSON messages into checked values. The private helpers test
 * version, key size and array shape, textMember() fetches strings, and the readers combine them,
 * giving nothing when a required part is missing or malformed. Session announcements and signals
 * also get a cryptographic check: the peer key must hash to the peer's id, and a signal's MAC must
 * verify before its payload is decoded. The functions keep no state, so they can be called in any
 * order.
 */
#include "link/internet/signaling_messages.h"

#include "core/json.h"

#include <QUuid>

#include <algorithm>

namespace brimvale::signaling_messages {

namespace {

// A message that is not an object is fine here, as find() then gives end(). The number must be a
// JSON integer: 3 passes, while 3.0 and "3" do not.
bool isHandshakeVersion(const nlohmann::json& message) {
    const auto found = message.find("version");
    return found != message.end() && found->is_number_integer() &&
           found->get<std::int64_t>() == kHandshakeVersion;
}

// Measures the decoded bytes, not the text: 32 bytes are 43 characters of unpadded base64url.
// Missing text gives false, so callers may dereference the optional once this has returned true.
bool decodesTo32Bytes(const std::optional<QString>& text) {
    if (!text) {
        return false;
    }
    const std::optional<QByteArray> bytes = internet_pair::base64URLDecoded(*text);
    return bytes && bytes->size() == 32;
}

// An empty array passes and comes back as an empty list, while a missing member or one element of
// another type gives nothing. The result is a copy, so it does not depend on the message's
// lifetime.
std::optional<nlohmann::json> arrayOfObjects(const nlohmann::json& message, const char* name) {
    const auto found = message.find(name);
    if (found == message.end() || !found->is_array() ||
        !std::all_of(found->begin(), found->end(),
                     [](const nlohmann::json& item) { return item.is_object(); })) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace

std::optional<QString> textMember(const nlohmann::json& message, const char* name) {
    if (!message.is_object()) {
        return std::nullopt;
    }
    const auto found = message.find(name);
    if (found == message.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<QString>();
}

std::optional<Challenge> readChallenge(const nlohmann::json& message) {
    const std::optional<QString> nonce = textMember(message, "nonce");
    const std::optional<QString> audience = textMember(message, "audience");
    // A missing nonce already fails decodesTo32Bytes(), which makes the dereference below valid.
    // The nonce is handed on as the text received, not decoded.
    if (!isHandshakeVersion(message) || !decodesTo32Bytes(nonce) || !audience) {
        return std::nullopt;
    }
    return Challenge{*nonce, *audience};
}

bool isWelcomeFor(const nlohmann::json& message, const QString& deviceId) {
    // A missing deviceId is an empty optional, which differs from any string, even an empty one.
    return message.is_object() && isHandshakeVersion(message) && textMember(message, "deviceId") == deviceId;
}

bool relayEnabled(const nlohmann::json& message) {
    if (!message.is_object()) {
        return false;
    }
    const auto relay = message.find("relayEnabled");
    // Needs a real JSON true; a missing member, 1 or "true" counts as off.
    return relay != message.end() && relay->is_boolean() && relay->get<bool>();
}

std::optional<double> expiresAt(const nlohmann::json& message) {
    if (!message.is_object()) {
        return std::nullopt;
    }
    const auto found = message.find("expiresAt");
    // Takes integers as well as fractions. No value is returned as nothing instead of 0, which
    // would read as long expired.
    if (found == message.end() || !found->is_number()) {
        return std::nullopt;
    }
    return found->get<double>();
}

std::optional<SessionAnnouncement> readSessionAnnouncement(const nlohmann::json& message) {
    const std::optional<QString> id = textMember(message, "sessionId");
    const std::optional<QString> peerId = textMember(message, "peerId");
    const std::optional<QString> peerKey = textMember(message, "peerKey");
    const std::optional<QString> nonce = textMember(message, "connectionNonce");
    const std::optional<QString> secret = textMember(message, "secret");
    const std::optional<QString> offerer = textMember(message, "offerer");
    // `id` is tested first because two empty optionals compare equal: without that test, a message
    // lacking both ids would get past the comparison.
    if (!id || textMember(message, "remoteSessionId") != id || !decodesTo32Bytes(nonce) || !peerId ||
        !peerKey || !decodesTo32Bytes(secret) || !offerer) {
        return std::nullopt;
    }
    // The id is the hex SHA-256 of the decoded key bytes, not of their text. This ties key and id
    // together, so neither can be swapped alone.
    const std::optional<QByteArray> rawKey = internet_pair::base64URLDecoded(*peerKey);
    if (!rawKey || internet_pair::sha256Hex(*rawKey) != *peerId) {
        return std::nullopt;
    }
    std::optional<nlohmann::json> iceServers = arrayOfObjects(message, "iceServers");
    if (!iceServers) {
        return std::nullopt;
    }
    // The values follow the order of the struct's fields. Several neighbours are strings, so
    // swapping two would still compile.
    return SessionAnnouncement{*id,
                               *offerer,
                               *peerId,
                               *peerKey,
                               *nonce,
                               *secret,
                               std::move(*iceServers),
                               relayEnabled(message),
                               expiresAt(message)};
}

std::optional<Signal> openSignal(const nlohmann::json& message, const QString& sessionId,
                                 const InternetPair& pair, const QString& ownId) {
    const std::optional<QString> from = textMember(message, "from");
    const std::optional<QString> kind = textMember(message, "kind");
    const std::optional<QString> payload = textMember(message, "payload");
    const std::optional<QString> mac = textMember(message, "mac");
    // The MAC covers session, sender, receiver, kind and the payload text as received. A signal
    // replayed into another session, turned back to its sender or given a new kind therefore
    // fails. The presence tests come first, since the arguments dereference these optionals.
    if (from != pair.peerId || !kind || !payload || !mac ||
        !internet_pair::verifySignalMAC(
            *mac, internet_pair::signalAuthenticationData(sessionId, pair.peerId, ownId, *kind, *payload),
            pair.secret)) {
        return std::nullopt;
    }
    const std::optional<QByteArray> decoded = internet_pair::base64URLDecoded(*payload);
    if (!decoded) {
        return std::nullopt;
    }
    // The peer signed it, yet it is still the peer's word: a payload that is not JSON ends
    // this session only, never the signalling connection the other sessions share.
    try {
        return Signal{*kind, json::parse(*decoded)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<IceUpdate> readIceUpdate(const nlohmann::json& message) {
    std::optional<nlohmann::json> iceServers = arrayOfObjects(message, "iceServers");
    // An empty server list is a valid update; a missing one is not.
    if (!message.is_object() || !iceServers) {
        return std::nullopt;
    }
    return IceUpdate{textMember(message, "sessionId"), std::move(*iceServers), expiresAt(message)};
}

// Always yields an error object, so even a message without usable members can be acted on, with
// the default code and the narrower scope.
ServiceError readServiceError(const nlohmann::json& message) {
    ServiceError error;
    error.code = textMember(message, "code").value_or(QStringLiteral("service_unavailable"));
    error.sessionId = textMember(message, "sessionId");
    error.connectionScope = textMember(message, "scope") == QStringLiteral("connection");
    const std::optional<QString> replacing = textMember(message, "replacingSessionId");
    // QUuid also reads the braced form of 38 characters; the length test leaves just the plain one
    // of 32 digits and 4 hyphens. Text that does not parse gives a null UUID and is dropped, as is
    // the all-zero UUID.
    if (replacing && replacing->size() == 36 && !QUuid::fromString(*replacing).isNull()) {
        error.replacingSessionId = replacing;
    }
    return error;
}

}  // namespace brimvale::signaling_messages
