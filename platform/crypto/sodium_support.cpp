#include "platform/crypto/sodium_support.h"

#include "platform/crypto/crypto_error.h"

#include <sodium.h>

namespace brimvale::sodium {

void initialize() {
    // sodium_init is idempotent and thread-safe: 0 first time, 1 afterwards, -1 on failure.
    if (sodium_init() < 0) {
        throw CryptoError(QStringLiteral("The cryptographic library libsodium could not start."));
    }
}

}  // namespace brimvale::sodium
