/*
 * Checks BVPDFReplaceText by editing small documents and reading the results back. The usual path
 * is to build PDF bytes, pick a run at a point, replace its text and let Poppler report the words
 * and their boxes. Where rendered text cannot tell two outcomes apart, qpdf opens the result and
 * the test looks at operators, resources or tags. A picked run fits only the bytes it came from,
 * so a second edit picks again in the first edit's output.
 */
#include "pdf/text/text_replacement.h"

#include "pdf/bridge/content.h"
#include "pdf/bridge/document_io.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "pdf/testsupport/pdf_words.h"
#include "pdf/text/text_at_point.h"
#include "testing/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Helvetica cannot encode Ω, so a test chooses between the run's own font and a typeset span by
// the letters it asks for.
const QByteArray kReplacementResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

class PdfTextReplacementTest : public ::testing::Test {
protected:
    QByteArray cairoPage() { return testing::readFile(testing::makeTextPagesPdf(folder_.path(), 1)); }
    std::vector<testing::PopplerWord> words(const QByteArray& bytes) {
        return testing::popplerWords(bytes, folder_.path());
    }
    QString text(const QByteArray& bytes) { return testing::popplerText(bytes, folder_.path()); }
    // Picks at the centre of the box Poppler reports for the word. A miss is recorded with EXPECT
    // because ASSERT cannot be used in a function that returns a value; the fallback run has an
    // empty path, which a replacement refuses.
    BVPDFTextRun pick(const QByteArray& bytes, const QString& word) {
        const auto box = testing::popplerWord(words(bytes), word).box;
        auto run = BVPDFTextAtPoint(bytes, 0, box.center().x(), box.center().y());
        EXPECT_TRUE(run) << word.toStdString();
        return run.value_or(BVPDFTextRun{});
    }
    // In page space y grows upwards, so bottom(), the larger y of a QRectF, is the word's upper
    // edge. The tolerance of 0.01 leaves room for rounding but none for a visible shift.
    void expectSamePlace(const QByteArray& before, const QByteArray& after, const QString& word) {
        const auto was = testing::popplerWord(words(before), word).box;
        const auto is = testing::popplerWord(words(after), word).box;
        EXPECT_NEAR(was.left(), is.left(), 0.01) << word.toStdString();
        EXPECT_NEAR(was.bottom(), is.bottom(), 0.01) << word.toStdString();
    }
    QTemporaryDir folder_;
};

TEST_F(PdfTextReplacementTest, ANewTextTheRunsFontCanShowIsWrittenInThatFont) {
    const QByteArray bytes = testing::makeContentPdf(
        {"BT /F1 12 Tf 72 700 Td (Hello there) Tj ( friend) Tj ET"}, kReplacementResources);
    auto run = pick(bytes, QStringLiteral("Hello"));
    const auto replaced = BVPDFReplaceText(bytes, 0, run, QStringLiteral("Goodbye"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(text(*replaced), QStringLiteral("Goodbye friend"));
    // At 12 points "Goodbye" is about 9 units narrower than "Hello there", so "friend" would slide
    // left if the edit did not make up the lost advance.
    expectSamePlace(bytes, *replaced, QStringLiteral("friend"));
    const auto pdf = bv::read(*replaced);
    const std::string content = bv::Content(bv::pageAt(*pdf, 0), false).text;
    // The page text alone would also accept a typeset span; the operator shows that the string was
    // written for the run's own font.
    EXPECT_NE(content.find("<476f6f64627965> Tj"), std::string::npos) << content;
}

TEST_F(PdfTextReplacementTest, ACairoLineIsReplacedAndTheNextLineStays) {
    const QByteArray bytes = cairoPage();
    auto run = pick(bytes, QStringLiteral("Pack"));
    ASSERT_EQ(run.text, QStringLiteral("Pack my box with five dozen liquor jugs."));
    // Letters of the line's own subset font.
    const auto replaced = BVPDFReplaceText(bytes, 0, run, QStringLiteral("Pack my box with five jugs."));
    ASSERT_TRUE(replaced);
    const QString after = text(*replaced);
    EXPECT_TRUE(after.contains(QStringLiteral("Pack my box with five jugs."))) << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("liquor")));
    expectSamePlace(bytes, *replaced, QStringLiteral("Sphinx"));
    expectSamePlace(bytes, *replaced, QStringLiteral("Pack"));
}

