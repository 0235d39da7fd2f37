#pragma once

#include "link/wire/video_encoding.h"
#include "media/video_decoder.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace brimvale {

// The decoded video of one App Split workspace on a host that streams every workspace at once:
// frames of its generation arrive here with their 4-byte prefix removed.
class WorkspaceVideoStream {
public:
    WorkspaceVideoStream(QString id, std::uint32_t generation, std::optional<VideoEncoding> encoding);

    const QString& id() const { return id_; }
    std::uint32_t generation() const { return generation_; }
    const std::optional<VideoEncoding>& encoding() const { return encoding_; }
    VideoDecoder& decoder() { return decoder_; }
    QSize size() const { return size_; }
    bool ready() const { return ready_; }

    // Retired or interrupted: not ready, and the decoder starts over at the next keyframe.
    void retire();

    // The first picture is shown; the picture size changed.
    std::function<void()> onReady;
    std::function<void(QSize)> onSize;

private:
    QString id_;
    std::uint32_t generation_;
    std::optional<VideoEncoding> encoding_;
    VideoDecoder decoder_;
    QSize size_;
    bool ready_ = false;
};

}  // namespace brimvale
