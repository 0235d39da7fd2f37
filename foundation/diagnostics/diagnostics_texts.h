/*
 * Holds the texts as plain literals and turns them into translated text at the moment of display.
 * The markers leave a literal unchanged, so the constants stay English and a caller has to pass
 * them through localized(), or call eventsSaved() for the count. Because the lookup happens at
 * each call, a text already shown has to be requested again after a change of language.
 */
#pragma once

#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>

// Every user-visible English text of the connection diagnostics screen, each marked for the
// string extraction. The English text is its own key, looked up in the app language when shown.
namespace brimvale::diagnostics_texts {

inline constexpr const char* kTitle = QT_TRANSLATE_NOOP("Localizable", "Connection diagnostics");
inline constexpr const char* kDone = QT_TRANSLATE_NOOP("Localizable", "Done");
inline constexpr const char* kIntroduction = QT_TRANSLATE_NOOP(
    "Localizable",
    "Start recording on both devices, try the connection, then export a file from each device.");
inline constexpr const char* kRecordingOn = QT_TRANSLATE_NOOP("Localizable", "Recording connection events");
inline constexpr const char* kRecordingOff = QT_TRANSLATE_NOOP("Localizable", "Recording is off");
// "%lld" stands for the number of events.
inline constexpr const char* kEventsSaved = QT_TRANSLATE_N_NOOP("Localizable", "%lld events saved");
inline constexpr const char* kStopRecording = QT_TRANSLATE_NOOP("Localizable", "Stop recording");
inline constexpr const char* kStartRecording = QT_TRANSLATE_NOOP("Localizable", "Start recording");
inline constexpr const char* kStartNewRecording = QT_TRANSLATE_NOOP("Localizable", "Start new recording");
// The ellipsis is one non-ASCII character, so this literal has to be read as UTF-8, as localized()
// does.
inline constexpr const char* kExport = QT_TRANSLATE_NOOP("Localizable", "Export diagnostics…");
// The limits are written into the sentence and not taken from constants, so a change to the
// recording time, the event count or the retention means editing this text. Any edit also changes
// the lookup key, and existing translations have to follow.
inline constexpr const char* kRetention = QT_TRANSLATE_NOOP(
    "Localizable",
    "Recording stops after 30 minutes. Up to 6,000 recent events are kept locally for 24 hours and "
    "survive an app restart. Starting a new recording replaces the previous one.");
// Tells the user what an export holds, so a change to the recorded fields has to be checked
// against it.
inline constexpr const char* kPrivacy = QT_TRANSLATE_NOOP(
    "Localizable",
    "Exports include connection timing, network interface types and path checks. Network addresses are "
    "replaced with tags. Passwords, sign-in tokens, authorization codes and screen contents are excluded. "
    "Files are shared only when you export them.");
inline constexpr const char* kStorageError = QT_TRANSLATE_NOOP(
    "Localizable", "The recording could not be saved locally. Export it before quitting the app.");
inline constexpr const char* kDeleteRecording = QT_TRANSLATE_NOOP("Localizable", "Delete recording");
inline constexpr const char* kDeleteConfirmation = QT_TRANSLATE_NOOP("Localizable", "Delete this recording?");
inline constexpr const char* kNothingToExport = QT_TRANSLATE_NOOP(
    "Localizable", "There is no recent recording to export. Start a new recording and try again.");
inline constexpr const char* kExportFailed = QT_TRANSLATE_NOOP(
    "Localizable", "Could not export the recording. Please choose another location and try again.");
inline constexpr const char* kExported =
    QT_TRANSLATE_NOOP("Localizable", "Diagnostics exported. Share the files from both devices together.");
inline constexpr const char* kCancel = QT_TRANSLATE_NOOP("Localizable", "Cancel");

inline QString localized(const QString& english) {
    return localizedStringForAppLanguage(english);
}

// Decodes as UTF-8 and hands over to the QString overload, so both forms share one lookup.
inline QString localized(const char* english) {
    return localized(QString::fromUtf8(english));
}

// The count is used twice: first to choose the plural form in the app language, then to fill the
// placeholder in the chosen text. In English, 42 gives "42 events saved".
inline QString eventsSaved(std::int64_t count) {
    return formatLocalized(localizedCountForAppLanguage(QString::fromUtf8(kEventsSaved), count),
                           {LocalizedArgument(count)});
}

}  // namespace brimvale::diagnostics_texts
