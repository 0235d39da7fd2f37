/*
 * Wraps OpenSSL's X25519 for raw 32-byte keys. Both fromRaw() functions check the size up front; a
 * private key also gets its public half computed there, so publicKey() later costs nothing.
 * sharedSecret() rebuilds OpenSSL key objects from the raw bytes, derives the secret and rejects
 * an all-zero result.
 */
#include "platform/crypto/x25519.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/openssl_support.h"
#include "platform/crypto/secure_random.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <utility>

namespace brimvale {

namespace {

// Gives a precise message for a bad length before OpenSSL sees the bytes; kind is "public" or
// "private" and ends up in that message.
void requireX25519KeySize(QByteArrayView raw, const char* kind) {
    if (raw.size() != X25519::kKeySize) {
        throw CryptoError(QStringLiteral("An X25519 %1 key must be %2 bytes, not %3.")
                              .arg(QLatin1String(kind))
                              .arg(X25519::kKeySize)
                              .arg(raw.size()));
    }
}

// The returned handle owns the OpenSSL key and frees it when it goes out of scope, also when a
// later step throws.
openssl::Pkey loadX25519PrivateKey(QByteArrayView raw) {
    openssl::Pkey key(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, openssl::bytesOf(raw),
                                                   static_cast<size_t>(raw.size())),
                      EVP_PKEY_free);
    if (!key) {
        throw CryptoError::libraryFailure(QStringLiteral("load an X25519 private key"));
    }
    return key;
}

// Builds the one error used by both zero-secret checks. A refused derivation leaves entries in
// OpenSSL's per-thread error queue; clearing them keeps a later, unrelated failure from picking
// them up.
CryptoError smallOrderPeer() {
    ERR_clear_error();
    return CryptoError(
        QStringLiteral("The peer's X25519 public key is invalid: it gives an all-zero shared secret."));
}

}  // namespace

X25519::PublicKey X25519::PublicKey::fromRaw(QByteArrayView raw) {
    requireX25519KeySize(raw, "public");
    return PublicKey(raw.toByteArray());
}

X25519::PrivateKey::PrivateKey(SecretBytes raw, PublicKey publicKey)
    : raw_(std::move(raw)), publicKey_(std::move(publicKey)) {}

X25519::PrivateKey X25519::PrivateKey::generate() {
    // Any 32 random bytes are a valid private key once clamped, which every use does.
    const SecretBytes raw(SecureRandom::bytes(kKeySize));
    // Going through fromRaw() computes the matching public key, so generated and loaded keys are
    // built the same way.
    return fromRaw(raw.view());
}

X25519::PrivateKey X25519::PrivateKey::fromRaw(QByteArrayView raw) {
    requireX25519KeySize(raw, "private");
    const openssl::Pkey key = loadX25519PrivateKey(raw);
    QByteArray publicKey(kKeySize, Qt::Uninitialized);
    // Goes in as the room available and comes back as the bytes written, hence the second
    // comparison after the call.
    size_t length = kKeySize;
    if (EVP_PKEY_get_raw_public_key(key.get(), openssl::bytesOf(publicKey), &length) != 1 ||
        length != kKeySize) {
        throw CryptoError::libraryFailure(QStringLiteral("compute an X25519 public key"));
    }
    return PrivateKey(SecretBytes(raw), PublicKey::fromRaw(publicKey));
}

QByteArray X25519::PrivateKey::sharedSecret(const PublicKey& peer) const {
    const openssl::Pkey ownKey = loadX25519PrivateKey(raw_.view());
    const openssl::Pkey peerKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, openssl::bytesOf(peer.raw()),
                                    static_cast<size_t>(peer.raw().size())),
        EVP_PKEY_free);
    const openssl::PkeyContext context(EVP_PKEY_CTX_new(ownKey.get(), nullptr), EVP_PKEY_CTX_free);
    // The checks short-circuit in order, so neither derive call runs with a missing key or
    // context. A peer key that failed to load is reported here too.
    if (!peerKey || !context || EVP_PKEY_derive_init(context.get()) != 1 ||
        EVP_PKEY_derive_set_peer(context.get(), peerKey.get()) != 1) {
        throw CryptoError::libraryFailure(QStringLiteral("set up an X25519 key agreement"));
    }
    QByteArray secret(kKeySize, Qt::Uninitialized);
    size_t length = kKeySize;
    // OpenSSL refuses to derive an all-zero secret, which only a small-order peer key can force.
    if (EVP_PKEY_derive(context.get(), openssl::bytesOf(secret), &length) != 1 || length != kKeySize) {
        throw smallOrderPeer();
    }
    // Checked here as well so the guarantee does not rest on one library version's behaviour.
    static constexpr std::array<char, kKeySize> kZeros{};
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so its duration tells nothing
    // about the secret.
    if (CRYPTO_memcmp(secret.constData(), kZeros.data(), kZeros.size()) == 0) {
        throw smallOrderPeer();
    }
    return secret;
}

}  // namespace brimvale
