/*
 * Checks HMAC-SHA-256 in both directions: known keys and messages must give their published codes
 * and verify, and altered codes, keys or messages must be rejected. The rejection cases all start
 * from one row of the table of known codes and change one input each.
 */
#include "platform/crypto/hmac_sha256.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// RFC 4231 section 4 (case 5 tests truncation, which this interface does not offer), and the
// empty key with the empty message.
struct KnownCode {
    const char* name;
    QByteArray key;
    QByteArray message;
    QByteArray code;
};

// Both ends are included, so 0x01 to 0x19 gives the 25-byte key of case 4.
QByteArray bytesFrom(int first, int last) {
    QByteArray bytes;
    for (int b = first; b <= last; ++b) {
        bytes.append(static_cast<char>(b));
    }
    return bytes;
}

const KnownCode kKnownCodes[] = {
    {"case 1", QByteArray(20, '\x0b'), "Hi There",
     QByteArray::fromHex("b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7")},
    {"case 2", "Jefe", "what do ya want for nothing?",
     QByteArray::fromHex("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843")},
    {"case 3", QByteArray(20, '\xaa'), QByteArray(50, '\xdd'),
     QByteArray::fromHex("773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe")},
    {"case 4", bytesFrom(0x01, 0x19), QByteArray(50, '\xcd'),
     QByteArray::fromHex("82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b")},
    {"case 6", QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
     QByteArray::fromHex("60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54")},
    {"case 7", QByteArray(131, '\xaa'),
     "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
     "to be hashed before being used by the HMAC algorithm.",
     QByteArray::fromHex("9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2")},
    {"empty key and message", QByteArray(), QByteArray(),
     QByteArray::fromHex("b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad")},
};

TEST(HmacSha256, ComputesTheRfc4231Codes) {
    for (const auto& known : kKnownCodes) {
        EXPECT_EQ(HmacSha256::authenticationCode(known.key, known.message).toHex(), known.code.toHex())
            << known.name;
        // Verifying the table's code, not the one just computed, keeps this check independent of
        // the line above.
        EXPECT_TRUE(HmacSha256::isValidAuthenticationCode(known.code, known.key, known.message))
            << known.name;
    }
}

TEST(HmacSha256, RejectsCodesThatDoNotMatch) {
    // Index 1 is case 2, whose key is "Jefe"; the "jefe" case below depends on that row.
    const KnownCode& known = kKnownCodes[1];
    QByteArray lastBitFlipped = known.code;
    // Writing through the index detaches this copy from the shared buffer, so the table keeps its
    // code. The last byte goes from 0x43 to 0x42, which a comparison stopping one byte early would
    // miss.
    lastBitFlipped[31] = static_cast<char>(lastBitFlipped[31] ^ 0x01);
    struct Case {
        QByteArray code;
        QByteArray key;
        QByteArray message;
        const char* why;
    };
    // The truncated, lengthened and empty codes are turned away by the size check. The flipped
    // bit, the changed key and the changed message have a code of the right size and reach the
    // byte comparison.
    const Case cases[] = {
        {lastBitFlipped, known.key, known.message, "last bit of the code flipped"},
        {known.code.left(16), known.key, known.message, "code truncated to 16 bytes"},
        {known.code + '\0', known.key, known.message, "code with a byte appended"},
        {QByteArray(), known.key, known.message, "empty code"},
        {known.code, "jefe", known.message, "key differs in case"},
        {known.code, known.key, known.message + ' ', "message with a space appended"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(HmacSha256::isValidAuthenticationCode(c.code, c.key, c.message)) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
