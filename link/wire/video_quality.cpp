/*
 * Converts a VideoQuality to and from its wire string, with kVideoQualityRawValues as the single
 * source of the spelling.
 */
#include "link/wire/video_quality.h"

namespace brimvale {

QString rawValue(VideoQuality quality) {
    const std::string_view raw = raw_values::rawValueIn(kVideoQualityRawValues, quality);
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

// An unknown string gives nullopt here, whereas from_json reports it by throwing.
std::optional<VideoQuality> videoQualityFromRawValue(std::string_view raw) {
    return raw_values::caseIn(kVideoQualityRawValues, raw);
}

void to_json(nlohmann::json& value, VideoQuality quality) {
    value = std::string(raw_values::rawValueIn(kVideoQualityRawValues, quality));
}

// ordered_json is a type of its own and needs this second overload.
void to_json(nlohmann::ordered_json& value, VideoQuality quality) {
    value = std::string(raw_values::rawValueIn(kVideoQualityRawValues, quality));
}

void from_json(const nlohmann::json& value, VideoQuality& quality) {
    quality = raw_values::readCase(kVideoQualityRawValues, value);
}

}  // namespace brimvale
