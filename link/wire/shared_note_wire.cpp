/*
 * Converts a SharedNoteWire to and from its JSON object. Both to_json overloads run the one encode
 * template, so the two nlohmann object types receive the same members, and from_json reads the
 * same twelve keys back. A new field therefore has to be added to encode and to from_json.
 */
#include "link/wire/shared_note_wire.h"

#include "core/json.h"
#include "core/json_reader.h"

namespace brimvale {
namespace {

using json::writeIfPresent;

// The order of the writes reaches the output only with ordered_json, which keeps insertion order;
// nlohmann::json sorts its keys.
template <typename Json>
Json encode(const SharedNoteWire& wire) {
    Json value = Json::object();
    value["op"] = wire.op;
    value["id"] = wire.id;
    writeIfPresent(value, "clock", wire.clock);
    writeIfPresent(value, "author", wire.author);
    writeIfPresent(value, "savedAt", wire.savedAt);
    writeIfPresent(value, "size", wire.size);
    writeIfPresent(value, "hash", wire.hash);
    writeIfPresent(value, "offset", wire.offset);
    writeIfPresent(value, "data", wire.data);
    writeIfPresent(value, "revision", wire.revision);
    writeIfPresent(value, "error", wire.error);
    writeIfPresent(value, "mode", wire.mode);
    return value;
}

}  // namespace

void to_json(nlohmann::json& value, const SharedNoteWire& wire) {
    value = encode<nlohmann::json>(wire);
}

void to_json(nlohmann::ordered_json& value, const SharedNoteWire& wire) {
    value = encode<nlohmann::ordered_json>(wire);
}

void from_json(const nlohmann::json& value, SharedNoteWire& wire) {
    json::requireObject(value, {});
    // Each field is assigned, so a reused record keeps nothing from an earlier read, but a throw
    // part way leaves the fields before it already changed.
    wire.op = json::required<QString>(value, "op");
    wire.id = json::required<QString>(value, "id");
    wire.clock = json::optional<std::int64_t>(value, "clock");
    wire.author = json::optional<QString>(value, "author");
    wire.savedAt = json::optional<std::int64_t>(value, "savedAt");
    wire.size = json::optional<std::int64_t>(value, "size");
    wire.hash = json::optional<QString>(value, "hash");
    wire.offset = json::optional<std::int64_t>(value, "offset");
    wire.data = json::optional<QString>(value, "data");
    wire.revision = json::optional<QString>(value, "revision");
    wire.error = json::optional<QString>(value, "error");
    wire.mode = json::optional<QString>(value, "mode");
}

}  // namespace brimvale