TEST_F(PdfTextReplacementTest, LettersTheSubsetLacksAreTypesetInAnEditedSpanThatCanBeEditedAgain) {
    const QByteArray bytes = cairoPage();
    auto run = pick(bytes, QStringLiteral("Pack"));
    const auto replaced = BVPDFReplaceText(bytes, 0, run, QStringLiteral("Zebra 42 €"));
    ASSERT_TRUE(replaced);
    EXPECT_FALSE(run.replacementRequiresOriginalFont);
    QString after = text(*replaced);
    EXPECT_TRUE(after.contains(QStringLiteral("Zebra 42 €"))) << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("Pack")));
    expectSamePlace(bytes, *replaced, QStringLiteral("Sphinx"));

    auto again = pick(*replaced, QStringLiteral("Zebra"));
    EXPECT_EQ(again.text, QStringLiteral("Zebra 42 €"));
    EXPECT_EQ(again.fontName, QStringLiteral("DejaVuSans"));
    EXPECT_EQ(again.path.size(), 1u);
    const auto second = BVPDFReplaceText(*replaced, 0, again, QStringLiteral("Yak 7"));
    ASSERT_TRUE(second);
    after = text(*second);
    EXPECT_TRUE(after.contains(QStringLiteral("Yak 7"))) << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("Zebra")));
    expectSamePlace(bytes, *second, QStringLiteral("Sphinx"));
    // The first span's property list and resources went with it.
    const auto pdf = bv::read(*second);
    auto properties = bv::pageAt(*pdf, 0).getKey("/Resources").getKey("/Properties");
    ASSERT_TRUE(properties.isDictionary());
    // A count of 2 would mean the first span's entry was left behind, and the page's resources
    // would grow with each edit.
    EXPECT_EQ(properties.getKeys().size(), 1u);
}

TEST_F(PdfTextReplacementTest, AnEmptyTextDeletesTheRunAndKeepsWhatFollows) {
    const QByteArray bytes = testing::makeContentPdf(
        {"BT /F1 12 Tf 14 TL 72 700 Td (First) Tj ( after) Tj T* (Second) ' ( tail) Tj ET"},
        kReplacementResources);
    // T* moves down 14 units from 700 to 686, and the ' operator another 14 to 672, so "Second"
    // carries a line move of its own. Deleting it must keep that move, or "tail" would land at
    // 686.
    for (const auto& word : {QStringLiteral("First"), QStringLiteral("Second")}) {
        auto run = pick(bytes, word);
        const auto replaced = BVPDFReplaceText(bytes, 0, run, QString());
        ASSERT_TRUE(replaced) << word.toStdString();
        EXPECT_FALSE(text(*replaced).contains(word));
        expectSamePlace(bytes, *replaced, QStringLiteral("after"));
        expectSamePlace(bytes, *replaced, QStringLiteral("tail"));
    }
}

