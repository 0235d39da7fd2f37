#pragma once

#include <QRect>
#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace brimvale::testing {

// A top-level window as the X server has it, read with xwininfo and xprop rather than from Qt,
// whose idea of a window's place and frame is what it asked for or was last told.
struct WindowOnScreen {
    unsigned long id = 0;            // the window's own X window
    QRect contents;                  // its contents, in root coordinates
    QRect frame;                     // the contents grown by the window manager's frame extents
    unsigned long transientFor = 0;  // WM_TRANSIENT_FOR, 0 when it has none

    // The centres of the two frames are within `slack` pixels of each other on both axes.
    bool centredOver(const WindowOnScreen& other, int slack) const;
    QString describe() const;
};

// Reads `window`'s X window; none while it is not mapped, and none before the window manager
// has given it frame extents.
std::optional<WindowOnScreen> windowOnScreen(const QWidget& window);

// "x,y wxh", for failure messages.
std::string describeRect(const QRect& rect);

}  // namespace brimvale::testing
