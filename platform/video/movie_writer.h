#pragma once

#include "core/error.h"
#include "platform/video/video_picture.h"

#include <QSize>
#include <QString>

#include <chrono>
#include <memory>
#include <span>

namespace brimvale {

// A movie file could not be made (`create`), its size is one the encoder refuses
// (`unsupportedSize`), an audio track could not be set up (`audioTrack`), or encoding or writing
// failed while recording (`encoding`). The message is FFmpeg's reason.
class MovieWriterError : public Error {
public:
    enum class Kind { create, unsupportedSize, audioTrack, encoding };
    MovieWriterError(Kind kind, QString message, bool noSpace = false)
        : Error(std::move(message)), kind_(kind), noSpace_(noSpace) {}
    Kind kind() const noexcept { return kind_; }
    // The disk the movie is written to is full.
    bool noSpace() const noexcept { return noSpace_; }

private:
    Kind kind_;
    bool noSpace_;
};

struct MovieWriterSettings {
    QString path;
    QSize size;  // even width and height, in pixels
    int framesPerSecond = 30;
    int audioTracks = 0;  // AAC tracks after the video, 48 kHz stereo
};

// Encodes one recording into a QuickTime movie: H.264 High (libx264) at a bit rate of
// max(2 Mb/s, width × height × fps × 0.12) with a key frame at least every two seconds, and AAC
// tracks at 192 kb/s. Times are movie times, rising per track; a picture lasts until the next
// one. Not thread-safe: one queue owns it. Destroying it unfinished removes the file.
class MovieWriter {
public:
    using Time = std::chrono::nanoseconds;

    // Creates the file and writes its header. Throws MovieWriterError.
    explicit MovieWriter(MovieWriterSettings settings);
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    const MovieWriterSettings& settings() const;

    // A picture of exactly the settings' size, shown from `at` on. Throws MovieWriterError
    // (encoding) when the encoder or the file fails.
    void appendPicture(const VideoPicture& picture, Time at);
    // Interleaved stereo float samples at 48 kHz starting at `at`. A gap before them is filled
    // with silence and what overlaps samples already written is left out, so each track keeps
    // its place against the picture. Throws MovieWriterError (encoding).
    void appendAudio(int track, std::span<const float> interleavedStereo, Time at);

    // Ends every track at `end` and completes the file. Throws MovieWriterError (encoding).
    void finish(Time end);
    // Stops writing and removes the file.
    void cancel();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace brimvale
