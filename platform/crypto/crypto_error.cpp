/*
 * Builds the error for a failed library call, emptying OpenSSL's error queue first.
 */
#include "platform/crypto/crypto_error.h"

#include <openssl/err.h>

namespace brimvale {

CryptoError CryptoError::libraryFailure(const QString& operation) {
    ERR_clear_error();
    return CryptoError(QStringLiteral("The cryptographic library failed to %1.").arg(operation));
}

}  // namespace brimvale
