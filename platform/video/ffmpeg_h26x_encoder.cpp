#include "platform/video/h26x_encoder.h"

#include "platform/video/ffmpeg_support.h"
#include "platform/video/video_error.h"
#include "platform/video/video_logging.h"
#include "platform/video/yuv_strip_converter.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace brimvale {
namespace {

// libx264 with "superfast" keeps CABAC and 8x8 transforms, so the stream is really High
// profile; "ultrafast" would fall back to Constrained Baseline.
constexpr const char* kX264Preset = "superfast";
constexpr const char* kX265Preset = "ultrafast";

class FfmpegH26xEncoder final : public H26xEncoder {
public:
    explicit FfmpegH26xEncoder(const H26xEncoderSettings& settings) : settings_(settings) {
        const bool hevc = settings.codec == VideoCodecKind::hevc;
        const AVCodec* codec = avcodec_find_encoder_by_name(hevc ? "libx265" : "libx264");
        if (codec == nullptr) {
            throw VideoError(QStringLiteral("no %1 encoder").arg(hevc ? "libx265" : "libx264"));
        }
        if (settings.size.width() < 2 || settings.size.height() < 2 || settings.size.width() % 2 != 0 ||
            settings.size.height() % 2 != 0 || settings.framesPerSecond < 1 || settings.bitRate < 1) {
            throw VideoError(QStringLiteral("unusable encoder settings"));
        }
        ffmpeg::quietLibraries();
        context_.reset(avcodec_alloc_context3(codec));
        frame_.reset(av_frame_alloc());
        packet_.reset(av_packet_alloc());
        if (!context_ || !frame_ || !packet_) {
            throw VideoError(QStringLiteral("out of memory"));
        }
        AVCodecContext* c = context_.get();
        c->width = settings.size.width();
        c->height = settings.size.height();
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->time_base = AVRational{1, settings.framesPerSecond};
        c->framerate = AVRational{settings.framesPerSecond, 1};
        c->gop_size = settings.framesPerSecond * 10;
        c->max_b_frames = 0;
        // With "zerolatency" x264's threads each make a slice of the picture, which the
        // controller's decoder then decodes in parallel. x265's threads are frame threads, which
        // hold pictures back: it keeps the one.
        if (!hevc) {
            c->thread_count = kCodecThreads;
        }
        applyRate(settings.bitRate);
        // Without a global header the codec repeats the parameter sets in front of every keyframe.
        c->flags &= ~AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", hevc ? kX265Preset : kX264Preset, 0);
        av_dict_set(&options, "tune", "zerolatency", 0);
        av_dict_set(&options, "forced-idr", "1", 0);
        if (hevc) {
            av_dict_set(&options, "x265-params", "log-level=error:bframes=0:rc-lookahead=0:scenecut=0", 0);
        } else {
            av_dict_set(&options, "profile", "high", 0);
            av_dict_set(&options, "x264-params", "scenecut=0", 0);
        }
        const int status = avcodec_open2(c, codec, &options);
        av_dict_free(&options);
        ffmpeg::check(status, "avcodec_open2");
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = c->width;
        frame_->height = c->height;
        ffmpeg::check(av_frame_get_buffer(frame_.get(), 0), "av_frame_get_buffer");
    }

    const H26xEncoderSettings& settings() const override { return settings_; }
    QString threading() const override { return ffmpeg::threadingOf(*context_); }

