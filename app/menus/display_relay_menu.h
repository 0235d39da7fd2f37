#pragma once

#include "app/menus/menu_entry.h"

#include <functional>
#include <vector>

namespace brimvale {

class DisplayRelayModel;

// The tray's "Display Mirroring" and "Monitor Inputs" submenus over the relay model, each ending
// with the side's message, "Refresh" and "Display Settings…". `openSettings` shows the display
// settings page; `enabled` false greys out both (nobody signed in).
std::vector<MenuEntry> displayRelayMenu(DisplayRelayModel& model, const std::function<void()>& openSettings,
                                        bool enabled);

}  // namespace brimvale
