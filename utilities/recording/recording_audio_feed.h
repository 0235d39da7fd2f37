#pragma once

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

    // The server hands a chunk over when its last sample is in, so the chunk began its own
    // length before now.
    void take(const QByteArray& chunk);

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
