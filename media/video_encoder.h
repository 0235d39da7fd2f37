#pragma once

#include "link/wire/session_configuration.h"
#include "link/wire/video_encoding.h"
#include "media/video_payload.h"
#include "platform/video/video_picture.h"

#include <QByteArray>

#include <memory>
#include <optional>

namespace brimvale {

class H26xEncoder;

// The encoder of one host stream: plans the encoding for the source, opens the first codec that
// takes it (HEVC first when preferred, then H.264) and turns each picture into the payload of one
// video packet. Used on the stream's thread; made on the caller's.
class VideoEncoder {
public:
    static constexpr int kMalfunctionStatus = -12912;      // a frame came out but is unusable
    static constexpr int kSubmissionFailedStatus = -12902;  // the codec failed on the picture
    static constexpr int kRateNotChangedStatus = -12900;    // the codec keeps its rate while running

    struct Encoded {
        int status = 0;
        std::optional<QByteArray> payload;  // none when the frame was held back or failed
    };

    // Throws TolmError "Could not start the Mac video encoder." when no codec opens.
    VideoEncoder(const SessionConfiguration& configuration, bool preferHEVC, bool adaptive, double sourceWidth,
                 double sourceHeight);
    ~VideoEncoder();

    const VideoEncoding& encoding() const { return encoding_; }
    std::int64_t framesPerSecond() const { return framesPerSecond_; }

    Encoded encode(const VideoPicture& picture, bool forceKeyframe);
    // 0 when the codec takes the new average rate (and its limit), else a failure status and the
    // previous rate stays.
    int setTargetBitRate(std::int64_t bitsPerSecond);

private:
    VideoEncoding encoding_;
    std::int64_t framesPerSecond_ = 30;
    std::unique_ptr<H26xEncoder> codec_;
    std::unique_ptr<VideoPayloadBuilder> payloads_;
};

}  // namespace brimvale
