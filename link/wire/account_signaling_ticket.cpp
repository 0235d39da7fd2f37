#include "link/wire/account_signaling_ticket.h"

#include "core/json_reader.h"
#include "link/wire/device_identifier.h"
#include "link/wire/service_json_keys.h"

#include <cmath>

namespace brimvale {

bool AccountSignalingTicket::isAcceptable(const QString& environmentName, const QString& requestedAudience,
                                          const std::optional<QString>& localDeviceId,
                                          const std::optional<QString>& signedInUserId) const {
    if (environment != environmentName || audience != requestedAudience) {
        return false;
    }
    if (!localDeviceId || deviceId != *localDeviceId) {
        return false;
    }
    if (!signedInUserId || userId != *signedInUserId) {
        return false;
    }
    if (DeviceIdentifier::ofEncodedPublicKey(publicKey) != localDeviceId) {
        return false;
    }
    return std::isfinite(expiresAt) && expiresAt > 0;
}

void from_json(const nlohmann::json& value, AccountSignalingTicket& ticket) {
    const nlohmann::json object = service_json_keys::withCamelCaseKeys(value);
    ticket.ticket = json::required<QString>(object, "ticket");
    ticket.expiresAt = json::required<double>(object, "expiresAt");
    ticket.deviceId = json::required<QString>(object, "deviceId");
    ticket.userId = json::required<QString>(object, "userId");
    ticket.publicKey = json::required<QString>(object, "publicKey");
    ticket.environment = json::required<QString>(object, "environment");
    ticket.audience = json::required<QString>(object, "audience");
}

}  // namespace brimvale
