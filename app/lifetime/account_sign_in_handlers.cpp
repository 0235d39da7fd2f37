#include "app/lifetime/account_sign_in_handlers.h"

namespace brimvale {

AccountAppleLogin& AccountAppleLogin::shared() {
    static auto* const instance = new AccountAppleLogin;
    return *instance;
}

bool AccountAppleLogin::handleOpenURL(const QUrl&) {
    return false;
}

AccountGoogleLogin& AccountGoogleLogin::shared() {
    static auto* const instance = new AccountGoogleLogin;
    return *instance;
}

bool AccountGoogleLogin::handleOpenURL(const QUrl&) {
    return false;
}

}  // namespace brimvale
