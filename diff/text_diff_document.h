#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace brimvale {

// The kind of line break a text uses; the raw values are also the names shown.
enum class TextDiffLineEnding { lf, crlf, cr, mixed };

// "LF", "CRLF", "CR" or "Mixed".
QString rawValue(TextDiffLineEnding ending);
// Exactly one of the four raw values (letter case counts); none for anything else.
std::optional<TextDiffLineEnding> lineEndingFromRawValue(QStringView rawValue);

// One side of a comparison after it was cut into lines. Only CR and LF break lines: a CR LF
// pair is one break; a lone CR and a lone LF are one each. Text after the last break is a final
// line only when it is not empty.
struct TextDiffDocument {
    std::vector<QString> lines;
    // Absent when the text holds no break; mixed when two or three kinds occur.
    std::optional<TextDiffLineEnding> lineEnding;
    // True when there is a line and the text ends with a break.
    bool endsWithNewline = false;

    static TextDiffDocument parsing(QStringView text);
    // The same, each line sharing `text`'s buffer instead of a copy of its own: the copies of two
    // million short lines took 90 MB beside the text. A line changed later is copied then, as
    // any shared string is; the buffer lives as long as one of its lines.
    static TextDiffDocument parsing(const QString& text);

    friend bool operator==(const TextDiffDocument&, const TextDiffDocument&) = default;
};

}  // namespace brimvale
