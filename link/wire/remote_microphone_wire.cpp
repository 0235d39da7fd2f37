#include "link/wire/remote_microphone_wire.h"

#include "core/json.h"
#include "core/json_reader.h"

namespace brimvale {
namespace {

constexpr qsizetype kLargestAudioBlock = 9600;

template <typename Json>
Json encode(const RemoteMicrophoneWire& wire) {
    Json value = Json::object();
    value["op"] = wire.op;
    value["id"] = wire.id;
    json::writeIfPresent(value, "needed", wire.needed);
    json::writeIfPresent(value, "text", wire.text);
    return value;
}

}  // namespace

void to_json(nlohmann::json& value, const RemoteMicrophoneWire& wire) {
    value = encode<nlohmann::json>(wire);
}

void to_json(nlohmann::ordered_json& value, const RemoteMicrophoneWire& wire) {
    value = encode<nlohmann::ordered_json>(wire);
}

void from_json(const nlohmann::json& value, RemoteMicrophoneWire& wire) {
    json::requireObject(value, {});
    wire.op = json::required<QString>(value, "op");
    wire.id = json::required<QString>(value, "id");
    wire.needed = json::optional<bool>(value, "needed");
    wire.text = json::optional<QString>(value, "text");
}

bool isValidAudioFrame(const QByteArray& payload) {
    return !payload.isEmpty() && payload.size() <= kLargestAudioBlock && payload.size() % 2 == 0;
}

}  // namespace brimvale
