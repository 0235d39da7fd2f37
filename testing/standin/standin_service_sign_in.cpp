// Sign-in: e-mail codes, Apple and Google, token renewal, logout and the verification page.
#include "testing/standin/standin_service.h"
#include "testing/standin/standin_state.h"
#include "testing/standin/standin_support.h"

#include "platform/crypto/secure_random.h"

#include <QUrl>
#include <QUrlQuery>

#include <iostream>

namespace brimvale::testing {

using namespace standin;

namespace {

// Signs users in by e-mail code or through a provider, and renews or ends the resulting sessions.
// For e-mail, turnstilePage issues a token, emailRequest spends it and stores a challenge, and
// emailVerify turns the right code into a session. For a provider, providerChallenge stores a
// challenge, the test attaches an identity with completeProviderSignIn or providerProof, and
// providerComplete or providerNative then checks the matching proof. The handlers take no lock
// themselves; the two functions that play the provider lock mutex_.
constexpr double kEmailCodeLifetime = 600;
constexpr double kEmailResendAfter = 30;
// The fifth wrong code removes the challenge, so even the right code fails after it.
constexpr int kEmailCodeAttempts = 5;
// Sent to the client as callback_scheme and used to build the result address in
// completeProviderSignIn; both must stay the same for the client to recognise the result.
constexpr char kCallbackScheme[] = "com.brimvale.brimvale.auth";
constexpr char kAppleClientId[] = "com.brimvale.brimvale.signin";
constexpr char kGoogleClientId[] = "100000000001-brimvalestandin.apps.googleusercontent.com";

// Returning false for an absent value is what lets the callers dereference the optional once this
// has passed.
bool isNonce(const std::optional<QString>& text) {
    if (!text) {
        return false;
    }
    const std::optional<QByteArray> bytes = decodeBase64Url(*text);
    return bytes && bytes->size() == 32;
}

QString sixDigits() {
    // Padded with zeros to six places, so 42 becomes 000042. Codes are compared as text, so the
    // leading zeros count.
    return QStringLiteral("%1").arg(SecureRandom::uniform(1000000), 6, 10, QLatin1Char('0'));
}

}  // namespace

HttpResponse StandInService::emailRequest(const HttpRequest&, const nlohmann::json& body) {
    // Trimmed and lower-cased before anything else, so the challenge, the recorded code and the
    // later account lookup all use one spelling.
    const QString email = text(body, "email").value_or(QString()).trimmed().toLower();
    if (!isPlausibleEmail(email)) {
        return refuse(400, QStringLiteral("invalid_email"));
    }
    const QString token = text(body, "turnstile_token").value_or(QString());
    // A missing token and an unknown or spent one get different errors: verification_required
    // here, verification_failed below.
    if (token.isEmpty()) {
        return refuse(400, QStringLiteral("verification_required"));
    }
    // Tokens are single use, as the real verification's are.
    if (!state_->verificationTokens.remove(token)) {
        return refuse(400, QStringLiteral("verification_failed"));
    }
    // The verification token is already spent at this point, so a request refused for its nonce
    // needs a fresh token for the next try.
    const std::optional<QString> nonce = text(body, "client_nonce");
    if (!isNonce(nonce)) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    // Filled by position: id, address, nonce, code, expiry and a failure count of 0. Reordering
    // the struct's fields would mix these up.
    StandInState::EmailChallenge challenge{
        newUuid(), email, *nonce, sixDigits(), clock() + kEmailCodeLifetime, 0};
    state_->emailChallenges[challenge.id] = challenge;
    // No mail goes out; the code is only recorded here and, if asked for, printed. The reply below
    // does not carry it.
    state_->sentCodes.push_back({email, challenge.code, challenge.id});
    if (options_.printCodes) {
        std::cout << "standin: e-mail code for " << email.toStdString() << ": "
                  << challenge.code.toStdString() << std::endl;
    }
    return ok({{"challenge_id", toJson(challenge.id)},
               {"resend_after", kEmailResendAfter},
               {"expires_in", kEmailCodeLifetime}});
}

HttpResponse StandInService::emailVerify(const nlohmann::json& body) {
    const auto found = state_->emailChallenges.find(text(body, "challenge_id").value_or(QString()));
    // An unknown or expired challenge and a foreign nonce get the same answer as a wrong code, but
    // are not counted as failed attempts. A missing nonce counts as a different one.
    if (found == state_->emailChallenges.end() || found->second.expiresAt <= clock() ||
        found->second.nonce != text(body, "client_nonce")) {
        return refuse(400, QStringLiteral("invalid_code"));
    }
    StandInState::EmailChallenge& challenge = found->second;
    if (text(body, "code") != challenge.code) {
        // Counted before comparing: the failures go 1, 2, 3, 4 and stay, and the fifth reaches the
        // limit. After the erase, challenge refers to nothing, so only the return may follow.
        if (++challenge.failures >= kEmailCodeAttempts) {
            state_->emailChallenges.erase(found);
        }
        return refuse(400, QStringLiteral("invalid_code"));
    }
    // The address must be read before the erase, because challenge refers into the entry being
    // removed. Removing it makes the code work once.
    const QString userId = userFor(challenge.email);
    state_->emailChallenges.erase(found);
    return ok(tokensJson(startSession(userId)));
}

HttpResponse StandInService::providerChallenge(const QString& provider, const nlohmann::json& body) {
    const std::optional<QString> clientNonce = text(body, "client_nonce");
    // Only the browser mode is accepted here, even for a challenge that providerNative later
    // completes.
    if (text(body, "mode") != QStringLiteral("browser") || !isNonce(clientNonce)) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    // Any provider other than "apple" takes the Google branches below.
    const bool apple = provider == QStringLiteral("apple");
    StandInState::ProviderChallenge challenge;
    challenge.id = newUuid();
    challenge.provider = provider;
    challenge.clientNonce = *clientNonce;
    // Separate from the client's nonce: this one travels in the authorisation address, while
    // clientNonce must be repeated when the sign-in is completed. The state is what
    // completeProviderSignIn finds the challenge by.
    challenge.nonce = randomHex(32);
    challenge.state = randomToken();
    // Used for both the stored expiry and expires_in in the reply, so the two agree.
    const double lifetime = apple ? 600 : 300;
    challenge.expiresAt = clock() + lifetime;
    state_->providerChallenges[challenge.id] = challenge;

    // The provider's real authorisation address, as the browser login checks it; the provider's
    // side is played by the test (completeProviderSignIn).
    const QString redirect = origin_ + QStringLiteral("/v1/auth/%1/callback").arg(provider);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), QLatin1String(apple ? kAppleClientId : kGoogleClientId));
    query.addQueryItem(QStringLiteral("state"), challenge.state);
    query.addQueryItem(QStringLiteral("nonce"), challenge.nonce);
    // Encoded by hand because QUrlQuery would leave characters such as ':' and '/' as they are.
    // Sequences that are already percent-encoded are kept, not encoded twice.
    query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromUtf8(QUrl::toPercentEncoding(redirect)));
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    if (apple) {
        // Apple takes a request for scopes only together with form_post.
        query.addQueryItem(QStringLiteral("response_mode"), QStringLiteral("form_post"));
        query.addQueryItem(QStringLiteral("scope"), QStringLiteral("email"));
    } else {
        // The spaces are written as %20 already, like the encoded redirect above.
        query.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid%20email%20profile"));
        query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        // Random and not kept: no authorisation code is exchanged here, so no verifier is ever
        // compared with it.
        query.addQueryItem(QStringLiteral("code_challenge"), randomToken());
    }
    QUrl address(apple ? QStringLiteral("https://appleid.apple.com/auth/authorize")
                       : QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    // The query is already fully encoded; strict mode takes it as it stands, where the tolerant
    // default would try to repair it.
    address.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);

    nlohmann::json data = {{"challenge_id", toJson(challenge.id)},
                           {"nonce", toJson(challenge.nonce)},
                           {"expires_in", lifetime},
                           {"authorization_url", address.toString(QUrl::FullyEncoded).toStdString()},
                           {"state", toJson(challenge.state)},
                           {"callback_scheme", kCallbackScheme}};
    if (apple) {
        data["client_id"] = kAppleClientId;
    } else {
        data["server_client_id"] = kGoogleClientId;
        data["client_id"] = kGoogleClientId;
    }
    return ok(data);
}

