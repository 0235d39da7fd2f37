#pragma once

#include "platform/crypto/secret_bytes.h"

#include <QByteArray>
#include <QByteArrayView>

#include <utility>

namespace brimvale {

// X25519 key agreement (RFC 7748) with keys in their raw 32-byte form. Keys are immutable values
// whose const calls may run on several threads at once.
class X25519 {
public:
    static constexpr qsizetype kKeySize = 32;

    class PublicKey {
    public:
        // Throws CryptoError unless raw is 32 bytes. Any 32 bytes are taken, as the RFC asks;
        // the top bit is ignored. Keys of small order are caught by sharedSecret().
        static PublicKey fromRaw(QByteArrayView raw);

        const QByteArray& raw() const { return raw_; }

        friend bool operator==(const PublicKey&, const PublicKey&) = default;

    private:
        explicit PublicKey(QByteArray raw) : raw_(std::move(raw)) {}

        QByteArray raw_;
    };

    // Holds the 32 raw bytes (clamped only when used), wiped when the key goes away; the key is
    // loaded into OpenSSL afresh for each agreement.
    class PrivateKey {
    public:
        static PrivateKey generate();
        // Throws CryptoError unless raw is 32 bytes.
        static PrivateKey fromRaw(QByteArrayView raw);

        // A copy the caller must guard; it is not wiped for them.
        QByteArray raw() const { return raw_.reveal(); }
        const PublicKey& publicKey() const { return publicKey_; }

        // The 32-byte shared secret, for the caller to feed to a key derivation such as Hkdf and
        // never to use as a key itself. Throws CryptoError when the peer's key has small order
        // and so forces an all-zero secret an attacker would know.
        QByteArray sharedSecret(const PublicKey& peer) const;

    private:
        PrivateKey(SecretBytes raw, PublicKey publicKey);

        SecretBytes raw_;
        PublicKey publicKey_;
    };
};

}  // namespace brimvale
