#include "platform/video/h26x_decoder.h"

#include "platform/video/ffmpeg_support.h"
#include "platform/video/video_error.h"

namespace brimvale {
namespace {

class FfmpegH26xDecoder final : public H26xDecoder {
public:
    explicit FfmpegH26xDecoder(VideoCodecKind kind) {
        const AVCodec* codec =
            avcodec_find_decoder(kind == VideoCodecKind::hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
        if (codec == nullptr) {
            throw VideoError(QStringLiteral("no decoder"));
        }
        ffmpeg::quietLibraries();
        context_.reset(avcodec_alloc_context3(codec));
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        if (!context_ || !frame_ || !packet_) {
            throw VideoError(QStringLiteral("out of memory"));
        }
        context_->flags |= AV_CODEC_FLAG_LOW_DELAY;
        // Frame threads hold pictures back; slices decode in parallel without delay.
        context_->thread_type = FF_THREAD_SLICE;
        context_->thread_count = kCodecThreads;
        ffmpeg::check(avcodec_open2(context_.get(), codec, nullptr), "avcodec_open2");
    }

    QString threading() const override { return ffmpeg::threadingOf(*context_); }

    std::optional<QImage> decode(const QByteArray& annexB) override {
        ffmpeg::check(av_new_packet(packet_.get(), static_cast<int>(annexB.size())), "av_new_packet");
        std::memcpy(packet_->data, annexB.constData(), static_cast<std::size_t>(annexB.size()));
        const int sent = avcodec_send_packet(context_.get(), packet_.get());
        av_packet_unref(packet_.get());
        ffmpeg::check(sent, "avcodec_send_packet");
        std::optional<QImage> picture;
        for (;;) {
            const int status = avcodec_receive_frame(context_.get(), frame_.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                break;
            }
            ffmpeg::check(status, "avcodec_receive_frame");
            picture = toImage(*frame_);
            av_frame_unref(frame_.get());
        }
        return picture;
    }

private:
    QImage toImage(const AVFrame& frame) {
        if (frame.width < 1 || frame.height < 1) {
            throw VideoError(QStringLiteral("an empty picture"));
        }
        scale_.reset(sws_getCachedContext(scale_.release(), frame.width, frame.height,
                                          static_cast<AVPixelFormat>(frame.format), frame.width, frame.height,
                                          AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scale_) {
            throw VideoError(QStringLiteral("no scaler for the picture"));
        }
        QImage image(frame.width, frame.height, QImage::Format_RGB32);
        std::uint8_t* planes[1] = {image.bits()};
        const int strides[1] = {static_cast<int>(image.bytesPerLine())};
        sws_scale(scale_.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
        return image;
    }

    ffmpeg::CodecContextPtr context_;
    ffmpeg::FramePtr frame_;
    ffmpeg::PacketPtr packet_;
    ffmpeg::ScaleContextPtr scale_;
};

}  // namespace

std::unique_ptr<H26xDecoder> H26xDecoder::open(VideoCodecKind codec) {
    return std::make_unique<FfmpegH26xDecoder>(codec);
}

}  // namespace brimvale
