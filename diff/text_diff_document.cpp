#include "diff/text_diff_document.h"

namespace brimvale {

QString rawValue(TextDiffLineEnding ending) {
    switch (ending) {
        case TextDiffLineEnding::lf:
            return QStringLiteral("LF");
        case TextDiffLineEnding::crlf:
            return QStringLiteral("CRLF");
        case TextDiffLineEnding::cr:
            return QStringLiteral("CR");
        case TextDiffLineEnding::mixed:
            return QStringLiteral("Mixed");
    }
    return {};
}

std::optional<TextDiffLineEnding> lineEndingFromRawValue(QStringView rawValue) {
    for (const auto ending : {TextDiffLineEnding::lf, TextDiffLineEnding::crlf, TextDiffLineEnding::cr,
                              TextDiffLineEnding::mixed}) {
        if (rawValue == brimvale::rawValue(ending)) {
            return ending;
        }
    }
    return std::nullopt;
}

TextDiffDocument TextDiffDocument::parsing(QStringView text) {
    TextDiffDocument document;
    qsizetype lfCount = 0;
    qsizetype crlfCount = 0;
    qsizetype crCount = 0;
    qsizetype lineStart = 0;
    qsizetype lastBreakEnd = -1;
    const qsizetype size = text.size();
    // Counting first lets the lines be stored without growing the list.
    document.lines.reserve(static_cast<std::size_t>(text.count(u'\n') + text.count(u'\r') + 1));
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit != u'\n' && unit != u'\r') {
            continue;
        }
        document.lines.emplace_back(text.mid(lineStart, i - lineStart).toString());
        if (unit == u'\r' && i + 1 < size && text[i + 1] == u'\n') {
            ++crlfCount;
            ++i;
        } else if (unit == u'\r') {
            ++crCount;
        } else {
            ++lfCount;
        }
        lineStart = i + 1;
        lastBreakEnd = i + 1;
    }
    if (lineStart < size) {
        document.lines.emplace_back(text.mid(lineStart).toString());
    }
    document.endsWithNewline = !document.lines.empty() && lastBreakEnd == size;
    const int kinds = int(lfCount > 0) + int(crlfCount > 0) + int(crCount > 0);
    if (kinds > 1) {
        document.lineEnding = TextDiffLineEnding::mixed;
    } else if (lfCount > 0) {
        document.lineEnding = TextDiffLineEnding::lf;
    } else if (crlfCount > 0) {
        document.lineEnding = TextDiffLineEnding::crlf;
    } else if (crCount > 0) {
        document.lineEnding = TextDiffLineEnding::cr;
    }
    return document;
}

}  // namespace brimvale
