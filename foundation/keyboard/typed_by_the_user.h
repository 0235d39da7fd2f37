#pragma once

class QEvent;
class QObject;

namespace brimvale {

// Whether the key `event`, delivered now to `watched`, is one the user typed: from the window
// system, or the desktop accessibility bridge's copy of such a key. With the bridge on (a screen
// reader running), Qt holds every key it gets from the window system until the reader has heard
// it and then posts a copy to the window, which passes it on as a key the program sent itself.
// The copy is told by its way in, through one of the application's windows; only the window and
// the widgets Qt passes a key on to from there (the keyboard's widget and its parents, a pop-up's)
// count, told by address, so nothing is called on a web view's scene item. Other events count when
// they come from the window system. Main thread.
bool typedByTheUser(QObject* watched, const QEvent* event);

// Shift, Control, Alt and the like: pressed alone they type nothing and choose nothing.
bool isModifierKey(int key);

}  // namespace brimvale
