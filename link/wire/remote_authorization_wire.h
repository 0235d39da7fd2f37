#pragma once

#include "link/wire/remote_permit.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// The "remoteAuth" payload of the account authorization between a controller and a host: every
// step of that exchange fills some of these fields and leaves the others absent.
struct RemoteAuthorizationWire {
    // The first line of every host-challenge signing text, line feed included (15 bytes).
    static constexpr char kHostChallengeHeader[] = "brimvale-hc-v1\n";

    std::optional<QString> hostDeviceID;
    std::optional<QString> hostPublicKey;  // base64url of the host's 32-byte Ed25519 key
    std::optional<QString> controllerDeviceID;
    std::optional<QString> connectionNonce;     // base64url of the controller's 32 random bytes
    std::optional<QString> hostChallengeNonce;  // base64url of the host's 32 random bytes
    std::optional<std::int64_t> codeVersion;
    std::optional<QString> signature;  // base64url of 64 bytes
    std::optional<QString> ticket;
    std::optional<QString> code;
    std::optional<QString> sessionID;
    std::optional<QString> errorCode;
    std::optional<bool> offlineContinuation;
    std::optional<QString> replacingSessionID;

    // The bytes a host signs for its challenge under the account-service environment of that
    // name and origin (the origin's absolute address text). Nothing when a part is missing, a
    // nonce does not decode to exactly 32 bytes or the code version is negative. The key and
    // nonce texts enter as transmitted, not re-encoded.
    std::optional<QByteArray> hostChallengeSigningData(const QString& environmentName,
                                                       const QString& environmentOrigin) const;

    // Only the six fields of an "accountChallenge" (host device and key, both nonces, code version
    // and signature), as the host sends them and the controller copies them back.
    RemoteAuthorizationWire hostChallengeFields() const;

    // Whether this received challenge proves that the host named in `permit` signed it for this
    // connection under the same environment. Never throws; every failure is false.
    bool verifyHostChallenge(const RemotePermit& permit, const QString& environmentName,
                             const QString& environmentOrigin) const;

    friend bool operator==(const RemoteAuthorizationWire&, const RemoteAuthorizationWire&) = default;
};

// Present fields only, in field order; an empty payload is {}. Decoding: missing or null keys are
// absent, a value of the wrong JSON type fails, unknown keys are ignored. Throws json::JsonError.
void to_json(nlohmann::json& value, const RemoteAuthorizationWire& wire);
void to_json(nlohmann::ordered_json& value, const RemoteAuthorizationWire& wire);
void from_json(const nlohmann::json& value, RemoteAuthorizationWire& wire);

}  // namespace brimvale
