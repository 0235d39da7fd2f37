#pragma once

#include <QString>

namespace brimvale {

// The keychain service of every secret item of the application. Items of this service are
// records of the credential vault. Linux has no bundle identifier, so the text is fixed.
inline QString credentialsKeychainService() {
    return QStringLiteral("com.brimvale.brimvale.credentials");
}

}  // namespace brimvale
