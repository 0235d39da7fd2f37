#pragma once

#include "core/error.h"
#include "displays/display_inventory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace brimvale {

class DisplayServices;

// Which display of a layout shows which picture: a display with an entry in `sources` mirrors
// the display it maps to; one without shows its own desktop.
struct DisplayMirrorLayout {
    std::set<std::uint32_t> online;
    std::map<std::uint32_t, std::uint32_t> sources;

    friend bool operator==(const DisplayMirrorLayout&, const DisplayMirrorLayout&) = default;
};

// Reading or applying a layout failed; the message is the user's sentence.
class DisplayConfigurationError : public Error {
public:
    enum class Kind { displayServer, displaysChanged, layoutMismatch };

    static DisplayConfigurationError displayServer(int code);
    static DisplayConfigurationError displaysChanged();
    static DisplayConfigurationError layoutMismatch();

    Kind kind() const { return kind_; }
    int code() const { return code_; }

private:
    DisplayConfigurationError(Kind kind, int code, QString message)
        : Error(std::move(message)), kind_(kind), code_(code) {}

    Kind kind_;
    int code_;
};

using DisplayExclusion = std::function<bool(std::uint32_t id)>;

// True for the application's own virtual displays, told by the monitor-name prefix the media
// layer gives them.
bool isOwnVirtualDisplay(DisplayServices& services, std::uint32_t id);
bool belongsToLayout(std::uint32_t id, const std::set<std::uint32_t>& involved, const DisplayExclusion& exclude);

// The layout in force. Throws DisplayConfigurationError (displayServer).
DisplayMirrorLayout readMirrorLayout(DisplayServices& services, const DisplayExclusion& exclude);
// The layout in force with its displays, named and sorted. Throws as readMirrorLayout.
std::pair<std::vector<DisplayInfo>, DisplayMirrorLayout> readDisplaySnapshot(DisplayServices& services);

// Every other display of the layout mirrors `id`; nothing when `id` is not in the layout.
void mirrorAll(DisplayMirrorLayout& layout, std::uint32_t id);
// `target` mirrors `source` (none: its own desktop again); displays that mirrored `target` follow
// it to `source`. A source that mirrors something, the target itself, or a display outside the
// layout changes nothing.
void setSource(DisplayMirrorLayout& layout, std::optional<std::uint32_t> source, std::uint32_t target);

}  // namespace brimvale
