/*
 * Holds the key agreement to the RFC 7748 vectors, then to properties of fresh keys and to its
 * refusals. The vectors run through the public interface: the scalar becomes a private key, the
 * u-coordinate a peer's public key and the shared secret the product. Refusals are compared by
 * full message, because a wrong size and a small-order peer raise the same exception type.
 */
#include "platform/crypto/x25519.h"

#include "platform/crypto/crypto_error.h"

#include <gtest/gtest.h>

#include <utility>

namespace brimvale {
namespace {

// X25519 agreement is one scalar multiplication, so sharedSecret() serves as the raw function from
// the RFC. Results that are all zero cannot be obtained this way, since sharedSecret() throws for
// them.
QByteArray scalarMultiply(const QByteArray& scalar, const QByteArray& uCoordinate) {
    return X25519::PrivateKey::fromRaw(scalar).sharedSecret(X25519::PublicKey::fromRaw(uCoordinate));
}

TEST(X25519, ReproducesTheRfc7748ScalarMultiplications) {
    struct Case {
        const char* name;
        QByteArray scalar;
        QByteArray uCoordinate;
        QByteArray result;
    };
    const Case cases[] = {
        {"5.2 first", QByteArray::fromHex("a546e36bf0527c9d3b16154b82465edd62144c0ac1fc5a18506a2244ba449ac4"),
         QByteArray::fromHex("e6db6867583030db3594c1a424b15f7c726624ec26b3353b10a903a6d0ab1c4c"),
         QByteArray::fromHex("c3da55379de9c6908e94ea4df28d084f32eccf03491c71f754b4075577a28552")},
        // Its u-coordinate has the top bit set, which must be ignored.
        {"5.2 second",
         QByteArray::fromHex("4b66e9d4d1b4673c5ad22691957d6af5c11b6421e0ea01d42ca4169e7918ba0d"),
         QByteArray::fromHex("e5210f12786811d3f4b7959d0538ae2c31dbe7106fc03c3efc4cd549c715a493"),
         QByteArray::fromHex("95cbde9476e8907d7aade45cb4b873f88b595a68799fa152e6f8f7647aac7957")},
    };
    // The scalars are given unclamped, so these cases also cover clamping: the first one starts
    // with byte a5, whose low three bits are cleared to give a0, and its last byte c4 becomes 44.
    for (const auto& c : cases) {
        EXPECT_EQ(scalarMultiply(c.scalar, c.uCoordinate).toHex(), c.result.toHex()) << c.name;
    }
}

TEST(X25519, ReproducesTheRfc7748IteratedMultiplication) {
    // k and u start as the base point 9; each round k becomes X25519(k, u) and u the old k.
    QByteArray k = QByteArray::fromHex("0900000000000000000000000000000000000000000000000000000000000000");
    QByteArray u = k;
    // Each output is the next scalar, so one wrong bit in any round changes the final value. Each
    // round also derives a public key, because scalarMultiply() builds a private key from k.
    for (int round = 1; round <= 1000; ++round) {
        QByteArray next = scalarMultiply(k, u);
        // Moves next into k and hands the old k to u in one step. In round 1 both are 9, so u
        // stays 9 while k becomes X25519(9, 9); round 2 then computes X25519(that result, 9).
        u = std::exchange(k, std::move(next));
        if (round == 1) {
            EXPECT_EQ(k.toHex(), "422c8e7a6227d7bca1350b3e2bb7279f7897b87bb6854b783c60e80311ae3079");
        }
    }
    EXPECT_EQ(k.toHex(), "684cf59ba83309552800ef566f2f4d3c1c3887c49360e3875f2eb94d99532c51");
}

TEST(X25519, AliceAndBobAgreeOnTheRfc7748Secret) {
    const auto alice = X25519::PrivateKey::fromRaw(
        QByteArray::fromHex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a"));
    const auto bob = X25519::PrivateKey::fromRaw(
        QByteArray::fromHex("5dab087e624a8a4b79e17f8b83800ee66f3bb1292618b6fd1c2f8b27ff88e0eb"));
    EXPECT_EQ(alice.publicKey().raw().toHex(),
              "8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
    EXPECT_EQ(bob.publicKey().raw().toHex(),
              "de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");

    // Kept as hexadecimal text, not decoded, because it is compared with toHex() output.
    const QByteArray shared = "4a5d9d5ba4ce2de1728e3bf480350f25e07e21c947d19e3376f09b3c1e161742";
    EXPECT_EQ(alice.sharedSecret(bob.publicKey()).toHex(), shared);
    // Rebuilds Alice's public key from its raw bytes, as a peer that received it would.
    EXPECT_EQ(bob.sharedSecret(X25519::PublicKey::fromRaw(alice.publicKey().raw())).toHex(), shared);
}

TEST(X25519, GeneratedKeysAreDistinctAndAgree) {
    const auto first = X25519::PrivateKey::generate();
    const auto second = X25519::PrivateKey::generate();
    // Equal keys would make the agreement below pass without showing that two different parties
    // reach one secret.
    ASSERT_NE(first.raw(), second.raw());
    ASSERT_NE(first.publicKey(), second.publicKey());
    const QByteArray secret = first.sharedSecret(second.publicKey());
    EXPECT_EQ(secret.size(), 32);
    EXPECT_EQ(secret, second.sharedSecret(first.publicKey()));
    // The public key depends on the private bytes alone, so reloading them must give the same one.
    EXPECT_EQ(X25519::PrivateKey::fromRaw(first.raw()).publicKey(), first.publicKey());
}

TEST(X25519, RefusesPeerKeysThatForceAnAllZeroSecret) {
    // Points of order 1, 2, 4 and 8 and their non-canonical encodings at or above p.
    const char* const smallOrderKeys[] = {
        "0000000000000000000000000000000000000000000000000000000000000000",
        "0100000000000000000000000000000000000000000000000000000000000000",
        "e0eb7a7c3b41b8ae1656e3faf19fc46ada098deb9c32b1fd866205165f49b800",
        "5f9c95bca3508c24b1d0b1559c83ef5b04445cc4581c8e86d8224eddd09f1157",
        "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
        "edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
        "eeffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
        "0000000000000000000000000000000000000000000000000000000000000080",
    };
    const auto own = X25519::PrivateKey::generate();
    // The last entry is zero with just the top bit set; that bit is ignored, so it acts like the
    // first entry.
    for (const char* hex : smallOrderKeys) {
        try {
            // fromRaw() takes these keys because they have the right length; the refusal has to
            // come from sharedSecret(), which the message below confirms.
            own.sharedSecret(X25519::PublicKey::fromRaw(QByteArray::fromHex(hex)));
            ADD_FAILURE() << "agreement with " << hex << " succeeded";
        } catch (const CryptoError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral(
                          "The peer's X25519 public key is invalid: it gives an all-zero shared secret."))
                << hex;
        }
    }
}

TEST(X25519, RefusesKeysOfTheWrongSize) {
    // Empty input plus one byte to either side of the required 32. The content plays no part,
    // since the length is checked first.
    for (const qsizetype size : {0, 31, 33}) {
        const QByteArray raw(size, '\x09');
        try {
            X25519::PrivateKey::fromRaw(raw);
            ADD_FAILURE() << "a private key of " << size << " bytes was accepted";
        } catch (const CryptoError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("An X25519 private key must be 32 bytes, not %1.").arg(size));
        }
        try {
            X25519::PublicKey::fromRaw(raw);
            ADD_FAILURE() << "a public key of " << size << " bytes was accepted";
        } catch (const CryptoError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("An X25519 public key must be 32 bytes, not %1.").arg(size));
        }
    }
}

}  // namespace
}  // namespace brimvale