// The challenge named by a completion, when it is this provider's, unused, unexpired and bound to
// the same client nonce.
static StandInState::ProviderChallenge* openChallenge(StandInState& state, const QString& provider,
                                                      const nlohmann::json& body, double now) {
    const auto found = state.providerChallenges.find(text(body, "challenge_id").value_or(QString()));
    if (found == state.providerChallenges.end()) {
        return nullptr;
    }
    StandInState::ProviderChallenge& challenge = found->second;
    // Every failed condition gives the same null, so the client cannot tell an expired challenge
    // from a used or foreign one. A completion without a client_nonce fails too, as an empty
    // optional equals no string.
    if (challenge.provider != provider || challenge.used || challenge.expiresAt <= now ||
        text(body, "client_nonce") != challenge.clientNonce) {
        return nullptr;
    }
    // The challenge is not marked used here; the callers do that through this pointer once their
    // own checks pass, so a refused completion can be tried again.
    return &challenge;
}

HttpResponse StandInService::providerNative(const QString& provider, const nlohmann::json& body) {
    StandInState::ProviderChallenge* challenge = openChallenge(*state_, provider, body, clock());
    if (challenge == nullptr) {
        return refuse(400, QStringLiteral("invalid_%1_challenge").arg(provider));
    }
    // The identity is absent until the test supplies one. The test for an empty token matters when
    // only completeProviderSignIn has run: that sets an identity and a ticket but no identity
    // token, and an empty id_token must not match.
    if (!challenge->identity || challenge->identityToken.isEmpty() ||
        text(body, "id_token") != challenge->identityToken) {
        return refuse(401, QStringLiteral("invalid_%1_identity").arg(provider));
    }
    // Only Apple's proof has an authorisation code; providerProof leaves it empty for Google.
    if (provider == QStringLiteral("apple") &&
        text(body, "authorization_code") != challenge->authorizationCode) {
        return refuse(400, QStringLiteral("invalid_apple_grant"));
    }
    if (challenge->identity->email.isEmpty()) {
        return refuse(400, QStringLiteral("verified_email_required"));
    }
    // Set before the session starts and after the last refusal, so one challenge gives at most one
    // sign-in, by this way or through providerComplete.
    challenge->used = true;
    return ok(tokensJson(startSession(userFor(challenge->identity->email.toLower()))));
}

