#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace brimvale {

// Sentences written as an English format with numbered places ("Free at least %1 more in %2."),
// kept as their format and values so they can be said again in another language.

// The format with "%1" to "%9" replaced by the values, in one pass: a value is never read as a
// format. A place without its value stays as written. A space of the format beside a place goes
// where Chinese sets none (spaceGoesBetween), so "收到 %1 后" reads "收到 256 字节后".
QString fillSentence(const QString& format, const QStringList& values);

// Chinese sets no space between a unit and the next character, nor after a full stop: whether a
// space that a format leaves between `before` and `after` (where a value meets the format's text)
// goes. True after Chinese punctuation, and between a Chinese character and another or a Chinese
// punctuation mark; a space beside a Latin word or a digit stays.
bool spaceGoesBetween(QChar before, QChar after);

// Appends, for a formatter, `value` to `filled` or a space of the format before `next` (the
// format's next character, or the first of the value that follows), dropping the format's space
// beside a value where spaceGoesBetween says so. `spaceFromFormat` tells whether `filled` ends
// with a space the format left; `afterValue` whether it ends with a value.
void appendValue(QString& filled, const QString& value, bool spaceFromFormat);
bool keepsFormatSpace(const QString& filled, bool afterValue, QChar next);

// The values that make `text` out of `format`, when it is that format filled; nullopt otherwise.
// A place matches any text of one character or more.
std::optional<QStringList> matchSentence(const QString& text, const QString& format);

struct MatchedSentence {
    QString format;
    QStringList values;
};
// The first of `formats` that `text` fills.
std::optional<MatchedSentence> matchSentence(const QString& text, std::span<const char* const> formats);

}  // namespace brimvale
