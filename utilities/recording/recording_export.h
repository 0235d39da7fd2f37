#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Turns the raw movie of a finished recording into the MPEG-4 file the user keeps: the streams
// copied when there is at most one audio track, the audio tracks mixed into one at equal volume
// when there are more. Runs on a queue of its own and continues on the main thread; nothing can
// cancel it. Never removes the raw movie. Throws RecordingError::media naming the raw movie as
// the kept file: "Could not prepare the video export." when the movie cannot be set up for
// export, FFmpeg's reason when it cannot be read or the new file cannot be written.
QCoro::Task<> exportRecording(QString rawPath, QString outputPath);

}  // namespace brimvale
