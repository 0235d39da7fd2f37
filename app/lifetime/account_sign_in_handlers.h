#pragma once

#include <QUrl>

namespace brimvale {

// The browser sign-in flows' answer to a URL opened with the application: true when it is their
// callback ("com.brimvale.brimvale.auth", "/apple" or "/google") and they took it. Until the
// sign-in screens exist every URL is declined, so nothing is taken from the file router.
class AccountAppleLogin {
public:
    static AccountAppleLogin& shared();
    virtual ~AccountAppleLogin() = default;
    virtual bool handleOpenURL(const QUrl& url);
};

class AccountGoogleLogin {
public:
    static AccountGoogleLogin& shared();
    virtual ~AccountGoogleLogin() = default;
    virtual bool handleOpenURL(const QUrl& url);
};

}  // namespace brimvale
