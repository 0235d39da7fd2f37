#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

namespace brimvale {

// The frame the window manager says it drew around one of our shown top-level windows
// (_NET_FRAME_EXTENTS), read from the X server at each call. Qt reads a window's frame once after
// the manager reparents it and keeps that reading until the window is next configured, which may
// be before the manager stated its frame; this reading is the manager's own. Nothing off X11, or
// before the manager has said.
std::optional<QMargins> x11FrameExtents(const QWidget* window);

// The frame of one of our shown top-level windows as the X server has it: its contents' place
// on the root window grown by the frame the manager states. Qt's idea of a window's place is
// what it last asked for or was told, and a sheet's was 19 pixels off where it stood. Nothing
// off X11, while the window is not mapped, or before the manager has stated a frame.
std::optional<QRect> x11FrameRect(const QWidget* window);

// The contents of one of our shown top-level windows on the root window, as the X server has
// them; nothing off X11 or while the window is not mapped.
std::optional<QRect> x11ContentsRect(const QWidget* window);

// Whether the window manager has one of our shown top-level windows maximised both ways
// (_NET_WM_STATE), read from the X server at each call: Qt learns of a change the manager made
// only once it reads the property's notice, which a quit may come before. Nothing off X11.
std::optional<bool> x11Maximized(const QWidget* window);

}  // namespace brimvale
