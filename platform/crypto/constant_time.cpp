/*
 * Compares two byte strings with OpenSSL's CRYPTO_memcmp, once unequal lengths and empty inputs
 * have been answered.
 */
#include "platform/crypto/constant_time.h"

#include <openssl/crypto.h>

namespace brimvale {

bool constantTimeEquals(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) {
        return false;
    }
    // An empty view may hold a null pointer, so it does not reach the comparison.
    if (a.isEmpty()) {
        return true;
    }
    return CRYPTO_memcmp(a.data(), b.data(), static_cast<size_t>(a.size())) == 0;
}

}  // namespace brimvale
