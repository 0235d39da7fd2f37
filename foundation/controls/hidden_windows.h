#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace brimvale {

// Top-level windows taken off the screen for a moment (while a capture takes it) and shown again
// exactly where they stood. X11 keeps no place for a window that is unmapped: Qt maps it again
// without one unless the program placed it, and the window manager then places it anew, lower
// or beside the other windows. Main thread.
class HiddenWindows {
public:
    // Hides `window`, keeping its place.
    void hide(QWidget* window);
    bool empty() const;
    // Whether one of them is hidden still (none shown meanwhile by someone else, none gone).
    bool anyHidden() const;
    // Shows every window still there at the place it had, and forgets them.
    void showAgain();

private:
    struct Kept {
        QPointer<QWidget> window;
        QPoint contentsAt;
    };
    std::vector<Kept> kept_;
};

}  // namespace brimvale
