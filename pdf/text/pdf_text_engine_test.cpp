/*
 * Checks the text engine at three levels: the engine's own object and character lists, the point
 * pick built on it, and the font, CMap and glyph-name code it draws on. Most page tests build a
 * small PDF in memory, then either construct an engine over the opened document or hand the raw
 * bytes to the pick with a page index and a point. Expected positions come from Poppler's word
 * boxes or from the standard Helvetica widths, so they do not depend on the engine's own
 * arithmetic. The last tests feed damaged, oversized or encrypted input and ask that a pick still
 * returns.
 */
#include "pdf/text/pdf_text_engine.h"

#include "pdf/bridge/document_io.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "pdf/testsupport/pdf_words.h"
#include "pdf/text/glyph_list.h"
#include "pdf/text/text_at_point.h"
#include "pdf/text/text_run.h"
#include "testing/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The temporary folder holds the generated PDFs and serves as the work folder for the Poppler
// runs; it goes away with the fixture, so tests keep the file's bytes and not its path.
class PdfTextEngineTest : public ::testing::Test {
protected:
    QByteArray cairoPage() { return testing::readFile(testing::makeTextPagesPdf(folder_.path(), 1)); }
    QTemporaryDir folder_;
};

TEST_F(PdfTextEngineTest, ReadsTheRunsOfACairoPageInPaintingOrder) {
    // The engine keeps a reference to the open document, so the document has to outlive it;
    // declaring it first ensures that.
    const auto pdf = bv::read(cairoPage());
    const PdfTextEngine engine(*pdf, bv::pageAt(*pdf, 0));
    std::vector<QString> texts;
    std::vector<std::vector<int>> paths;
    for (const auto& object : engine.objects()) {
        texts.push_back(object.text);
        paths.push_back(object.path);
    }
    EXPECT_EQ(texts, (std::vector<QString>{"Page 1", "The quick brown fox jumps over the lazy dog.",
                                           "Pack my box with five dozen liquor jugs.",
                                           "Sphinx of black quartz, judge my vow."}));
    // One-element paths mean that the runs sit directly in the page's content, numbered in stream
    // order from 0.
    EXPECT_EQ(paths, (std::vector<std::vector<int>>{{0}, {1}, {2}, {3}}));
    EXPECT_EQ(engine.objects()[1].fontName, "DejaVuSans");
    // The size is the operand of Tf, not the size seen on the page: this page sets its text at
    // size 1 and leaves the scaling to the matrices.
    EXPECT_DOUBLE_EQ(engine.objects()[1].fontSize, 1);
}

TEST_F(PdfTextEngineTest, PlacesRunsWherePopplerReadsThem) {
    const QByteArray bytes = cairoPage();
    const auto words = testing::popplerWords(bytes, folder_.path());
    // Pairs the first and last word of a line. The run picked at the first word should span both,
    // so its left edge is compared with one box and its right edge with the other.
    for (const auto& [first, last] :
         {std::pair{"Pack", "jugs."}, std::pair{"Sphinx", "vow."}, std::pair{"Page", "1"}}) {
        const auto head = testing::popplerWord(words, QString::fromLatin1(first));
        const auto tail = testing::popplerWord(words, QString::fromLatin1(last));
        const auto run = BVPDFTextAtPoint(bytes, 0, head.box.center().x(), head.box.center().y());
        // A fatal check, because the lines below dereference the optional.
        ASSERT_TRUE(run) << first;
        EXPECT_TRUE(run->text.startsWith(QString::fromLatin1(first)));
        EXPECT_NEAR(run->bounds.left(), head.box.left(), 0.5) << first;
        EXPECT_NEAR(run->bounds.right(), tail.box.right(), 0.5) << first;
        EXPECT_TRUE(run->bounds.contains(head.box.center()));
    }
}

