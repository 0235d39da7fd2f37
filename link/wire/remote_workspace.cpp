#include "link/wire/remote_workspace.h"

#include "core/json_reader.h"

#include <algorithm>

namespace brimvale {
namespace {

bool standsAlone(CaptureSelection selection) {
    return selection == CaptureSelection::display || selection == CaptureSelection::appPanels;
}

template <typename Json>
Json encode(const RemoteWorkspace& workspace) {
    Json value = Json::object();
    value["id"] = workspace.id;
    value["name"] = workspace.name;
    value["configuration"] = workspace.configuration;
    value["size"] = workspace.size;
    if (workspace.processID) {
        value["processID"] = *workspace.processID;
    }
    if (workspace.streamGeneration) {
        value["streamGeneration"] = *workspace.streamGeneration;
    }
    if (workspace.encoding) {
        value["encoding"] = *workspace.encoding;
    }
    if (workspace.groupID) {
        value["groupID"] = *workspace.groupID;
    }
    return value;
}

}  // namespace

bool canAddWorkspace(CaptureSelection selection, const std::vector<RemoteWorkspace>& workspaces) {
    const bool aloneAlready = std::any_of(workspaces.begin(), workspaces.end(), [](const RemoteWorkspace& w) {
        return standsAlone(w.configuration.selection);
    });
    if (aloneAlready) {
        return false;
    }
    return !standsAlone(selection) || workspaces.empty();
}

std::optional<std::size_t> appSplitPanelIndex(const RemoteWorkspace& workspace,
                                              const std::vector<RemoteWorkspace>& workspaces) {
    if (workspace.configuration.selection != CaptureSelection::appPanels) {
        return std::nullopt;
    }
    std::size_t index = 0;
    for (const RemoteWorkspace& candidate : workspaces) {
        // Two absent group ids count as the same group.
        if (candidate.configuration.selection != CaptureSelection::appPanels ||
            candidate.groupID != workspace.groupID) {
            continue;
        }
        if (candidate.id == workspace.id) {
            return index;
        }
        ++index;
    }
    return std::nullopt;
}

void to_json(nlohmann::json& value, const RemoteWorkspace& workspace) {
    value = encode<nlohmann::json>(workspace);
}

void to_json(nlohmann::ordered_json& value, const RemoteWorkspace& workspace) {
    value = encode<nlohmann::ordered_json>(workspace);
}

void from_json(const nlohmann::json& value, RemoteWorkspace& workspace) {
    workspace.id = json::required<QString>(value, "id");
    workspace.name = json::required<QString>(value, "name");
    workspace.configuration = json::required<SessionConfiguration>(value, "configuration");
    workspace.size = json::required<DesktopSize>(value, "size");
    workspace.processID = json::optional<std::int32_t>(value, "processID");
    workspace.streamGeneration = json::optional<std::uint32_t>(value, "streamGeneration");
    workspace.encoding = json::optional<VideoEncoding>(value, "encoding");
    workspace.groupID = json::optional<QString>(value, "groupID");
}

}  // namespace brimvale
