#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace brimvale {

// Top-level windows taken off the screen for a moment (while a capture takes it) and shown again
// exactly as they stood: each at its place, in the order they were stacked, and the one that was
// active active again. X11 keeps neither place nor stacking for a window that is unmapped: Qt maps
// it again without a place unless the program placed it, the window manager then places it anew,
// lower or beside the other windows, stacks each one it maps on top and hands it the keyboard.
// Main thread.
class HiddenWindows {
public:
    // Hides `window`, keeping its place; the first one hidden also keeps how the windows stand.
    void hide(QWidget* window);
    bool empty() const;
    // Whether one of them is hidden still (none shown meanwhile by someone else, none gone).
    bool anyHidden() const;
    // Shows every window still there as it stood, and forgets them.
    void showAgain();

private:
    struct Kept {
        QPointer<QWidget> window;
        QPoint contentsAt;
        // Its place in the stacking order, bottom first; -1 when the window manager listed it
        // nowhere.
        int stacked = -1;
    };
    std::vector<Kept> kept_;
    // The window that was active, when it is one of ours.
    QPointer<QWidget> active_;
    std::vector<WId> stacking_;
};

}  // namespace brimvale
