#pragma once

#include <QWindow>

#include <optional>
#include <vector>

namespace brimvale {

// The top-level windows the window manager manages, bottom to top, as it states them on the root
// window now (_NET_CLIENT_LIST_STACKING); empty off X11 or without such a manager.
std::vector<WId> x11StackingOrder();

// The window the window manager states is active (_NET_ACTIVE_WINDOW); none off X11, without
// such a manager or while no window is active.
std::optional<WId> x11ActiveWindow();

}  // namespace brimvale
