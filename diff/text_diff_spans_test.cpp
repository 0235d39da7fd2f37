/*
 * Checks how the two lines of a modified pair are cut into tokens and turned back into marked
 * spans. Three tests run the whole way through inlineSpans; two call wordTokens and
 * comparableTokenIndices directly, so a failure can be placed in one step.
 */
#include "diff/text_diff_spans.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Spans = std::vector<TextDiffSpan>;

TEST(TextDiffSpans, MarksTheChangedPiecesOfAModifiedPair) {
    struct Case {
        QString left;
        QString right;
        Spans leftSpans;
        Spans rightSpans;
    };
    // In the third case the space between "bar" and "baz" is the same on both sides, yet it
    // belongs to the changed span, because it lies between two changed tokens. An empty line gives
    // no spans at all, not one empty span.
    const Case cases[] = {
        {"let total = 1",
         "let total = 2",
         {{"let total = ", false}, {"1", true}},
         {{"let total = ", false}, {"2", true}}},
        {"abc", "xyz", {{"abc", true}}, {{"xyz", true}}},
        {"foo bar baz qux",
         "foo BAR BAZ qux",
         {{"foo ", false}, {"bar baz", true}, {" qux", false}},
         {{"foo ", false}, {"BAR BAZ", true}, {" qux", false}}},
        {"x y", "p q", {{"x y", true}}, {{"p q", true}}},
        {"", "abc", {}, {{"abc", true}}},
    };
    for (const auto& c : cases) {
        const auto [left, right] = inlineSpans(c.left, c.right, {});
        EXPECT_EQ(left, c.leftSpans) << c.left.toStdString();
        EXPECT_EQ(right, c.rightSpans) << c.right.toStdString();
    }
}

TEST(TextDiffSpans, OverOneMebibyteTheWholeLinesAreChanged) {
    // This line alone has 1,048,576 bytes, exactly the limit; the 3 bytes of "a b" take the pair
    // over it.
    const QString longLine(0x100000, u'a');
    const auto [left, right] = inlineSpans(longLine, QStringLiteral("a b"), {});
    EXPECT_EQ(left, (Spans{{longLine, true}}));
    EXPECT_EQ(right, (Spans{{"a b", true}}));
}

TEST(TextDiffSpans, CaseOptionMatchesTokensCaselessly) {
    TextDiffOptions options;
    options.ignoresCase = true;
    const auto [left, right] = inlineSpans("Foo bar", "foo baz", options);
    EXPECT_EQ(left, (Spans{{"Foo ", false}, {"bar", true}}));
    EXPECT_EQ(right, (Spans{{"foo ", false}, {"baz", true}}));
}

TEST(TextDiffSpans, WordTokensSplitPunctuationAndEachIdeograph) {
    EXPECT_EQ(wordTokens(u"ab_1  c.d"), (std::vector<QString>{"ab_1", "  ", "c", ".", "d"}));
    EXPECT_EQ(wordTokens(u"漢字かな"), (std::vector<QString>{"漢", "字", "か", "な"}));
    // A combining accent must not split the word it stands in.
    EXPECT_EQ(wordTokens(u"e\u0301t\u00E9"), (std::vector<QString>{"e\u0301t\u00E9"}));
}

TEST(TextDiffSpans, ComparableTokensFollowTheWhitespaceOptions) {
    const std::vector<QString> tokens{" ", "a", " ", "b", " "};
    EXPECT_EQ(comparableTokenIndices(tokens, false, false), (std::vector{0, 1, 2, 3, 4}));
    // The results are positions in the token list: trimming keeps the inner space at 2, dropping
    // whitespace removes it.
    EXPECT_EQ(comparableTokenIndices(tokens, true, false), (std::vector{1, 2, 3}));
    EXPECT_EQ(comparableTokenIndices(tokens, false, true), (std::vector{1, 3}));
    EXPECT_TRUE(comparableTokenIndices({" ", "\t"}, true, false).empty());
}

}  // namespace
}  // namespace brimvale
