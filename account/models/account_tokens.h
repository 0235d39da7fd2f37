#pragma once

#include <QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// The token set of a sign-in. Read from the service (after key conversion) and stored in the
// session record with these camelCase keys.
struct AccountTokens {
    struct User {
        QString id;
        std::optional<QString> email;

        friend bool operator==(const User&, const User&) = default;
    };

    QString accessToken;
    QString refreshToken;
    // Seconds the access token lives, counted from receipt.
    double expiresIn = 0;
    // Seconds since 1970.
    double refreshExpiresAt = 0;
    QString sessionId;
    User user;

    friend bool operator==(const AccountTokens&, const AccountTokens&) = default;
};

// Throw json::JsonError for a missing required key or a value of the wrong type.
void from_json(const nlohmann::json& value, AccountTokens::User& user);
void to_json(nlohmann::json& value, const AccountTokens::User& user);
void from_json(const nlohmann::json& value, AccountTokens& tokens);
void to_json(nlohmann::json& value, const AccountTokens& tokens);

}  // namespace brimvale
