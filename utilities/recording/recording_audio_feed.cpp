/*
 * Turns captured sound into short 48 kHz stereo pieces and queues each one for the writer with its
 * own time. take() settles when the chunk began, then converts it, cuts it and dates the pieces by
 * their distance from that beginning. The clock is read only for a chunk that brings no time.
 */
#include "utilities/recording/recording_audio_feed.h"

#include <algorithm>
#include <vector>

namespace brimvale {

const PcmFormat RecordingAudioFeed::kFormat{PcmFormat::Sample::f32, 48000, 2};

RecordingWriter::Time monotonicRecordingTime() {
    return std::chrono::duration_cast<RecordingWriter::Time>(
        std::chrono::steady_clock::now().time_since_epoch());
}

RecordingAudioFeed::RecordingAudioFeed(std::shared_ptr<RecordingWriter> writer, const PcmFormat& source,
                                       bool fromMicrophone, std::function<RecordingWriter::Time()> clock)
    : writer_(std::move(writer)),
      source_(source),
      fromMicrophone_(fromMicrophone),
      clock_(clock ? std::move(clock) : std::function<RecordingWriter::Time()>(monotonicRecordingTime)),
      resampler_(PcmResampler::make(source, kFormat)) {}

void RecordingAudioFeed::take(const CapturedChunk& chunk) {
    const auto frames = chunk.samples.size() / source_.bytesPerFrame();
    // The length is counted in the source's frames, before conversion: 4,800 frames at 48,000 Hz
    // without a time are taken to have begun 100 ms before now.
    const RecordingWriter::Time at =
        chunk.recordedAt ? std::chrono::duration_cast<RecordingWriter::Time>(*chunk.recordedAt)
                         : clock_() - std::chrono::duration_cast<RecordingWriter::Time>(
                                          std::chrono::duration<double>(double(frames) / source_.sampleRate));
    const QByteArray converted = resampler_->convert(chunk.samples);
    if (converted.isEmpty()) {
        return;
    }
    // Some inputs hand over long stretches at once: in 10 ms pieces, each with its own time, the
    // part after the recording's start is kept even when the stretch began before it.
    const auto* samples = reinterpret_cast<const float*>(converted.constData());
    const std::size_t total = static_cast<std::size_t>(converted.size()) / sizeof(float);
    // 480 frames of two channels, counted in floats. A chunk of 2,200 floats goes out as 960, 960
    // and 280.
    constexpr std::size_t kPiece = 480 * 2;
    for (std::size_t first = 0; first < total; first += kPiece) {
        std::vector<float> piece(samples + first, samples + std::min(total, first + kPiece));
        // Half of first is the frame number: 960 floats in is frame 480, 10 ms after the chunk
        // began.
        const RecordingWriter::Time pieceAt =
            at + std::chrono::duration_cast<RecordingWriter::Time>(
                     std::chrono::duration<double>(double(first / 2) / kFormat.sampleRate));
        // Writer and piece are captured by value because the block can run after take() has
        // returned. isAccepting() is asked on the queue, so the answer holds for the moment of
        // appending.
        writer_->queue().async([writer = writer_, piece = std::move(piece), pieceAt, mic = fromMicrophone_] {
            if (writer->isAccepting()) {
                writer->appendAudio(piece, pieceAt, mic);
            }
        });
    }
}

}  // namespace brimvale
