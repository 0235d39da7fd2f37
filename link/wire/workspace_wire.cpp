/*
 * Converts the workspace payload to and from JSON and holds the list of message types aimed at the
 * shown stream. Writing goes through one template for both JSON types and skips absent fields;
 * reading requires `op` and takes the other keys when they are there.
 */
#include "link/wire/workspace_wire.h"

#include "core/json_reader.h"

namespace brimvale {
namespace {

// With ordered_json the keys come out in the order of these statements, so moving one changes the
// encoded bytes.
template <typename Json>
Json encode(const WorkspaceWire& wire) {
    Json value = Json::object();
    value["op"] = wire.op;
    if (wire.requestID) {
        value["requestID"] = *wire.requestID;
    }
    if (wire.id) {
        value["id"] = *wire.id;
    }
    if (wire.configuration) {
        value["configuration"] = *wire.configuration;
    }
    // Tests presence, not content: an empty list is still written, as [], and stays distinct from
    // an absent one.
    if (wire.workspaces) {
        Json workspaces = Json::array();
        for (const RemoteWorkspace& workspace : *wire.workspaces) {
            workspaces.push_back(workspace);
        }
        value["workspaces"] = std::move(workspaces);
    }
    if (wire.activeID) {
        value["activeID"] = *wire.activeID;
    }
    if (wire.generation) {
        value["generation"] = *wire.generation;
    }
    if (wire.encoding) {
        value["encoding"] = *wire.encoding;
    }
    if (wire.text) {
        value["text"] = *wire.text;
    }
    return value;
}

}  // namespace

void to_json(nlohmann::json& value, const WorkspaceWire& wire) {
    value = encode<nlohmann::json>(wire);
}

void to_json(nlohmann::ordered_json& value, const WorkspaceWire& wire) {
    value = encode<nlohmann::ordered_json>(wire);
}

// A missing key and a null both leave an optional field empty, but a value of the wrong type
// throws. Unknown keys are ignored, and the content of `op` is not checked.
void from_json(const nlohmann::json& value, WorkspaceWire& wire) {
    wire.op = json::required<QString>(value, "op");
    wire.requestID = json::optional<QString>(value, "requestID");
    wire.id = json::optional<QString>(value, "id");
    wire.configuration = json::optional<SessionConfiguration>(value, "configuration");
    wire.workspaces = json::optional<std::vector<RemoteWorkspace>>(value, "workspaces");
    wire.activeID = json::optional<QString>(value, "activeID");
    // The unsigned 32-bit type sets the range: 4294967295 is read, 4294967296 is refused.
    wire.generation = json::optional<std::uint32_t>(value, "generation");
    wire.encoding = json::optional<VideoEncoding>(value, "encoding");
    wire.text = json::optional<QString>(value, "text");
}

const QStringList& workspaceTargetedMessageTypes() {
    // A function-local static: built once, thread-safely, on first use.
    static const QStringList types{
        QStringLiteral("pointer"),
        QStringLiteral("mouse"),
        QStringLiteral("scroll"),
        QStringLiteral("text"),
        QStringLiteral("key"),
        QStringLiteral("keyboard"),
        QStringLiteral("windowsKeyboard"),
        QStringLiteral("releaseInput"),
        QStringLiteral("focusedText"),
        QStringLiteral("appActions"),
        QStringLiteral("screenshot"),
        QStringLiteral("keyframe"),
    };
    // The reference stays valid after the call because the list is static.
    return types;
}

// Compares the view with each entry in turn, so no QString has to be built for the lookup.
bool isWorkspaceTargetedMessageType(QStringView type) {
    return workspaceTargetedMessageTypes().contains(type);
}

}  // namespace brimvale
