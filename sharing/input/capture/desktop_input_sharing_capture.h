#pragma once

#include "sharing/input/capture/input_sharing_capture.h"

#include <QByteArray>

#include <memory>

namespace brimvale {

// This desktop's capture: over X11 with XInput 2 and XFixes when the display has them, else one
// that says sending is not available here. Main thread.
std::unique_ptr<InputSharingCapture> makeDesktopInputSharingCapture(const QByteArray& displayName = {});

}  // namespace brimvale
