/*
 * Checks the one-call and the incremental digest against published values, then the life of a
 * hasher: reuse after finalize(), moving, copying and assignment. The incremental tests split
 * "abc" into different pieces and expect the same digest as the whole, which shows that the
 * running state survives each step.
 */
#include "platform/crypto/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace brimvale {
namespace {

// FIPS 180-2 appendix B and the empty message.
struct KnownDigest {
    QByteArray message;
    QByteArray digest;
};

// Later tests pick entries by position: 0 is the empty message and 1 is "abc", so new entries
// belong at the end.
const KnownDigest kKnownDigests[] = {
    {"", QByteArray::fromHex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855")},
    {"abc", QByteArray::fromHex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad")},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     QByteArray::fromHex("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1")},
};

const QByteArray kMillionAsDigest =
    QByteArray::fromHex("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

TEST(Sha256, HashesTheStandardMessagesInOneCall) {
    for (const auto& known : kKnownDigests) {
        EXPECT_EQ(Sha256::hash(known.message).toHex(), known.digest.toHex()) << known.message.constData();
    }
}

TEST(Sha256, HashesAMillionAsFedInChunksThatStraddleBlockBoundaries) {
    const QByteArray as(1'000'000, 'a');
    // SHA-256 works on 64-byte blocks, and padding needs 9 bytes, so 55 is the longest tail that
    // still fits one block and 56 the first that spills over. The other sizes fall on, beside or
    // well past a block boundary.
    const qsizetype chunkSizes[] = {1, 55, 56, 63, 64, 65, 127, 1000, 4096};
    Sha256 hasher;
    qsizetype offset = 0;
    for (int i = 0; offset < as.size(); ++i) {
        // Clips the last chunk to what is left. One cycle of sizes adds up to 5527 bytes; after
        // 180 cycles and eight more chunks 3709 bytes remain, so the final 4096 becomes 3709.
        const qsizetype size = std::min(chunkSizes[i % std::size(chunkSizes)], as.size() - offset);
        hasher.update(QByteArrayView(as).sliced(offset, size));
        offset += size;
    }
    EXPECT_EQ(hasher.finalize().toHex(), kMillionAsDigest.toHex());
}

TEST(Sha256, StartsOverAfterEachDigest) {
    Sha256 hasher;
    hasher.update("ab");
    hasher.update("c");
    EXPECT_EQ(hasher.finalize().toHex(), kKnownDigests[1].digest.toHex());
    // Nothing was added since the previous digest, so a hasher that really started over gives the
    // digest of the empty message.
    EXPECT_EQ(hasher.finalize().toHex(), kKnownDigests[0].digest.toHex());
    hasher.update("abc");
    EXPECT_EQ(hasher.finalize().toHex(), kKnownDigests[1].digest.toHex());
}

TEST(Sha256, AMovedHasherKeepsItsState) {
    Sha256 first;
    first.update("ab");
    Sha256 second = std::move(first);
    second.update("c");
    EXPECT_EQ(second.finalize().toHex(), kKnownDigests[1].digest.toHex());
}

TEST(Sha256, ACopyReadsTheDigestSoFarWithoutDisturbingTheOriginal) {
    Sha256 running;
    running.update("a");
    EXPECT_EQ(running.currentHexDigest(), Sha256::hexDigest("a"));
    Sha256 branch = running;
    // From here the two states must diverge: branch has seen "ax" and running "abc". A shared
    // context would mix the inputs and spoil both digests.
    branch.update("x");
    running.update("bc");
    EXPECT_EQ(running.currentHexDigest(), QString::fromLatin1(kKnownDigests[1].digest.toHex()));
    EXPECT_EQ(branch.finalize().toHex(), Sha256::hash("ax").toHex());
    EXPECT_EQ(running.finalize().toHex(), kKnownDigests[1].digest.toHex());
    Sha256 assigned;
    assigned = branch;  // branch started over after its digest
    EXPECT_EQ(assigned.currentHexDigest(), QString::fromLatin1(kKnownDigests[0].digest.toHex()));
}

}  // namespace
}  // namespace brimvale
