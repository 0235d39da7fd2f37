/*
 * Decodes the service's Apple and Google challenges from JSON into the structs that the browser
 * login takes. Both overloads refuse anything but an object before reading a member, and both pass
 * the authorization address through optionalUrl(). The structs are filled member by member, so a
 * read that throws leaves the target partly written and the caller must discard it.
 */
#include "account/session/account_provider_sign_in.h"

#include "core/json_error.h"
#include "core/json_reader.h"

namespace brimvale {

namespace {
std::optional<QUrl> optionalUrl(const nlohmann::json& value, std::string_view key) {
    const std::optional<QString> text = json::optional<QString>(value, key);
    if (!text) {
        return std::nullopt;
    }
    const QUrl url(*text, QUrl::StrictMode);
    // Any address is decoded: the browser login checks it item by item before opening it and
    // refuses it as an invalid challenge, which the user hears as such.
    if (!url.isValid()) {
        throw json::JsonError(std::string(key), QStringLiteral("is not valid."));
    }
    return url;
}
}  // namespace

void from_json(const nlohmann::json& value, AccountAppleChallenge& challenge) {
    json::requireObject(value, "");
    challenge.challengeId = json::required<QString>(value, "challengeId");
    challenge.nonce = json::required<QString>(value, "nonce");
    challenge.clientId = json::required<QString>(value, "clientId");
    challenge.expiresIn = json::required<double>(value, "expiresIn");
    challenge.authorizationUrl = optionalUrl(value, "authorizationUrl");
    challenge.state = json::optional<QString>(value, "state");
    challenge.callbackScheme = json::optional<QString>(value, "callbackScheme");
}

void from_json(const nlohmann::json& value, AccountGoogleChallenge& challenge) {
    json::requireObject(value, "");
    challenge.challengeId = json::required<QString>(value, "challengeId");
    challenge.nonce = json::required<QString>(value, "nonce");
    challenge.expiresIn = json::required<double>(value, "expiresIn");
    challenge.serverClientId = json::required<QString>(value, "serverClientId");
    challenge.clientId = json::optional<QString>(value, "clientId");
    challenge.authorizationUrl = optionalUrl(value, "authorizationUrl");
    challenge.state = json::optional<QString>(value, "state");
    challenge.callbackScheme = json::optional<QString>(value, "callbackScheme");
}

}  // namespace brimvale
