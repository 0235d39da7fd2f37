/*
 * Small helpers around FFmpeg: one sets the log level, two turn a status into text or an
 * exception, and one describes a codec's threading for people to read.
 */
#include "platform/video/ffmpeg_support.h"

#include "platform/video/video_error.h"

#include <QString>

extern "C" {
#include <libavutil/log.h>
}

namespace brimvale::ffmpeg {

// The level holds for the whole process. The static initialiser runs once even when several
// threads call at the same time, and later calls change nothing.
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

QString threadingOf(const AVCodecContext& context) {
    const QString name = context.codec != nullptr ? QString::fromLatin1(context.codec->name) : QStringLiteral("codec");
    const QString count = context.thread_count == 0 ? QStringLiteral("auto") : QString::number(context.thread_count);
    QString kind = QStringLiteral("none");
    // The active type is known only once the codec is open. A codec that runs its own threads
    // reports neither slice nor frame, so its capability flag is asked last.
    if (context.active_thread_type == FF_THREAD_SLICE) {
        kind = QStringLiteral("slice");
    } else if (context.active_thread_type == FF_THREAD_FRAME) {
        kind = QStringLiteral("frame");
    } else if (context.codec != nullptr && (context.codec->capabilities & AV_CODEC_CAP_OTHER_THREADS) != 0) {
        kind = QStringLiteral("own");
    }
    return name + QLatin1Char(' ') + kind + QString::fromUtf8(" \u00d7 ") + count;
}

}  // namespace brimvale::ffmpeg
