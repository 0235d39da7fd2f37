/*
 * Picks a codec when constructed and then turns pictures into packet payloads. The constructor
 * plans and opens each candidate in turn, and the first that opens decides the codec, the encoding
 * and the payload builder together. After that, codec errors in encode() become status values
 * instead of exceptions.
 */
#include "media/video_encoder.h"

#include "link/wire/tolm_error.h"
#include "media/media_logging.h"
#include "media/video_encoding_plan.h"
#include "platform/video/h26x_encoder.h"
#include "platform/video/video_error.h"

namespace brimvale {

VideoEncoder::VideoEncoder(const SessionConfiguration& configuration, bool preferHEVC, bool adaptive,
                           double sourceWidth, double sourceHeight)
    : framesPerSecond_(configuration.framesPerSecond) {
    std::vector<VideoCodec> candidates;
    if (preferHEVC) {
        candidates.push_back(VideoCodec::hevc);
    }
    candidates.push_back(VideoCodec::h264);
    for (const VideoCodec codec : candidates) {
        // The plan depends on the codec (HEVC's lower rate, H.264's size cap).
        const VideoEncoding plan = planVideoEncoding(configuration, codec, adaptive, sourceWidth, sourceHeight);
        try {
            codec_ = H26xEncoder::open(
                {codec == VideoCodec::hevc ? VideoCodecKind::hevc : VideoCodecKind::h264,
                 QSize(static_cast<int>(plan.width), static_cast<int>(plan.height)),
                 static_cast<int>(configuration.framesPerSecond), plan.targetBitRate});
        } catch (const VideoError& error) {
            qCWarning(lcDesktopVideo) << "encoder" << rawValue(codec) << "did not open:" << error.message();
            continue;
        }
        // Set only after the codec has opened, so encoding() never describes a candidate that
        // failed.
        encoding_ = plan;
        payloads_ = std::make_unique<VideoPayloadBuilder>(codec);
        return;
    }
    throw TolmError(QStringLiteral("Could not start the Mac video encoder."));
}

// Needs the full type of H26xEncoder, which the header only declares.
VideoEncoder::~VideoEncoder() = default;

VideoEncoder::Encoded VideoEncoder::encode(const VideoPicture& picture, bool forceKeyframe) {
    std::optional<H26xEncodedFrame> frame;
    try {
        frame = codec_->encode(picture, forceKeyframe);
    } catch (const VideoError& error) {
        qCWarning(lcDesktopVideo) << "encoding failed:" << error.message();
        return {kSubmissionFailedStatus, std::nullopt};
    }
    // The codec held the picture back. Status 0 therefore does not promise a payload; callers must
    // look at both.
    if (!frame) {
        return {0, std::nullopt};
    }
    std::optional<QByteArray> payload = payloads_->build(frame->annexB, frame->keyframe);
    if (!payload) {
        return {kMalfunctionStatus, std::nullopt};
    }
    return {0, std::move(payload)};
}

// encoding() keeps the planned rate even after the codec has taken a new one.
int VideoEncoder::setTargetBitRate(std::int64_t bitsPerSecond) {
    return codec_->setBitRate(bitsPerSecond) ? 0 : kRateNotChangedStatus;
}

}  // namespace brimvale
