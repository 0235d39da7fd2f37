#include "link/wire/remote_permit.h"

#include "core/json_reader.h"
#include "link/wire/device_identifier.h"
#include "link/wire/service_json_keys.h"

#include <cmath>

namespace brimvale {
namespace {

bool keyHashesTo(const QString& encodedKey, const QString& deviceId) {
    const std::optional<QString> computed = DeviceIdentifier::ofEncodedPublicKey(encodedKey);
    return computed && *computed == deviceId;
}

template <typename Json>
Json encode(const RemotePermit& permit) {
    Json value = Json::object();
    value["sessionId"] = permit.sessionId;
    value["userId"] = permit.userId;
    value["controllerDeviceId"] = permit.controllerDeviceId;
    value["hostDeviceId"] = permit.hostDeviceId;
    value["controllerPublicKey"] = permit.controllerPublicKey;
    value["hostPublicKey"] = permit.hostPublicKey;
    value["route"] = permit.route;
    value["connectionNonce"] = permit.connectionNonce;
    value["accountAuthVersion"] = permit.accountAuthVersion;
    value["controllerAuthVersion"] = permit.controllerAuthVersion;
    value["hostAuthVersion"] = permit.hostAuthVersion;
    value["authorizationContext"] = permit.authorizationContext;
    if (permit.ticket) {
        value["ticket"] = *permit.ticket;
    }
    if (permit.expiresAt) {
        value["expiresAt"] = *permit.expiresAt;
    }
    if (permit.onlineValidUntil) {
        value["onlineValidUntil"] = *permit.onlineValidUntil;
    }
    if (permit.nextCheckAfterSeconds) {
        value["nextCheckAfterSeconds"] = *permit.nextCheckAfterSeconds;
    }
    if (permit.signalingSecret) {
        value["signalingSecret"] = *permit.signalingSecret;
    }
    return value;
}

}  // namespace

bool RemotePermit::matches(const QString& user, const QString& controllerDevice, const QString& hostDevice,
                           const QString& nonce) const {
    if (userId != user || controllerDeviceId != controllerDevice || hostDeviceId != hostDevice ||
        connectionNonce != nonce) {
        return false;
    }
    return keyHashesTo(controllerPublicKey, controllerDevice) && keyHashesTo(hostPublicKey, hostDevice);
}

bool RemotePermit::hasUsableExpiry() const {
    return expiresAt && std::isfinite(*expiresAt) && *expiresAt > 0;
}

bool RemotePermit::isExpiredAt(double now) const {
    // A NaN expiry compares false here; hasUsableExpiry refuses it where an expiry is required.
    return expiresAt && now > *expiresAt + kClockSkewSeconds;
}

bool RemotePermit::isAcceptableAsPrepared(const QString& user, const QString& controllerDevice,
                                          const QString& hostDevice, const QString& nonce, double now) const {
    return matches(user, controllerDevice, hostDevice, nonce) && ticket && !ticket->isEmpty() &&
           hasUsableExpiry() && !isExpiredAt(now);
}

bool RemotePermit::isAcceptableAsRedeemed(const QString& user, const QString& controllerDevice,
                                          const QString& hostDevice, const QString& nonce, double now) const {
    return matches(user, controllerDevice, hostDevice, nonce) && !isExpiredAt(now);
}

bool RemotePermit::isAcceptableAsRenewalOf(const RemotePermit& held, double now) const {
    return matches(held.userId, held.controllerDeviceId, held.hostDeviceId, held.connectionNonce) &&
           sessionId == held.sessionId && !isExpiredAt(now);
}

bool RemotePermit::isUsableForLocalAuthorization(double now) const {
    return hasUsableExpiry() && !isExpiredAt(now);
}

void to_json(nlohmann::json& value, const RemotePermit& permit) {
    value = encode<nlohmann::json>(permit);
}

void to_json(nlohmann::ordered_json& value, const RemotePermit& permit) {
    value = encode<nlohmann::ordered_json>(permit);
}

void from_json(const nlohmann::json& value, RemotePermit& permit) {
    const nlohmann::json object = service_json_keys::withCamelCaseKeys(value);
    permit.sessionId = json::required<QString>(object, "sessionId");
    permit.userId = json::required<QString>(object, "userId");
    permit.controllerDeviceId = json::required<QString>(object, "controllerDeviceId");
    permit.hostDeviceId = json::required<QString>(object, "hostDeviceId");
    permit.controllerPublicKey = json::required<QString>(object, "controllerPublicKey");
    permit.hostPublicKey = json::required<QString>(object, "hostPublicKey");
    permit.route = json::required<QString>(object, "route");
    permit.connectionNonce = json::required<QString>(object, "connectionNonce");
    permit.accountAuthVersion = json::required<std::int64_t>(object, "accountAuthVersion");
    permit.controllerAuthVersion = json::required<std::int64_t>(object, "controllerAuthVersion");
    permit.hostAuthVersion = json::required<std::int64_t>(object, "hostAuthVersion");
    permit.authorizationContext = json::required<QString>(object, "authorizationContext");
    permit.ticket = json::optional<QString>(object, "ticket");
    permit.expiresAt = json::optional<double>(object, "expiresAt");
    permit.onlineValidUntil = json::optional<double>(object, "onlineValidUntil");
    permit.nextCheckAfterSeconds = json::optional<double>(object, "nextCheckAfterSeconds");
    permit.signalingSecret = json::optional<QString>(object, "signalingSecret");
}

}  // namespace brimvale
