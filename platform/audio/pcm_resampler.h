#pragma once

#include "platform/audio/pcm_format.h"

#include <QByteArray>

#include <memory>

namespace brimvale {

// Converts interleaved PCM from one format to another (rate, channels, sample type) with
// FFmpeg's resampler, keeping its history from one call to the next, so the consecutive chunks
// of one recording must go through one resampler. Used from one thread at a time.
class PcmResampler {
public:
    // Throws AudioError when the resampler cannot be made for these formats.
    static std::unique_ptr<PcmResampler> make(const PcmFormat& input, const PcmFormat& output);
    virtual ~PcmResampler() = default;

    // Whole input frames in, the output frames ready so far out; empty on a failure.
    virtual QByteArray convert(const QByteArray& input) = 0;
};

}  // namespace brimvale
