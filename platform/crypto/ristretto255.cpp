/*
 * Wraps libsodium's Ristretto255 functions for Qt byte arrays. The C functions take bare pointers
 * and assume fixed sizes, so inputs are measured before their pointers are passed on and outputs
 * are allocated at full size. The library is initialized ahead of its first use in each operation,
 * in scalarMultiply() by way of isValidPoint().
 */
#include "platform/crypto/ristretto255.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/sodium_support.h"

#include <sodium.h>

namespace brimvale {

namespace {

// `what` names the value in the message, as in "A Ristretto255 scalar must be 32 bytes, not 31."
void requireRistrettoSize(QByteArrayView bytes, qsizetype size, const char* what) {
    if (bytes.size() != size) {
        throw CryptoError(QStringLiteral("A Ristretto255 %1 must be %2 bytes, not %3.")
                              .arg(QLatin1String(what))
                              .arg(size)
                              .arg(bytes.size()));
    }
}

}  // namespace

QByteArray Ristretto255::fromHash(QByteArrayView hash) {
    requireRistrettoSize(hash, kHashSize, "hash");
    sodium::initialize();
    QByteArray element(kElementSize, Qt::Uninitialized);
    if (crypto_core_ristretto255_from_hash(sodium::bytesOf(element), sodium::bytesOf(hash)) != 0) {
        throw CryptoError(QStringLiteral("The hash could not be mapped to a Ristretto255 element."));
    }
    return element;
}

QByteArray Ristretto255::randomScalar() {
    sodium::initialize();
    QByteArray scalar(kScalarSize, Qt::Uninitialized);
    crypto_core_ristretto255_scalar_random(sodium::bytesOf(scalar));
    return scalar;
}

bool Ristretto255::isValidPoint(QByteArrayView element) {
    // A wrong size is an answer here, not an error, and returning early keeps libsodium from
    // reading past a short buffer.
    if (element.size() != kElementSize) {
        return false;
    }
    sodium::initialize();
    return crypto_core_ristretto255_is_valid_point(sodium::bytesOf(element)) == 1;
}

QByteArray Ristretto255::scalarMultiply(QByteArrayView scalar, QByteArrayView element) {
    requireRistrettoSize(scalar, kScalarSize, "scalar");
    // Keep this ahead of the multiplication: it checks the element's size as well as its encoding,
    // and it initializes libsodium.
    if (!isValidPoint(element)) {
        throw CryptoError(QStringLiteral("The value is not a valid Ristretto255 element."));
    }
    QByteArray product(kElementSize, Qt::Uninitialized);
    // The element is known to be valid by now, so a non-zero return means the product is the
    // identity, as with a scalar of zero.
    if (crypto_scalarmult_ristretto255(sodium::bytesOf(product), sodium::bytesOf(scalar),
                                       sodium::bytesOf(element)) != 0) {
        throw CryptoError(QStringLiteral("The Ristretto255 product is the identity."));
    }
    return product;
}

}  // namespace brimvale
