#include "diff/text_diff_document.h"

#include <cstdint>
#include <cstring>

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

namespace {

bool isBreak(char16_t unit) {
    return unit == u'\n' || unit == u'\r';
}

// Where the next CR or LF is at or after `from`, or `size`. Four code units are looked at in one
// 64-bit word: a lane below 0x0E (both breaks are, and so is a tab) sets its top bit in the
// test, so the common stretch of a line costs a load and three operations per four units.
qsizetype nextBreak(const char16_t* units, qsizetype from, qsizetype size) {
    constexpr std::uint64_t kOnes = 0x0001000100010001;
    constexpr std::uint64_t kTops = 0x8000800080008000;
    qsizetype i = from;
    for (; i + 4 <= size; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, units + i, sizeof word);
        if (((word - kOnes * 0x0E) & ~word & kTops) != 0) {
            for (qsizetype k = i; k < i + 4; ++k) {
                if (isBreak(units[k])) {
                    return k;
                }
            }
        }
    }
    for (; i < size; ++i) {
        if (isBreak(units[i])) {
            return i;
        }
    }
    return size;
}

// A line of `whole` as a string of its own: a copy, or a share of whole's buffer.
template <bool kShared>
QString lineOf(const QString* whole, const char16_t* units, qsizetype start, qsizetype length) {
    if constexpr (kShared) {
        // A copy of the whole, which shares its buffer, narrowed to the line.
        QString line = *whole;
        QString::DataPointer& pointer = line.data_ptr();
        if (pointer.d_ptr() != nullptr && length > 0) {
            pointer.setBegin(const_cast<char16_t*>(units) + start);
            pointer.size = length;
            return line;
        }
    }
    return QString(reinterpret_cast<const QChar*>(units + start), length);
}

template <bool kShared>
TextDiffDocument parse(QStringView text, const QString* whole) {
    TextDiffDocument document;
    qsizetype lfCount = 0;
    qsizetype crlfCount = 0;
    qsizetype crCount = 0;
    qsizetype lastBreakEnd = -1;
    const qsizetype size = text.size();
    const char16_t* const units = text.utf16();
    // Counting first lets the lines be stored without growing the list.
    qsizetype breaks = 0;
    for (qsizetype i = nextBreak(units, 0, size); i < size; i = nextBreak(units, i + 1, size)) {
        ++breaks;
    }
    document.lines.reserve(static_cast<std::size_t>(breaks + 1));
    qsizetype lineStart = 0;
    for (qsizetype i = nextBreak(units, 0, size); i < size; i = nextBreak(units, i + 1, size)) {
        document.lines.push_back(lineOf<kShared>(whole, units, lineStart, i - lineStart));
        if (units[i] == u'\r' && i + 1 < size && units[i + 1] == u'\n') {
            ++crlfCount;
            ++i;
        } else if (units[i] == u'\r') {
            ++crCount;
        } else {
            ++lfCount;
        }
        lineStart = i + 1;
        lastBreakEnd = i + 1;
    }
    if (lineStart < size) {
        document.lines.push_back(lineOf<kShared>(whole, units, lineStart, size - lineStart));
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

}  // namespace

TextDiffDocument TextDiffDocument::parsing(QStringView text) {
    return parse<false>(text, nullptr);
}

TextDiffDocument TextDiffDocument::parsing(const QString& text) {
    return parse<true>(text, &text);
}

}  // namespace brimvale
