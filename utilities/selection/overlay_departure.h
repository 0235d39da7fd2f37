#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace brimvale {

// Returns once overlays just hidden are off the screen and what they covered is drawn again:
// the X server has unmapped them, this application's windows have repainted (at once, not when
// the event loop comes to them, which is after the capture that follows), and other programs
// and the window manager have had a moment to repaint theirs. Without an X connection it
// returns at once. Main thread.
QCoro::Task<> waitForOverlaysToLeaveScreen();

// Gives the keyboard back to `window` from overlays that took it, before they are hidden: X's
// focus on an override-redirect window falls to no window when it is unmapped, and the window
// manager, which still counts `window` active, ignores a request to activate it again.
void giveKeyboardBackFromOverlays(QWidget& window);

}  // namespace brimvale
