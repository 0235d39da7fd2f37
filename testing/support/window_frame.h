#pragma once

#include <QRect>

#include <optional>
#include <string>

class QWidget;

namespace brimvale::testing {

// Where the X server shows a top-level window: its frame (the window manager's decorations
// included) and its contents, in root-window coordinates. Read with xwininfo and xprop from
// outside the process, so Qt's own idea of the frame (learnt when the window was reparented, and
// kept even when the frame was sized only afterwards) plays no part. Without a window manager the
// frame is the contents. None when the window is not mapped or the tools fail.
struct WindowOnScreen {
    QRect frame;
    QRect contents;
};
std::optional<WindowOnScreen> windowOnScreen(const QWidget& window);

// "x,y wxh", for failure messages.
std::string describeRect(const QRect& rect);

}  // namespace brimvale::testing
