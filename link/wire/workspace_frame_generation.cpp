/*
 * Reads the generation in front of a video payload and removes it when it is the expected one.
 */
#include "link/wire/workspace_frame_generation.h"

#include <QtEndian>

namespace brimvale {
namespace {

constexpr qsizetype kPrefixSize = 4;

// Reads four bytes without looking at the size, so callers must check the length first. The bytes
// 00 00 00 07 give 7.
std::uint32_t prefixOf(const QByteArray& payload) {
    return qFromBigEndian<std::uint32_t>(payload.constData());
}

}  // namespace

std::optional<std::uint32_t> workspaceFrameGeneration(const QByteArray& payload) {
    if (payload.size() <= kPrefixSize) {
        return std::nullopt;
    }
    const std::uint32_t generation = prefixOf(payload);
    if (generation == 0) {
        return std::nullopt;
    }
    return generation;
}

std::optional<QByteArray> stripWorkspaceFrameGeneration(const QByteArray& payload,
                                                        std::optional<std::uint32_t> expected) {
    // Without the test for 0, a payload with prefix 0 would match an expected 0.
    if (!expected || *expected == 0 || payload.size() <= kPrefixSize) {
        return std::nullopt;
    }
    if (prefixOf(payload) != *expected) {
        return std::nullopt;
    }
    return payload.mid(kPrefixSize);
}

}  // namespace brimvale
