/*
 * Converts a VideoScale to and from its wire string through kVideoScaleRawValues, the one place
 * where the spelling is kept.
 */
#include "link/wire/video_scale.h"

namespace brimvale {

QString rawValue(VideoScale scale) {
    const std::string_view raw = raw_values::rawValueIn(kVideoScaleRawValues, scale);
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

// Matching is exact: "threeQuarters" is found, "three_quarters" gives nullopt.
std::optional<VideoScale> videoScaleFromRawValue(std::string_view raw) {
    return raw_values::caseIn(kVideoScaleRawValues, raw);
}

void to_json(nlohmann::json& value, VideoScale scale) {
    value = std::string(raw_values::rawValueIn(kVideoScaleRawValues, scale));
}

void to_json(nlohmann::ordered_json& value, VideoScale scale) {
    value = std::string(raw_values::rawValueIn(kVideoScaleRawValues, scale));
}

// Reads through the same table that to_json writes from, so written values read back unchanged.
void from_json(const nlohmann::json& value, VideoScale& scale) {
    scale = raw_values::readCase(kVideoScaleRawValues, value);
}

}  // namespace brimvale
