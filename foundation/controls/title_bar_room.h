#pragma once

#include <QString>

class QMessageBox;

namespace brimvale {

// The width a window needs for the window manager's title bar to show `title` whole: the title
// in a title bar's font (larger and bolder than the window's own text on the desktops we know:
// icewm writes 12 points, GNOME 11 bold), with the window menu's and three buttons' room beside
// it. A guess, since no window manager says how it draws; made on the generous side.
int titleBarRoom(const QString& title);

// Keeps `box` at least as wide as its title needs (titleBarRoom): a message box sizes itself for
// its texts and lets the title bar cut a long question. Call after its title is set, before it
// is shown. Main thread.
void keepTitleWhole(QMessageBox& box);

}  // namespace brimvale
