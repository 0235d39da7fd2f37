/*
 * Checks HKDF against published results and at its edges: empty inputs, the longest output and
 * refused lengths. The known derivations sit in one table that the first test walks in full. Later
 * tests pick rows by index, so reordering the table changes what they check.
 */
#include "platform/crypto/hkdf.h"

#include "platform/crypto/crypto_error.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Both ends are included: 0x00 to 0x0c gives 13 bytes. The int counter lets a range end at 0xff,
// where an unsigned char would wrap to 0 and never leave the loop.
QByteArray byteRange(int first, int last) {
    QByteArray bytes;
    for (int b = first; b <= last; ++b) {
        bytes.append(static_cast<char>(b));
    }
    return bytes;
}

// RFC 5869 appendix A.1 to A.3 (the SHA-256 cases).
struct KnownDerivation {
    const char* name;
    QByteArray inputKeyMaterial;
    QByteArray salt;
    QByteArray info;
    qsizetype length;
    // Both the expected result of extract() and the input to expand().
    QByteArray pseudoRandomKey;
    QByteArray output;
};

// The lengths 42 and 82 end inside a block: 82 bytes are two whole 32-byte blocks and 18 bytes of
// a third. In A.2 the salt has 80 bytes, more than SHA-256's 64-byte block, so HMAC hashes it
// before using it as the key.
const KnownDerivation kKnownDerivations[] = {
    {"A.1 basic", QByteArray(22, '\x0b'), byteRange(0x00, 0x0c), byteRange(0xf0, 0xf9), 42,
     QByteArray::fromHex("077709362c2e32df0ddc3f0dc47bba6390b6c73bb50f9c3122ec844ad7c2b3e5"),
     QByteArray::fromHex(
         "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865")},
    {"A.2 longer inputs and outputs", byteRange(0x00, 0x4f), byteRange(0x60, 0xaf), byteRange(0xb0, 0xff), 82,
     QByteArray::fromHex("06a6b88c5853361a06104c9ceb35b45cef760014904671014a193f40c15fc244"),
     QByteArray::fromHex("b11e398dc80327a1c8e7f78c596a49344f012eda2d4efad8a050cc4c19afa97c"
                         "59045a99cac7827271cb41c65e590e09da3275600c2f09b8367793a9aca3db71"
                         "cc30c58179ec3e87c14c01d5c1f3434f1d87")},
    {"A.3 empty salt and info", QByteArray(22, '\x0b'), QByteArray(), QByteArray(), 42,
     QByteArray::fromHex("19ef24a32c717b167f33a91d6f648bdf96596776afdb6377ac434c1c293ccb04"),
     QByteArray::fromHex(
         "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8")},
};

TEST(Hkdf, ReproducesTheRfc5869Derivations) {
    for (const auto& known : kKnownDerivations) {
        EXPECT_EQ(Hkdf::extract(known.inputKeyMaterial, known.salt).toHex(), known.pseudoRandomKey.toHex())
            << known.name;
        // Starts from the table's key instead of the extract() result above, so a fault in one
        // step does not show up as a failure of the other.
        EXPECT_EQ(Hkdf::expand(known.pseudoRandomKey, known.info, known.length).toHex(), known.output.toHex())
            << known.name;
        EXPECT_EQ(Hkdf::deriveKey(known.inputKeyMaterial, known.salt, known.info, known.length).toHex(),
                  known.output.toHex())
            << known.name;
    }
}

TEST(Hkdf, AnEmptySaltMeansThirtyTwoZeroBytes) {
    // Row A.3 has an empty salt, so writing out the 32 zero bytes must lead to the same
    // pseudorandom key.
    const KnownDerivation& known = kKnownDerivations[2];
    EXPECT_EQ(Hkdf::extract(known.inputKeyMaterial, QByteArray(32, '\0')).toHex(),
              known.pseudoRandomKey.toHex());
}

TEST(Hkdf, ExtractsFromEmptyInputKeyMaterial) {
    // HMAC-SHA-256 of the empty message under the all-zero salt, which equals the empty key.
    EXPECT_EQ(Hkdf::extract(QByteArray(), QByteArray()).toHex(),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Hkdf, DerivesUpTo255BlocksAndEachLengthIsAPrefixOfTheLongest) {
    const KnownDerivation& known = kKnownDerivations[0];
    const QByteArray longest = Hkdf::expand(known.pseudoRandomKey, known.info, Hkdf::kMaximumLength);
    ASSERT_EQ(longest.size(), 8160);
    EXPECT_EQ(longest.left(known.length).toHex(), known.output.toHex());
    // 8127 is one byte short of 254 blocks (254 × 32 = 8128), so the last block is cut.
    EXPECT_EQ(Hkdf::expand(known.pseudoRandomKey, known.info, 8127), longest.left(8127));
    EXPECT_TRUE(Hkdf::expand(known.pseudoRandomKey, known.info, 0).isEmpty());
}

TEST(Hkdf, RefusesLengthsOutsideWhatTheConstructionAllows) {
    const KnownDerivation& known = kKnownDerivations[0];
    // 8161 is one past the limit. 2^40 has only zeros in its low 32 bits, so narrowing it to 32
    // bits before the check would turn it into an accepted 0. A -1 cast to size_t would become a
    // huge length.
    for (const qsizetype length : {qsizetype{8161}, qsizetype{1} << 40, qsizetype{-1}}) {
        try {
            Hkdf::expand(known.pseudoRandomKey, known.info, length);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // lengths still run.
            ADD_FAILURE() << "expand accepted length " << length;
        } catch (const CryptoError& error) {
            EXPECT_EQ(
                error.message(),
                QStringLiteral("HKDF-SHA-256 can derive between 0 and 8160 bytes, not %1.").arg(length));
        }
        // deriveKey() makes its own call to the length check, so it is tested separately from
        // expand().
        EXPECT_THROW(Hkdf::deriveKey(known.inputKeyMaterial, known.salt, known.info, length), CryptoError)
            << length;
    }
}

}  // namespace
}  // namespace brimvale
