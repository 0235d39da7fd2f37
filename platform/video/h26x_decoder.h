#pragma once

#include "platform/video/h26x_encoder.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <optional>

namespace brimvale {

// A software H.264 or HEVC decoder for one stream, set to show every frame as soon as it is
// decoded (no frame threads, low-delay mode). Used from one thread at a time.
class H26xDecoder {
public:
    // Throws VideoError when the codec is missing.
    static std::unique_ptr<H26xDecoder> open(VideoCodecKind codec);

    virtual ~H26xDecoder() = default;
    // Decodes one Annex-B access unit; the picture it completes, as a 32-bit RGB image, or
    // nothing when it completes none. Throws VideoError when the codec rejects the data.
    virtual std::optional<QImage> decode(const QByteArray& annexB) = 0;
    // How the codec runs on threads ("slice × 8"), for logs and benchmarks.
    virtual QString threading() const = 0;
};

// Whether a VA-API driver offers HEVC Main decoding on one of this machine's render nodes.
// False without a driver or a device.
bool hasHardwareHevcDecoder();

}  // namespace brimvale
