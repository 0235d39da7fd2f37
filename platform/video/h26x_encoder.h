#pragma once

#include "platform/video/video_picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace brimvale {

enum class VideoCodecKind { h264, hevc };

struct H26xEncoderSettings {
    VideoCodecKind codec = VideoCodecKind::h264;
    QSize size;  // even width and height of the encoded picture
    int framesPerSecond = 30;
    std::int64_t bitRate = 0;  // average, bits per second
};

// One frame as the codec library emitted it: an Annex-B byte stream.
struct H26xEncodedFrame {
    QByteArray annexB;
    bool keyframe = false;
};

// A software H.264 (libx264) or HEVC (libx265) encoder set for the lowest delay: zero-latency
// tuning, no B-frames, one frame out for every frame in, a keyframe at least every
// framesPerSecond × 10 frames (ten seconds at the stream's rate) and on request, and at most
// one and a half times the average rate in any second. Used from one thread at a time.
// Threads of the H.264 encoder (one slice each) and of both decoders. One left a picture's
// decoding to one core; one per core (16 here) doubled the latency of a picture on a loaded
// machine, every picture waking every thread. Four: media_bench 24 ms against 28 (one) and 54
// (per core) at load 18 on 15 cores (docs/remote-media.md).
inline constexpr int kCodecThreads = 4;

class H26xEncoder {
public:
    // Throws VideoError when the codec is missing or refuses the settings.
    static std::unique_ptr<H26xEncoder> open(const H26xEncoderSettings& settings);

    virtual ~H26xEncoder() = default;
    virtual const H26xEncoderSettings& settings() const = 0;
    // Scales the picture to the encoder's size and encodes it; nothing when the codec held the
    // frame back. Throws VideoError when the codec fails on it.
    virtual std::optional<H26xEncodedFrame> encode(const VideoPicture& picture, bool forceKeyframe) = 0;
    // Changes the average rate (and the per-second limit with it) from the next frame on; false,
    // with the rate unchanged, when the codec cannot change it while running.
    virtual bool setBitRate(std::int64_t bitsPerSecond) = 0;
    // How the codec runs on threads ("slice × 8"), for logs and benchmarks.
    virtual QString threading() const = 0;
};

}  // namespace brimvale
