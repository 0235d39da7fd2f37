/*
 * Writes and reads one clipboard step as JSON, leaving out optional members that hold nothing and
 * checking types but not values.
 */
#include "link/wire/clipboard_wire.h"

#include "core/json_reader.h"

#include <vector>

namespace brimvale {
namespace {

// One body serves both JSON types. With ordered_json the order of these assignments is the key
// order of the output.
template <typename Json>
Json encode(const ClipboardWire& wire) {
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
    // Tests presence, not content, so an empty list is still written as [].
    if (wire.names) {
        Json names = Json::array();
        for (const QString& name : *wire.names) {
            names.push_back(name);
        }
        value["names"] = std::move(names);
    }
    return value;
}

}  // namespace

void to_json(nlohmann::json& value, const ClipboardWire& wire) {
    value = encode<nlohmann::json>(wire);
}

void to_json(nlohmann::ordered_json& value, const ClipboardWire& wire) {
    value = encode<nlohmann::ordered_json>(wire);
}

void from_json(const nlohmann::json& value, ClipboardWire& wire) {
    wire.op = json::required<QString>(value, "op");
    wire.id = json::required<QString>(value, "id");
    wire.size = json::optional<std::int64_t>(value, "size");
    wire.offset = json::optional<std::int64_t>(value, "offset");
    wire.data = json::optional<QString>(value, "data");
    wire.hash = json::optional<QString>(value, "hash");
    // The target may already hold names from earlier use; the other members are overwritten
    // outright, but this one is assigned only when names arrive.
    wire.names.reset();
    if (const auto names = json::optional<std::vector<QString>>(value, "names")) {
        wire.names = QStringList(names->begin(), names->end());
    }
}

}  // namespace brimvale
