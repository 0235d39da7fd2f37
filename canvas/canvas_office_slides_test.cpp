// The presentation page draws each text box as the file says: its text's size in proportion to
// the others, its weight and slant, and every line of it in view, on slides LibreOffice makes.
#include "canvas/canvas_office_test_support.h"

#include <QTest>

namespace brimvale {
namespace {

using namespace office_test;

// How the page draws each box of the slide shown.
json boxesShown(OfficePage& page) {
    // Lengths are CSS pixels read from the live layout. A scrollHeight above clientHeight means
    // that lines are hidden, which is what `content` and `inner` are compared for. The boxes come
    // in document order, so callers can index them in the order the slide lists them.
    return page.evaluate(QStringLiteral(
        "(() => { const frame = document.getElementById('editor').contentWindow; return "
        "Array.from(frame.document.querySelectorAll('#slide textarea')).map((area) => { const style = "
        "frame.getComputedStyle(area); return {text: area.value, label: area.getAttribute('aria-label'), "
        "size: "
        "parseFloat(style.fontSize), weight: Number(style.fontWeight), italic: style.fontStyle === 'italic', "
        "line: parseFloat(style.lineHeight), inner: area.clientHeight, content: area.scrollHeight}; }); "
        "})()"));
}

// A text box of the slide at `y`, its lines in the paragraph style `style`.
QByteArray box(const char* y, const char* style, const QStringList& lines) {
    QByteArray paragraphs;
    for (const QString& line : lines) {
        // A line becomes a paragraph of its own, which the page joins with a newline in the
        // textarea. The text goes in unescaped, so it must hold no markup characters, and `style`
        // must name a style handed to flatDocument.
        paragraphs += QByteArray("<text:p text:style-name=\"") + style + "\">" + line.toUtf8() + "</text:p>";
    }
    // The height is fixed at 2 cm, so boxes stay apart when their `y` values differ by more than
    // that: 2, 6 and 10 cm leave gaps of 2 cm.
    return QByteArray("<draw:frame svg:x=\"2cm\" svg:y=\"") + y +
           "\" svg:width=\"20cm\" svg:height=\"2cm\"><draw:text-box>" + paragraphs +
           "</draw:text-box></draw:frame>";
}

TEST(CanvasOfficeSlides, ATwoLineBoxIsDrawnInTheSizeAndWeightTheFileGivesItWithBothLinesInView) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::powerPoint);
    QTemporaryDir work;
    // Plain sets neither weight nor slant, so its box shows the defaults, and its size is the
    // measure the other two are divided by.
    const QByteArray styles =
        R"(<style:style style:name="Plain" style:family="paragraph"><style:text-properties fo:font-size="14pt"/></style:style>)"
        R"(<style:style style:name="Bold" style:family="paragraph"><style:text-properties fo:font-size="28pt" fo:font-weight="bold"/></style:style>)"
        R"(<style:style style:name="Slanted" style:family="paragraph"><style:text-properties fo:font-size="21pt" fo:font-style="italic"/></style:style>)";
    // The order here fixes the indices used below: 0 is Plain, 1 Bold, 2 Slanted.
    const QByteArray body =
        "<office:presentation><draw:page draw:name=\"One\">" +
        box("2cm", "Plain",
            {QStringLiteral("The first line of the box"), QStringLiteral("and its second line")}) +
        box("6cm", "Bold", {QStringLiteral("A bold line")}) +
        box("10cm", "Slanted", {QStringLiteral("A slanted line")}) + "</draw:page></office:presentation>";
    const QString made = madeByLibreOffice(
        soffice, work.path(), QStringLiteral("Lines.pptx"),
        flatDocument("application/vnd.oasis.opendocument.presentation", styles, body),
        QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"), page.root() + QStringLiteral("/Powerpoint"));
    page.open(QFileInfo(made).fileName());

    // The deck is opened once and just resized, so the second round also checks that an already
    // drawn slide is fitted again.
    for (const QSize size : {OfficePage::kSmallPage, OfficePage::kLargePage}) {
        page.host.webView()->resize(size);
        json shown;
        // Drawn again once the page has its new size.
        ASSERT_TRUE(testing::waitUntil([&] {
            shown = boxesShown(page);
            // The count comes first: with fewer boxes, indexing would yield a null whose
            // conversion to double throws. The height test then holds the checks back until the
            // first box fits its text, as a reading straight after the resize may still show the
            // old layout.
            return shown.size() == 3 && shown[0]["content"].get<double>() <= shown[0]["inner"].get<double>();
        })) << size.width()
            << ": " << shown.dump();
        const std::string where = std::to_string(size.width()) + ": " + shown.dump();
        EXPECT_EQ(shown[0]["text"], "The first line of the box\nand its second line") << where;
        EXPECT_EQ(shown[0]["weight"], 400) << where;
        EXPECT_EQ(shown[0]["italic"], false) << where;
        EXPECT_EQ(shown[0]["label"], "Text") << "a text box is no title: " << where;
        // Both lines at least, and nothing hidden below them.
        EXPECT_GE(shown[0]["inner"].get<double>(), 2 * shown[0]["line"].get<double>()) << where;
        EXPECT_GE(shown[1]["weight"], 700) << where;
        EXPECT_EQ(shown[2]["italic"], true) << where;
        // 14, 28 and 21 points: the sizes keep the file's proportions.
        const double plain = shown[0]["size"].get<double>();
        // Pixel sizes change with the width of the slide, so ratios are compared: 28 / 14 = 2.
        // With plain text at 12 px, the bold line may measure 23.4 to 24.6 px.
        EXPECT_NEAR(shown[1]["size"].get<double>() / plain, 2.0, 0.05) << where;
        EXPECT_NEAR(shown[2]["size"].get<double>() / plain, 1.5, 0.05) << where;
        // Large enough to read at either size.
        EXPECT_GE(plain, 10.0) << where;
        // The wait above looked at the first box alone, so the fit is checked here for the others
        // too.
        for (const json& area : shown) {
            EXPECT_LE(area["content"].get<double>(), area["inner"].get<double>())
                << "a line out of view: " << where;
        }
    }
    page.host.webView()->resize(1100, 720);
    page.screenshots(QStringLiteral("office-presentation-lines"));

    // Typed on, the box grows with its lines.
    page.clickInEditor(QStringLiteral("#slide textarea"));
    // The click may put the cursor anywhere in the first box. Ctrl+End moves it behind the second
    // line, without which Return could split a line in the middle.
    QTest::keyClick(page.keys(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(page.keys(), Qt::Key_Return);
    QTest::keyClicks(page.keys(), QStringLiteral("a third line"));
    json shown;
    EXPECT_TRUE(testing::waitUntil([&] {
        shown = boxesShown(page);
        return shown[0]["text"] == "The first line of the box\nand its second line\na third line";
    })) << shown.dump();
    // Measured in the same reading that showed the third line. At a line height of 15 px the box
    // must now be at least 45 px high, so one left at two lines' height fails.
    EXPECT_GE(shown[0]["inner"].get<double>(), 3 * shown[0]["line"].get<double>()) << shown.dump();
    EXPECT_LE(shown[0]["content"].get<double>(), shown[0]["inner"].get<double>()) << shown.dump();
}

// A title as PowerPoint writes it: a placeholder whose runs name no size, taking the one its
// layout and master give it.
TEST(CanvasOfficeSlides, ATitlePlaceholderTakesItsLookFromItsLayoutAndMaster) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::powerPoint);
    QTemporaryDir work;
    // Half of the layout's 44 points, so an inherited title size shows up as a clear ratio of 2.
    const QByteArray styles =
        R"(<style:style style:name="Plain" style:family="paragraph"><style:text-properties fo:font-size="22pt"/></style:style>)";
    const QByteArray body = "<office:presentation><draw:page draw:name=\"One\">" +
                            box("2cm", "Plain", {QStringLiteral("Placeholder to be")}) +
                            box("6cm", "Plain", {QStringLiteral("Body text")}) +
                            "</draw:page></office:presentation>";
    // Made outside the library, because this deck is just raw material: the page gets the altered
    // copy.
    const QString made = madeByLibreOffice(
        soffice, work.path(), QStringLiteral("Made.pptx"),
        flatDocument("application/vnd.oasis.opendocument.presentation", styles, body),
        QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"), work.path() + QStringLiteral("/made"));
    const QString slidePart = QStringLiteral("ppt/slides/slide1.xml");
    QByteArray slide = zipParts(made).at(slidePart);
    const QByteArray first = nthElement(slide, "p:sp", 0);
    // Makes sure the shape about to be swapped is the first box, so that "Body text" remains as
    // the second.
    ASSERT_TRUE(first.contains("Placeholder to be")) << slide.toStdString();
    // The layout LibreOffice gives the slide holds a title placeholder drawn at 44 points.
    const QString layout =
        QString::fromUtf8(zipParts(made).at(QStringLiteral("ppt/slideLayouts/slideLayout2.xml")));
    ASSERT_TRUE(layout.contains(QStringLiteral("type=\"title\""))) << layout.toStdString();
    // The run properties carry no size and the shape properties are empty, so size and position
    // have to be inherited. The type "title" is what ties the shape to the layout's placeholder.
    const QByteArray title =
        "<p:sp><p:nvSpPr><p:cNvPr id=\"40\" name=\"Title 1\"/><p:cNvSpPr><a:spLocks "
        "noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph "
        "type=\"title\"/></p:nvPr></p:nvSpPr><p:spPr/><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr "
        "lang=\"en-US\" dirty=\"0\"/><a:t>A title</a:t></a:r></a:p></p:txBody></p:sp>";
    // Put in the place of the old shape, so the title is still first in document order and is read
    // as box 0.
    slide.replace(first, title);
    const QString deck = page.root() + QStringLiteral("/Powerpoint/Deck.pptx");
    QDir().mkpath(QFileInfo(deck).path());
    rewritePackage(made, deck, slidePart, slide);
    page.open(QStringLiteral("Deck.pptx"));

    json shown;
    ASSERT_TRUE(testing::waitUntil([&] {
        shown = boxesShown(page);
        return shown.size() == 2;
    })) << shown.dump();
    EXPECT_EQ(shown[0]["text"], "A title");
    // The label follows the placeholder type: the plain text boxes of the test above are labelled
    // "Text".
    EXPECT_EQ(shown[0]["label"], "Title");
    EXPECT_EQ(shown[0]["weight"], 400) << "the layout's title is not bold: " << shown.dump();
    // Expects about 2. A title that missed its layout and fell back to the body's 22 points would
    // give 1 and fail. The 44 is LibreOffice's own layout size, checked nowhere else here, so a
    // different default there would show up at this line.
    EXPECT_NEAR(shown[0]["size"].get<double>() / shown[1]["size"].get<double>(), 44.0 / 22.0, 0.05)
        << shown.dump();
    EXPECT_LE(shown[0]["content"].get<double>(), shown[0]["inner"].get<double>()) << shown.dump();
}

}  // namespace
}  // namespace brimvale
