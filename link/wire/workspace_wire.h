#pragma once

#include "link/wire/remote_workspace.h"
#include "link/wire/session_configuration.h"
#include "link/wire/video_encoding.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace brimvale {

// The payload of a "workspace" message, made anew for every message. `op` is one of "create",
// "activate", "remove", "dialogs", "relayout", "stop", "ready" (from the controller), "state"
// and "error" (from the host); other values decode and are left to the receiver.
struct WorkspaceWire {
    QString op;
    std::optional<QString> requestID;                   // the controller's request; a reply carries the same
    std::optional<QString> id;                          // the workspace the operation is about
    std::optional<SessionConfiguration> configuration;  // of a workspace to create
    std::optional<std::vector<RemoteWorkspace>> workspaces;  // all of the host's
    std::optional<QString> activeID;                         // the workspace in front
    std::optional<std::uint32_t> generation;                 // a stream generation
    std::optional<VideoEncoding> encoding;                   // of the active stream
    std::optional<QString> text;                             // a sentence for the user

    friend bool operator==(const WorkspaceWire&, const WorkspaceWire&) = default;
};

// `op` written and required; every other key only when present.
void to_json(nlohmann::json& value, const WorkspaceWire& wire);
void to_json(nlohmann::ordered_json& value, const WorkspaceWire& wire);
void from_json(const nlohmann::json& value, WorkspaceWire& wire);

// The message types that act on the shown stream and so, while workspaces are in use, carry the
// active workspace and stream generation: "pointer", "mouse", "scroll", "text", "key",
// "keyboard", "windowsKeyboard", "releaseInput", "focusedText", "appActions", "screenshot",
// "keyframe", in that order.
const QStringList& workspaceTargetedMessageTypes();
// Exact, case-sensitive membership.
bool isWorkspaceTargetedMessageType(QStringView type);

}  // namespace brimvale
