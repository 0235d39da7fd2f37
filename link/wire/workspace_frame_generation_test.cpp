/*
 * Checks both functions against payloads written as hex: first reading the generation, then
 * removing it under an expected value. Each row carries a reason that is printed when it fails.
 */
#include "link/wire/workspace_frame_generation.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(WorkspaceFrameGeneration, ReadsTheBigEndianPrefixOfAPayloadWithAFrame) {
    struct Case {
        QByteArray payload;
        std::optional<std::uint32_t> generation;
        const char* why;
    };
    // The first two rows mark the length limit: 4 bytes give nothing, 5 give the generation.
    // 01020304 has four different bytes, so any other byte order would yield a different number.
    const Case cases[] = {
        {QByteArray::fromHex("00000007"), std::nullopt, "the prefix alone, no frame"},
        {QByteArray::fromHex("00000007aa"), 7, "a one-byte frame"},
        {QByteArray::fromHex("00000000aa"), std::nullopt, "generation 0 is none"},
        {QByteArray::fromHex("01020304aabb"), 0x01020304u, "big-endian byte order"},
        {QByteArray::fromHex("ffffffffaa"), 4294967295u, "the largest generation"},
        {QByteArray(), std::nullopt, "empty"},
        {QByteArray::fromHex("000007"), std::nullopt, "shorter than the prefix"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(workspaceFrameGeneration(c.payload), c.generation) << c.why;
    }
}

TEST(WorkspaceFrameGeneration, StripsThePrefixOnlyForTheExpectedGeneration) {
    struct Case {
        QByteArray payload;
        std::optional<std::uint32_t> expected;
        std::optional<QByteArray> frame;
        const char* why;
    };
    const QByteArray seven = QByteArray::fromHex("00000007aabb");
    // 07000000 would equal 7 if read in little-endian order, so that row fails as soon as the byte
    // order is lost. The last row strips down to a single zero byte, which is still a frame: only
    // the prefix is compared with 0, not the content.
    const Case cases[] = {
        {seven, 7, QByteArray::fromHex("aabb"), "the expected generation"},
        {QByteArray::fromHex("00000008aabb"), 7, std::nullopt, "another generation"},
        {QByteArray::fromHex("07000000aabb"), 7, std::nullopt, "the prefix is big-endian"},
        {seven, 0, std::nullopt, "0 expects nothing"},
        {seven, std::nullopt, std::nullopt, "nothing expected"},
        {QByteArray::fromHex("00000000aabb"), 0, std::nullopt, "0 never matches 0"},
        {QByteArray::fromHex("00000007"), 7, std::nullopt, "no frame after the prefix"},
        {QByteArray::fromHex("ffffffff00"), 4294967295u, QByteArray::fromHex("00"), "the largest generation"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stripWorkspaceFrameGeneration(c.payload, c.expected), c.frame) << c.why;
    }
}

}  // namespace
}  // namespace brimvale
