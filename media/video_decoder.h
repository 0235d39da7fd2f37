#pragma once

#include "link/wire/video_codec.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTimer;

namespace brimvale {

class H26xDecoder;

// The controlling side's decoder of one stream: takes the bare Annex-B payload of each video
// packet (its stream identifier already removed), keeps the stream's parameter sets, and hands
// every decoded picture to `onFrame` at once, with no buffering or reordering. Main thread.
class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // True when the frame went to the codec. Payloads before the first keyframe, payloads of
    // parameter sets alone and payloads the codec rejects return false; a rejected one asks for
    // a keyframe.
    bool decode(const QByteArray& payload);

    // Forgets the parameter sets and the pictures; a new stream starts with its keyframe.
    void reset();
    void reset(VideoCodec codec);

    VideoCodec codec() const { return codec_; }
    // The latest decoded picture; null before the first.
    const QImage& latestImage() const { return latest_; }

    // Once when the first picture after a reset is shown.
    std::function<void()> onFrameReady;
    // The picture size in pixels, at the first picture of each new set of parameter sets.
    std::function<void(QSize)> onSize;
    // The owner asks the host for a keyframe: the codec rejected data, or nothing was shown
    // within about 5 seconds of the first accepted frame.
    std::function<void()> onNeedsKeyframe;
    // Every decoded picture, in order.
    std::function<void(const QImage&)> onFrame;

private:
    bool rebuildFormat();
    void startWatch();
    void watchEnded();
    void requestKeyframe();

    VideoCodec codec_ = VideoCodec::h264;
    std::map<int, QByteArray> parameterSets_;
    std::optional<QByteArray> format_;  // the parameter sets in use, in Annex-B form
    std::unique_ptr<H26xDecoder> codecDecoder_;
    bool formatSent_ = false;  // the codec has been given the sets of `format_`
    bool sizePending_ = false;
    bool reportedReady_ = false;
    QImage latest_;
    std::unique_ptr<QTimer> readyWatch_;
};

}  // namespace brimvale
