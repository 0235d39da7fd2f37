/*
 * Makes and checks Ed25519 signatures through OpenSSL, turning raw key bytes into a short-lived
 * key object for each operation. Each new private key comes from fromSeed, which generate uses
 * too, so its public key is derived from its own seed. Building a key and signing throw on
 * failure, while verification answers false, and both ways to verify end in Ed25519::verify.
 */
#include "platform/crypto/ed25519.h"

#include "platform/crypto/crypto_error.h"
#include "platform/crypto/openssl_support.h"
#include "platform/crypto/secure_random.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <utility>

namespace brimvale {

namespace {

void requireEd25519KeySize(QByteArrayView raw, const char* kind) {
    if (raw.size() != Ed25519::kKeySize) {
        throw CryptoError(QStringLiteral("An Ed25519 %1 key must be %2 bytes, not %3.")
                              .arg(QLatin1String(kind))
                              .arg(Ed25519::kKeySize)
                              .arg(raw.size()));
    }
}

// The seed has already passed the size check in fromSeed, either just now or when the key was
// built, so a null result means that OpenSSL itself failed.
openssl::Pkey loadEd25519PrivateKey(QByteArrayView seed) {
    openssl::Pkey key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, openssl::bytesOf(seed),
                                                   static_cast<size_t>(seed.size())),
                      EVP_PKEY_free);
    if (!key) {
        throw CryptoError::libraryFailure(QStringLiteral("load an Ed25519 private key"));
    }
    return key;
}

}  // namespace

Ed25519::PublicKey Ed25519::PublicKey::fromRaw(QByteArrayView raw) {
    requireEd25519KeySize(raw, "public");
    return PublicKey(raw.toByteArray());
}

bool Ed25519::PublicKey::isValidSignature(QByteArrayView signature, QByteArrayView message) const {
    return verify(raw_, signature, message);
}

Ed25519::PrivateKey::PrivateKey(SecretBytes seed, PublicKey publicKey)
    : seed_(std::move(seed)), publicKey_(std::move(publicKey)) {}

Ed25519::PrivateKey Ed25519::PrivateKey::generate() {
    // Any 32 random bytes are a valid seed.
    const SecretBytes seed(SecureRandom::bytes(kKeySize));
    // fromSeed makes its own copy of the seed, so the local one can go away on return.
    return fromSeed(seed.view());
}

Ed25519::PrivateKey Ed25519::PrivateKey::fromSeed(QByteArrayView seed) {
    requireEd25519KeySize(seed, "private");
    const openssl::Pkey key = loadEd25519PrivateKey(seed);
    QByteArray publicKey(kKeySize, Qt::Uninitialized);
    // The length works both ways: it tells OpenSSL how much room there is and comes back as the
    // number of bytes written, which is why it is checked after the call.
    size_t length = kKeySize;
    if (EVP_PKEY_get_raw_public_key(key.get(), openssl::bytesOf(publicKey), &length) != 1 ||
        length != kKeySize) {
        throw CryptoError::libraryFailure(QStringLiteral("compute an Ed25519 public key"));
    }
    return PrivateKey(SecretBytes(seed), PublicKey::fromRaw(publicKey));
}

QByteArray Ed25519::PrivateKey::sign(QByteArrayView message) const {
    // The key is loaded from the seed again for each signature, and the object is freed on return,
    // also when an exception is thrown.
    const openssl::Pkey key = loadEd25519PrivateKey(seed_.view());
    const openssl::DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    QByteArray signature(kSignatureSize, Qt::Uninitialized);
    size_t length = kSignatureSize;
    // Ed25519 hashes the message itself, so no digest is named and the message goes in whole.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), openssl::bytesOf(signature), &length, openssl::bytesOf(message),
                       static_cast<size_t>(message.size())) != 1 ||
        length != kSignatureSize) {
        throw CryptoError::libraryFailure(QStringLiteral("make an Ed25519 signature"));
    }
    return signature;
}

bool Ed25519::verify(QByteArrayView publicKey, QByteArrayView signature, QByteArrayView message) {
    // Wrong sizes are ordinary bad input here, so they get false, where fromRaw would throw.
    if (publicKey.size() != kKeySize || signature.size() != kSignatureSize) {
        return false;
    }
    // This may be null for bytes OpenSSL will not load. The chain below tests the key and the
    // context first and stops at the first failure, so neither is used when null.
    const openssl::Pkey key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, openssl::bytesOf(publicKey),
                                    static_cast<size_t>(publicKey.size())),
        EVP_PKEY_free);
    const openssl::DigestContext context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Any failure, in OpenSSL too, counts as "not valid": a check that cannot run must not pass.
    const bool valid =
        key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(), openssl::bytesOf(signature), static_cast<size_t>(signature.size()),
                         openssl::bytesOf(message), static_cast<size_t>(message.size())) == 1;
    // A rejected signature can leave records in OpenSSL's queue, and as nothing is thrown here, no
    // libraryFailure call would drop them.
    ERR_clear_error();
    return valid;
}

}  // namespace brimvale
