#pragma once

#include "platform/display/monitor_list.h"
#include "sharing/input/capture/sharing_displays.h"

#include <vector>

namespace brimvale {

// The display list of RandR monitors: global X pixels (top-left origin, y down), the primary
// first (without one, the server's first monitor), the others normalised. "Built-in" is a monitor named after
// an eDP or LVDS connector, as the server names the monitors it makes from its outputs; every other monitor
// is external.
SharingDisplays monitorSharingDisplays(const std::vector<Monitor>& monitors);

}  // namespace brimvale
