#pragma once

#include "core/json_reader.h"

#include <nlohmann/json.hpp>

namespace brimvale {

// A feature's payload that the envelope carries before that feature defines its record: any JSON
// object, kept as it came and written back as it is. Each payload is its own type (by `Tag`), so
// the feature can replace it with its typed record without touching the envelope's users.
template <typename Tag>
struct OpaqueWirePayload {
    nlohmann::json object = nlohmann::json::object();

    friend bool operator==(const OpaqueWirePayload&, const OpaqueWirePayload&) = default;
};

template <typename Tag>
void to_json(nlohmann::json& value, const OpaqueWirePayload<Tag>& payload) {
    value = payload.object;
}

template <typename Tag>
void to_json(nlohmann::ordered_json& value, const OpaqueWirePayload<Tag>& payload) {
    value = nlohmann::ordered_json(payload.object);
}

// Only the shape is checked: the value must be an object. Throws json::JsonError.
template <typename Tag>
void from_json(const nlohmann::json& value, OpaqueWirePayload<Tag>& payload) {
    payload.object = json::requireObject(value, {});
}

}  // namespace brimvale
