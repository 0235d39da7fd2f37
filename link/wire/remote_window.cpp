#include "link/wire/remote_window.h"

#include "core/json_reader.h"
#include "link/wire/remote_workspace.h"

#include <algorithm>

namespace brimvale {
namespace {

template <typename Json>
Json encode(const RemoteWindow& window) {
    Json value = Json::object();
    value["id"] = window.id;
    value["processID"] = window.processID;
    value["appName"] = window.appName;
    value["title"] = window.title;
    value["bundleID"] = window.bundleID;
    value["width"] = window.width;
    value["height"] = window.height;
    return value;
}

}  // namespace

bool RemoteWindow::isInWorkspace(const std::vector<RemoteWorkspace>& workspaces) const {
    return std::any_of(workspaces.begin(), workspaces.end(), [this](const RemoteWorkspace& workspace) {
        const bool sameProcess = processID > 0 && workspace.processID == processID;
        const bool sameWindow = workspace.configuration.windowID == id;
        return sameProcess || sameWindow;
    });
}

void to_json(nlohmann::json& value, const RemoteWindow& window) {
    value = encode<nlohmann::json>(window);
}

void to_json(nlohmann::ordered_json& value, const RemoteWindow& window) {
    value = encode<nlohmann::ordered_json>(window);
}

void from_json(const nlohmann::json& value, RemoteWindow& window) {
    window.id = json::required<std::uint32_t>(value, "id");
    window.processID = json::required<std::int32_t>(value, "processID");
    window.appName = json::required<QString>(value, "appName");
    window.title = json::required<QString>(value, "title");
    window.bundleID = json::required<QString>(value, "bundleID");
    window.width = json::required<double>(value, "width");
    window.height = json::required<double>(value, "height");
}

}  // namespace brimvale
