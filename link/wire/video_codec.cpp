/*
 * Converts a VideoCodec to and from its wire string. Each function goes through
 * kVideoCodecRawValues, so all of them agree on the spelling.
 */
#include "link/wire/video_codec.h"

namespace brimvale {

QString rawValue(VideoCodec codec) {
    const std::string_view raw = raw_values::rawValueIn(kVideoCodecRawValues, codec);
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

std::optional<VideoCodec> videoCodecFromRawValue(std::string_view raw) {
    return raw_values::caseIn(kVideoCodecRawValues, raw);
}

void to_json(nlohmann::json& value, VideoCodec codec) {
    value = std::string(raw_values::rawValueIn(kVideoCodecRawValues, codec));
}

void to_json(nlohmann::ordered_json& value, VideoCodec codec) {
    value = std::string(raw_values::rawValueIn(kVideoCodecRawValues, codec));
}

// Throws for a string outside the table: "av1" is refused, and so is "H264", because case counts.
void from_json(const nlohmann::json& value, VideoCodec& codec) {
    codec = raw_values::readCase(kVideoCodecRawValues, value);
}

}  // namespace brimvale
