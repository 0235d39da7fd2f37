#pragma once

#include <QString>

// Every user-visible English text of the connection diagnostics screen. The English text is its
// own localisation key; localized() is where the lookup by the app language goes.
namespace brimvale::diagnostics_texts {

inline constexpr const char* kTitle = "Connection diagnostics";
inline constexpr const char* kDone = "Done";
inline constexpr const char* kIntroduction =
    "Start recording on both devices, try the connection, then export a file from each device.";
inline constexpr const char* kRecordingOn = "Recording connection events";
inline constexpr const char* kRecordingOff = "Recording is off";
// "%lld" stands for the number of events.
inline constexpr const char* kEventsSaved = "%lld events saved";
inline constexpr const char* kStopRecording = "Stop recording";
inline constexpr const char* kStartRecording = "Start recording";
inline constexpr const char* kStartNewRecording = "Start new recording";
inline constexpr const char* kExport = "Export diagnostics\u2026";
inline constexpr const char* kRetention =
    "Recording stops after 30 minutes. Up to 6,000 recent events are kept locally for 24 hours and survive "
    "an "
    "app restart. Starting a new recording replaces the previous one.";
inline constexpr const char* kPrivacy =
    "Exports include connection timing, network interface types and path checks. Network addresses are "
    "replaced with tags. Passwords, sign-in tokens, authorization codes and screen contents are excluded. "
    "Files are shared only when you export them.";
inline constexpr const char* kStorageError =
    "The recording could not be saved locally. Export it before quitting the app.";
inline constexpr const char* kDeleteRecording = "Delete recording";
inline constexpr const char* kDeleteConfirmation = "Delete this recording?";
inline constexpr const char* kNothingToExport =
    "There is no recent recording to export. Start a new recording and try again.";
inline constexpr const char* kExportFailed =
    "Could not export the recording. Please choose another location and try again.";
inline constexpr const char* kExported = "Diagnostics exported. Share the files from both devices together.";
inline constexpr const char* kCancel = "Cancel";

// The text for the app's language. Until the app has translation tables this is the English
// text itself, which is what a key without a translation shows.
inline QString localized(const char* english) {
    return QString::fromUtf8(english);
}

inline QString localized(const QString& english) {
    return english;
}

}  // namespace brimvale::diagnostics_texts
