/*
 * Builds the text of a recording failure from its kind, in English when the error is made and in
 * the app language when localizedDescription() is called. Both go through describe(), which starts
 * from a fixed sentence and, for media and startFailed, adds the media layer's reason and the path
 * of a kept recording. QT_TRANSLATE_NOOP only marks the sentences for translation and leaves them
 * as they are, so one string serves as English text and as lookup key.
 */
#include "utilities/recording/recording_error.h"

#include "foundation/localization/localized_string.h"
#include "foundation/localization/sentences_in_a_row.h"

#include <QtGlobal>

namespace brimvale {

namespace {

// The switch has no default, so a compiler that checks enum switches can point out a new Kind
// without a sentence. The return after it covers a value outside the enum.
const char* sentenceOf(RecordingError::Kind kind) {
    switch (kind) {
        case RecordingError::Kind::media:
            return QT_TRANSLATE_NOOP("Localizable", "Could not finish the recording.");
        case RecordingError::Kind::microphonePermissionDenied:
            return QT_TRANSLATE_NOOP(
                "Localizable",
                "Allow Microphone access in System Settings, or continue without the microphone.");
        case RecordingError::Kind::microphoneUnavailable:
            return QT_TRANSLATE_NOOP(
                "Localizable",
                "The selected microphone is unavailable. Select another microphone or continue without it.");
        case RecordingError::Kind::screenPermissionDenied:
            return QT_TRANSLATE_NOOP("Localizable",
                                     "Allow Screen Recording access in System Settings, then try again.");
        case RecordingError::Kind::targetUnavailable:
            return QT_TRANSLATE_NOOP("Localizable", "The selected window or display is no longer available.");
        case RecordingError::Kind::alreadyRecording:
            return QT_TRANSLATE_NOOP("Localizable", "A recording is already in progress.");
        case RecordingError::Kind::unsupportedResolution:
            return QT_TRANSLATE_NOOP("Localizable",
                                     "This recording size is not supported. Choose 1080p and try again.");
        case RecordingError::Kind::startFailed:
            return QT_TRANSLATE_NOOP("Localizable", "Could not start the recording.");
        case RecordingError::Kind::noSpaceToStart:
            return QT_TRANSLATE_NOOP(
                "Localizable",
                "Could not start the recording because the disk is full. Free some space "
                "on it, then record again.");
        case RecordingError::Kind::noVideo:
            return QT_TRANSLATE_NOOP(
                "Localizable", "No video frames were captured. Check Screen Recording access and try again.");
    }
    return "";
}

const char* const kKeptAt = QT_TRANSLATE_NOOP("Localizable", "Your temporary recording is kept at:");

QString text(const char* key, bool localized) {
    return localized ? localizedStringForAppLanguage(QString::fromUtf8(key)) : QString::fromUtf8(key);
}

// A media layer's reason ("the movie cannot be started: …") read as a sentence of its own after ours.
QString asSentence(QString reason) {
    reason = reason.trimmed();
    // Has to come before the first character is touched, since an empty string has none.
    if (reason.isEmpty()) {
        return reason;
    }
    reason[0] = reason[0].toUpper();
    // U+3002 is the full stop of Chinese and Japanese, so a translated reason that ends with it
    // gets no second one. "the disk is full" becomes "The disk is full."
    if (!reason.endsWith(QLatin1Char('.')) && !reason.endsWith(QChar(0x3002))) {
        reason += QLatin1Char('.');
    }
    return reason;
}

}  // namespace

RecordingError::RecordingError(Kind kind) : RecordingError(kind, QString(), std::nullopt) {}

// The base class is initialised before the members, so describe() reads both strings before they
// are moved from.
RecordingError::RecordingError(Kind kind, QString mediaMessage, std::optional<QString> recoveryPath)
    : Error(describe(kind, mediaMessage, recoveryPath, false)),
      kind_(kind),
      mediaMessage_(std::move(mediaMessage)),
      recoveryPath_(std::move(recoveryPath)) {}

RecordingError RecordingError::media(QString message, std::optional<QString> recoveryPath) {
    return RecordingError(Kind::media, std::move(message), std::move(recoveryPath));
}

RecordingError RecordingError::startFailed(QString message) {
    return RecordingError(Kind::startFailed, std::move(message), std::nullopt);
}

QString RecordingError::describe(Kind kind, const QString& mediaMessage,
                                 const std::optional<QString>& recoveryPath, bool localized) {
    // The other kinds are a fixed sentence alone; a reason or path given with them would not show
    // in the text.
    if (kind != Kind::media && kind != Kind::startFailed) {
        return text(sentenceOf(kind), localized);
    }
    // The reason is translated first and shaped into a sentence afterwards, because the message as
    // it came is the lookup key: a capital or full stop added earlier would miss the translation.
    QString description =
        sentencesInARow(text(sentenceOf(kind), localized),
                        asSentence(localized ? localizedStringForAppLanguage(mediaMessage) : mediaMessage));
    // The path goes last, on a line of its own and with no full stop after it, so it can be copied
    // as it stands.
    if (recoveryPath) {
        description += QLatin1Char('\n') + text(kKeptAt, localized) + QLatin1Char(' ') + *recoveryPath;
    }
    return description;
}

QString RecordingError::localizedDescription() const {
    return describe(kind_, mediaMessage_, recoveryPath_, true);
}

}  // namespace brimvale
