/*
 * Keeps the stream's ready flag and picture size in step with its decoder. Each is stored before
 * the owner's handler runs, so a handler that reads ready() or size() sees the new value.
 */
#include "remote/client/workspace_video_stream.h"

#include <utility>

namespace brimvale {

WorkspaceVideoStream::WorkspaceVideoStream(QString id, std::uint32_t generation, std::optional<VideoEncoding> encoding)
    : id_(std::move(id)), generation_(generation), encoding_(std::move(encoding)) {
    // Without an encoding the decoder is still given a codec, H.264.
    decoder_.reset(encoding_ ? encoding_->codec : VideoCodec::h264);
    decoder_.onFrameReady = [this] {
        ready_ = true;
        if (onReady) {
            onReady();
        }
    };
    decoder_.onSize = [this](QSize size) {
        size_ = size;
        if (onSize) {
            onSize(size);
        }
    };
}

void WorkspaceVideoStream::retire() {
    ready_ = false;
    decoder_.reset();
}

}  // namespace brimvale
