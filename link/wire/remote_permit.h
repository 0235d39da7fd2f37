#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// The account service's permit for one controller to connect to one host for one remote session.
// It carries no signature of its own: it is trusted as an answer of the authenticated service and
// checked against the connection at hand before use. Times are seconds since 1970-01-01 UTC.
struct RemotePermit {
    // How far the service's clock may run behind ours before a permit counts as expired.
    static constexpr double kClockSkewSeconds = 60;

    QString sessionId;
    QString userId;
    QString controllerDeviceId;
    QString hostDeviceId;
    QString controllerPublicKey;  // base64url
    QString hostPublicKey;        // base64url
    QString route;                // "lan" or "p2p"
    QString connectionNonce;
    std::int64_t accountAuthVersion = 0;
    std::int64_t controllerAuthVersion = 0;
    std::int64_t hostAuthVersion = 0;
    QString authorizationContext;
    std::optional<QString> ticket;  // handed to the host, which redeems it
    std::optional<double> expiresAt;
    std::optional<double> onlineValidUntil;
    std::optional<double> nextCheckAfterSeconds;
    std::optional<QString> signalingSecret;  // base64url of 32 bytes, for internet sessions

    // Whether the permit names these four exactly and both of its public keys hash to the device
    // identifiers it names. Never throws; a key that does not decode gives false.
    bool matches(const QString& user, const QString& controllerDevice, const QString& hostDevice,
                 const QString& nonce) const;

    // An expiry that is present, finite and above zero.
    bool hasUsableExpiry() const;
    // Whether `now` lies more than the allowed skew past a present expiry.
    bool isExpiredAt(double now) const;

    // The answer to "prepare", as the controller accepts it: issued for this request, with a
    // ticket to present and a usable expiry that has not passed.
    bool isAcceptableAsPrepared(const QString& user, const QString& controllerDevice,
                                const QString& hostDevice, const QString& nonce, double now) const;
    // The answer to "redeem", as the host accepts it; an expiry, when given, must not have passed.
    bool isAcceptableAsRedeemed(const QString& user, const QString& controllerDevice,
                                const QString& hostDevice, const QString& nonce, double now) const;
    // A renewal of `held` during its session: the same devices, nonce and session, not expired.
    bool isAcceptableAsRenewalOf(const RemotePermit& held, double now) const;
    // Whether a controller may authorize itself to a host over the local network with it.
    bool isUsableForLocalAuthorization(double now) const;

    friend bool operator==(const RemotePermit&, const RemotePermit&) = default;
};

// Field names as keys, optional fields only when present. Decoding also reads the service's
// snake_case keys ("session_id"); every required key must be present and of its type, optional
// ones may be missing or null, unknown keys are ignored. Throws json::JsonError.
void to_json(nlohmann::json& value, const RemotePermit& permit);
void to_json(nlohmann::ordered_json& value, const RemotePermit& permit);
void from_json(const nlohmann::json& value, RemotePermit& permit);

}  // namespace brimvale
