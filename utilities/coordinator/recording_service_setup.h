#pragma once

#include "utilities/recording/recording_service.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace brimvale {

// The audio captures a recording can take besides the screen. Each is a factory the recording
// service calls once per recording; an empty one gets the stand-in named below.
struct RecordingAudioFactories {
    // The computer's sound. Empty: a stream that delivers nothing, so the movie's system-audio
    // track stays silent.
    std::function<std::unique_ptr<RecordingStream>(std::uint32_t displayID, std::shared_ptr<RecordingWriter>)>
        systemAudio;
    // The microphone. Empty: RecordingMicrophone over PulseAudio.
    std::function<std::unique_ptr<RecordingMicrophone>(std::shared_ptr<RecordingWriter>,
                                                       std::function<void(const QString&)> onInterruption)>
        microphone;
};

// The recording service's platform on this desktop: the X server's displays and windows and
// its screen stream, the FFmpeg writer and export, and the audio captures handed in.
RecordingService::Dependencies recordingServiceDependencies(RecordingAudioFactories audio = {});

}  // namespace brimvale
