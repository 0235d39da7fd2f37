/*
 * Builds screenshot results and converts screenshot messages to and from JSON. Both to_json
 * overloads share one encoder, which writes the operation and id and then whichever optional
 * members are set. Decoding requires those same two members and reads the rest as optional.
 */
#include "link/wire/screenshot_wire.h"

#include "core/json_reader.h"

namespace brimvale {
namespace {

// An absent member leaves its key out instead of writing null, and a size or offset of 0 is still
// written because presence is tested, not the value.
template <typename Json>
Json encode(const ScreenshotWire& wire) {
    Json value = Json::object();
    value["op"] = wire.op;
    value["id"] = wire.id;
    if (wire.size) {
        value["size"] = *wire.size;
    }
    if (wire.offset) {
        value["offset"] = *wire.offset;
    }
    if (wire.data) {
        value["data"] = *wire.data;
    }
    if (wire.hash) {
        value["hash"] = *wire.hash;
    }
    if (wire.status) {
        value["status"] = *wire.status;
    }
    if (wire.text) {
        value["text"] = *wire.text;
    }
    return value;
}

}  // namespace

// Leaves the text absent, so the encoded message holds just "op", "id" and "status".
ScreenshotWire ScreenshotWire::succeeded(const QString& id) {
    ScreenshotWire wire;
    wire.op = QStringLiteral("result");
    wire.id = id;
    wire.status = QStringLiteral("ok");
    return wire;
}

// The sentence travels in "text" beside the status "failed".
ScreenshotWire ScreenshotWire::failed(const QString& id, const QString& sentence) {
    ScreenshotWire wire;
    wire.op = QStringLiteral("result");
    wire.id = id;
    wire.status = QStringLiteral("failed");
    wire.text = sentence;
    return wire;
}

void to_json(nlohmann::json& value, const ScreenshotWire& wire) {
    value = encode<nlohmann::json>(wire);
}

void to_json(nlohmann::ordered_json& value, const ScreenshotWire& wire) {
    value = encode<nlohmann::ordered_json>(wire);
}

void from_json(const nlohmann::json& value, ScreenshotWire& wire) {
    wire.op = json::required<QString>(value, "op");
    wire.id = json::required<QString>(value, "id");
    wire.size = json::optional<std::int64_t>(value, "size");
    wire.offset = json::optional<std::int64_t>(value, "offset");
    wire.data = json::optional<QString>(value, "data");
    wire.hash = json::optional<QString>(value, "hash");
    wire.status = json::optional<QString>(value, "status");
    wire.text = json::optional<QString>(value, "text");
}

}  // namespace brimvale
