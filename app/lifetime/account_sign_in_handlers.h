#pragma once

#include <QString>
#include <QUrl>

namespace brimvale {

class AccountBrowserLogin;

// The browser sign-in flows' answer to a URL opened with the application: true when it is the
// callback the waiting Apple (or Google) sign-in expects, which then ends with the ticket or the
// error it carries. A callback is "com.brimvale.brimvale.auth:/apple?state=…&ticket=…" (or
// "/google"): no host, no fragment, one "state" equal to the attempt's. Anything else, and every
// callback while no sign-in waits (an expired or finished attempt), is refused, changes nothing
// and is left to the file router.
class BrowserCallbackHandler {
public:
    virtual ~BrowserCallbackHandler() = default;
    virtual bool handleOpenURL(const QUrl& url);

protected:
    explicit BrowserCallbackHandler(AccountBrowserLogin& (*login)());

private:
    AccountBrowserLogin& (*login_)();
};

class AccountAppleLogin : public BrowserCallbackHandler {
public:
    static AccountAppleLogin& shared();
    AccountAppleLogin();
};

class AccountGoogleLogin : public BrowserCallbackHandler {
public:
    static AccountGoogleLogin& shared();
    AccountGoogleLogin();
};

}  // namespace brimvale
