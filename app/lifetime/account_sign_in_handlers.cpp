/*
 * Routes a URL opened with the application to the browser login of one provider, through a
 * function pointer that is called anew for every URL.
 */
#include "app/lifetime/account_sign_in_handlers.h"

#include "account/session/account_browser_login.h"

namespace brimvale {

BrowserCallbackHandler::BrowserCallbackHandler(AccountBrowserLogin& (*login)()) : login_(login) {}

bool BrowserCallbackHandler::handleOpenURL(const QUrl& url) {
    return login_().handleCallbackURL(url);
}

AccountAppleLogin::AccountAppleLogin() : BrowserCallbackHandler(&AccountBrowserLogin::apple) {}

AccountAppleLogin& AccountAppleLogin::shared() {
    // Made on first use and never destroyed, so references to it stay valid until the process
    // ends.
    static auto* const instance = new AccountAppleLogin;
    return *instance;
}

AccountGoogleLogin::AccountGoogleLogin() : BrowserCallbackHandler(&AccountBrowserLogin::google) {}

AccountGoogleLogin& AccountGoogleLogin::shared() {
    static auto* const instance = new AccountGoogleLogin;
    return *instance;
}

}  // namespace brimvale
