/*
 * Checks Ed25519 against the published RFC 8032 vectors, then against forged and malformed inputs,
 * fresh keys and keys of the wrong size. The vectors serve twice: whole, as the expected results,
 * and altered one part at a time, as the forgeries. Verification has to answer false to bad input,
 * while building a key from bad input has to throw.
 */
#include "platform/crypto/ed25519.h"

#include "platform/crypto/crypto_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// RFC 8032 section 7.1: TEST 1, 2, 3 and TEST SHA(abc), whose message is SHA-512("abc").
struct KnownSignature {
    // Printed when a check fails, to show which vector it was.
    const char* name;
    QByteArray seed;
    QByteArray publicKey;
    QByteArray message;
    QByteArray signature;
};

// The order matters, because the forgery test picks its signature and another signer's key from
// this table by index.
const KnownSignature kKnownSignatures[] = {
    {"TEST 1", QByteArray::fromHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60"),
     QByteArray::fromHex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a"), QByteArray(),
     QByteArray::fromHex("e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
                         "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b")},
    {"TEST 2", QByteArray::fromHex("4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb"),
     QByteArray::fromHex("3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c"),
     QByteArray::fromHex("72"),
     QByteArray::fromHex("92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                         "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00")},
    {"TEST 3", QByteArray::fromHex("c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7"),
     QByteArray::fromHex("fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025"),
     QByteArray::fromHex("af82"),
     QByteArray::fromHex("6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac"
                         "18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a")},
    {"TEST SHA(abc)", QByteArray::fromHex("833fe62409237b9d62ec77587520911e9a759cec1d19755b7da901b96dca3d42"),
     QByteArray::fromHex("ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf"),
     QByteArray::fromHex("ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"),
     QByteArray::fromHex("dc2a4459e7369633a52b1bf277839a00201009a3efbf3ecb69bea2186c26b589"
                         "09351fc9ac90b3ecfdfbc7c66431e0303dca179c138ac17ad9bef1177331a704")},
};

// Works on a copy, so the table stays as it is. It serves for messages and keys as well as
// signatures.
QByteArray flipSignatureBit(QByteArray bytes, qsizetype index) {
    bytes[index] = static_cast<char>(bytes[index] ^ 0x01);
    return bytes;
}

// Adds the group order L to the little-endian scalar S in the second half of a signature: the
// same point equation holds, so only a check that S < L tells the two apart.
QByteArray withScalarPlusGroupOrder(QByteArray signature) {
    const QByteArray order =
        QByteArray::fromHex("edd3f55c1a631258d69cf7a2def9de1400000000000000000000000000000010");
    int carry = 0;
    for (int i = 0; i < 32; ++i) {
        // The casts matter where char is signed: the byte 0xed would otherwise count as -19 and
        // not 237.
        const int sum =
            static_cast<unsigned char>(signature[32 + i]) + static_cast<unsigned char>(order[i]) + carry;
        // For the TEST 3 signature the first step adds 0x18 and 0xed, 24 + 237 = 261, so it stores
        // 0x05 and carries 1. The next adds 0xff, 0xd3 and that carry, 467 in all, storing 0xd3
        // and carrying 1 again.
        signature[32 + i] = static_cast<char>(sum & 0xff);
        carry = sum >> 8;
    }
    // No carry is lost at the top: S of a valid signature is below L, and twice L still fits in 32
    // bytes.
    return signature;
}

// Signing is deterministic, so the signature can be compared byte for byte and not merely
// verified.
TEST(Ed25519, ReproducesTheRfc8032Vectors) {
    for (const auto& known : kKnownSignatures) {
        const auto key = Ed25519::PrivateKey::fromSeed(known.seed);
        EXPECT_EQ(key.publicKey().raw().toHex(), known.publicKey.toHex()) << known.name;
        EXPECT_EQ(key.sign(known.message).toHex(), known.signature.toHex()) << known.name;
        EXPECT_EQ(key.seed().toHex(), known.seed.toHex()) << known.name;
        EXPECT_TRUE(
            Ed25519::PublicKey::fromRaw(known.publicKey).isValidSignature(known.signature, known.message))
            << known.name;
        EXPECT_TRUE(Ed25519::verify(known.publicKey, known.signature, known.message)) << known.name;
    }
}

TEST(Ed25519, VerificationIsFalseForEveryForgedOrMalformedInput) {
    // TEST 3 has a two-byte message, so index 1 in the first row below is its last byte.
    const KnownSignature& known = kKnownSignatures[2];
    struct Case {
        QByteArray publicKey;
        QByteArray signature;
        QByteArray message;
        const char* why;
    };
    // A signature is R in bytes 0 to 31 and S in bytes 32 to 63, so flipping index 0 damages R and
    // index 40 damages S. The remaining rows vary the lengths, the key and the signer, each
    // leaving the other inputs genuine.
    const Case cases[] = {
        {known.publicKey, known.signature, flipSignatureBit(known.message, 1), "message altered"},
        {known.publicKey, known.signature, known.message + '\0', "message extended"},
        {known.publicKey, flipSignatureBit(known.signature, 0), known.message, "R altered"},
        {known.publicKey, flipSignatureBit(known.signature, 40), known.message, "S altered"},
        {known.publicKey, withScalarPlusGroupOrder(known.signature), known.message, "S not reduced"},
        {known.publicKey, known.signature.left(63), known.message, "signature one byte short"},
        {known.publicKey, known.signature + '\0', known.message, "signature one byte long"},
        {known.publicKey, QByteArray(), known.message, "empty signature"},
        {known.publicKey, QByteArray(64, '\0'), known.message, "all-zero signature"},
        {kKnownSignatures[1].publicKey, known.signature, known.message, "another signer's key"},
        {flipSignatureBit(known.publicKey, 0), known.signature, known.message, "key altered"},
        {QByteArray::fromHex("0200000000000000000000000000000000000000000000000000000000000000"),
         known.signature, known.message, "key y = 2 is not a point of the curve"},
        {known.publicKey.left(31), known.signature, known.message, "key one byte short"},
        {known.publicKey + '\0', known.signature, known.message, "key one byte long"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Ed25519::verify(c.publicKey, c.signature, c.message)) << c.why;
        // fromRaw throws for a key of any other size, so the rows with 31 and 33 bytes go through
        // the static verify alone.
        if (c.publicKey.size() == Ed25519::kKeySize) {
            EXPECT_FALSE(Ed25519::PublicKey::fromRaw(c.publicKey).isValidSignature(c.signature, c.message))
                << c.why;
        }
    }
}

TEST(Ed25519, GeneratedKeysAreDistinctAndSignForTheirOwnPublicKeyOnly) {
    const auto first = Ed25519::PrivateKey::generate();
    const auto second = Ed25519::PrivateKey::generate();
    // These assertions end the test at once, since the checks below mean nothing if both keys are
    // the same.
    ASSERT_NE(first.seed(), second.seed());
    ASSERT_NE(first.publicKey(), second.publicKey());

    const QByteArray message = "hello from the first key";
    const QByteArray signature = first.sign(message);
    EXPECT_TRUE(first.publicKey().isValidSignature(signature, message));
    EXPECT_FALSE(second.publicKey().isValidSignature(signature, message));
    // Exporting the seed and loading it again must give the same key pair, or a stored key would
    // lose its identity.
    EXPECT_EQ(Ed25519::PrivateKey::fromSeed(first.seed()).publicKey(), first.publicKey());
}

TEST(Ed25519, RefusesKeysOfTheWrongSize) {
    // Covers an empty key, one byte too few, one too many, and 64 bytes, the length of a seed and
    // public key joined together.
    for (const qsizetype size : {0, 31, 33, 64}) {
        const QByteArray raw(size, '\x07');
        try {
            // The result is dropped because the call should throw; if it returns, the next line
            // records the failure and the loop goes on to the other sizes.
            Ed25519::PrivateKey::fromSeed(raw);
            ADD_FAILURE() << "a private key of " << size << " bytes was accepted";
        } catch (const CryptoError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("An Ed25519 private key must be 32 bytes, not %1.").arg(size));
        }
        try {
            Ed25519::PublicKey::fromRaw(raw);
            ADD_FAILURE() << "a public key of " << size << " bytes was accepted";
        } catch (const CryptoError& error) {
            // The two texts differ only in the kind of key, so comparing them in full also shows
            // that each factory names its own.
            EXPECT_EQ(error.message(),
                      QStringLiteral("An Ed25519 public key must be 32 bytes, not %1.").arg(size));
        }
    }
}

}  // namespace
}  // namespace brimvale
