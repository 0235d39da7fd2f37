#include "utilities/recording/recording_export.h"

#include "platform/dispatch/main_thread.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/video/movie_export.h"
#include "utilities/recording/recording_error.h"

#include <QtGlobal>

#include <optional>

namespace brimvale {
namespace {

SerialQueue& exportQueue() {
    static SerialQueue queue(QStringLiteral("com.brimvale.utilities.recording.export"));
    return queue;
}

}  // namespace

QCoro::Task<> exportRecording(QString rawPath, QString outputPath) {
    co_await exportQueue().schedule();
    std::optional<MovieExportError> failure;
    try {
        exportMovieToMp4(rawPath, outputPath);
    } catch (const MovieExportError& error) {
        failure = error;
    }
    co_await onMain();
    if (!failure) {
        co_return;
    }
    // A movie that cannot be read is a damaged recording: its own reason says more than the
    // general sentence would.
    if (failure->stage() == MovieExportError::Stage::prepare) {
        throw RecordingError::media(
            QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Could not prepare the video export.")), rawPath);
    }
    throw RecordingError::media(failure->message(), rawPath);
}

}  // namespace brimvale
