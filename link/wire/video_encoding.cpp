/*
 * Writes and reads the encoder settings as a JSON object with four keys.
 */
#include "link/wire/video_encoding.h"

#include "core/json_reader.h"

namespace brimvale {
namespace {

// One body for both JSON types. An ordered_json keeps the order of these assignments, while
// nlohmann::json sorts by key.
template <typename Json>
Json encode(const VideoEncoding& encoding) {
    Json value = Json::object();
    value["codec"] = encoding.codec;
    value["width"] = encoding.width;
    value["height"] = encoding.height;
    value["targetBitRate"] = encoding.targetBitRate;
    return value;
}

}  // namespace

void to_json(nlohmann::json& value, const VideoEncoding& encoding) {
    value = encode<nlohmann::json>(encoding);
}

void to_json(nlohmann::ordered_json& value, const VideoEncoding& encoding) {
    value = encode<nlohmann::ordered_json>(encoding);
}

// The first bad member throws and leaves the fields read before it already overwritten.
void from_json(const nlohmann::json& value, VideoEncoding& encoding) {
    encoding.codec = json::required<VideoCodec>(value, "codec");
    encoding.width = json::required<std::int64_t>(value, "width");
    encoding.height = json::required<std::int64_t>(value, "height");
    encoding.targetBitRate = json::required<std::int64_t>(value, "targetBitRate");
}

}  // namespace brimvale
