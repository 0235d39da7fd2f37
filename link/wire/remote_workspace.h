#pragma once

#include "link/wire/capture_selection.h"
#include "link/wire/desktop_size.h"
#include "link/wire/session_configuration.h"
#include "link/wire/video_encoding.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// One workspace of a host (one of several streams kept open at once), as the host reports it.
struct RemoteWorkspace {
    QString id;    // made by the host: a UUID in its canonical text form
    QString name;  // shown for the workspace
    SessionConfiguration configuration;
    DesktopSize size;                               // current size in pixels
    std::optional<std::int32_t> processID;          // the application it shows
    std::optional<std::uint32_t> streamGeneration;  // of its current video stream
    std::optional<VideoEncoding> encoding;          // of that stream
    std::optional<QString> groupID;  // shared by the workspaces that split one application into panels

    friend bool operator==(const RemoteWorkspace&, const RemoteWorkspace&) = default;
};

// Whether the controller may ask for a new workspace of `selection`: a display or App Split
// workspace stands alone, so it needs an empty list and, once there, admits no other.
bool canAddWorkspace(CaptureSelection selection, const std::vector<RemoteWorkspace>& workspaces);

// The zero-based position of an App Split workspace among the panel workspaces of its group, in
// list order; nothing for another kind of workspace or one not in the list.
std::optional<std::size_t> appSplitPanelIndex(const RemoteWorkspace& workspace,
                                              const std::vector<RemoteWorkspace>& workspaces);

// id, name, configuration and size written and required; the others only when present.
void to_json(nlohmann::json& value, const RemoteWorkspace& workspace);
void to_json(nlohmann::ordered_json& value, const RemoteWorkspace& workspace);
void from_json(const nlohmann::json& value, RemoteWorkspace& workspace);

}  // namespace brimvale
