#pragma once

#include "link/wire/video_codec.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace brimvale {

// The encoder settings a host announces for a running stream.
struct VideoEncoding {
    VideoCodec codec = VideoCodec::h264;
    std::int64_t width = 0;          // encoded width in pixels
    std::int64_t height = 0;         // encoded height in pixels
    std::int64_t targetBitRate = 0;  // initial target in bits per second

    friend bool operator==(const VideoEncoding&, const VideoEncoding&) = default;
};

// All four keys are written and required.
void to_json(nlohmann::json& value, const VideoEncoding& encoding);
void to_json(nlohmann::ordered_json& value, const VideoEncoding& encoding);
void from_json(const nlohmann::json& value, VideoEncoding& encoding);

}  // namespace brimvale
