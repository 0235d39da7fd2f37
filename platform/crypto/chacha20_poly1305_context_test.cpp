/*
 * Checks the kept-key context against the one-shot cipher, which runs on a different library, and
 * checks that it refuses wrong keys, nonces and sizes.
 */
#include "platform/crypto/chacha20_poly1305_context.h"

#include "platform/crypto/chacha20_poly1305.h"
#include "platform/crypto/crypto_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(ChaCha20Poly1305Context, AgreesWithTheOneShotCipherOverManyNonces) {
    const QByteArray key = QByteArray::fromHex("808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f");
    ChaCha20Poly1305Context context(key);
    for (int counter = 0; counter < 4; ++counter) {
        // Only the last nonce byte counts up, so one context seals four messages without repeating
        // a nonce.
        const QByteArray nonce = QByteArray(11, '\0') + QByteArray(1, static_cast<char>(counter));
        const QByteArray plaintext(40 + counter, static_cast<char>('a' + counter));
        const auto expected = ChaCha20Poly1305::sealWithNonce(key, nonce, plaintext);
        const QByteArray sealed = context.seal(nonce, plaintext);
        // The context returns no nonce, so the expected value is the box without it.
        EXPECT_EQ(sealed, expected.ciphertext + expected.tag);
        EXPECT_EQ(context.open(nonce, sealed), plaintext);
    }
}

TEST(ChaCha20Poly1305Context, RefusesWhatDoesNotAuthenticate) {
    ChaCha20Poly1305Context context(QByteArray(32, '\x01'));
    ChaCha20Poly1305Context other(QByteArray(32, '\x02'));
    const QByteArray nonce(12, '\0');
    const QByteArray sealed = context.seal(nonce, "forty bytes of input message goes here..");
    EXPECT_THROW(other.open(nonce, sealed), CryptoError);
    // Here the nonce has the right size but a different last byte, so it is the tag check that
    // refuses it.
    EXPECT_THROW(context.open(QByteArray(11, '\0') + '\1', sealed), CryptoError);
    // Fifteen bytes cannot hold a tag, so this fails on size before libsodium is called.
    EXPECT_THROW(context.open(nonce, sealed.left(15)), CryptoError);
    EXPECT_THROW(context.seal(QByteArray(8, '\0'), "x"), CryptoError);
    EXPECT_THROW(ChaCha20Poly1305Context(QByteArray(16, '\0')), CryptoError);
    // A failed open leaves the context usable.
    EXPECT_EQ(context.open(nonce, sealed), QByteArray("forty bytes of input message goes here.."));
}

}  // namespace
}  // namespace brimvale
