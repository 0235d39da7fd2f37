#pragma once

#include "link/wire/raw_value_table.h"

#include <QString>

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brimvale {

// The codec of a stream: H.264 High profile or HEVC Main profile. Travels as its raw string.
enum class VideoCodec { h264, hevc };

inline constexpr RawValueTable<VideoCodec, 2> kVideoCodecRawValues{{
    {VideoCodec::h264, "h264"},
    {VideoCodec::hevc, "hevc"},
}};

QString rawValue(VideoCodec codec);
std::optional<VideoCodec> videoCodecFromRawValue(std::string_view raw);

void to_json(nlohmann::json& value, VideoCodec codec);
void to_json(nlohmann::ordered_json& value, VideoCodec codec);
void from_json(const nlohmann::json& value, VideoCodec& codec);

}  // namespace brimvale
