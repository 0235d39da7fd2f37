/*
 * Formats secure random bytes as text; a generator failure passes through as an exception.
 */
#include "platform/crypto/random_hex_token.h"

#include "platform/crypto/secure_random.h"

namespace brimvale {

QString randomHexToken() {
    return QString::fromLatin1(SecureRandom::bytes(16).toHex());
}

}  // namespace brimvale
