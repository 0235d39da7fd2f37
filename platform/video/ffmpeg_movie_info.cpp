/*
 * Reads a movie's picture size and duration, and decodes its first picture as a scaled thumbnail.
 * Both functions open the file anew through one helper and close it on return. Nothing is thrown
 * for a movie that cannot be read: the caller gets an empty optional or a null image.
 */
#include "platform/video/movie_info.h"

#include "platform/video/ffmpeg_support.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace brimvale {

namespace {

struct MovieInfoInputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using MovieInfoInputPtr = std::unique_ptr<AVFormatContext, MovieInfoInputCloser>;

// Returns null if the file cannot be opened or its streams cannot be examined; in the second case
// the smart pointer closes what was already open.
MovieInfoInputPtr openMovieForInfo(const QString& path) {
    ffmpeg::quietLibraries();
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.toUtf8().constData(), nullptr, nullptr) < 0) {
        return nullptr;
    }
    MovieInfoInputPtr input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) {
        return nullptr;
    }
    return input;
}

}  // namespace

std::optional<MovieInfo> readMovieInfo(const QString& path) {
    const MovieInfoInputPtr input = openMovieForInfo(path);
    if (!input) {
        return std::nullopt;
    }
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) {
        return std::nullopt;
    }
    const AVStream* stream = input->streams[index];
    MovieInfo info;
    info.videoSize = QSize(stream->codecpar->width, stream->codecpar->height);
    // The container's duration comes first, in microseconds: 90,500,000 is 90.5 seconds. The video
    // track's is the fallback, in its own time base. With neither known, the field keeps its
    // default.
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0) {
        info.duration = static_cast<double>(input->duration) / AV_TIME_BASE;
    } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
        info.duration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    return info;
}

// Feeds packets to the decoder until one picture comes out, then scales it to fit maxSize.
QImage readMovieFirstFrame(const QString& path, QSize maxSize) {
    const MovieInfoInputPtr input = openMovieForInfo(path);
    if (!input) {
        return {};
    }
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0 || decoder == nullptr) {
        return {};
    }
    ffmpeg::CodecContextPtr context(avcodec_alloc_context3(decoder));
    if (!context || avcodec_parameters_to_context(context.get(), input->streams[index]->codecpar) < 0 ||
        avcodec_open2(context.get(), decoder, nullptr) < 0) {
        return {};
    }
    ffmpeg::PacketPtr packet(av_packet_alloc());
    ffmpeg::FramePtr frame(av_frame_alloc());
    bool decoded = false;
    // A damaged movie may hold packets that never decode; a few hundred are enough for a first
    // picture of any recording this system writes.
    for (int reads = 0; !decoded && reads < 600; ++reads) {
        const int status = av_read_frame(input.get(), packet.get());
        if (status < 0) {
            // At the end of the file, or on a read error, a null packet makes the decoder release
            // pictures it was holding back. It is asked once more below, and then the loop ends.
            avcodec_send_packet(context.get(), nullptr);
        } else if (packet->stream_index != index) {
            // Packets of other streams count towards the limit as well.
            av_packet_unref(packet.get());
            continue;
        } else {
            // The result is ignored on purpose: a packet the decoder rejects merely yields no
            // picture, and the next one is tried.
            avcodec_send_packet(context.get(), packet.get());
            av_packet_unref(packet.get());
        }
        decoded = avcodec_receive_frame(context.get(), frame.get()) == 0;
        if (status < 0) {
            break;
        }
    }
    if (!decoded || frame->width <= 0 || frame->height <= 0) {
        return {};
    }
    // 1920x1080 in 320x320 becomes 320x180, and a smaller picture is enlarged. A very flat one
    // could round to nothing: 4000x2 in 100x100 gives 100x0, which is raised to 100x1.
    const QSize size =
        QSize(frame->width, frame->height).scaled(maxSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    ffmpeg::ScaleContextPtr scale(
        sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), size.width(),
                       size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scale) {
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    // The scaler writes straight into the image, using its real row length. Packed RGB fills one
    // plane; the other three entries stay empty because the library expects arrays of four.
    std::uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    return image;
}

}  // namespace brimvale
