#pragma once

#include <QByteArray>

#include <functional>
#include <memory>

namespace brimvale {

// Records what other programs play, while they go quiet locally: every program's output but
// this one's, and those that start later, moves to a private null output whose monitor is
// recorded as signed 16-bit stereo at 48 kHz; destroying the source moves them back where they
// were. Chunks arrive on the sound server's thread, in order.
class ComputerAudioSource {
public:
    using ChunkHandler = std::function<void(const QByteArray& chunk)>;

    virtual ~ComputerAudioSource() = default;
};

// Throws AudioError with the step's sentence ("Create computer audio channel failed (N).").
std::unique_ptr<ComputerAudioSource> startComputerAudio(ComputerAudioSource::ChunkHandler handler);

}  // namespace brimvale