TEST_F(PdfTextReplacementTest, KerningArraysKeepUnchangedWordsInPlace) {
    const QByteArray bytes = testing::makeContentPdf(
        {"BT /F1 12 Tf 72 700 Td [(Long) -300 (word) -2000 (Stay)] TJ ( end) Tj ET"}, kReplacementResources);
    // TJ numbers are thousandths of the font size and negative ones move right: -300 opens 3.6
    // units and -2000 opens 24. Both gaps read as spaces in the run's text.
    auto run = pick(bytes, QStringLiteral("Long"));
    ASSERT_EQ(run.text, QStringLiteral("Long word Stay"));
    // Shorter and longer words before "Stay": its wide gap takes up the difference either way.
    for (const auto& edited : {QStringLiteral("Long w Stay"), QStringLiteral("Long wordier Stay"),
                               QStringLiteral("Longer word Stay")}) {
        // The call takes the run by non-const reference and may set its refusal flag, so each edit
        // starts from a fresh copy of the same pick.
        auto picked = run;
        const auto replaced = BVPDFReplaceText(bytes, 0, picked, edited);
        ASSERT_TRUE(replaced) << edited.toStdString();
        EXPECT_EQ(text(*replaced), edited + QStringLiteral(" end"));
        // Adding "ier" takes about 13.3 units, which the 24 unit gap can absorb; cutting "word" to
        // "w" frees about 17.3, which the gap must gain.
        expectSamePlace(bytes, *replaced, QStringLiteral("Stay"));
        expectSamePlace(bytes, *replaced, QStringLiteral("end"));
    }
    // The narrow gap after a longer first word cannot: "word" moves right with it.
    auto picked = run;
    const auto pushed = BVPDFReplaceText(bytes, 0, picked, QStringLiteral("Longer word Stay"));
    ASSERT_TRUE(pushed);
    // "er" adds about 10.7 units but the gap before "word" holds only 3.6, so even closing it
    // fully pushes the word some 7 units right, above the limit of 5.
    EXPECT_GT(testing::popplerWord(words(*pushed), QStringLiteral("word")).box.left(),
              testing::popplerWord(words(bytes), QStringLiteral("word")).box.left() + 5);
}

TEST_F(PdfTextReplacementTest, ClippingTextRefusesLettersItsFontLacks) {
    const QByteArray bytes = testing::makeContentPdf(
        {"BT /F1 12 Tf 7 Tr 72 700 Td (Clip) Tj 0 Tr (Next) Tj ET BT /F1 12 Tf 72 600 Td (Free) Tj ET"},
        kReplacementResources);
    // Poppler joins both strings into one word. Its centre lies about 22.7 units in, past the 20.7
    // of "Clip", so the pick lands on "Next", which is drawn in mode 0 but follows clipping text
    // in the same text object.
    auto clipped = pick(bytes, QStringLiteral("ClipNext"));
    EXPECT_FALSE(BVPDFReplaceText(bytes, 0, clipped, QStringLiteral("Ωmega")));
    EXPECT_TRUE(clipped.replacementRequiresOriginalFont);
    // Letters the font has are written in it, clip or not.
    EXPECT_TRUE(BVPDFReplaceText(bytes, 0, clipped, QStringLiteral("Fine")));
    // The same run was refused just before, so this also checks that a later success clears the
    // flag.
    EXPECT_FALSE(clipped.replacementRequiresOriginalFont);
    // A new BT starts without clipping text, so the letters refused above are accepted here.
    auto free = pick(bytes, QStringLiteral("Free"));
    EXPECT_TRUE(BVPDFReplaceText(bytes, 0, free, QStringLiteral("Ωmega")));
    EXPECT_FALSE(free.replacementRequiresOriginalFont);
}

TEST_F(PdfTextReplacementTest, AFormShownTwiceChangesOnlyWhereItWasPicked) {
    const QByteArray bytes =
        testing::makeContentPdf({"q 1 0 0 1 0 100 cm /Fm0 Do Q /Fm0 Do"}, kReplacementResources,
                                {{"Fm0", "BT /F1 12 Tf 100 500 Td (Inside) Tj ET"}});
    // The form's text sits at y 500 and the first Do is moved up by 100, so y 604 hits that
    // drawing and not the plain one.
    auto upper = BVPDFTextAtPoint(bytes, 0, 110, 604);
    ASSERT_TRUE(upper);
    const auto replaced = BVPDFReplaceText(bytes, 0, *upper, QStringLiteral("Outside"));
    ASSERT_TRUE(replaced);
    const auto found = words(*replaced);
    // The expected edges are 597.516 for the moved drawing and 497.516 for the other, which must
    // keep its old text.
    EXPECT_NEAR(testing::popplerWord(found, QStringLiteral("Outside")).box.top(), 600 - 12 * 0.207, 0.5);
    EXPECT_NEAR(testing::popplerWord(found, QStringLiteral("Inside")).box.top(), 500 - 12 * 0.207, 0.5);
    // The page draws its own copy once and the shared form once.
    const auto pdf = bv::read(*replaced);
    EXPECT_EQ(bv::pageAt(*pdf, 0).getKey("/Resources").getKey("/XObject").getKeys().size(), 2u);
}

