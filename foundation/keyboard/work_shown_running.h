#pragma once

class QWidget;

namespace brimvale {

// Whether `control` was taken away (hidden or turned off) for work that it shows running on its own
// face (a refresh button's spinner), or that the part holding both it and `neighbour` shows
// running, a busy bar with no end to show (the sign-in code while it is checked). Such a control
// is waited for until the work ends, however long a loaded machine or the service takes: the
// keyboard then goes once, to where the work's end puts it, never to the neighbour meanwhile.
bool forWorkRunning(const QWidget* control, const QWidget* neighbour);

// The part `control` works in: the nearest around it that keeps the keyboard (a page), else its
// window.
const QWidget* workingPart(const QWidget* control);

// Whether `part` shows work running: a busy bar with no end to show, or a control whose face
// shows its own work (a refresh's spinner).
bool workShownIn(const QWidget* part);

// Whether `control` turned itself off (its own switch, not a part around it) with no work shown
// running in its page: what it did is over and left it nothing to do (Add links once the links
// are taken, Clear once the text is gone). Nothing brings it back on but the user.
bool offForGood(const QWidget* control);

}  // namespace brimvale
