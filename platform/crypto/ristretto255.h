#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brimvale {

// The Ristretto255 prime-order group (libsodium): 32-byte encoded elements and 32-byte scalars.
// Every malformed input throws CryptoError. Any thread may call it.
class Ristretto255 {
public:
    static constexpr qsizetype kElementSize = 32;
    static constexpr qsizetype kScalarSize = 32;
    static constexpr qsizetype kHashSize = 64;

    // Maps 64 uniformly random bytes (a SHA-512 digest) to an element.
    static QByteArray fromHash(QByteArrayView hash);
    // A uniformly random non-zero scalar.
    static QByteArray randomScalar();
    // True when `element` is the canonical encoding of a group element.
    static bool isValidPoint(QByteArrayView element);
    // scalar × element. Throws when the element is not a valid point or the product is the
    // identity.
    static QByteArray scalarMultiply(QByteArrayView scalar, QByteArrayView element);
};

}  // namespace brimvale
