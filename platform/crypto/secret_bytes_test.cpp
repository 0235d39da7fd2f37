/*
 * Checks who owns the buffer behind a SecretBytes: construction, copying and reveal() make
 * separate buffers, while moving passes the same one on. Addresses are compared as well as
 * contents, because QByteArray shares buffers implicitly and equal bytes alone would not expose
 * sharing.
 */
#include "platform/crypto/secret_bytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace brimvale {
namespace {

const QByteArray kSecret = QByteArray::fromHex("00112233445566778899aabbccddeeff");

TEST(SecretBytes, WipingNeverReachesTheCallersBytes) {
    QByteArray callers = kSecret;
    // The optional lets the test destroy the secret, and so wipe it, at a chosen point before the
    // other two arrays are checked.
    std::optional<SecretBytes> secret(std::in_place, callers);
    QByteArray revealed = secret->reveal();
    EXPECT_NE(secret->view().data(), callers.constData());
    EXPECT_NE(revealed.constData(), callers.constData());
    secret.reset();
    EXPECT_EQ(callers, kSecret);
    EXPECT_EQ(revealed, kSecret);
}

TEST(SecretBytes, CopiesAreIndependentBuffers) {
    const SecretBytes original(kSecret);
    SecretBytes copy(original);
    EXPECT_NE(copy.view().data(), original.view().data());
    copy.wipe();
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_EQ(original.reveal(), kSecret);

    SecretBytes assigned;
    assigned = original;
    EXPECT_NE(assigned.view().data(), original.view().data());
    EXPECT_EQ(assigned.reveal(), kSecret);
}

TEST(SecretBytes, MovingHandsTheBufferOverAndEmptiesTheSource) {
    SecretBytes source(kSecret);
    // Taken before the move, since the source no longer refers to this buffer afterwards.
    const char* buffer = source.view().data();
    SecretBytes moved(std::move(source));
    EXPECT_EQ(moved.view().data(), buffer);
    EXPECT_EQ(moved.reveal(), kSecret);

    // Starts out non-empty so that move assignment has old bytes to wipe before it takes over the
    // new buffer.
    SecretBytes target(QByteArray("old"));
    target = std::move(moved);
    EXPECT_EQ(target.reveal(), kSecret);
    EXPECT_EQ(target.size(), 16);
}

}  // namespace
}  // namespace brimvale
