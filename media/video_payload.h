#pragma once

#include "link/wire/video_codec.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace brimvale {

// The NAL unit type of a unit whose first byte is `first`.
int nalUnitType(VideoCodec codec, unsigned char first);
// The parameter-set types of a codec, in the order they lead a keyframe: 7, 8 for H.264;
// 32, 33, 34 for HEVC.
const std::vector<int>& parameterSetTypes(VideoCodec codec);

// Re-frames what the codec library emits for one frame into the payload peers read: every unit
// behind a 4-byte start code, the parameter sets (the latest of each type, in type order) first
// on a keyframe and nowhere else. One per stream, on the stream's thread.
class VideoPayloadBuilder {
public:
    explicit VideoPayloadBuilder(VideoCodec codec) : codec_(codec) {}

    // None for a frame without units, or a keyframe before every parameter set has been seen.
    std::optional<QByteArray> build(const QByteArray& annexB, bool keyframe);

private:
    VideoCodec codec_;
    std::map<int, QByteArray> parameterSets_;
};

// The video packet's payload: the stream identifier, 4 bytes big-endian, in front when there is
// one.
QByteArray withStreamIdentifier(std::optional<std::uint32_t> generation, const QByteArray& payload);

// How much a byte transport may hold buffered before it sends a video packet of a stream at
// `bitRate`: an eighth of a second of video, between 32 KiB and 128 KiB.
std::int64_t videoBufferLimit(std::int64_t bitRate);

}  // namespace brimvale
