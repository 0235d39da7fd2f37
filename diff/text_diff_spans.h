#pragma once

#include "core/cancellation_token.h"
#include "diff/text_diff_options.h"

#include <QString>
#include <QStringView>

#include <set>
#include <utility>
#include <vector>

namespace brimvale {

// A piece of one line; the spans of a line, concatenated, give the line exactly.
struct TextDiffSpan {
    QString text;
    bool isChanged = false;

    friend bool operator==(const TextDiffSpan&, const TextDiffSpan&) = default;
};

// Above this many UTF-8 bytes for both lines together, no token comparison is made.
inline constexpr qsizetype kInlineSpanByteLimit = 0x100000;

// Runs of whitespace, runs of word characters (letters, numbers, "_"), and single characters
// (punctuation, symbols, each CJK ideograph or kana).
std::vector<QString> wordTokens(QStringView text);
// One token per character.
std::vector<QString> characterTokens(QStringView text);
// The tokens that take part in the matching: all; or without whitespace tokens; or from the
// first to the last non-whitespace token.
std::vector<int> comparableTokenIndices(const std::vector<QString>& tokens, bool trimsEdges,
                                        bool dropsWhitespace);
// Joins consecutive tokens of the same mark into spans; a single whitespace token between a
// changed token and a token of the changed set joins them.
std::vector<TextDiffSpan> assembleSpans(const std::vector<QString>& tokens, const std::set<int>& changed);

// The spans of the two lines of a modified pair: the changed pieces inside each line, or the
// whole lines when they are too long or share too little. A cancelled token matching counts as
// no match.
std::pair<std::vector<TextDiffSpan>, std::vector<TextDiffSpan>> inlineSpans(
    const QString& left, const QString& right, const TextDiffOptions& options,
    const CancellationToken& cancellation = {});

}  // namespace brimvale
