#pragma once

#include "utilities/model/capture_target.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace brimvale {

// The output size of a recording: `fullHD` scales down to fit 1920 × 1080, never up; `native`
// keeps the captured pixel size.
enum class RecordingResolution { fullHD, native };

// The file format of a screenshot.
enum class UtilityImageFormat { png, jpeg };

// What a capture history entry holds.
enum class UtilityMediaKind { screenshot, recording };

QString rawValueOf(RecordingResolution resolution);
std::optional<RecordingResolution> recordingResolutionFromRawValue(const QString& raw);
QString rawValueOf(UtilityImageFormat format);
std::optional<UtilityImageFormat> utilityImageFormatFromRawValue(const QString& raw);
QString rawValueOf(UtilityMediaKind kind);
std::optional<UtilityMediaKind> utilityMediaKindFromRawValue(const QString& raw);

// What one recording is asked to do; never stored.
struct RecordingRequest {
    CaptureTarget target;
    bool showsCursor = true;
    bool capturesSystemAudio = true;
    bool capturesMicrophone = false;
    std::optional<QString> microphoneID;  // a PulseAudio source name; absent: the default source
    RecordingResolution resolution = RecordingResolution::fullHD;
    int framesPerSecond = 30;

    friend bool operator==(const RecordingRequest&, const RecordingRequest&) = default;
};

// A finished recording.
struct RecordingOutput {
    QString path;
    double duration = 0;  // seconds
    QSizeF pixelSize;
    int pictures = 0;  // in the movie: new ones as the screen changes, a still screen's repeated
};

// The state of the recording service.
enum class RecordingPhase { idle, preparing, recording, paused, stopping, failed };

QString rawValueOf(RecordingPhase phase);
// Whether a recording is under way: every phase but idle and failed.
bool isActive(RecordingPhase phase);

}  // namespace brimvale
