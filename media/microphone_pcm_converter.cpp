#include "media/microphone_pcm_converter.h"

#include "link/wire/tolm_error.h"
#include "platform/audio/audio_error.h"
#include "platform/audio/pcm_resampler.h"

namespace brimvale {

MicrophonePCMConverter::MicrophonePCMConverter(const PcmFormat& input) : input_(input) {
    if (input.sampleRate < 8000 || input.sampleRate > 192000 || input.channels < 1 || input.channels > 32) {
        throw TolmError(QString::fromLatin1(kNoFormatText));
    }
    try {
        resampler_ = PcmResampler::make(input, outputFormat());
    } catch (const AudioError&) {
        throw TolmError(QString::fromLatin1(kNoFormatText));
    }
}

MicrophonePCMConverter::~MicrophonePCMConverter() = default;

std::vector<QByteArray> MicrophonePCMConverter::blocks(const QByteArray& samples) {
    std::vector<QByteArray> result;
    for (qsizetype offset = 0; offset < samples.size(); offset += kLargestBlock) {
        result.push_back(samples.mid(offset, kLargestBlock));
    }
    return result;
}

std::vector<QByteArray> MicrophonePCMConverter::convert(const QByteArray& buffer, const PcmFormat& format) {
    const qsizetype frames = buffer.size() / input_.bytesPerFrame();
    if (!(format == input_) || frames < 1 || frames > kLargestBufferFrames) {
        return {};
    }
    return blocks(resampler_->convert(buffer.left(frames * input_.bytesPerFrame())));
}

}  // namespace brimvale
