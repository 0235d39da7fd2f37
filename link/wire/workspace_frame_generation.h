#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// A workspace's video stream puts its generation, as a big-endian unsigned 32-bit number, in
// front of every encoded frame, so a controller can drop frames of a stream it has left. The
// generation 0 stands for none.
namespace brimvale {

// The generation a video payload carries: nothing for a payload of 4 bytes or fewer (no frame
// after the prefix) or one whose prefix is 0.
std::optional<std::uint32_t> workspaceFrameGeneration(const QByteArray& payload);

// The frame after the prefix when the payload carries the expected generation; nothing when it
// carries another one, when there is no frame, or when no generation (or 0) is expected.
std::optional<QByteArray> stripWorkspaceFrameGeneration(const QByteArray& payload,
                                                        std::optional<std::uint32_t> expected);

}  // namespace brimvale
