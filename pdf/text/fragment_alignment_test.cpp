/*
 * Checks that an edited text is spread over its old fragments as expected, and that user-perceived
 * characters stay whole. A table of cases runs through one loop, each giving the old text, its
 * fragments, the new text and the expected outcome; a second test looks at the tokens alone.
 */
#include "pdf/text/fragment_alignment.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

struct AlignmentCase {
    const char* name;
    QString oldText;
    QStringList oldFragments;
    QString newText;
    bool aligned;
    QStringList newFragments;
    std::set<size_t> droppedGaps;
};

TEST(PdfFragmentAlignmentTest, DistributesTheEditOverTheFragments) {
    // Gap indexes name the fragment after the gap, so deleting the space in "Hello World" reports
    // 1. The last three cases must fail because a fragment is absent or because letters lie
    // outside the fragments.
    const std::vector<AlignmentCase> cases{
        {"one word replaced", "Hello World", {"Hello", "World"}, "Hello Earth", true, {"Hello", "Earth"}, {}},
        {"unchanged", "Hello World", {"Hello", "World"}, "Hello World", true, {"Hello", "World"}, {}},
        {"gap deleted", "Hello World", {"Hello", "World"}, "HelloWorld", true, {"Hello", "World"}, {1}},
        {"typed at the start", "ab cd", {"ab", "cd"}, "Xab cd", true, {"Xab", "cd"}, {}},
        {"typed after the gap", "ab cd", {"ab", "cd"}, "ab Xcd", true, {"ab", "Xcd"}, {}},
        {"cluster moves whole", "ab cd", {"ab", "cd"}, "ab c\u0301d", true, {"ab", "c\u0301d"}, {}},
        {"fragment not in text", "ab cd", {"ab", "zz"}, "ab cd", false, {}, {}},
        {"letters between fragments", "ab x cd", {"ab", "cd"}, "ab cd", false, {}, {}},
        {"trailing letters", "ab cd!", {"ab", "cd"}, "ab cd", false, {}, {}},
    };
    for (const auto& test : cases) {
        QStringList newFragments;
        std::set<size_t> dropped;
        const bool aligned =
            bv::alignFragments(test.oldText, test.newText, test.oldFragments, newFragments, dropped);
        EXPECT_EQ(aligned, test.aligned) << test.name;
        // A failed alignment promises nothing about its outputs, so they are compared only on
        // success.
        if (aligned) {
            EXPECT_EQ(newFragments, test.newFragments) << test.name;
            EXPECT_EQ(dropped, test.droppedGaps) << test.name;
        }
    }
}

TEST(PdfFragmentAlignmentTest, EmojiSequencesAreOneToken) {
    const QString family =
        QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    // Cutting by UTF-16 unit or by code point would count more than three here.
    EXPECT_EQ(bv::characterTokens(QStringLiteral("a") + family + QStringLiteral("b")).size(), 3);
}

}  // namespace
}  // namespace brimvale
