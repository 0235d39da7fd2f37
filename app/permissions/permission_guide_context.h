#pragma once

#include "app/permissions/permission.h"
#include "app/permissions/permission_settings_window.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace brimvale {

// The state of one guide session: which settings window it follows and whether that window was
// seen showing the permission's pane.
struct PermissionGuideContext {
    struct Show {
        PermissionSettingsWindow window;
        bool verified = false;
        friend bool operator==(const Show&, const Show&) = default;
    };
    struct Hide {
        friend bool operator==(const Hide&, const Hide&) = default;
    };
    struct Dismiss {
        friend bool operator==(const Dismiss&, const Dismiss&) = default;
    };
    using Decision = std::variant<Show, Hide, Dismiss>;

    Permission permission = Permission::screen;
    // Seconds of the monotonic clock when the guide opened.
    double openedAt = 0;
    std::optional<std::uint32_t> windowID;
    std::optional<QString> title;
    bool verified = false;

    // One step: whether the panel shows (over which window), hides for now, or the guide ends.
    // `windows` are the settings application's windows front to back; `now` is on the clock of
    // `openedAt`.
    Decision decide(const std::vector<PermissionSettingsWindow>& windows,
                    std::optional<std::uint32_t> frontmostWindowID, bool settingsFrontmost, bool appFrontmost,
                    double now);
};

}  // namespace brimvale
