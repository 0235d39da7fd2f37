#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

namespace brimvale {

// A stream that plays signed 16-bit little-endian stereo frames at 48 kHz on a sound server's
// output, starting 60 ms after the first frames (and again after a flush). Used from one thread
// at a time.
class AudioPlaybackStream {
public:
    static constexpr int kBytesPerFrame = 4;
    static constexpr std::int64_t kStartLeadFrames = 2880;  // 60 ms

    virtual ~AudioPlaybackStream() = default;
    // False once the server has dropped the stream.
    virtual bool isRunning() const = 0;
    // Frames written and not yet played, as far as the server tells.
    virtual std::int64_t queuedFrames() const = 0;
    // Drops every frame not yet played.
    virtual void flush() = 0;
    virtual void write(const QByteArray& frames) = 0;
};

// Opens a playback stream on `sinkName` (the default output when empty). Throws AudioError with
// the server's description when no stream can be made.
using AudioPlaybackFactory = std::function<std::unique_ptr<AudioPlaybackStream>()>;
AudioPlaybackFactory pulsePlayback(const QByteArray& sinkName = {});

}  // namespace brimvale
