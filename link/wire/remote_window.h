#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

struct RemoteWorkspace;

// One window of a host, as the host lists it for the controller.
struct RemoteWindow {
    std::uint32_t id = 0;        // the window's number on the host
    std::int32_t processID = 0;  // its application's process
    QString appName;
    QString title;
    QString bundleID;  // the application's identifier
    double width = 0;  // frame size in points
    double height = 0;

    // Whether one of the workspaces already shows this window or its application: a workspace of
    // the same process (only for a real process, above 0) or one opened on this window's id.
    bool isInWorkspace(const std::vector<RemoteWorkspace>& workspaces) const;

    friend bool operator==(const RemoteWindow&, const RemoteWindow&) = default;
};

// All seven keys written and required.
void to_json(nlohmann::json& value, const RemoteWindow& window);
void to_json(nlohmann::ordered_json& value, const RemoteWindow& window);
void from_json(const nlohmann::json& value, RemoteWindow& window);

}  // namespace brimvale