TEST_F(PdfTextReplacementTest, AStalePathOrAWrongPageFails) {
    const QByteArray bytes =
        testing::makeContentPdf({"BT /F1 12 Tf 72 700 Td (Only) Tj ET"}, kReplacementResources);
    auto run = pick(bytes, QStringLiteral("Only"));
    BVPDFTextRun stale = run;
    stale.path = {5};
    EXPECT_FALSE(BVPDFReplaceText(bytes, 0, stale, QStringLiteral("x")));
    EXPECT_FALSE(BVPDFReplaceText(bytes, 1, run, QStringLiteral("x")));
    EXPECT_FALSE(BVPDFReplaceText(QByteArray("not a pdf"), 0, run, QStringLiteral("x")));
    // An empty path is what a default-constructed run holds; resolveTarget rejects it before
    // reading any content.
    stale.path = {};
    EXPECT_FALSE(BVPDFReplaceText(bytes, 0, stale, QStringLiteral("x")));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST(PdfTextReplacementTaggedTest, AReplacementInsideTaggedContentKeepsTheTagsBalanced) {
    QTemporaryDir folder;
    const QByteArray bytes = testing::makeContentPdf(
        {"/P << /MCID 0 >> BDC BT /F1 12 Tf 72 700 Td (Tagged) Tj ( line) Tj ET EMC /Artifact BMC BT /F1 12 "
         "Tf 72 600 Td (Art) Tj ET EMC"},
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
    // The point is 3 units right of and above the start of "Tagged", so the pick takes that string
    // and leaves " line", which shares its /P tag.
    auto run = BVPDFTextAtPoint(bytes, 0, 75, 703);
    ASSERT_TRUE(run);
    const auto replaced = BVPDFReplaceText(bytes, 0, *run, QStringLiteral("Ωmega"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(testing::popplerText(*replaced, folder.path()), QStringLiteral("Ωmega line Art"));
    const auto pdf = bv::read(*replaced);
    const bv::Content content(bv::pageAt(*pdf, 0), false);
    int depth = 0;
    std::vector<std::string> tags;
    for (const auto& instruction : content.instructions) {
        if (instruction.operatorName == "BDC" || instruction.operatorName == "BMC") {
            ++depth;
            tags.push_back(instruction.operands.front().getName());
        } else if (instruction.operatorName == "EMC") {
            --depth;
            // Checking at each EMC catches a tag closed before it was opened; the final zero alone
            // would miss errors that cancel out.
            EXPECT_GE(depth, 0);
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(tags, (std::vector<std::string>{"/P", "/BrimvaleText", "/Artifact"}));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST(PdfTextReplacementComposedTest, UnchangedFragmentsKeepTheirGlyphsAcrossEdits) {
    QTemporaryDir folder;
    const QByteArray bytes = testing::makeContentPdf(
        {"BT /F1 12 Tf 72 700 Td [(Hello) -300 (World)] TJ ( end) Tj ET"},
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
    auto run = BVPDFTextAtPoint(bytes, 0, 75, 703);
    ASSERT_TRUE(run);
    ASSERT_EQ(run->text, QStringLiteral("Hello World"));
    const auto first = BVPDFReplaceText(bytes, 0, *run, QStringLiteral("Hello Ωorld"));
    ASSERT_TRUE(first);
    EXPECT_EQ(testing::popplerText(*first, folder.path()), QStringLiteral("Hello Ωorld end"));
    const auto before = testing::popplerWords(bytes, folder.path());
    const auto after = testing::popplerWords(*first, folder.path());
    EXPECT_NEAR(testing::popplerWord(after, QStringLiteral("Hello")).box.left(),
                testing::popplerWord(before, QStringLiteral("Hello")).box.left(), 0.01);
    EXPECT_NEAR(testing::popplerWord(after, QStringLiteral("end")).box.left(),
                testing::popplerWord(before, QStringLiteral("end")).box.left(), 0.01);
    {
        // The span records its pieces: "Hello" and "orld" in Helvetica, "Ω" typeset.
        const auto pdf = bv::read(*first);
        auto properties = bv::pageAt(*pdf, 0).getKey("/Resources").getKey("/Properties");
        ASSERT_EQ(properties.getKeys().size(), 1u);
        // The iterator belongs to a temporary set that lives until the end of this statement, and
        // the size check above guarantees an element.
        auto parts = properties.getKey(*properties.getKeys().begin()).getKey("/BVParts");
        ASSERT_TRUE(parts.isArray());
        std::vector<std::string> texts;
        for (auto part : parts.aitems()) {
            // Item 0 of a part is its text, and a string in item 4 marks a part kept in the run's
            // font. The space after "Hello" has no part because it was a gap in the TJ array, not
            // a glyph.
            texts.push_back(part.getArrayItem(0).getUTF8Value() +
                            (part.getArrayItem(4).isString() ? ":font" : ":typeset"));
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"Hello:font", "Ω:typeset", "orld:font"}));
    }

    auto again = BVPDFTextAtPoint(*first, 0, 75, 703);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text, QStringLiteral("Hello Ωorld"));
    const auto second = BVPDFReplaceText(*first, 0, *again, QStringLiteral("Hi Ωorld"));
    ASSERT_TRUE(second);
    EXPECT_EQ(testing::popplerText(*second, folder.path()), QStringLiteral("Hi Ωorld end"));
    EXPECT_NEAR(
        testing::popplerWord(testing::popplerWords(*second, folder.path()), QStringLiteral("end")).box.left(),
        testing::popplerWord(before, QStringLiteral("end")).box.left(), 0.01);
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST(PdfTextReplacementHostileTest, MalformedOperatorsAreReplacedOrRefusedWithoutHarm) {
    QTemporaryDir folder;
    // The contents are a TJ with an extra operand, a TJ array holding a name and a nested array, a
    // " with both spacing operands, and a text matrix of zeros, which has no inverse.
    for (const QByteArray& content : {QByteArray("BT /F1 12 Tf 72 700 Td (x) [(Ab) -300 (Cd)] TJ ET"),
                                      QByteArray("BT /F1 12 Tf 72 700 Td [(Ab) /Name -300 (Cd) [1]] TJ ET"),
                                      QByteArray("BT /F1 12 Tf 72 700 Td 1 2 (Ab) \" ET"),
                                      QByteArray("BT /F1 12 Tf 0 0 0 0 72 700 Tm (Ab) Tj ET")}) {
        const QByteArray bytes = testing::makeContentPdf(
            {content}, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
        auto run = BVPDFTextAtPoint(bytes, 0, 74, 703);
        // No pick is an accepted outcome: the zero matrix, for one, collapses the text to the
        // single point (72, 700).
        if (!run) {
            continue;
        }
        for (const auto& text : {QStringLiteral("Ωx"), QStringLiteral("Ab Cd Ef"), QString()}) {
            auto picked = *run;
            if (const auto replaced = BVPDFReplaceText(bytes, 0, picked, text)) {
                // isNull and not isEmpty, because after a deletion an empty text is a proper
                // answer. A refusal passes without a further check.
                EXPECT_FALSE(testing::popplerText(*replaced, folder.path()).isNull())
                    << content.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace brimvale
