/*
 * Converts the remote authorization message to and from JSON and checks the host's signed
 * challenge that it can carry. The fields are optional, so each use first tests for the ones it
 * needs. verifyHostChallenge() compares the message with the permit, rebuilds the signed bytes
 * through hostChallengeSigningData() and only then checks the signature. Those bytes must match
 * what the host signed exactly, so their layout cannot change on one side alone.
 */
#include "link/wire/remote_authorization_wire.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "link/wire/base64_url_text.h"
#include "link/wire/device_identifier.h"
#include "platform/crypto/ed25519.h"

#include <QStringList>

namespace brimvale {
namespace {

constexpr qsizetype kNonceSize = 32;

// Measures the decoded bytes, not the text: 32 bytes take 43 base64url characters without padding.
// Text that does not decode is no nonce either.
bool isNonce(const QString& text) {
    const std::optional<QByteArray> bytes = Base64UrlText::decode(text);
    return bytes && bytes->size() == kNonceSize;
}

using json::writeIfPresent;

// One template serves both JSON types so that their member names cannot drift apart; from_json()
// must read the same names. In ordered_json the order of these calls becomes the order of the
// members, while plain json sorts them by name.
template <typename Json>
Json encode(const RemoteAuthorizationWire& wire) {
    Json value = Json::object();
    writeIfPresent(value, "hostDeviceID", wire.hostDeviceID);
    writeIfPresent(value, "hostPublicKey", wire.hostPublicKey);
    writeIfPresent(value, "controllerDeviceID", wire.controllerDeviceID);
    writeIfPresent(value, "connectionNonce", wire.connectionNonce);
    writeIfPresent(value, "hostChallengeNonce", wire.hostChallengeNonce);
    writeIfPresent(value, "codeVersion", wire.codeVersion);
    writeIfPresent(value, "signature", wire.signature);
    writeIfPresent(value, "ticket", wire.ticket);
    writeIfPresent(value, "code", wire.code);
    writeIfPresent(value, "sessionID", wire.sessionID);
    writeIfPresent(value, "errorCode", wire.errorCode);
    writeIfPresent(value, "offlineContinuation", wire.offlineContinuation);
    writeIfPresent(value, "replacingSessionID", wire.replacingSessionID);
    return value;
}

}  // namespace

// Gives nothing when a signed field is absent, the code version is negative or a nonce is not 32
// bytes; version 0 is accepted. The order of the lines is part of the signed data, and the last
// one, such as "3" for version 3, has no line feed after it. Fields like ticket, code and
// sessionID are not covered by the signature.
std::optional<QByteArray> RemoteAuthorizationWire::hostChallengeSigningData(
    const QString& environmentName, const QString& environmentOrigin) const {
    if (!hostDeviceID || !hostPublicKey || !connectionNonce || !hostChallengeNonce || !codeVersion ||
        *codeVersion < 0) {
        return std::nullopt;
    }
    if (!isNonce(*connectionNonce) || !isNonce(*hostChallengeNonce)) {
        return std::nullopt;
    }
    const QStringList lines{environmentName,
                            environmentOrigin,
                            *hostDeviceID,
                            *hostPublicKey,
                            *connectionNonce,
                            *hostChallengeNonce,
                            QString::number(*codeVersion)};
    // The header brings its own line feed, so nothing separates it from the first field.
    return QByteArray(kHostChallengeHeader) + lines.join(QLatin1Char('\n')).toUtf8();
}

// Copies the five signed fields and their signature. The rest, such as the ticket, the code and
// the session fields, stay unset in the result.
RemoteAuthorizationWire RemoteAuthorizationWire::hostChallengeFields() const {
    RemoteAuthorizationWire challenge;
    challenge.hostDeviceID = hostDeviceID;
    challenge.hostPublicKey = hostPublicKey;
    challenge.connectionNonce = connectionNonce;
    challenge.hostChallengeNonce = hostChallengeNonce;
    challenge.codeVersion = codeVersion;
    challenge.signature = signature;
    return challenge;
}

// Every failed check gives a plain false, so a caller cannot tell a missing field from a wrong
// signature. The identity and the connection nonce are compared with the permit first, which ties
// the challenge to this host and this connection; a valid signature made for another nonce is
// refused.
bool RemoteAuthorizationWire::verifyHostChallenge(const RemotePermit& permit, const QString& environmentName,
                                                  const QString& environmentOrigin) const {
    if (!hostDeviceID || *hostDeviceID != permit.hostDeviceId) {
        return false;
    }
    if (!hostPublicKey || *hostPublicKey != permit.hostPublicKey) {
        return false;
    }
    if (!connectionNonce || *connectionNonce != permit.connectionNonce) {
        return false;
    }
    // Built from the message's own fields. hostChallengeNonce and codeVersion have no counterpart
    // checked in the permit here, so only the signature vouches for them.
    const std::optional<QByteArray> signedData = hostChallengeSigningData(environmentName, environmentOrigin);
    if (!signedData) {
        return false;
    }
    // An absent signature and one that does not decode both end up as nothing and are refused
    // together.
    const std::optional<QByteArray> signatureBytes =
        signature ? Base64UrlText::decode(*signature) : std::nullopt;
    if (!signatureBytes) {
        return false;
    }
    // The permit itself is checked too: its device ID must be the one derived from its key, so a
    // permit that pairs a key with another device's ID fails even when the message repeats both
    // values.
    const std::optional<QByteArray> key = Base64UrlText::decode(permit.hostPublicKey);
    if (!key || DeviceIdentifier::ofPublicKey(*key) != permit.hostDeviceId) {
        return false;
    }
    if (key->size() != Ed25519::kKeySize) {
        return false;
    }
    return Ed25519::verify(*key, *signatureBytes, *signedData);
}

void to_json(nlohmann::json& value, const RemoteAuthorizationWire& wire) {
    value = encode<nlohmann::json>(wire);
}

void to_json(nlohmann::ordered_json& value, const RemoteAuthorizationWire& wire) {
    value = encode<nlohmann::ordered_json>(wire);
}

// requireObject() is called only for its check, so its result is not used. Each field is assigned,
// so a reused wire keeps none of its old values after a full read; if a read throws midway, the
// fields before it have already been replaced.
void from_json(const nlohmann::json& value, RemoteAuthorizationWire& wire) {
    json::requireObject(value, {});
    wire.hostDeviceID = json::optional<QString>(value, "hostDeviceID");
    wire.hostPublicKey = json::optional<QString>(value, "hostPublicKey");
    wire.controllerDeviceID = json::optional<QString>(value, "controllerDeviceID");
    wire.connectionNonce = json::optional<QString>(value, "connectionNonce");
    wire.hostChallengeNonce = json::optional<QString>(value, "hostChallengeNonce");
    // Read as a signed number; the refusal of negative versions is in hostChallengeSigningData().
    wire.codeVersion = json::optional<std::int64_t>(value, "codeVersion");
    wire.signature = json::optional<QString>(value, "signature");
    wire.ticket = json::optional<QString>(value, "ticket");
    wire.code = json::optional<QString>(value, "code");
    wire.sessionID = json::optional<QString>(value, "sessionID");
    wire.errorCode = json::optional<QString>(value, "errorCode");
    wire.offlineContinuation = json::optional<bool>(value, "offlineContinuation");
    wire.replacingSessionID = json::optional<QString>(value, "replacingSessionID");
}

}  // namespace brimvale
