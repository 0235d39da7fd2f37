#include "platform/video/h26x_decoder.h"

#include "platform/video/ffmpeg_support.h"
#include "platform/video/video_error.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <vector>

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
    // One band of rows of a picture, converted by a worker of its own.
    struct Band {
        int top = 0;
        int height = 0;
        ffmpeg::ScaleContextPtr scale;
    };

    struct Conversion {
        const AVFrame* frame = nullptr;
        QImage* image = nullptr;
        std::vector<Band>* bands = nullptr;
    };

    // The conversion of a picture to RGB took as long as a slice thread's share of decoding it
    // and ran after it on the calling thread alone; it now runs in bands on the codec's own slice
    // threads, idle between pictures.
    static int convertBand(AVCodecContext*, void* argument, int job, int) {
        const auto& work = *static_cast<const Conversion*>(argument);
        const AVFrame& frame = *work.frame;
        Band& band = (*work.bands)[static_cast<std::size_t>(job)];
        const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
        const std::uint8_t* planes[AV_NUM_DATA_POINTERS] = {};
        int strides[AV_NUM_DATA_POINTERS] = {};
        for (int plane = 0; plane < AV_NUM_DATA_POINTERS && frame.data[plane] != nullptr; ++plane) {
            const int shift = plane == 1 || plane == 2 ? format->log2_chroma_h : 0;
            planes[plane] =
                frame.data[plane] + static_cast<std::ptrdiff_t>(band.top >> shift) * frame.linesize[plane];
            strides[plane] = frame.linesize[plane];
        }
        std::uint8_t* target[1] = {work.image->bits() +
                                   static_cast<std::ptrdiff_t>(band.top) * work.image->bytesPerLine()};
        const int targetStrides[1] = {static_cast<int>(work.image->bytesPerLine())};
        return sws_scale(band.scale.get(), planes, strides, 0, band.height, target, targetStrides) ==
                       band.height
                   ? 0
                   : -1;
    }

    // Bands of even height (chroma rows are shared by two), one per codec thread, each with a
    // scaler of its own: scalers are not shared between threads.
    void prepareBands(const AVFrame& frame) {
        if (bandsWidth_ == frame.width && bandsHeight_ == frame.height && bandsFormat_ == frame.format) {
            return;
        }
        bands_.clear();
        const int count = std::clamp(context_->thread_count, 1, std::max(1, frame.height / 16));
        const int step = ((frame.height + count - 1) / count + 1) & ~1;
        for (int top = 0; top < frame.height; top += step) {
            Band band;
            band.top = top;
            band.height = std::min(step, frame.height - top);
            band.scale.reset(sws_getContext(
                frame.width, band.height, static_cast<AVPixelFormat>(frame.format), frame.width, band.height,
                AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
            if (!band.scale) {
                bands_.clear();
                throw VideoError(QStringLiteral("no scaler for the picture"));
            }
            bands_.push_back(std::move(band));
        }
        bandsWidth_ = frame.width;
        bandsHeight_ = frame.height;
        bandsFormat_ = frame.format;
    }

    // A picture no one holds any more is written again instead of a new one: a fresh 8 MB
    // picture costs its page faults at every frame. Taken out of the pool while it is written,
    // so that writing does not copy it.
    QImage freeImage(int width, int height) {
        for (auto kept = pool_.begin(); kept != pool_.end(); ++kept) {
            if (kept->isDetached() && kept->width() == width && kept->height() == height) {
                QImage image = std::move(*kept);
                pool_.erase(kept);
                return image;
            }
        }
        if (pool_.size() >= kPoolSize) {
            pool_.erase(pool_.begin());
        }
        return QImage(width, height, QImage::Format_RGB32);
    }

    QImage toImage(const AVFrame& frame) {
        if (frame.width < 1 || frame.height < 1) {
            throw VideoError(QStringLiteral("an empty picture"));
        }
        prepareBands(frame);
        QImage image = freeImage(frame.width, frame.height);
        Conversion work{&frame, &image, &bands_};
        std::vector<int> results(bands_.size(), 0);
        context_->execute2(context_.get(), &convertBand, &work, results.data(),
                           static_cast<int>(bands_.size()));
        for (const int result : results) {
            if (result != 0) {
                throw VideoError(QStringLiteral("the picture could not be converted"));
            }
        }
        pool_.push_back(image);
        return image;
    }

    static constexpr std::size_t kPoolSize = 4;

    ffmpeg::CodecContextPtr context_;
    ffmpeg::FramePtr frame_;
    ffmpeg::PacketPtr packet_;
    std::vector<Band> bands_;
    int bandsWidth_ = 0;
    int bandsHeight_ = 0;
    int bandsFormat_ = -1;
    // The pictures handed out, for reuse once their holders let them go.
    std::vector<QImage> pool_;
};

}  // namespace

std::unique_ptr<H26xDecoder> H26xDecoder::open(VideoCodecKind codec) {
    return std::make_unique<FfmpegH26xDecoder>(codec);
}

}  // namespace brimvale
