#pragma once

#include "core/error.h"

#include <QString>

#include <optional>

namespace brimvale {

// Every way a recording can fail. message() is the English description; localizedDescription()
// is what screens show, in the app language.
class RecordingError : public Error {
public:
    enum class Kind {
        media,
        microphonePermissionDenied,
        microphoneUnavailable,
        screenPermissionDenied,
        targetUnavailable,
        alreadyRecording,
        unsupportedResolution,
        noVideo,
        // The movie could not be made: nothing was recorded. `mediaMessage` says why.
        startFailed,
        // The movie's disk is full before the recording began.
        noSpaceToStart,
    };

    explicit RecordingError(Kind kind);
    // A failure of the media pipeline; `message` is an English sentence that is also its key, and
    // `recoveryPath` the raw recording kept for the user, if any.
    static RecordingError media(QString message, std::optional<QString> recoveryPath = std::nullopt);
    // The movie file could not be made; `message` says why, as media() takes it.
    static RecordingError startFailed(QString message);

    Kind kind() const noexcept { return kind_; }
    const QString& mediaMessage() const noexcept { return mediaMessage_; }
    const std::optional<QString>& recoveryPath() const noexcept { return recoveryPath_; }

    QString localizedDescription() const;

private:
    RecordingError(Kind kind, QString mediaMessage, std::optional<QString> recoveryPath);
    static QString describe(Kind kind, const QString& mediaMessage,
                            const std::optional<QString>& recoveryPath, bool localized);

    Kind kind_;
    QString mediaMessage_;
    std::optional<QString> recoveryPath_;
};

}  // namespace brimvale
