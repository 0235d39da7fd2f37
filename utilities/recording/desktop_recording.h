#pragma once

#include "utilities/recording/recording_service.h"

#include <QByteArray>

namespace brimvale {

class PortalCapture;

// What the recording service runs on at this desktop: the X server's displays and windows
// (`displayName`, $DISPLAY when empty) for the picture, the sound server's default output for
// the system audio and its inputs for the microphone, FFmpeg for the movie and its export. X11
// asks no permission for the screen, PulseAudio none for the microphone. With `portal` (a
// Wayland desktop, where no program reads the screen itself) the pictures come from its screen
// cast instead; the portal must outlive the service.
RecordingService::Dependencies desktopRecordingDependencies(const QByteArray& displayName = {},
                                                            PortalCapture* portal = nullptr);

}  // namespace brimvale