TEST_F(PdfTextEngineTest, HitsWithinThreeUnitsAndNothingInEmptySpace) {
    const QByteArray bytes = cairoPage();
    const auto pack =
        testing::popplerWord(testing::popplerWords(bytes, folder_.path()), QStringLiteral("Pack"));
    // Two units left of the word is outside its box but within the pick's tolerance; ten units
    // left, further down, is beyond it.
    const auto near = BVPDFTextAtPoint(bytes, 0, pack.box.left() - 2, pack.box.center().y());
    ASSERT_TRUE(near);
    EXPECT_EQ(near->path, std::vector<int>{2});
    EXPECT_FALSE(BVPDFTextAtPoint(bytes, 0, pack.box.left() - 10, pack.box.center().y()));
    EXPECT_FALSE(BVPDFTextAtPoint(bytes, 0, 300, 300));
    // The document has one page, so index 1 is out of range and must give no run, even at a point
    // that hits on page 0.
    EXPECT_FALSE(BVPDFTextAtPoint(bytes, 1, pack.box.center().x(), pack.box.center().y()));
}

TEST_F(PdfTextEngineTest, FormsGiveTwoLevelPathsAndTheirMatrices) {
    // The page draws the same form twice, first moved up by 100 and then in place. Its pickable
    // instructions are therefore Do 0, Do 1 and the Tj as 2, and the form's only Tj is 0 within
    // the form.
    const QByteArray bytes = testing::makeContentPdf(
        {"q 1 0 0 1 0 100 cm /Fm0 Do Q /Fm0 Do BT /F1 10 Tf 72 300 Td (Page) Tj ET"},
        "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
        {{"Fm0", "BT /F1 12 Tf 100 500 Td (Inside) Tj ET"}});
    // The text starts at (100, 500) in the form, so the copy drawn in place is under y 504 and the
    // shifted one under y 604.
    const auto lower = BVPDFTextAtPoint(bytes, 0, 110, 504);
    const auto upper = BVPDFTextAtPoint(bytes, 0, 110, 604);
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(lower->path, (std::vector<int>{1, 0}));
    EXPECT_EQ(upper->path, (std::vector<int>{0, 0}));
    // The placement multiplies the matrices along the path: 500 from the Td inside the form plus
    // 100 from the cm before the Do gives 600.
    EXPECT_DOUBLE_EQ(upper->placement.dy(), 600);
    EXPECT_EQ(upper->text, "Inside");
    EXPECT_EQ(upper->fontName, "Helvetica");
    EXPECT_DOUBLE_EQ(upper->fontSize, 12);
    // Helvetica's "Inside": I 278, n 556, s 500, i 222, d 556, e 556 thousandths.
    EXPECT_NEAR(upper->bounds.width(), 12 * 2.668, 1e-6);
}

