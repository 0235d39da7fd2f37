#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brimvale {

// ChaCha20-Poly1305 authenticated encryption (RFC 8439): a 32-byte key, a 12-byte nonce that
// must never repeat under one key, associated data that is authenticated but not encrypted, and
// a 16-byte tag. Every size error and every failed authentication throws CryptoError. Holds no
// state, so any thread may call it.
class ChaCha20Poly1305 {
public:
    static constexpr qsizetype kKeySize = 32;
    static constexpr qsizetype kNonceSize = 12;
    static constexpr qsizetype kTagSize = 16;

    struct SealedBox {
        QByteArray nonce;
        QByteArray ciphertext;
        QByteArray tag;

        // nonce, ciphertext and tag one after the other: the form that goes on the wire.
        QByteArray combined() const;
        // Splits a combined box; throws CryptoError when it is too short to hold nonce and tag.
        static SealedBox fromCombined(QByteArrayView combined);
    };

    // Seals under a fresh random nonce, which is safe for up to about 2^32 messages per key.
    static SealedBox seal(QByteArrayView key, QByteArrayView plaintext, QByteArrayView associatedData = {});

    // Seals under the caller's nonce, for protocols that count their nonces.
    static SealedBox sealWithNonce(QByteArrayView key, QByteArrayView nonce, QByteArrayView plaintext,
                                   QByteArrayView associatedData = {});

    // The plaintext, or CryptoError when the box, its associated data or the key is not the one
    // it was sealed with; no unauthenticated plaintext is ever returned.
    static QByteArray open(QByteArrayView key, const SealedBox& box, QByteArrayView associatedData = {});
};

}  // namespace brimvale
