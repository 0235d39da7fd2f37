#pragma once

#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// The account service's ticket that admits this device to the signalling service. Only ever
// decoded: it comes from the service and goes on in a "hello" as its `ticket` text.
struct AccountSignalingTicket {
    QString ticket;
    double expiresAt = 0;  // seconds since 1970-01-01 UTC
    QString deviceId;
    QString userId;
    QString publicKey;    // base64url
    QString environment;  // name of the issuing environment
    QString audience;     // lower-cased host name of the signalling service

    // Whether the ticket answers this device's request, in the order of the checks: issued by
    // `environmentName`, for exactly `requestedAudience` (letter case counts), for this device
    // (`localDeviceId`, whose key it carries) and for the signed-in user, with an expiry that is
    // finite and above zero. A missing device or user identifier fails. Never throws.
    bool isAcceptable(const QString& environmentName, const QString& requestedAudience,
                      const std::optional<QString>& localDeviceId,
                      const std::optional<QString>& signedInUserId) const;

    friend bool operator==(const AccountSignalingTicket&, const AccountSignalingTicket&) = default;
};

// Every key is required; snake_case keys of the service read the same. Throws json::JsonError.
void from_json(const nlohmann::json& value, AccountSignalingTicket& ticket);

}  // namespace brimvale
