#include "app/lifetime/account_sign_in_handlers.h"

#include "account/session/account_browser_login.h"

#include <QUrlQuery>

namespace brimvale {

BrowserCallbackHandler::BrowserCallbackHandler(QString flow, AccountBrowserLogin& (*login)())
    : flow_(std::move(flow)), login_(login) {}

bool BrowserCallbackHandler::handleOpenURL(const QUrl& url) {
    // The callback has no authority: "scheme://apple" would name a host, not the path.
    if (url.scheme() != QLatin1String(AccountBrowserLogin::kCallbackScheme) || url.hasFragment() ||
        !url.host().isEmpty() || url.path() != QLatin1Char('/') + flow_) {
        return false;
    }
    const QUrlQuery query(url);
    const QStringList states = query.allQueryItemValues(QStringLiteral("state"), QUrl::FullyDecoded);
    AccountBrowserLogin& login = login_();
    if (states.size() != 1 || !login.isWaiting()) {
        return false;
    }
    // The login takes the ticket of the URL it is given; what it is given is rebuilt here so that
    // a reported error always wins over a ticket, and a repeated ticket is never taken.
    QUrlQuery handed;
    handed.addQueryItem(QStringLiteral("state"), QString::fromUtf8(QUrl::toPercentEncoding(states[0])));
    const QStringList errors = query.allQueryItemValues(QStringLiteral("error"), QUrl::FullyDecoded);
    const QStringList tickets = query.allQueryItemValues(QStringLiteral("ticket"), QUrl::FullyDecoded);
    if (!query.hasQueryItem(QStringLiteral("error")) && tickets.size() == 1) {
        handed.addQueryItem(QStringLiteral("ticket"), QString::fromUtf8(QUrl::toPercentEncoding(tickets[0])));
    } else if (errors.size() == 1 && errors[0] == flow_ + QStringLiteral("_cancelled")) {
        // The user turned the provider down: the sign-in ends without a message.
        login.cancel();
        return true;
    }
    QUrl forwarded;
    forwarded.setScheme(url.scheme());
    forwarded.setPath(url.path());
    forwarded.setQuery(handed);
    return login.handleOpenURL(forwarded);
}

AccountAppleLogin::AccountAppleLogin()
    : BrowserCallbackHandler(QStringLiteral("apple"), &AccountBrowserLogin::apple) {}

AccountAppleLogin& AccountAppleLogin::shared() {
    static auto* const instance = new AccountAppleLogin;
    return *instance;
}

AccountGoogleLogin::AccountGoogleLogin()
    : BrowserCallbackHandler(QStringLiteral("google"), &AccountBrowserLogin::google) {}

AccountGoogleLogin& AccountGoogleLogin::shared() {
    static auto* const instance = new AccountGoogleLogin;
    return *instance;
}

}  // namespace brimvale
