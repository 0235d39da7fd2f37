/*
 * Converts the token set and its user to and from JSON, with the nested user handled by its own
 * pair of functions, which nlohmann finds by argument type.
 */
#include "account/models/account_tokens.h"

#include "core/json_reader.h"

namespace brimvale {

void from_json(const nlohmann::json& value, AccountTokens::User& user) {
    json::requireObject(value, "");
    user.id = json::required<QString>(value, "id");
    user.email = json::optional<QString>(value, "email");
}

void to_json(nlohmann::json& value, const AccountTokens::User& user) {
    value = nlohmann::json::object();
    value["id"] = user.id;
    // An absent email is left out, not written as null, so that it reads back as absent.
    if (user.email) {
        value["email"] = *user.email;
    }
}

// Fields are assigned as they are read, so a throw at "expiresIn" leaves both tokens already
// replaced: discard the target after a failure.
void from_json(const nlohmann::json& value, AccountTokens& tokens) {
    json::requireObject(value, "");
    tokens.accessToken = json::required<QString>(value, "accessToken");
    tokens.refreshToken = json::required<QString>(value, "refreshToken");
    tokens.expiresIn = json::required<double>(value, "expiresIn");
    tokens.refreshExpiresAt = json::required<double>(value, "refreshExpiresAt");
    tokens.sessionId = json::required<QString>(value, "sessionId");
    tokens.user = json::required<AccountTokens::User>(value, "user");
}

void to_json(nlohmann::json& value, const AccountTokens& tokens) {
    value = nlohmann::json::object();
    value["accessToken"] = tokens.accessToken;
    value["refreshToken"] = tokens.refreshToken;
    value["expiresIn"] = tokens.expiresIn;
    value["refreshExpiresAt"] = tokens.refreshExpiresAt;
    value["sessionId"] = tokens.sessionId;
    value["user"] = tokens.user;
}

}  // namespace brimvale
