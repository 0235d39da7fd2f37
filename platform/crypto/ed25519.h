#pragma once

#include "platform/crypto/secret_bytes.h"

#include <QByteArray>
#include <QByteArrayView>

#include <utility>

namespace brimvale {

// Ed25519 signatures (RFC 8032) with keys in their raw 32-byte form. Signing is deterministic:
// one key and one message always give the same 64-byte signature. Keys are immutable values whose
// const calls may run on several threads at once.
class Ed25519 {
public:
    static constexpr qsizetype kKeySize = 32;
    static constexpr qsizetype kSignatureSize = 64;

    class PublicKey {
    public:
        // Throws CryptoError unless raw is 32 bytes. Any 32 bytes are taken; bytes that encode
        // no point of the curve just never verify a signature.
        static PublicKey fromRaw(QByteArrayView raw);

        const QByteArray& raw() const { return raw_; }

        // False, never an exception, for a wrong or malformed signature (wrong size, a
        // non-canonical scalar) and for a key that is not a point of the curve.
        bool isValidSignature(QByteArrayView signature, QByteArrayView message) const;

        friend bool operator==(const PublicKey&, const PublicKey&) = default;

    private:
        explicit PublicKey(QByteArray raw) : raw_(std::move(raw)) {}

        QByteArray raw_;
    };

    // Holds the 32-byte seed, wiped when the key goes away; the key is loaded into OpenSSL
    // afresh for each signature, so nothing else keeps it.
    class PrivateKey {
    public:
        static PrivateKey generate();
        // Throws CryptoError unless seed is 32 bytes.
        static PrivateKey fromSeed(QByteArrayView seed);

        // A copy the caller must guard; it is not wiped for them.
        QByteArray seed() const { return seed_.reveal(); }
        const PublicKey& publicKey() const { return publicKey_; }

        QByteArray sign(QByteArrayView message) const;

    private:
        PrivateKey(SecretBytes seed, PublicKey publicKey);

        SecretBytes seed_;
        PublicKey publicKey_;
    };

    // For a key and signature straight off the wire: false, never an exception, when either is
    // malformed, including a key of the wrong size.
    static bool verify(QByteArrayView publicKey, QByteArrayView signature, QByteArrayView message);
};

}  // namespace brimvale
