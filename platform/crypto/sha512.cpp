/*
 * Hashes a whole buffer with libsodium, starting the library first on each call, so callers need
 * no setup but may get CryptoError.
 */
#include "platform/crypto/sha512.h"

#include "platform/crypto/sodium_support.h"

#include <sodium.h>

namespace brimvale {

QByteArray Sha512::hash(QByteArrayView data) {
    sodium::initialize();
    QByteArray digest(kDigestSize, Qt::Uninitialized);
    crypto_hash_sha512(reinterpret_cast<unsigned char*>(digest.data()), sodium::bytesOf(data),
                       static_cast<unsigned long long>(data.size()));
    return digest;
}

}  // namespace brimvale
