#pragma once

#include "utilities/recording/recording_service.h"

#include <QByteArray>

namespace brimvale {

// What the recording service runs on at this desktop: the X server's displays and windows
// (`displayName`, $DISPLAY when empty) for the picture, the sound server's default output for
// the system audio and its inputs for the microphone, FFmpeg for the movie and its export. X11
// asks no permission for the screen, PulseAudio none for the microphone.
RecordingService::Dependencies desktopRecordingDependencies(const QByteArray& displayName = {});

}  // namespace brimvale
