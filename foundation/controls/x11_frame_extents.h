#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace brimvale {

// The frame the window manager says it drew around one of our shown top-level windows
// (_NET_FRAME_EXTENTS), read from the X server at each call. Qt reads a window's frame once after
// the manager reparents it and keeps that reading until the window is next configured, which may
// be before the manager stated its frame; this reading is the manager's own. Nothing off X11, or
// before the manager has said.
std::optional<QMargins> x11FrameExtents(const QWidget* window);

}  // namespace brimvale
