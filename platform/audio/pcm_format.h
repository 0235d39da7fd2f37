#pragma once

namespace brimvale {

// Interleaved PCM: the sample type, the rate and the channel count.
struct PcmFormat {
    enum class Sample { s16, f32 };

    Sample sample = Sample::s16;
    int sampleRate = 48000;
    int channels = 1;

    int bytesPerFrame() const { return (sample == Sample::s16 ? 2 : 4) * channels; }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

}  // namespace brimvale
