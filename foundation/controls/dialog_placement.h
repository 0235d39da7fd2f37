#pragma once

class QWidget;

namespace brimvale {

// Where a dialog opens: over the window it belongs to, as a transient of that window, so the
// window manager keeps it above that window and every manager (those that place transients
// themselves and those that take the program's place) shows it there.

// The window `dialog` belongs to: its parent's window while that shows, else the application's
// active window, else the first ordinary window that shows; none when nothing shows.
QWidget* owningWindow(const QWidget* dialog);

// Gives `dialog` its owning window as transient parent (Qt does that itself only for a dialog
// made with a parent) and centres it over that window, or over its screen's work area when it
// belongs to none. Called as it is shown, before the window manager maps it. Main thread.
void placeOverItsWindow(QWidget* dialog);

}  // namespace brimvale
