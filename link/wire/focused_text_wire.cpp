#include "link/wire/focused_text_wire.h"

#include "core/json_reader.h"

namespace brimvale {
namespace {

template <typename Json>
Json encode(const FocusedTextWire& wire) {
    Json value = Json::object();
    value["op"] = wire.op;
    value["id"] = wire.id;
    if (wire.token) {
        value["token"] = *wire.token;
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

void to_json(nlohmann::json& value, const FocusedTextWire& wire) {
    value = encode<nlohmann::json>(wire);
}

void to_json(nlohmann::ordered_json& value, const FocusedTextWire& wire) {
    value = encode<nlohmann::ordered_json>(wire);
}

void from_json(const nlohmann::json& value, FocusedTextWire& wire) {
    wire.op = json::required<QString>(value, "op");
    wire.id = json::required<QString>(value, "id");
    wire.token = json::optional<QString>(value, "token");
    wire.status = json::optional<QString>(value, "status");
    wire.text = json::optional<QString>(value, "text");
}

}  // namespace brimvale
