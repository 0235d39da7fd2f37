#pragma once

#include "platform/audio/pcm_format.h"

#include <QByteArray>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brimvale {

// One stretch of samples as the sound server handed it over.
struct CapturedChunk {
    QByteArray samples;
    // CLOCK_MONOTONIC time of the first sample, from the server's account of how long the
    // samples waited before we read them; absent while the server has not said yet.
    std::optional<std::chrono::nanoseconds> recordedAt;
};

// Records this computer's default input as 32-bit float samples at the input's own rate and
// channel count, in chunks of a fixed number of frames. Chunks arrive on the sound server's
// thread, in order, until the capture is destroyed.
class MicrophoneCapture {
public:
    using ChunkHandler = std::function<void(const CapturedChunk& chunk)>;

    virtual ~MicrophoneCapture() = default;
    virtual PcmFormat format() const = 0;
    // Starts the recording; the handler must be ready for chunks from now on. Throws AudioError
    // with the server's description.
    virtual void start(int framesPerChunk, ChunkHandler handler) = 0;
};

// Looks the input up (the default one when `sourceName` is empty); throws AudioError when
// there is no sound server or no such input. A named input is recorded until it goes away, never
// another in its place; the default one follows wherever the server moves it.
std::unique_ptr<MicrophoneCapture> openMicrophoneCapture(const QByteArray& sourceName = {});

}  // namespace brimvale