TEST_F(PdfTextEngineTest, FormsPastThirtyTwoLevelsAreNotEntered) {
    QList<std::pair<QByteArray, QByteArray>> forms;
    // L0 draws L1 and so on down to L39, which draws L40 with the text. That puts the text 41
    // forms below the page, past the limit of 32.
    for (int i = 0; i < 40; ++i) {
        forms.append(std::pair<QByteArray, QByteArray>("L" + QByteArray::number(i),
                                                       "/L" + QByteArray::number(i + 1) + " Do"));
    }
    forms.append(std::pair<QByteArray, QByteArray>("L40", "BT /F1 12 Tf 100 500 Td (Deep) Tj ET"));
    const QByteArray deep = testing::makeContentPdf(
        {"/L0 Do"}, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>", forms);
    EXPECT_FALSE(BVPDFTextAtPoint(deep, 0, 110, 504));
    // A form that draws itself ends at the same depth.
    const QByteArray cyclic = testing::makeContentPdf(
        {"/Me Do"}, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
        {{"Me", "BT /F1 12 Tf 100 500 Td (Me) Tj ET /Me Do"}});
    const auto run = BVPDFTextAtPoint(cyclic, 0, 105, 504);
    ASSERT_TRUE(run);
    // Each nested copy paints the same word in the same place. The pick must report the outermost
    // one, Do 0 then Tj 0; the next copy in would have the path 0, 1, 0.
    EXPECT_EQ(run->path, (std::vector<int>{0, 0}));
}

TEST_F(PdfTextEngineTest, ActualTextSpansAreSkippedByTheCharacterHit) {
    const QByteArray bytes = testing::makeContentPdf(
        {"BT /F1 12 Tf 100 500 Td /Span << /ActualText (Replaced) >> BDC (Shown) Tj EMC ET "
         "BT /F1 12 Tf 100 400 Td (Plain) Tj ET"});
    const auto pdf = bv::read(bytes);
    const PdfTextEngine engine(*pdf, bv::pageAt(*pdf, 0));
    // Object 1 is the plain text at y 400, found by way of its character.
    EXPECT_EQ(engine.hit(QPointF(105, 404)), 1);
    // The character hit lands in the span; the box walk still finds the span's object.
    EXPECT_EQ(engine.hit(QPointF(105, 504)), 0);
    EXPECT_EQ(engine.objects()[0].marks.size(), 1u);
    // The tag's name keeps its leading slash, so code that compares mark names has to include it.
    EXPECT_EQ(engine.objects()[0].marks[0].name, "/Span");
}

TEST_F(PdfTextEngineTest, KerningGapsReadAsGeneratedSpaces) {
    // At size 10 the -300 opens a gap of 3 units, wide enough to read as a space, while the -20
    // opens 0.2 and must not add one.
    const QByteArray bytes =
        testing::makeContentPdf({"BT /F1 10 Tf 72 700 Td [(Hello) -300 (World) -20 (!)] TJ ET"});
    const auto pdf = bv::read(bytes);
    const PdfTextEngine engine(*pdf, bv::pageAt(*pdf, 0));
    ASSERT_EQ(engine.objects().size(), 1u);
    const auto& object = engine.objects()[0];
    EXPECT_EQ(object.text, "Hello World!");
    // Fragments follow the string elements of the array. The made-up space shows in the object's
    // text but belongs to none of them, hence "World" without a leading space.
    ASSERT_EQ(object.fragments.size(), 3u);
    EXPECT_EQ(object.fragments[1].text, "World");
    int generated = 0;
    for (const auto& character : engine.characters()) {
        generated += character.generated ? 1 : 0;
    }
    // 72 + 10 * 2.578 = 97.78 is where the second element starts: the advance of the first string
    // plus the gap.
    EXPECT_EQ(generated, 1);
    // Hello: 722 556 222 222 556 = 2278 thousandths; then the 300 gap.
    EXPECT_NEAR(object.fragments[1].matrix.dx(), 72 + 10 * (2.278 + 0.3), 1e-9);
}

TEST_F(PdfTextEngineTest, FontsEncodeOnlyWhatTheyCanShowAndReadBack) {
    QPDF pdf;
    pdf.emptyPDF();
    const auto helvetica =
        PdfFont::load(QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
    EXPECT_EQ(helvetica->encode(QStringLiteral("Hello, world")), std::optional<std::string>("Hello, world"));
    // Encoding is all or nothing: one character the font has no code for gives an empty result
    // instead of a partial string.
    EXPECT_FALSE(helvetica->encode(QStringLiteral("Ωmega")));
    const auto winAnsi = PdfFont::load(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>"));
    // WinAnsi puts the euro sign at 0x80 and é at 0xE9, so the codes differ from the UTF-8 bytes
    // of the same text.
    EXPECT_EQ(winAnsi->encode(QStringLiteral("€ café")), std::optional<std::string>("\x80 caf\xe9"));
    EXPECT_DOUBLE_EQ(winAnsi->decode("\x80")[0].width, 600);
    // /Differences counts on from the number before the names: 65 (A) becomes /uni03A9 and 66 (B)
    // becomes /f_i, a ligature name that reads as two letters.
    const auto differences =
        PdfFont::load(QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman "
                                              "/Encoding << /Differences [65 /uni03A9 /f_i] >> >>"));
    EXPECT_EQ(differences->decode("AB")[0].unicode, QStringLiteral("Ω"));
    EXPECT_EQ(differences->decode("AB")[1].unicode, QStringLiteral("fi"));
}

TEST_F(PdfTextEngineTest, ToUnicodeMapsCharacterAndRangeForms) {
    QPDF pdf;
    pdf.emptyPDF();
    // Covers the forms a mapping can take: single codes, one of them with a UTF-16 surrogate pair
    // as target, a range with a start value, and a range with an array of targets.
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange <0000> <FFFF> "
        "endcodespacerange 2 beginbfchar <0003> <0020> <0010> <D83DDE00> endbfchar 2 beginbfrange <0020> "
        "<0022> <0041> "
        "<0030> <0031> [<0066006C> <0078>] endbfrange endcmap";
    const auto parsed = parseCMap(QPDFObjectHandle::newStream(&pdf, cmap));
    EXPECT_EQ(parsed.unicode.at(0x0003), QStringLiteral(" "));
    EXPECT_EQ(parsed.unicode.at(0x0010), QString::fromUtf8("\xF0\x9F\x98\x80"));
    // The range 0020 to 0022 starts at 0041 and counts up with the code, so 0022 is 0x41 + 2 =
    // 0x43, the letter C.
    EXPECT_EQ(parsed.unicode.at(0x0022), QStringLiteral("C"));
    // In the array form each code takes its own element, and an element may hold several
    // characters: 0066 006C reads as "fl".
    EXPECT_EQ(parsed.unicode.at(0x0030), QStringLiteral("fl"));
    EXPECT_EQ(parsed.unicode.at(0x0031), QStringLiteral("x"));
    ASSERT_EQ(parsed.codespace.size(), 1u);
    // The length is in bytes, not hex digits: <0000> is two bytes, which is how many the decoder
    // takes for one code.
    EXPECT_EQ(parsed.codespace[0].length, 2u);
}

TEST_F(PdfTextEngineTest, GlyphNamesReadAsUnicode) {
    // Besides listed names this covers the uni and u forms with hex digits, underscores that join
    // components, and a suffix after a dot, which is dropped. Unknown names and bad hex digits
    // give an empty string.
    const std::vector<std::pair<std::string, QString>> cases{
        {"A", "A"},          {"Euro", "€"},
        {"uni20AC", "€"},    {"u1F600", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"f_f_i", "ffi"},    {"a.sc", "a"},
        {"nosuchglyph", ""}, {"uniZZZZ", ""}};
    for (const auto& [name, text] : cases) {
        EXPECT_EQ(unicodeOfGlyphName(name), text) << name;
    }
    // The flag selects the Zapf Dingbats names, where a1 is U+2701.
    EXPECT_EQ(unicodeOfGlyphName("a1", true), QStringLiteral("✁"));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Damaged and hostile fonts and pages: every pick returns, with a run or without one.
TEST(PdfTextEngineHostileTest, DamagedFontsAndPagesNeverStopAPick) {
    // qCompress puts a four-byte length before the zlib data; cutting it off leaves the plain zlib
    // stream that /FlateDecode expects.
    const QByteArray bomb = qCompress(QByteArray(48 * 1024 * 1024, 'x'), 9).mid(4);
    std::string ranges;
    // Each line maps all 65536 codes, so expanding the 300 ranges one by one would mean about 19.7
    // million assignments.
    for (int i = 0; i < 300; ++i) {
        ranges += "<0000> <FFFF> <0041>\n";
    }
    const std::string hugeCMap = "300 beginbfrange\n" + ranges + "endbfrange";
    struct Case {
        const char* name;
        QByteArray font;
        QByteArray content;
        bool picks;
    };
    // The last column tells whether a run is expected at the point. For cases marked false, an
    // empty result is the right answer, not a failure.
    const std::vector<Case> cases{
        // Zero-width glyphs whose text the standard encoding still gives.
        {"widths of the wrong type",
         "<< /Type /Font /Subtype /TrueType /BaseFont /X /FirstChar -5 /Widths 7 /Encoding 3 >>",
         "BT /F1 12 Tf 100 500 Td (abc) Tj ET", true},
        {"huge width range",
         "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [ << /W [ 0 "
         "4000000000 500 ] >> ] >>",
         "BT /F1 12 Tf 100 500 Td <00410042> Tj ET", false},
        {"font of no kind", "(not a dictionary)", "BT /F1 12 Tf 100 500 Td (abc) Tj ET", false},
        {"negative size", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
         "BT /F1 -12 Tf 100 500 Td (abc) Tj ET", false},
        {"no font at all", "<< >>", "BT 100 500 Td (abc) Tj ET", false},
        {"singular matrices", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
         "0 0 0 0 0 0 cm BT /F1 12 Tf 0 0 0 0 0 0 Tm (abc) Tj ET", false},
        {"standard font", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
         "BT /F1 12 Tf 100 500 Td (abc) Tj ET", true},
    };
    for (const auto& test : cases) {
        const QByteArray bytes =
            testing::makeContentPdf({test.content}, "<< /Font << /F1 " + test.font + " >> >>");
        // Three units right of and above the text's start, which is inside the "a" of the standard
        // font: 0.556 * 12 is about 6.7 units wide.
        const auto run = BVPDFTextAtPoint(bytes, 0, 103, 503);
        EXPECT_EQ(run.has_value(), test.picks) << test.name;
    }

    // A font program and a ToUnicode map that would take gigabytes.
    QPDF pdf;
    pdf.emptyPDF();
    auto program = QPDFObjectHandle::newStream(&pdf, bomb.toStdString());
    program.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
    auto toUnicode = QPDFObjectHandle::newStream(&pdf, hugeCMap);
    auto font = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [ << /Subtype "
        "/CIDFontType2 "
        "/FontDescriptor << /Type /FontDescriptor >> >> ] >>");
    // Handles share the object they refer to, so replacing the key at the end of this chain
    // changes the font dictionary itself.
    font.getKey("/DescendantFonts")
        .getArrayItem(0)
        .getKey("/FontDescriptor")
        .replaceKey("/FontFile2", program);
    font.replaceKey("/ToUnicode", toUnicode);
    const auto loaded = PdfFont::load(font);
    // Code 1 lies in the range that starts at U+0041, which gives B. The explicit length keeps the
    // zero byte, at which a plain C string would end.
    EXPECT_EQ(loaded->decode(std::string("\x00\x01", 2)).at(0).unicode, QStringLiteral("B"));
}

TEST(PdfTextEngineHostileTest, EncryptedAndBrokenDocumentsGiveNoRun) {
    QTemporaryDir folder;
    const QString plain = testing::makeTextPagesPdf(folder.path(), 1);
    const QString encrypted = folder.filePath(QStringLiteral("encrypted.pdf"));
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), plain, encrypted});
    const auto words = testing::popplerWords(testing::readFile(plain), folder.path());
    const auto pack = testing::popplerWord(words, QStringLiteral("Pack")).box.center();
    // The control: the same point gives a run in the plain file, so the empty results below come
    // from the changed bytes and not from a wrong position.
    EXPECT_TRUE(BVPDFTextAtPoint(testing::readFile(plain), 0, pack.x(), pack.y()));
    EXPECT_FALSE(BVPDFTextAtPoint(testing::readFile(encrypted), 0, pack.x(), pack.y()));
    EXPECT_FALSE(BVPDFTextAtPoint(testing::readFile(plain).left(2000), 0, pack.x(), pack.y()));
    EXPECT_FALSE(BVPDFTextAtPoint(QByteArray(5000, '\x07'), 0, pack.x(), pack.y()));
}

}  // namespace
}  // namespace brimvale
