/*
 * Computes HMAC-SHA-256 codes with OpenSSL's one-shot HMAC() and verifies a given code by
 * computing the expected one and comparing the two.
 */
#include "platform/crypto/hmac_sha256.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/openssl_support.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <limits>

namespace brimvale {

QByteArray HmacSha256::authenticationCode(QByteArrayView key, QByteArrayView message) {
    // HMAC() takes the key length as an int, so a longer key would be narrowed by the cast below.
    // The message length is a size_t and needs no such limit.
    if (key.size() > std::numeric_limits<int>::max()) {
        throw CryptoError(QStringLiteral("An HMAC key must be shorter than 2 GiB."));
    }
    QByteArray code(kCodeSize, Qt::Uninitialized);
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), openssl::bytesOf(key), static_cast<int>(key.size()), openssl::bytesOf(message),
             static_cast<size_t>(message.size()), openssl::bytesOf(code), &length) == nullptr ||
        length != kCodeSize) {
        throw CryptoError::libraryFailure(QStringLiteral("compute an HMAC-SHA-256 code"));
    }
    return code;
}

bool HmacSha256::isValidAuthenticationCode(QByteArrayView code, QByteArrayView key, QByteArrayView message) {
    // Must come before the comparison, which reads kCodeSize bytes from code whatever its real
    // size.
    if (code.size() != kCodeSize) {
        return false;
    }
    const QByteArray expected = authenticationCode(key, message);
    return CRYPTO_memcmp(expected.constData(), code.data(), kCodeSize) == 0;
}

}  // namespace brimvale
