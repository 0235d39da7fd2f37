#pragma once

#include "platform/audio/pcm_format.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace brimvale {

class PcmResampler;

// Turns the captured buffers of one recording into the microphone side link's blocks: signed
// 16-bit mono at 48 kHz, cut into blocks of 9,600 bytes and a shorter last one. One converter per
// recording: it keeps the resampling history from one buffer to the next. Recording thread.
class MicrophonePCMConverter {
public:
    static constexpr qsizetype kLargestBlock = 9600;
    static constexpr qsizetype kLargestBufferFrames = 16384;
    static constexpr const char* kNoFormatText = "No supported microphone format is available on this device.";

    // Throws TolmError with kNoFormatText for a rate outside 8,000 to 192,000 Hz, a channel count
    // outside 1 to 32, or a format the resampler does not take.
    explicit MicrophonePCMConverter(const PcmFormat& input);
    ~MicrophonePCMConverter();

    static PcmFormat outputFormat() { return PcmFormat{PcmFormat::Sample::s16, 48000, 1}; }
    // Cuts converted samples into blocks.
    static std::vector<QByteArray> blocks(const QByteArray& samples);

    const PcmFormat& input() const { return input_; }
    // No blocks for a buffer of another format, of no frames or of more than 16,384 frames, or
    // one the resampler gives nothing for.
    std::vector<QByteArray> convert(const QByteArray& buffer, const PcmFormat& format);

private:
    PcmFormat input_;
    std::unique_ptr<PcmResampler> resampler_;
};

}  // namespace brimvale
