#pragma once

#include "sharing/input/capture/sharing_displays.h"

namespace brimvale {

// The desktop's monitors from XRandR's monitor list, in global, top-left, y-down X pixels, the
// primary first; "built-in" is an eDP or LVDS connector.
SharingDisplays desktopSharingDisplays();


class InputSharingSession;

// The process-wide input-sharing session, made on first use over the local-network radio, this
// desktop's input injector and displays, and the credential vault's codes. It stops itself when
// the screen locks, the computer sleeps, the login session becomes inactive and the application
// quits. Main thread.
InputSharingSession& sharedInputSharingSession();

// Whether the session exists and is connected (controlling or controlled); never makes it.
bool inputSharingConnected();

}  // namespace brimvale
