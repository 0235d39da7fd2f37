/*
 * Works out which parts of two lines differ, for marking them inside the line. Each line is cut
 * into tokens, those the options exclude are left out, and the rest become integer ids for the
 * sequence matcher to pair up. Comparable tokens without a partner are marked changed, and
 * neighbours in the same state are joined into spans. Excluded tokens take no part in matching but
 * still appear in the spans, because all steps refer to tokens by their index in the full list.
 * Lines that are too long together or too unlike are marked as a whole.
 */
#include "diff/text_diff_spans.h"

#include "core/error.h"
#include "core/text_measures.h"
#include "diff/sequence_matcher.h"
#include "diff/text_diff_characters.h"
#include "diff/text_diff_key.h"

#include <QChar>

#include <algorithm>
#include <optional>

namespace brimvale {
namespace {

// Decides where tokens break: neighbouring characters of class space or word run together, while
// each of class single is a token of its own.
enum class CharacterClass { space, single, word };

bool isIdeographicOrKana(char32_t scalar) {
    if ((scalar >= 0x3041 && scalar <= 0x30FF) || (scalar >= 0x31F0 && scalar <= 0x31FF) ||
        (scalar >= 0xFF66 && scalar <= 0xFF9F)) {
        return true;
    }
    // The Unicode Ideographic property: CJK ideographs of every block, and the few ideographic
    // marks and numerals outside them.
    return (scalar >= 0x3006 && scalar <= 0x3007) || (scalar >= 0x3021 && scalar <= 0x3029) ||
           (scalar >= 0x3038 && scalar <= 0x303A) || (scalar >= 0x3400 && scalar <= 0x4DBF) ||
           (scalar >= 0x4E00 && scalar <= 0x9FFF) || (scalar >= 0xF900 && scalar <= 0xFAFF) ||
           (scalar >= 0x16FE4 && scalar <= 0x16FE4) || (scalar >= 0x17000 && scalar <= 0x18CFF) ||
           (scalar >= 0x18D00 && scalar <= 0x18D08) || (scalar >= 0x1B170 && scalar <= 0x1B2FB) ||
           (scalar >= 0x20000 && scalar <= 0x3134F);
}

bool isLetterOrNumber(char32_t scalar) {
    const QChar::Category category = QChar::category(scalar);
    // Both tests rely on the order of QChar::Category, where the number categories are adjacent
    // and so are the letter categories.
    return (category >= QChar::Number_DecimalDigit && category <= QChar::Number_Other) ||
           (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
}

CharacterClass classOf(QStringView character) {
    const char32_t scalar = text_diff::firstScalar(character);
    if (text_diff::isWhiteSpaceScalar(scalar)) {
        return CharacterClass::space;
    }
    // Must come before the letter test: Unicode counts ideographs and kana as letters too, so a
    // whole run of them would otherwise become one word.
    if (isIdeographicOrKana(scalar)) {
        return CharacterClass::single;
    }
    if (scalar == U'_' || isLetterOrNumber(scalar)) {
        return CharacterClass::word;
    }
    return CharacterClass::single;
}

bool isWhitespaceToken(const QString& token) {
    return text_diff::isBlank(token);
}

// An empty line gives no spans rather than one empty changed span, just as assembleSpans() does
// for no tokens.
std::vector<TextDiffSpan> wholeLine(const QString& text) {
    if (text.isEmpty()) {
        return {};
    }
    return {TextDiffSpan{text, true}};
}

}  // namespace

// For example, "a_1 += b" gives "a_1", " ", "+", "=", " " and "b": the underscore and digit stay
// in the word, and the two signs stay apart.
std::vector<QString> wordTokens(QStringView text) {
    std::vector<QString> tokens;
    std::optional<CharacterClass> previous;
    for (const QStringView character : text_diff::characters(text)) {
        const CharacterClass current = classOf(character);
        if (!previous || *previous != current || current == CharacterClass::single) {
            tokens.emplace_back();
        }
        tokens.back().append(character);
        previous = current;
    }
    return tokens;
}

std::vector<QString> characterTokens(QStringView text) {
    std::vector<QString> tokens;
    for (const QStringView character : text_diff::characters(text)) {
        tokens.emplace_back(character.toString());
    }
    return tokens;
}

// Returns ascending indices into `tokens`, not the tokens themselves, so that matches can be
// traced back to the full line. Dropping all whitespace takes precedence over trimming the edges.
std::vector<int> comparableTokenIndices(const std::vector<QString>& tokens, bool trimsEdges,
                                        bool dropsWhitespace) {
    std::vector<int> indices;
    const int count = static_cast<int>(tokens.size());
    if (dropsWhitespace) {
        for (int i = 0; i < count; ++i) {
            if (!isWhitespaceToken(tokens[static_cast<std::size_t>(i)])) {
                indices.push_back(i);
            }
        }
        return indices;
    }
    int first = 0;
    int last = count - 1;
    if (trimsEdges) {
        while (first < count && isWhitespaceToken(tokens[static_cast<std::size_t>(first)])) {
            ++first;
        }
        // Stopping at `first` matters for a blank line: `first` has then run to `count`, this loop
        // does not start, and the result is empty.
        while (last >= first && isWhitespaceToken(tokens[static_cast<std::size_t>(last)])) {
            --last;
        }
    }
    for (int i = first; i <= last; ++i) {
        indices.push_back(i);
    }
    return indices;
}

std::vector<TextDiffSpan> assembleSpans(const std::vector<QString>& tokens, const std::set<int>& changed) {
    const int count = static_cast<int>(tokens.size());
    std::vector<bool> marked(tokens.size(), false);
    for (int i = 0; i < count; ++i) {
        marked[static_cast<std::size_t>(i)] = changed.count(i) > 0;
    }
    // Joins two changed tokens across one unchanged whitespace token: with "old", " ", "name" and
    // changed {0, 2}, the result is the single span "old name". The first and last tokens have
    // only one neighbour and are left as they are.
    for (int i = 1; i <= count - 2; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!marked[at] && marked[at - 1] && changed.count(i + 1) > 0 && isWhitespaceToken(tokens[at])) {
            marked[at] = true;
        }
    }
    std::vector<TextDiffSpan> spans;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!spans.empty() && spans.back().isChanged == marked[at]) {
            spans.back().text.append(tokens[at]);
        } else {
            spans.push_back({tokens[at], marked[at]});
        }
    }
    return spans;
}

