#include "utilities/model/recording_types.h"

#include <initializer_list>

namespace brimvale {

namespace {

template <typename Enum>
std::optional<Enum> caseOfRawValue(const QString& raw, std::initializer_list<Enum> cases) {
    for (const Enum value : cases) {
        if (rawValueOf(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

QString rawValueOf(RecordingResolution resolution) {
    return resolution == RecordingResolution::fullHD ? QStringLiteral("fullHD") : QStringLiteral("native");
}

std::optional<RecordingResolution> recordingResolutionFromRawValue(const QString& raw) {
    return caseOfRawValue(raw, {RecordingResolution::fullHD, RecordingResolution::native});
}

QString rawValueOf(UtilityImageFormat format) {
    return format == UtilityImageFormat::png ? QStringLiteral("png") : QStringLiteral("jpeg");
}

std::optional<UtilityImageFormat> utilityImageFormatFromRawValue(const QString& raw) {
    return caseOfRawValue(raw, {UtilityImageFormat::png, UtilityImageFormat::jpeg});
}

QString rawValueOf(UtilityMediaKind kind) {
    return kind == UtilityMediaKind::screenshot ? QStringLiteral("screenshot") : QStringLiteral("recording");
}

std::optional<UtilityMediaKind> utilityMediaKindFromRawValue(const QString& raw) {
    return caseOfRawValue(raw, {UtilityMediaKind::screenshot, UtilityMediaKind::recording});
}

QString rawValueOf(RecordingPhase phase) {
    switch (phase) {
        case RecordingPhase::idle:
            return QStringLiteral("idle");
        case RecordingPhase::preparing:
            return QStringLiteral("preparing");
        case RecordingPhase::recording:
            return QStringLiteral("recording");
        case RecordingPhase::paused:
            return QStringLiteral("paused");
        case RecordingPhase::stopping:
            return QStringLiteral("stopping");
        case RecordingPhase::failed:
            return QStringLiteral("failed");
    }
    return {};
}

bool isActive(RecordingPhase phase) {
    return phase != RecordingPhase::idle && phase != RecordingPhase::failed;
}

}  // namespace brimvale
