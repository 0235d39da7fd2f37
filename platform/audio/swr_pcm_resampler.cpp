#include "platform/audio/audio_error.h"
#include "platform/audio/pcm_resampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

namespace brimvale {

namespace {

AVSampleFormat swrSampleFormat(PcmFormat::Sample sample) {
    return sample == PcmFormat::Sample::s16 ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT;
}

class SwrPcmResampler final : public PcmResampler {
public:
    SwrPcmResampler(const PcmFormat& input, const PcmFormat& output) : input_(input), output_(output) {
        AVChannelLayout inputLayout;
        AVChannelLayout outputLayout;
        av_channel_layout_default(&inputLayout, input.channels);
        av_channel_layout_default(&outputLayout, output.channels);
        const int status = swr_alloc_set_opts2(&context_, &outputLayout, swrSampleFormat(output.sample), output.sampleRate,
                                               &inputLayout, swrSampleFormat(input.sample), input.sampleRate, 0, nullptr);
        av_channel_layout_uninit(&inputLayout);
        av_channel_layout_uninit(&outputLayout);
        if (status < 0 || context_ == nullptr || swr_init(context_) < 0) {
            swr_free(&context_);
            throw AudioError(QStringLiteral("The audio resampler could not be made."));
        }
    }
    ~SwrPcmResampler() override { swr_free(&context_); }

    QByteArray convert(const QByteArray& input) override {
        const int inputFrames = static_cast<int>(input.size() / input_.bytesPerFrame());
        if (inputFrames <= 0) {
            return {};
        }
        const int capacity = swr_get_out_samples(context_, inputFrames);
        if (capacity <= 0) {
            return {};
        }
        QByteArray output(static_cast<qsizetype>(capacity) * output_.bytesPerFrame(), Qt::Uninitialized);
        auto* outputPlane = reinterpret_cast<std::uint8_t*>(output.data());
        const auto* inputPlane = reinterpret_cast<const std::uint8_t*>(input.constData());
        const int frames = swr_convert(context_, &outputPlane, capacity, &inputPlane, inputFrames);
        if (frames <= 0) {
            return {};
        }
        output.truncate(static_cast<qsizetype>(frames) * output_.bytesPerFrame());
        return output;
    }

private:
    PcmFormat input_;
    PcmFormat output_;
    SwrContext* context_ = nullptr;
};

}  // namespace

std::unique_ptr<PcmResampler> PcmResampler::make(const PcmFormat& input, const PcmFormat& output) {
    return std::make_unique<SwrPcmResampler>(input, output);
}

}  // namespace brimvale
