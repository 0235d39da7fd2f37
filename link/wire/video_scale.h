#pragma once

#include "link/wire/raw_value_table.h"

#include <QString>

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brimvale {

// The scale of the encoded video against the desktop size. Travels as its raw string.
enum class VideoScale { half, threeQuarters, full };

inline constexpr RawValueTable<VideoScale, 3> kVideoScaleRawValues{{
    {VideoScale::half, "half"},
    {VideoScale::threeQuarters, "threeQuarters"},
    {VideoScale::full, "full"},
}};

QString rawValue(VideoScale scale);
std::optional<VideoScale> videoScaleFromRawValue(std::string_view raw);

void to_json(nlohmann::json& value, VideoScale scale);
void to_json(nlohmann::ordered_json& value, VideoScale scale);
void from_json(const nlohmann::json& value, VideoScale& scale);

}  // namespace brimvale
