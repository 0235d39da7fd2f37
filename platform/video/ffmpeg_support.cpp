#include "platform/video/ffmpeg_support.h"

#include "platform/video/video_error.h"

#include <QString>

extern "C" {
#include <libavutil/log.h>
}

namespace brimvale::ffmpeg {

void quietLibraries() {
    // The codecs' own statistics and banners would flood every log; errors still come through.
    static const bool once = [] {
        av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)once;
}

QString statusText(int status) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, text, sizeof text);
    return QString::fromUtf8(text);
}

void check(int status, const char* call) {
    if (status >= 0) {
        return;
    }
    throw VideoError(QStringLiteral("%1 failed: %2").arg(QLatin1String(call), statusText(status)));
}

}  // namespace brimvale::ffmpeg
