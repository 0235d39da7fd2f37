#pragma once

#include <qcoro/qcorotask.h>

namespace brimvale {

// Returns once overlays just hidden are off the screen and what they covered is drawn again:
// the X server has unmapped them, this application's windows have repainted (at once, not when
// the event loop comes to them, which is after the capture that follows), and other programs
// and the window manager have had a moment to repaint theirs. Without an X connection it
// returns at once. Main thread.
QCoro::Task<> waitForOverlaysToLeaveScreen();

}  // namespace brimvale
