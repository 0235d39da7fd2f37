#include "link/wire/remote_display.h"

#include "core/json_reader.h"

namespace brimvale {
namespace {

template <typename Json>
Json encode(const RemoteDisplay& display) {
    Json value = Json::object();
    value["id"] = display.id;
    value["name"] = display.name;
    value["width"] = display.width;
    value["height"] = display.height;
    return value;
}

}  // namespace

void to_json(nlohmann::json& value, const RemoteDisplay& display) {
    value = encode<nlohmann::json>(display);
}

void to_json(nlohmann::ordered_json& value, const RemoteDisplay& display) {
    value = encode<nlohmann::ordered_json>(display);
}

void from_json(const nlohmann::json& value, RemoteDisplay& display) {
    display.id = json::required<QString>(value, "id");
    display.name = json::required<QString>(value, "name");
    display.width = json::required<std::int64_t>(value, "width");
    display.height = json::required<std::int64_t>(value, "height");
}

}  // namespace brimvale
