#pragma once

#include "foundation/localization/localized_text.h"

#include <QString>

namespace brimvale {

class Error;

// Core's sentences for a file that could not be written or read (FileError and the store files'
// failures) said in the app's language, for a page that shows them. Main thread.

// A file that could not be written, with the cause in our words where we have them (from `code`,
// the errno, and the file's folder); the system's own words stand only for a cause we do not name.
QString fileNotWrittenSentence(const QString& path, int code);
// The same sentence kept for a page to say later, in the language it shows then; the cause is
// judged now, while the folder is as it was when the write failed.
LocalizedText fileNotWrittenText(const QString& path, int code);

// A file that could not be read, with the cause in our words where we have them (from `code`,
// the errno: missing, not permitted, a folder, a disk error); the system's own words otherwise.
QString fileNotReadSentence(const QString& path, int code);
LocalizedText fileNotReadText(const QString& path, int code);

// `error`'s sentence in the app's language where it is one of core's file sentences; any other
// failure keeps its own words.
QString fileErrorSentence(const Error& error);
LocalizedText fileErrorText(const Error& error);

// The same for a sentence kept without its error: a write failure keeps the system's words for
// its cause, as its errno is gone.
QString fileErrorSentence(const QString& sentence);
LocalizedText fileErrorText(const QString& sentence);

}  // namespace brimvale