    std::optional<H26xEncodedFrame> encode(const VideoPicture& picture, bool forceKeyframe) override {
        if (!picture.isValid()) {
            throw VideoError(QStringLiteral("an empty picture"));
        }
        // Writable again once the codec let go of the last frame (libx264 copies what it keeps);
        // otherwise a copy, which keeps the planes as they were.
        ffmpeg::check(av_frame_make_writable(frame_.get()), "av_frame_make_writable");
        if (picture.size == QSize(frame_->width, frame_->height)) {
            convertChanged(picture);
        } else {
            holdsPrevious_ = false;
            scale(picture);
        }
        frame_->pts = nextPts_++;
        frame_->pict_type = forceKeyframe ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        ffmpeg::check(avcodec_send_frame(context_.get(), frame_.get()), "avcodec_send_frame");
        std::optional<H26xEncodedFrame> result;
        for (;;) {
            const int status = avcodec_receive_packet(context_.get(), packet_.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                break;  // the codec wants more input: an outcome, not a failure
            }
            ffmpeg::check(status, "avcodec_receive_packet");
            // Zero-latency settings give one packet per frame; should a codec give more, the
            // latest frame is the one worth showing.
            result = H26xEncodedFrame{
                QByteArray(reinterpret_cast<const char*>(packet_->data), packet_->size),
                (packet_->flags & AV_PKT_FLAG_KEY) != 0};
            av_packet_unref(packet_.get());
        }
        return result;
    }

    bool setBitRate(std::int64_t bitsPerSecond) override {
        // libx265 takes its rate once, when it opens; libx264 reconfigures itself when the
        // context's rate differs at the next frame.
        if (settings_.codec != VideoCodecKind::h264 || bitsPerSecond < 1) {
            return false;
        }
        applyRate(bitsPerSecond);
        settings_.bitRate = bitsPerSecond;
        return true;
    }

private:
    // A picture of another size is scaled to the codec's in one pass.
    void scale(const VideoPicture& picture) {
        scale_.reset(sws_getCachedContext(scale_.release(), picture.size.width(), picture.size.height(),
                                          AV_PIX_FMT_BGR0, frame_->width, frame_->height, AV_PIX_FMT_YUV420P,
                                          SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scale_) {
            throw VideoError(QStringLiteral("no scaler for the picture"));
        }
        const auto* source = reinterpret_cast<const std::uint8_t*>(picture.pixels.constData());
        const std::uint8_t* planes[1] = {source};
        const int strides[1] = {picture.stride};
        sws_scale(scale_.get(), planes, strides, 0, picture.size.height(), frame_->data, frame_->linesize);
    }

    // The conversion to YUV took about as long as x264's encoding of the picture, on one core
    // before it: a picture of the codec's own size is converted in strips on as many threads as
    // x264 has, and where the frame holds the picture before it, only the strips of its rows
    // that changed.
    void convertChanged(const VideoPicture& picture) {
        if (!strips_) {
            strips_ = std::make_unique<YuvStripConverter>(picture.size, kCodecThreads);
        }
        std::optional<std::pair<int, int>> rows;
        if (holdsPrevious_ && picture.changed) {
            rows = std::pair(picture.changed->top(), picture.changed->top() + picture.changed->height());
        }
        strips_->convert(picture, *frame_, rows);
        holdsPrevious_ = true;
    }

    void applyRate(std::int64_t bitsPerSecond) {
        AVCodecContext* c = context_.get();
        c->bit_rate = bitsPerSecond;
        c->rc_max_rate = bitsPerSecond * 3 / 2;
        // One second of the limit: no second carries more than one and a half times the average.
        c->rc_buffer_size = static_cast<int>(std::min<std::int64_t>(bitsPerSecond * 3 / 2, INT32_MAX));
    }

    H26xEncoderSettings settings_;
    ffmpeg::CodecContextPtr context_;
    ffmpeg::FramePtr frame_;
    ffmpeg::PacketPtr packet_;
    ffmpeg::ScaleContextPtr scale_;
    std::unique_ptr<YuvStripConverter> strips_;
    // The frame's planes are the conversion of the picture encoded last.
    bool holdsPrevious_ = false;
    std::int64_t nextPts_ = 0;
};

}  // namespace

std::unique_ptr<H26xEncoder> H26xEncoder::open(const H26xEncoderSettings& settings) {
    auto encoder = std::make_unique<FfmpegH26xEncoder>(settings);
    qCDebug(lcVideo) << "encoder open" << (settings.codec == VideoCodecKind::hevc ? "hevc" : "h264")
                     << settings.size << settings.framesPerSecond << "fps" << settings.bitRate << "bps";
    return encoder;
}

}  // namespace brimvale
