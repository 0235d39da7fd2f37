/*
 * Defines the quality presets together with the strings that stand for them in JSON, and declares
 * the conversions that look both up in one table.
 */
#pragma once

#include "link/wire/raw_value_table.h"

#include <QString>

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace brimvale {

// The quality preset of a stream. Travels as its raw string.
enum class VideoQuality { economy, balanced, high, custom };

// Peers exchange these strings, so changing one breaks those that still use the old spelling;
// renaming an enumerator does not.
inline constexpr RawValueTable<VideoQuality, 4> kVideoQualityRawValues{{
    {VideoQuality::economy, "economy"},
    {VideoQuality::balanced, "balanced"},
    {VideoQuality::high, "high"},
    {VideoQuality::custom, "custom"},
}};

QString rawValue(VideoQuality quality);
std::optional<VideoQuality> videoQualityFromRawValue(std::string_view raw);

void to_json(nlohmann::json& value, VideoQuality quality);
void to_json(nlohmann::ordered_json& value, VideoQuality quality);
void from_json(const nlohmann::json& value, VideoQuality& quality);

}  // namespace brimvale
