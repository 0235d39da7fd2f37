/*
 * Builds a challenge for each provider in steps: fixed sample values go into the provider's query
 * list, the list becomes an authorisation address, and the same values fill the challenge's own
 * fields. State, nonce and client id therefore agree between address and fields. A test can change
 * one item of a query list and rebuild the address to get a challenge with a single difference.
 */
#pragma once

// Challenges of the browser sign-in that pass every check, for tests to take apart: the service's
// answer as the login receives it, with an authorisation address built from its query items.
#include "account/api/account_environment.h"
#include "account/session/account_provider_sign_in.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

namespace brimvale::session_test {

using QueryList = QList<std::pair<QString, QString>>;

// State and ticket each have 43 characters of the base64url alphabet, the length of 32 bytes
// without padding. They differ in the first and the last two characters, so one can't pass for the
// other.
inline const QString kSampleState = QStringLiteral("s0123456789abcdefghijklmnopqrstuvwxyzABCD_-");
inline const QString kSampleTicket = QStringLiteral("t0123456789abcdefghijklmnopqrstuvwxyzABCD-_");
// 64 hexadecimal digits, the length of a SHA-256 digest written as text.
inline const QString kSampleNonce =
    QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
inline const QString kSampleCodeChallenge = QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
inline const QString kSampleGoogleClient =
    QStringLiteral("123456789012-abc123def456.apps.googleusercontent.com");

// `base` followed by the items, each name and value percent-encoded.
inline QUrl addressWith(const QString& base, const QueryList& items) {
    QString text = base;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The first item brings the "?", so `base` must not have a query of its own. Encoding
        // keeps a "&" or "=" inside a value from splitting it; the scope "openid email profile"
        // becomes "openid%20email%20profile".
        text += (i == 0 ? QLatin1Char('?') : QLatin1Char('&')) +
                QString::fromLatin1(QUrl::toPercentEncoding(items[i].first)) + QLatin1Char('=') +
                QString::fromLatin1(QUrl::toPercentEncoding(items[i].second));
    }
    // Strict mode makes a malformed address an invalid QUrl instead of having Qt repair it.
    return QUrl(text, QUrl::StrictMode);
}

// The callback lies on the environment's own origin, so a query list built for one environment
// doesn't fit another with a different origin.
inline QString serviceCallbackOf(const AccountEnvironment& environment, const QString& provider) {
    return environment.originText() + QStringLiteral("/v1/auth/%1/callback").arg(provider);
}

// Apple requires the form_post response mode when a scope such as the e-mail address is requested.
inline QueryList appleQuery(const AccountEnvironment& environment) {
    return {{"client_id", "com.brimvale.brimvale.signin"},
            {"state", kSampleState},
            {"nonce", kSampleNonce},
            {"redirect_uri", serviceCallbackOf(environment, QStringLiteral("apple"))},
            {"response_type", "code"},
            {"response_mode", "form_post"},
            {"scope", "email"}};
}

// Unlike the Apple list, this one carries a PKCE code challenge with its method and names no
// response mode.
inline QueryList googleQuery(const AccountEnvironment& environment) {
    return {{"client_id", kSampleGoogleClient},
            {"state", kSampleState},
            {"nonce", kSampleNonce},
            {"redirect_uri", serviceCallbackOf(environment, QStringLiteral("google"))},
            {"response_type", "code"},
            {"scope", "openid email profile"},
            {"code_challenge_method", "S256"},
            {"code_challenge", kSampleCodeChallenge}};
}

inline const QString kAppleEndpoint = QStringLiteral("https://appleid.apple.com/auth/authorize");
inline const QString kGoogleEndpoint = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");

inline AccountAppleChallenge sampleAppleChallenge(const AccountEnvironment& environment,
                                                  double expiresIn = 600) {
    AccountAppleChallenge challenge;
    challenge.challengeId = QStringLiteral("6f1c2a7e-3b4d-4e5f-8a9b-0c1d2e3f4a5b");
    challenge.nonce = kSampleNonce;
    // Repeats the client_id text of appleQuery; change both together, or field and address
    // disagree.
    challenge.clientId = QStringLiteral("com.brimvale.brimvale.signin");
    challenge.expiresIn = expiresIn;
    challenge.authorizationUrl = addressWith(kAppleEndpoint, appleQuery(environment));
    challenge.state = kSampleState;
    challenge.callbackScheme = QStringLiteral("com.brimvale.brimvale.auth");
    return challenge;
}

inline AccountGoogleChallenge sampleGoogleChallenge(const AccountEnvironment& environment,
                                                    double expiresIn = 300) {
    AccountGoogleChallenge challenge;
    // The same UUID as in the Apple sample but in upper case, so the samples cover both spellings.
    challenge.challengeId = QStringLiteral("6F1C2A7E-3B4D-4E5F-8A9B-0C1D2E3F4A5B");
    challenge.nonce = kSampleNonce;
    challenge.expiresIn = expiresIn;
    challenge.serverClientId = kSampleGoogleClient;
    challenge.authorizationUrl = addressWith(kGoogleEndpoint, googleQuery(environment));
    challenge.state = kSampleState;
    challenge.callbackScheme = QStringLiteral("com.brimvale.brimvale.auth");
    return challenge;
}

// "com.brimvale.brimvale.auth:" followed by `rest` ("/google?state=…").
inline QUrl callbackURL(const QString& rest) {
    // The slashes come from `rest`: "/google" is a path without a host, while "//google" would
    // make "google" the host. Nothing is encoded here, so `rest` must already be.
    return QUrl(QStringLiteral("com.brimvale.brimvale.auth:") + rest);
}

}  // namespace brimvale::session_test
