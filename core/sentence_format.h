#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace brimvale {

// Sentences written as an English format with numbered places ("Free at least %1 more in %2."),
// kept as their format and values so they can be said again in another language.

// The format with "%1" to "%9" replaced by the values, in one pass: a value is never read as a
// format. A place without its value stays as written.
QString fillSentence(const QString& format, const QStringList& values);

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
