#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brimvale {

// HKDF over SHA-256 (RFC 5869): extract a pseudorandom key from input key material, expand it
// into as many bytes as needed. An empty salt means 32 zero bytes, as the RFC defines.
class Hkdf {
public:
    static constexpr qsizetype kPseudoRandomKeySize = 32;
    // 255 blocks of one SHA-256 digest each.
    static constexpr qsizetype kMaximumLength = 255 * 32;

    static QByteArray extract(QByteArrayView inputKeyMaterial, QByteArrayView salt);

    // Throws CryptoError when length is negative or above kMaximumLength; a length of zero gives
    // an empty result.
    static QByteArray expand(QByteArrayView pseudoRandomKey, QByteArrayView info, qsizetype length);

    // extract() then expand(), with the same limits on length.
    static QByteArray deriveKey(QByteArrayView inputKeyMaterial, QByteArrayView salt, QByteArrayView info,
                                qsizetype length);
};

}  // namespace brimvale
