#pragma once

#include <QString>
#include <QUrl>

#include <optional>

#include <nlohmann/json.hpp>

namespace brimvale {

// The service's sign-in challenges (read after key conversion) and what the provider's login
// hands back. On this platform the login runs in the user's browser and ends with a ticket the
// service issued; the native identity-token forms stay for services that send them.
struct AccountAppleChallenge {
    QString challengeId;
    QString nonce;
    QString clientId;
    double expiresIn = 0;
    std::optional<QUrl> authorizationUrl;
    std::optional<QString> state;
    std::optional<QString> callbackScheme;
};

struct AccountGoogleChallenge {
    QString challengeId;
    QString nonce;
    double expiresIn = 0;
    QString serverClientId;
    std::optional<QString> clientId;
    std::optional<QUrl> authorizationUrl;
    std::optional<QString> state;
    std::optional<QString> callbackScheme;
};

struct AccountAppleProof {
    enum class Kind { Native, Ticket };
    Kind kind = Kind::Ticket;
    QString identityToken;
    QString authorizationCode;
    QString ticket;

    static AccountAppleProof native(QString identityToken, QString authorizationCode) {
        return {Kind::Native, std::move(identityToken), std::move(authorizationCode), {}};
    }
    static AccountAppleProof fromTicket(QString ticket) { return {Kind::Ticket, {}, {}, std::move(ticket)}; }
};

struct AccountGoogleProof {
    enum class Kind { IdentityToken, Ticket };
    Kind kind = Kind::Ticket;
    QString value;
};

void from_json(const nlohmann::json& value, AccountAppleChallenge& challenge);
void from_json(const nlohmann::json& value, AccountGoogleChallenge& challenge);

}  // namespace brimvale