HttpResponse StandInService::providerComplete(const QString& provider, const nlohmann::json& body) {
    StandInState::ProviderChallenge* challenge = openChallenge(*state_, provider, body, clock());
    if (challenge == nullptr) {
        return refuse(400, QStringLiteral("invalid_%1_challenge").arg(provider));
    }
    // The ticket comes from completeProviderSignIn. If only providerProof has run, there is an
    // identity but an empty ticket, and this refuses it.
    if (!challenge->identity || challenge->ticket.isEmpty() || text(body, "ticket") != challenge->ticket) {
        return refuse(400, provider == QStringLiteral("apple") ? QStringLiteral("invalid_apple_grant")
                                                               : QStringLiteral("invalid_google_identity"));
    }
    if (challenge->identity->email.isEmpty()) {
        return refuse(400, QStringLiteral("verified_email_required"));
    }
    challenge->used = true;
    return ok(tokensJson(startSession(userFor(challenge->identity->email.toLower()))));
}

QString StandInService::completeProviderSignIn(const QString& provider, const QString& state,
                                               const ProviderIdentity& identity) {
    const std::scoped_lock lock(mutex_);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("state"), state);
    // Challenges are keyed by id, but the provider's side knows only the state, so they are
    // searched one by one.
    for (auto& [id, challenge] : state_->providerChallenges) {
        if (challenge.provider == provider && challenge.state == state && !challenge.used &&
            challenge.expiresAt > clock()) {
            challenge.identity = identity;
            // A second call for the same open challenge replaces identity and ticket, and the
            // earlier ticket stops working.
            challenge.ticket = randomToken();
            query.addQueryItem(QStringLiteral("ticket"), challenge.ticket);
            return QStringLiteral("%1:/%2?%3").arg(QLatin1String(kCallbackScheme), provider, query.query());
        }
    }
    // With no open challenge the caller still gets a callback address, carrying the state and an
    // error in place of a ticket.
    query.addQueryItem(QStringLiteral("error"), QStringLiteral("invalid_%1_challenge").arg(provider));
    return QStringLiteral("%1:/%2?%3").arg(QLatin1String(kCallbackScheme), provider, query.query());
}