std::pair<std::vector<TextDiffSpan>, std::vector<TextDiffSpan>> inlineSpans(
    const QString& left, const QString& right, const TextDiffOptions& options,
    const CancellationToken& cancellation) {
    // The limit applies to both lines together and is tested before any tokens are made, so very
    // long lines cost no matching.
    if (text::utf8Length(left) + text::utf8Length(right) > kInlineSpanByteLimit) {
        return {wholeLine(left), wholeLine(right)};
    }
    // When whitespace is ignored, words are no fixed units: "ab" and "a b" share no word token,
    // but by character both compare as a, b and match fully.
    const bool byCharacter = options.ignoresAllWhitespace;
    const auto leftTokens = byCharacter ? characterTokens(left) : wordTokens(left);
    const auto rightTokens = byCharacter ? characterTokens(right) : wordTokens(right);
    const bool trims = !options.ignoresAllWhitespace && options.ignoresLeadingTrailingWhitespace;
    const auto leftComparable = comparableTokenIndices(leftTokens, trims, options.ignoresAllWhitespace);
    const auto rightComparable = comparableTokenIndices(rightTokens, trims, options.ignoresAllWhitespace);

    // One table serves both sides, so equal tokens get equal ids whichever line they come from;
    // the matcher then compares only integers.
    TextDiffKeyTable table(leftComparable.size() + rightComparable.size());
    const auto idsOf = [&table, &options](const std::vector<QString>& tokens,
                                          const std::vector<int>& indices) {
        std::vector<int> ids;
        ids.reserve(indices.size());
        for (const int index : indices) {
            const QString& token = tokens[static_cast<std::size_t>(index)];
            ids.push_back(options.ignoresCase ? table.intern(token.toLower())
                                              : table.intern(QStringView(token)));
        }
        return ids;
    };
    const auto leftIds = idsOf(leftTokens, leftComparable);
    const auto rightIds = idsOf(rightTokens, rightComparable);

    std::vector<std::pair<int, int>> matched;
    try {
        matched = matchSequences(leftIds, rightIds, kTokenCostLimit, cancellation);
    } catch (const CancellationError&) {
        // Cancellation does not leave this function as an error. Without matches, lines with any
        // visible character end up marked whole by the likeness test below.
        matched.clear();
    }

    // Starts with every comparable token as changed and removes the matched ones. Whitespace
    // excluded by the options was never in the set, so it is not marked here.
    std::set<int> leftChanged(leftComparable.begin(), leftComparable.end());
    std::set<int> rightChanged(rightComparable.begin(), rightComparable.end());
    qsizetype matchedCharacters = 0;
    for (const auto& [s, t] : matched) {
        // Matches are positions in the comparable lists and must be mapped back to token indices:
        // with leading whitespace trimmed, position 0 may be token 1.
        const int leftToken = leftComparable[static_cast<std::size_t>(s)];
        leftChanged.erase(leftToken);
        rightChanged.erase(rightComparable[static_cast<std::size_t>(t)]);
        const QString& token = leftTokens[static_cast<std::size_t>(leftToken)];
        if (!isWhitespaceToken(token)) {
            matchedCharacters += static_cast<qsizetype>(text_diff::characters(token).size());
        }
    }
    const qsizetype longest =
        std::max(text_diff::nonWhitespaceCount(left), text_diff::nonWhitespaceCount(right));
    // Keeps inline marks only if matched visible characters make up at least a quarter of the
    // longer line. With 20 characters, 5 matched are enough, while 4 give 20 > 16 and mark both
    // lines whole.
    if (longest >= 1 && longest > 4 * matchedCharacters) {
        return {wholeLine(left), wholeLine(right)};
    }
    return {assembleSpans(leftTokens, leftChanged), assembleSpans(rightTokens, rightChanged)};
}

}  // namespace brimvale
