#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace brimvale::testing {

// A top-level window as the X server has it, read with xwininfo and xprop rather than from Qt,
// whose idea of a window's place and frame is what it asked for or was last told.
struct WindowOnScreen {
    unsigned long id = 0;            // the window's own X window
    QRect contents;                  // its contents, in root coordinates
    QRect frame;                     // the contents grown by the window manager's frame extents
    unsigned long transientFor = 0;  // WM_TRANSIENT_FOR, 0 when it has none
    QString title;                   // _NET_WM_NAME, what the window manager's title bar shows

    // The centres of the two frames are within `slack` pixels of each other on both axes.
    bool centredOver(const WindowOnScreen& other, int slack) const;
    QString describe() const;
};

// A window the X server shows above another and over part of it: a window manager's frame with
// its client, or a window the manager leaves alone (a menu, a tooltip, a frameless panel).
struct WindowInTheWay {
    unsigned long id = 0;  // the child of the root window
    QRect area;            // in root coordinates
    QString name;          // the client's _NET_WM_NAME or WM_NAME and WM_CLASS, as xwininfo reads them
    QString describe() const;
};

// The windows mapped above `window`'s top-level X window (its frame, when managed) that cover
// part of it, topmost first; none when `window` is not mapped.
std::vector<WindowInTheWay> windowsInTheWayOf(const QWidget& window);

// "name at x,y wxh; …", for failure messages; empty when there are none.
std::string describeWindows(const std::vector<WindowInTheWay>& windows);

// Reads `window`'s X window; none while it is not mapped, and none before the window manager
// has given it frame extents.
std::optional<WindowOnScreen> windowOnScreen(const QWidget& window);
// The same for the X window `id`, another process's too.
std::optional<WindowOnScreen> windowOnScreen(unsigned long id);

// Where the X server shows `local` of `widget`, in root coordinates, for a click through it: a
// dialog the window manager placed after Qt did is drawn there while Qt's own idea of its place
// can still be the old one. Qt's idea when the window is not mapped yet.
QPoint shownAt(const QWidget& widget, QPoint local);

// The windows the window manager manages, bottom to top, as it states them on the root window
// (_NET_CLIENT_LIST_STACKING, read with xprop); empty when it states none.
std::vector<unsigned long> stackingOrder();

// Of `windows`, those the window manager lists, bottom to top ("0x…" ids, for failure messages
// and comparisons); the others are left out.
std::vector<unsigned long> stackedAmong(const std::vector<unsigned long>& windows);

// The window the window manager states is active (_NET_ACTIVE_WINDOW, read with xprop); 0 when
// none is.
unsigned long activeWindow();

// "0x1 0x2 …", for failure messages.
std::string describeIds(const std::vector<unsigned long>& ids);

// "x,y wxh", for failure messages.
std::string describeRect(const QRect& rect);

}  // namespace brimvale::testing