StandInService::NativeProof StandInService::providerProof(const QString& provider, const QString& challengeId,
                                                          const ProviderIdentity& identity) {
    const std::scoped_lock lock(mutex_);
    const auto found = state_->providerChallenges.find(challengeId);
    // Only the provider is compared here. Whether the challenge is used or expired is decided
    // later by openChallenge, so a proof can be made that providerNative then refuses.
    if (found == state_->providerChallenges.end() || found->second.provider != provider) {
        return {};
    }
    found->second.identity = identity;
    found->second.identityToken = QStringLiteral("standin.") + randomToken();
    found->second.authorizationCode = provider == QStringLiteral("apple") ? randomToken() : QString();
    return {found->second.identityToken, found->second.authorizationCode};
}

HttpResponse StandInService::refresh(const nlohmann::json& body) {
    const std::optional<QString> token = text(body, "refresh_token");
    const std::optional<QString> requestId = text(body, "request_id");
    if (!token || !requestId) {
        return refuse(400, QStringLiteral("invalid_request"));
    }
    // Recorded before the token is looked up, so refused renewals are listed too; requests lacking
    // either field are not.
    state_->refreshRequestIds.append(*requestId);
    for (auto& [id, session] : state_->sessions) {
        if (session.refreshToken == *token) {
            // A session that is revoked, past its refresh expiry or owned by a deleted user keeps
            // its tokens unchanged. The user must be present in the map, since at() throws
            // otherwise.
            if (session.revoked || session.refreshExpiresAt <= clock() ||
                state_->users.at(session.userId).deleted) {
                return refuse(401, QStringLiteral("unauthorized"));
            }
            // Both tokens are replaced before tokensJson runs, so the reply carries the new pair.
            session.accessToken = randomToken();
            session.accessExpiresAt = clock() + static_cast<double>(accessLifetime_.count());
            session.refreshToken = randomToken();
            const nlohmann::json reply = tokensJson(session);
            // Filed under the token just given up. Say request A trades R1 for R2: A sent again
            // with R1 gets R2 again, but once R2 has been traded for R3, using R1 ends the
            // sign-in.
            session.usedRefreshTokens[*token] = {*requestId, reply, session.refreshToken};
            return ok(reply);
        }
        const auto used = session.usedRefreshTokens.find(*token);
        if (used == session.usedRefreshTokens.end()) {
            continue;
        }
        // The same request again (its reply was lost) gets the same tokens while they are still
        // the newest; anything else is a stolen or replayed token, and the sign-in ends.
        if (!session.revoked && used->second.requestId == *requestId &&
            used->second.producedRefreshToken == session.refreshToken) {
            return ok(used->second.reply);
        }
        endSession(session);
        return refuse(401, QStringLiteral("refresh_reused"));
    }
    // A token that no session holds or has held ends nothing; it is only refused.
    return refuse(401, QStringLiteral("unauthorized"));
}

HttpResponse StandInService::logout(const HttpRequest& request) {
    // Needs a request with a valid session, as the pointer is used unchecked.
    endSession(*sessionOf(request));
    return ok();
}

HttpResponse StandInService::turnstilePage() {
    const QString token = randomToken();
    // Registered before the page goes out, so emailRequest accepts the token as soon as the page
    // reports it.
    state_->verificationTokens.insert(token);
    const QString result = QStringLiteral("brimvale-turnstile://result?status=success&token=") + token;
    HttpResponse page;
    page.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    // The token appears twice: as hidden text in the page and inside the address the script moves
    // to. Both markers are filled in one pass, so the inserted text is not searched for markers. A
    // '%' directly followed by a digit in the markup would be taken for one, which "100%;" is not.
    page.body =
        QStringLiteral(
            "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Verification</title>\n"
            // One short line centred in the sign-in form's frame, as the real widget fills it.
            "<style>html,body{margin:0;height:100%;overflow:hidden}"
            "body{display:flex;align-items:center;justify-content:center;font:13px sans-serif}"
            "#token{display:none}</style></head>\n"
            "<body><p>Verified.</p><p id=\"token\">%1</p>\n"
            "<script>window.location.replace(\"%2\");</script></body></html>\n")
            .arg(token, result)
            .toUtf8();
    return page;
}

}  // namespace brimvale::testing
