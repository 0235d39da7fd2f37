#pragma once

class QWidget;

namespace brimvale {

// Where a dialog opens: over the window it belongs to, as a transient of that window, so the
// window manager keeps it above that window and every manager (those that place transients
// themselves and those that take the program's place) shows it there.

// The window `dialog` belongs to: its parent's window while that shows, else the application's
// active window, else the first ordinary window that shows (a window the window manager leaves
// alone, such as a tray icon's, is none); none when nothing shows.
QWidget* owningWindow(const QWidget* dialog);

// Gives `dialog` its owning window as transient parent (Qt does that itself only for a dialog
// made with a parent) and centres it over that window (centreOverItsWindow). Called as it is
// shown, before the window manager maps it. Main thread.
void placeOverItsWindow(QWidget* dialog);

// Centres `window`, frame included, over its owning window, or over its screen's work area when
// it belongs to none; for a window of its own (a settings window) that opens over the window it
// was asked from but stays no transient of it. Main thread.
void centreOverItsWindow(QWidget* window);

}  // namespace brimvale
