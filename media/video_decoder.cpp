/*
 * Turns Annex-B payloads into pictures. decode() splits a payload into parameter sets, which are
 * remembered, and frame data, which goes to the codec. Changed sets open a new codec through
 * rebuildFormat(), while a refused frame drops the codec and asks for a keyframe. In both cases
 * `formatSent_` turns false, so the next frame carries the stored sets in front. A timer covers
 * the time until the first picture.
 */
#include "media/video_decoder.h"

#include "link/wire/packet_framing.h"
#include "media/media_logging.h"
#include "media/video_payload.h"
#include "platform/video/h26x_decoder.h"
#include "platform/video/video_error.h"

#include <QTimer>

#include <algorithm>

namespace brimvale {
namespace {

// The length is given because the bytes contain zeros; the data is not copied, which a literal
// allows.
const QByteArray kFourByteStartCode = QByteArray::fromRawData("\x00\x00\x00\x01", 4);
constexpr std::chrono::milliseconds kFirstFrameDeadline{5000};

}  // namespace

VideoDecoder::VideoDecoder() : readyWatch_(std::make_unique<QTimer>()) {
    readyWatch_->setSingleShot(true);
    readyWatch_->setInterval(kFirstFrameDeadline);
    QObject::connect(readyWatch_.get(), &QTimer::timeout, [this] { watchEnded(); });
}

// Defined here because the header only declares H26xDecoder and QTimer, and destroying them needs
// the full types.
VideoDecoder::~VideoDecoder() = default;

// Callbacks and the codec kind survive a reset.
void VideoDecoder::reset() {
    readyWatch_->stop();
    reportedReady_ = false;
    parameterSets_.clear();
    format_.reset();
    codecDecoder_.reset();
    formatSent_ = false;
    sizePending_ = false;
    latest_ = QImage();
}

void VideoDecoder::reset(VideoCodec codec) {
    reset();
    codec_ = codec;
}

bool VideoDecoder::decode(const QByteArray& payload) {
    const std::vector<int>& setTypes = parameterSetTypes(codec_);
    bool setsChanged = false;
    QByteArray frame;
    for (const QByteArray& unit : annexBUnits(payload)) {
        const int type = nalUnitType(codec_, static_cast<unsigned char>(unit.at(0)));
        if (std::find(setTypes.begin(), setTypes.end(), type) != setTypes.end()) {
            // Sets repeated unchanged, as before a later keyframe, must not cost a new codec.
            if (parameterSets_[type] != unit) {
                parameterSets_[type] = unit;
                setsChanged = true;
            }
            continue;
        }
        // Units come without start codes, so three-byte ones end up as four-byte ones here.
        frame += kFourByteStartCode;
        frame += unit;
    }
    // Runs for a payload of sets alone too: the format is ready before its first frame comes.
    if ((!format_ || setsChanged) && !rebuildFormat()) {
        return false;
    }
    if (!format_ || frame.isEmpty()) {
        return false;
    }
    if (!codecDecoder_) {
        // The last frame was refused: a fresh codec, which waits for the next keyframe.
        try {
            codecDecoder_ = H26xDecoder::open(codec_ == VideoCodec::hevc ? VideoCodecKind::hevc : VideoCodecKind::h264);
        } catch (const VideoError& error) {
            qCWarning(lcVideoDecoder) << "no decoder:" << error.message();
            return false;
        }
        formatSent_ = false;
    }
    // A fresh codec learns the sets in front of the first frame it gets.
    const QByteArray accessUnit = formatSent_ ? frame : *format_ + frame;
    std::optional<QImage> picture;
    try {
        picture = codecDecoder_->decode(accessUnit);
    } catch (const VideoError& error) {
        qCDebug(lcVideoDecoder) << "frame refused:" << error.message();
        // The codec's state is suspect: start it afresh from the next keyframe.
        codecDecoder_.reset();
        formatSent_ = false;
        requestKeyframe();
        return false;
    }
    formatSent_ = true;
    // The codec took the frame but has no picture yet, which still counts as accepted.
    if (!picture) {
        startWatch();
        return true;
    }
    latest_ = *picture;
    // The owner learns a new size before it gets the first picture of that size.
    if (sizePending_) {
        sizePending_ = false;
        if (onSize) {
            onSize(latest_.size());
        }
    }
    if (onFrame) {
        onFrame(latest_);
    }
    if (!reportedReady_) {
        reportedReady_ = true;
        readyWatch_->stop();
        if (onFrameReady) {
            onFrameReady();
        }
    }
    return true;
}

// Tells whether a format is usable, not whether it is new: with a set still missing, an earlier
// format stays in use and the result is true.
bool VideoDecoder::rebuildFormat() {
    QByteArray sets;
    for (const int type : parameterSetTypes(codec_)) {
        const auto found = parameterSets_.find(type);
        if (found == parameterSets_.end() || found->second.isEmpty()) {
            return format_.has_value();
        }
        sets += kFourByteStartCode;
        sets += found->second;
    }
    // Opened aside, so that a failure leaves the running codec and its format untouched.
    std::unique_ptr<H26xDecoder> fresh;
    try {
        fresh = H26xDecoder::open(codec_ == VideoCodec::hevc ? VideoCodecKind::hevc : VideoCodecKind::h264);
    } catch (const VideoError& error) {
        qCWarning(lcVideoDecoder) << "no decoder:" << error.message();
        return format_.has_value();  // the previous format, if any, stays in use
    }
    // A new format flushes what the old one showed.
    codecDecoder_ = std::move(fresh);
    format_ = sets;
    formatSent_ = false;
    sizePending_ = true;
    return true;
}

void VideoDecoder::startWatch() {
    // Later frames do not push the deadline back. Once it has passed, the next accepted frame
    // without a picture starts it again.
    if (!reportedReady_ && !readyWatch_->isActive()) {
        readyWatch_->start();
    }
}

void VideoDecoder::watchEnded() {
    if (!reportedReady_) {
        requestKeyframe();
    }
}

void VideoDecoder::requestKeyframe() {
    if (onNeedsKeyframe) {
        onNeedsKeyframe();
    }
}

}  // namespace brimvale
