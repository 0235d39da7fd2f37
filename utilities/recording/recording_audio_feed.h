#pragma once

#include "platform/audio/microphone_capture.h"
#include "platform/audio/pcm_format.h"
#include "platform/audio/pcm_resampler.h"
#include "utilities/recording/recording_writer.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace brimvale {

// Takes the chunks of one sound-server capture and hands them to the recording writer, on its
// queue, as 48 kHz stereo float with the CLOCK_MONOTONIC time of their first sample. Used from
// the capture's thread only; one feed per capture, since the resampler keeps its history.
class RecordingAudioFeed {
public:
    // Throws AudioError when `source` cannot be converted.
    RecordingAudioFeed(std::shared_ptr<RecordingWriter> writer, const PcmFormat& source, bool fromMicrophone,
                       std::function<RecordingWriter::Time()> clock = {});

    // At the time the server gives the chunk; without one, the chunk is taken to have been
    // handed over as soon as its last sample was in, so it began its own length before now.
    void take(const CapturedChunk& chunk);

    static const PcmFormat kFormat;  // 48 kHz stereo float

private:
    std::shared_ptr<RecordingWriter> writer_;
    PcmFormat source_;
    bool fromMicrophone_;
    std::function<RecordingWriter::Time()> clock_;
    std::unique_ptr<PcmResampler> resampler_;
};

RecordingWriter::Time monotonicRecordingTime();

}  // namespace brimvale
