#pragma once

#include "core/error.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

namespace brimvale {

// Why a file could not be taken into a comparison.
enum class TextDiffFileError { tooLarge, notText, unreadable };

// The sentence shown for each case, in English; callers look it up for the app language.
const char* sentenceKey(TextDiffFileError error);

// Thrown by the loader; message() is the English sentence of the case.
class TextDiffFileFailure : public Error {
public:
    explicit TextDiffFileFailure(TextDiffFileError error);
    TextDiffFileError error() const { return error_; }

private:
    TextDiffFileError error_;
};

// Files and buffers of at most this many bytes are compared.
inline constexpr qsizetype kComparisonFileLimit = 10'485'760;
// How many leading bytes are searched for a NUL byte.
inline constexpr qsizetype kNulProbeLength = 8192;

// The text of a file, read whole (mapped where possible). A folder is notText; a size the file
// system reports above the limit is tooLarge before anything is read; a failed read is
// unreadable. Throws TextDiffFileFailure. Safe on any thread.
QString loadComparisonText(const QString& path);

// The text of a file's bytes: UTF-16 after a byte-order mark, else (without a NUL in the first
// 8192 bytes) UTF-8 without its byte-order mark, else an encoding uchardet recognises, converted
// strictly: a byte sequence the encoding does not define fails with notText, never with a
// replacement character. Throws TextDiffFileFailure.
QString decodeComparisonText(const QByteArray& bytes);

}  // namespace brimvale
