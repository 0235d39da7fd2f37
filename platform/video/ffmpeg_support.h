#pragma once

// Included by platform/video/*.cpp only: no FFmpeg type leaves this layer.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QString>

#include <cstring>
#include <memory>

namespace brimvale::ffmpeg {

// FFmpeg frees through the address of the pointer; one deleter shape serves every type.
template <typename T, void (*Free)(T**)>
struct FreeThrough {
    void operator()(T* pointer) const { Free(&pointer); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, FreeThrough<AVCodecContext, avcodec_free_context>>;
using FramePtr = std::unique_ptr<AVFrame, FreeThrough<AVFrame, av_frame_free>>;
using PacketPtr = std::unique_ptr<AVPacket, FreeThrough<AVPacket, av_packet_free>>;

struct ScaleContextFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
using ScaleContextPtr = std::unique_ptr<SwsContext, ScaleContextFree>;

// Keeps the libraries to errors in the log; called before a codec opens.
void quietLibraries();

// FFmpeg's own text for a status, for the log.
QString statusText(int status);

// Throws VideoError naming the call when `status` is negative.
void check(int status, const char* call);

// How an opened codec runs on threads: "h264 slice × 8", or, for a codec with threads of its own
// (x264), its name and the thread count asked for ("libx264 own × auto").
QString threadingOf(const AVCodecContext& context);

}  // namespace brimvale::ffmpeg
