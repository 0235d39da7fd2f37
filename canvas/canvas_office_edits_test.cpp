// Edits inside what the office pages show, on files LibreOffice makes: an edited paragraph or
// slide line changes only the runs the edit touched, and a formula is never shown as an empty cell.
#include "canvas/canvas_office_test_support.h"

#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QXmlStreamReader>

namespace brimvale {
namespace {

using namespace office_test;

// The direct children of the one element `xml` holds, each as written.
QStringList directChildren(const QString& xml) {
    // Cuts `xml` up by character offsets instead of writing parsed tokens back out, so each
    // returned string equals its source text and can be searched for in another paragraph. Text
    // lying directly between children is not returned. Malformed input ends the loop early with
    // the children closed so far, and an empty string gives an empty list.
    QStringList found;
    QXmlStreamReader reader(xml);
    // The fragments passed in are cut out of a larger part, so prefixes such as w: and a: have no
    // declaration inside them. With namespace processing on, the reader would stop with an error
    // at the first prefix.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    qint64 start = 0;
    while (!reader.atEnd()) {
        // Read before readNext(), this is the offset at which the coming token begins; after
        // readNext() the same call gives the offset just past it. Both ends of a child's slice
        // rest on that.
        const qint64 before = reader.characterOffset();
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // The outer element is depth 1 and its direct children are depth 2. In
            // <w:p><w:r><w:t/></w:r></w:p>, w:r raises depth to 2 and sets the start, while w:t
            // reaches 3 and leaves the start alone.
            if (++depth == 2) {
                start = before;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Compares the depth before lowering it, so the end tag of a depth 2 element closes a
            // slice. For the w:t above it is 3, which adds nothing; for the w:r it is 2, and the
            // slice runs from its start tag through its end tag.
            if (depth-- == 2) {
                found.append(xml.mid(start, reader.characterOffset() - start));
            }
        }
    }
    return found;
}

// What the page shows of its first paragraph: text as it stands, kept objects in brackets.
const char* const kFirstParagraphShown =
    "Array.from(document.getElementById('editor').contentWindow.document.querySelector('#page p').childNodes)"
    ".map((node) => node.nodeType === 3 ? node.textContent : '[' + node.textContent + ']').join('')";

// Replaces `from` with `to` in the page's first paragraph, inside the text node that holds it.
QString retype(const QString& from, const QString& to) {
    // Evaluates to true once a text node held the word and false if none did, which callers should
    // assert. Just the first match in the first such node changes, and a word split over two nodes
    // is not found. Setting textContent from script raises no input event, so the dirty flag is
    // set by hand. Both words go unescaped into single-quoted script strings, so they must hold no
    // quote or backslash.
    return QStringLiteral(
               "(() => { const frame = document.getElementById('editor').contentWindow; "
               "const p = frame.document.querySelector('#page p'); "
               "const walker = frame.document.createTreeWalker(p, NodeFilter.SHOW_TEXT); "
               "for (let node = walker.nextNode(); node; node = walker.nextNode()) { "
               "if (node.textContent.includes('%1')) { node.textContent = node.textContent.replace('%1', "
               "'%2'); "
               "frame.Editor.dirty = true; return true; } } return false; })()")
        .arg(from, to);
}

// Compares the saved paragraph with the original in two ways: child by child in the XML, which
// shows what the save rewrote, and through a conversion back to flat ODF, which shows that
// LibreOffice still understands the result.
TEST(CanvasOfficeEdits, AnEditedParagraphChangesOnlyTheRunsTheEditTouched) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    // U underlines and C colours, one distinct property each, so the checks at the end can tell
    // which look a word came back with.
    const QByteArray styles =
        R"(<style:style style:name="U" style:family="text"><style:text-properties style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>)"
        R"(<style:style style:name="C" style:family="text"><style:text-properties fo:color="#c00000"/></style:style>)";
    // One paragraph carries all the inline kinds at once, with plain words between them, so each
    // edited word has neighbours that a careless rewrite would disturb. The second paragraph is a
    // control that no edit reaches.
    const QByteArray body =
        "<office:text><text:tracked-changes><text:changed-region text:id=\"ct1\"><text:insertion>"
        "<office:change-info><dc:creator>Ada</dc:creator><dc:date>2024-01-02T03:04:05</dc:date>"
        "</office:change-info></text:insertion></text:changed-region></text:tracked-changes>"
        "<text:p>Visit <text:a xlink:type=\"simple\" xlink:href=\"https://example.com/\">our site</text:a> "
        "quickly, <text:bookmark text:name=\"mark\"/>see the <text:span "
        "text:style-name=\"U\">underlined</text:span> "
        "and <text:span text:style-name=\"C\">crimson</text:span> words<text:note text:id=\"n1\" "
        "text:note-class=\"footnote\"><text:note-citation>1</text:note-citation><text:note-body><text:p>The "
        "footnote text.</text:p></text:note-body></text:note>, a picture <draw:frame draw:name=\"Picture\" "
        "text:anchor-type=\"as-char\" svg:width=\"0.5cm\" "
        "svg:height=\"0.5cm\"><draw:image><office:binary-data>" +
        pngBase64() +
        "</office:binary-data></draw:image></draw:frame> here, page <text:page-number "
        "text:select-page=\"current\">1</text:page-number>, <text:change-start "
        "text:change-id=\"ct1\"/>inserted "
        "words<text:change-end text:change-id=\"ct1\"/> and a "
        "comment<office:annotation><dc:creator>Ada</dc:creator>"
        "<text:p>A remark.</text:p></office:annotation> end.</text:p><text:p>Second "
        "paragraph.</text:p></office:text>";
    const QString made =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Rich.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", styles, body),
                          QStringLiteral("docx:MS Word 2007 XML"), page.root() + QStringLiteral("/Word"));
    // Taken before the page opens the file, because the save goes to the same path and the
    // original can't be read from there afterwards.
    const auto before = zipParts(made);
    const QString document = QStringLiteral("word/document.xml");
    const QString oldParagraph = QString::fromUtf8(nthElement(before.at(document), "w:p", 0));
    // Stops here if the conversion lost the footnote, as the later comparisons would then prove
    // nothing about note references.
    ASSERT_TRUE(oldParagraph.contains(QStringLiteral("w:footnoteReference")));

    page.open(QFileInfo(made).fileName());
    // The picture and the note reference stand where they are in the text.
    EXPECT_EQ(page.evaluate(QString::fromUtf8(kFirstParagraphShown)),
              "Visit our site quickly, see the underlined and crimson words[Footnote 1], a picture "
              "[Picture — kept, not editable here] here, page 1, inserted words and a comment end.");
    page.screenshots(QStringLiteral("office-document-inline"));
    // A plain word changed, a coloured word replaced whole, and an underlined one edited inside.
    for (const auto& [from, to] : {std::pair{"quickly", "slowly"}, std::pair{"crimson", "scarlet"},
                                   std::pair{"underlined", "underscored"}}) {
        // All three edits are made before the one save, so the paragraph is rebuilt with several
        // changed runs at once. An assertion is used because a word that was not found would leave
        // nothing to compare.
        ASSERT_EQ(page.evaluate(retype(QString::fromUtf8(from), QString::fromUtf8(to))), json(true)) << from;
    }
    page.save();

    const auto after = zipParts(made);
    expectUntouchedBut(before, after, {document});
    const QString saved = QString::fromUtf8(after.at(document));
    const QString newParagraph = QString::fromUtf8(nthElement(after.at(document), "w:p", 0));
    // Every child the edit did not reach is there as it was, in its order: the link, the
    // bookmark, the note reference, the picture, the field, the tracked insertion, the comment.
    qsizetype at = 0;
    // Counts the children really compared, so that the loop below can't pass by comparing next to
    // nothing.
    int untouched = 0;
    for (const QString& child : directChildren(oldParagraph)) {
        // Leaves out the runs holding the three edited words, whose new form is checked separately
        // below. The angle brackets around the third ask for a text that is exactly that word.
        if (child.contains(QStringLiteral("quickly")) || child.contains(QStringLiteral("crimson")) ||
            child.contains(QStringLiteral(">underlined<"))) {
            continue;
        }
        // Searching from `at`, the end of the previous match, is what checks the order, and it
        // also makes two identical children need two separate places in the new paragraph.
        const qsizetype found = newParagraph.indexOf(child, at);
        EXPECT_GE(found, 0) << child.toStdString() << "\n" << newParagraph.toStdString();
        // After a miss the position stays put, so one lost child is reported by itself and the
        // following ones are still looked for from the last good place.
        at = found < 0 ? at : found + child.size();
        ++untouched;
    }
    // Fails if the paragraph was parsed into few children, for instance after a reader error in
    // directChildren().
    EXPECT_GT(untouched, 15);
    // Gives the first direct child that is a run without attributes and contains the text. If
    // there is none it gives an empty string, which fails the exact comparisons below and shows up
    // in their output.
    const auto runHolding = [&](const QString& text) {
        for (const QString& child : directChildren(newParagraph)) {
            if (child.startsWith(QStringLiteral("<w:r>")) && child.contains(text)) {
                return child;
            }
        }
        return QString();
    };
    // A word replaced in its own run keeps that run's look, and so does text added inside a run.
    EXPECT_EQ(runHolding(QStringLiteral("scarlet")),
              QStringLiteral("<w:r><w:rPr><w:color w:val=\"C00000\"/></w:rPr><w:t>scarlet</w:t></w:r>"));
    EXPECT_EQ(runHolding(QStringLiteral("underscored")),
              QStringLiteral("<w:r><w:rPr><w:u w:val=\"single\"/></w:rPr><w:t>underscored</w:t></w:r>"));
    // This word shared its run with the spaces and comma around it, so the whole text " slowly, "
    // is expected back. Without xml:space="preserve" the spaces at both ends could be dropped when
    // the file is read, joining the word to the link before it.
    EXPECT_EQ(runHolding(QStringLiteral("slowly")),
              QStringLiteral("<w:r><w:rPr></w:rPr><w:t xml:space=\"preserve\"> slowly, </w:t></w:r>"));
    // The second paragraph of the original must occur in the saved part character for character.
    EXPECT_TRUE(saved.contains(QString::fromUtf8(nthElement(before.at(document), "w:p", 1))));

    // LibreOffice reads every kept thing back where it was.
    const QString flat =
        textOf(soffice.convert(made, QStringLiteral("fodt"), work.path() + QStringLiteral("/flat")));
    // The last entry includes its surrounding spaces, so it also checks that they survived the
    // reading.
    for (const char* shown :
         {"xlink:href=\"https://example.com/\"", "<text:bookmark text:name=\"mark\"/>", "The footnote text.",
          "<draw:frame", "<text:page-number", "<text:changed-region", "A remark.", " slowly, "}) {
        EXPECT_TRUE(flat.contains(QString::fromUtf8(shown))) << shown << "\n" << flat.toStdString();
    }
    // Captures the style name and the word. Style names are assigned anew on conversion, so the
    // name has to be looked up instead of compared with U or C.
    const QRegularExpression span(
        QStringLiteral("<text:span text:style-name=\"([^\"]+)\">(scarlet|underscored)</text:span>"));
    auto spans = span.globalMatch(flat);
    QStringList looks;
    while (spans.hasNext()) {
        const auto match = spans.next();
        // The lazy match ends at the first closing tag after the named style, and the option lets
        // it run over line breaks. Without either, the definition could take in later styles or
        // not be found at all.
        const QRegularExpression style(
            QStringLiteral("<style:style style:name=\"%1\".*?</style:style>").arg(match.captured(1)),
            QRegularExpression::DotMatchesEverythingOption);
        const QString definition = style.match(flat).captured();
        // Builds word:look, such as "scarlet:red". A word that lost its look gives "scarlet:", and
        // one that gained the other's gives "scarlet:redunderlined", so both faults break the
        // comparison.
        looks.append(match.captured(2) + QLatin1Char(':') +
                     (definition.contains(QStringLiteral("fo:color=\"#c00000\"")) ? QStringLiteral("red")
                                                                                  : QString()) +
                     (definition.contains(QStringLiteral("text-underline-style=\"solid\""))
                          ? QStringLiteral("underlined")
                          : QString()));
    }
    // In the text the underlined word comes before the coloured one, so sorting puts the list into
    // the fixed order expected below. Comparing whole lists also demands exactly one span for each
    // word.
    looks.sort();
    EXPECT_EQ(looks, (QStringList{QStringLiteral("scarlet:red"), QStringLiteral("underscored:underlined")}));
}

// Gives the editor a slide box's whole new text in one call, so the save itself has to work out
// which line is new, which one changed and which run of that line the change belongs to.
TEST(CanvasOfficeEdits, AnEditedSlideLineKeepsEachRunsLook) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::powerPoint);
    QTemporaryDir work;
    const QByteArray styles =
        R"(<style:style style:name="T1" style:family="text"><style:text-properties fo:font-style="italic" fo:color="#1f7a3a"/></style:style>)";
    // The first line has a styled part and an unstyled part, which should become two runs; the
    // second line is there to be pushed down by the inserted one.
    const QByteArray body =
        "<office:presentation><draw:page draw:name=\"One\"><draw:frame svg:x=\"2cm\" svg:y=\"2cm\" "
        "svg:width=\"20cm\" "
        "svg:height=\"6cm\"><draw:text-box><text:p><text:span text:style-name=\"T1\">Green italic "
        "start</text:span> "
        "plain end</text:p><text:p>Second "
        "line</text:p></draw:text-box></draw:frame></draw:page></office:presentation>";
    const QString made = madeByLibreOffice(
        soffice, work.path(), QStringLiteral("Runs.pptx"),
        flatDocument("application/vnd.oasis.opendocument.presentation", styles, body),
        QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"), page.root() + QStringLiteral("/Powerpoint"));
    const auto before = zipParts(made);
    const QString slide = QStringLiteral("ppt/slides/slide1.xml");
    const QString oldLine = QString::fromUtf8(nthElement(before.at(slide), "a:p", 0));
    // Keeps the children that are runs and drops others, such as paragraph properties, so index 0
    // is the italic run and index 1 the plain one.
    const QStringList oldRuns = directChildren(oldLine).filter(QStringLiteral("<a:r>"));
    // The checks below index both runs, and a line exported as a single run could not show that
    // looks stay apart.
    ASSERT_EQ(oldRuns.size(), 2) << oldLine.toStdString();

    const json editor = page.open(QFileInfo(made).fileName());
    // Paragraphs of a box are joined by a newline and runs leave no mark in the text, so the
    // editor text alone doesn't say where the italic part ends.
    ASSERT_EQ(editor["slides"][0][0], "Green italic start plain end\nSecond line") << editor.dump();
    // A word of the italic run changed, and a line put between the two.
    page.evaluate(
        QStringLiteral("(() => { document.getElementById('editor').contentWindow.Editor.setText(0, 0, "
                       "'Green italic begin plain end\\nA new middle\\nSecond line'); return true; })()"));
    page.save();

    const auto after = zipParts(made);
    expectUntouchedBut(before, after, {slide});
    const QString saved = QString::fromUtf8(after.at(slide));
    const QString editedLine = QString::fromUtf8(nthElement(after.at(slide), "a:p", 0));
    const QStringList editedRuns = directChildren(editedLine).filter(QStringLiteral("<a:r>"));
    // The edited line must still have two runs: neither merged into one, nor split further around
    // the changed word.
    ASSERT_EQ(editedRuns.size(), 2) << editedLine.toStdString();
    // The first run keeps its own properties with its new word; the plain run is as it was.
    const QRegularExpression properties(QStringLiteral("<a:rPr.*?(/>|</a:rPr>)"));
    EXPECT_EQ(properties.match(editedRuns[0]).captured(), properties.match(oldRuns[0]).captured());
    // The brackets require the run's text to be exactly this, so the space before "plain" has to
    // remain with the second run.
    EXPECT_TRUE(editedRuns[0].contains(QStringLiteral(">Green italic begin<")));
    EXPECT_EQ(editedRuns[1], oldRuns[1]);
    // The old second line is searched for in the whole slide because it now sits at index 2,
    // behind the inserted line.
    EXPECT_TRUE(saved.contains(QString::fromUtf8(nthElement(before.at(slide), "a:p", 1))));
    EXPECT_TRUE(
        QString::fromUtf8(nthElement(after.at(slide), "a:p", 1)).contains(QStringLiteral("A new middle")));

    const QString flat =
        textOf(soffice.convert(made, QStringLiteral("fodp"), work.path() + QStringLiteral("/flat")));
    // Finds the span whose entire text is the given one, then reads its style. It answers "none"
    // when no span holds exactly that text, which keeps unstyled text apart from text in a style
    // without italics.
    const auto lookOf = [&](const QString& text) {
        const QRegularExpression span(QStringLiteral("<text:span text:style-name=\"([^\"]+)\">%1</text:span>")
                                          .arg(QRegularExpression::escape(text)));
        const QString name = span.match(flat).captured(1);
        if (name.isEmpty()) {
            return QStringLiteral("none");
        }
        const QRegularExpression style(
            QStringLiteral("<style:style style:name=\"%1\".*?</style:style>").arg(name),
            QRegularExpression::DotMatchesEverythingOption);
        return style.match(flat).captured().contains(QStringLiteral("fo:font-style=\"italic\""))
                   ? QStringLiteral("italic")
                   : QStringLiteral("plain");
    };
    EXPECT_EQ(lookOf(QStringLiteral("Green italic begin")), QStringLiteral("italic")) << flat.toStdString();
    // Tested as not italic, since unstyled text may come back with no span ("none") or in a span
    // of its own ("plain"), and both are right.
    EXPECT_NE(lookOf(QStringLiteral(" plain end")), QStringLiteral("italic")) << flat.toStdString();
}

// Follows one total through its states: stored result shown, result dropped after an input
// changed, typing refused, reopened from disk, and finally worked out by LibreOffice.
TEST(CanvasOfficeEdits, AFormulaShowsAsAFormulaNeverAsAnEmptyCell) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    // Labels fill column A and values column B, so B1 is 3, B2 is 4, B3 is their sum with the
    // stored result 7, and B4 is a formula that reads no cell.
    const QByteArray body = "<office:spreadsheet><table:table table:name=\"Sheet1\">" +
                            odsRow("Apples", odsNumber("3")) + odsRow("Pears", odsNumber("4")) +
                            odsRow("Total", odsFormula("SUM([.B1:.B2])", "7")) +
                            odsRow("Fixed", odsFormula("2+2", "4")) + "</table:table></office:spreadsheet>";
    const QString made = madeByLibreOffice(
        soffice, work.path(), QStringLiteral("Totals.xlsx"),
        flatDocument("application/vnd.oasis.opendocument.spreadsheet", {}, body),
        QStringLiteral("xlsx:Calc MS Excel 2007 XML"), page.root() + QStringLiteral("/Excel"));
    const QString frame = QStringLiteral("document.getElementById('editor').contentWindow");
    // Returns value, read-only flag and tooltip together, so one comparison covers what the cell
    // shows, whether it can be edited and how it explains itself.
    const auto cell = [&](const char* ref) {
        return page.evaluate(
            QStringLiteral("(() => { const input = %1.document.querySelector('input[data-ref=%2]'); "
                           "return [input.value, input.readOnly, input.title]; })()")
                .arg(frame, QLatin1String(ref)));
    };

    page.open(QFileInfo(made).fileName());
    EXPECT_EQ(cell("B3"), json::parse(R"(["7", true, "Formula “=SUM(B1:B2)” — kept, not editable here"])"));
    // Changing B1 from 3 to 10 makes the stored 7 in B3 out of date, which is what leads to the
    // pending state checked after the save.
    page.evaluate(QStringLiteral("(() => { %1.Editor.setCell(0, 'B1', '10'); return true; })()").arg(frame));
    page.save();
    // The total's result is left to be worked out: the cell shows the formula, not an empty cell.
    const json pending = json::parse(
        R"j(["=SUM(B1:B2)", true, "Formula “=SUM(B1:B2)” — kept; its result shows once a spreadsheet program works it out"])j");
    EXPECT_EQ(cell("B3"), pending);
    // 2+2 doesn't depend on B1, so its stored result 4 is still right and must stay on show.
    EXPECT_EQ(cell("B4"), json::parse(R"(["4", true, "Formula “=2+2” — kept, not editable here"])"));
    page.screenshots(QStringLiteral("office-workbook-formula"));
    // Typing into it changes nothing; opened again, it still shows the formula.
    page.host.webView()->activateWindow();
    // Real key events need the window to be active; without this wait the typing could go nowhere
    // and the check for an unchanged cell would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.host.webView()));
    // The cell's rectangle is relative to the frame's own viewport, so the frame's offset in the
    // outer page is added to get a point in the view. Half the width and height then give the
    // middle of the cell.
    const json box = page.evaluate(QStringLiteral(
        "(() => { const frame = document.getElementById('editor'); const outer = "
        "frame.getBoundingClientRect(); "
        "const r = frame.contentWindow.document.querySelector('input[data-ref=B3]').getBoundingClientRect(); "
        "return [outer.left + r.left + r.width / 2, outer.top + r.top + r.height / 2]; })()"));
    // The mouse and key events go to the focus proxy, the inner widget through which a web view
    // takes its input; sent to the view itself they would not reach the page.
    QTest::mouseClick(page.host.webView()->focusProxy(), Qt::LeftButton, {},
                      QPoint(box[0].get<int>(), box[1].get<int>()));
    QTest::keyClicks(page.host.webView()->focusProxy(), QStringLiteral("99"));
    // Input reaches the page asynchronously, so this polls until the note shows the same text as
    // the cell's tooltip. That proves the click arrived at B3 before the checks that nothing
    // changed.
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.evaluate(
                   QStringLiteral("%1.document.getElementById('cellNote').textContent").arg(frame)) ==
               pending[2];
    }));
    EXPECT_EQ(cell("B3"), pending);
    // The save came before the typing, so a dirty state here could come only from the refused
    // keys.
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().dirty")), json(false));
    // Reopening reads the cell from the saved file, so the pending state can't just be left over
    // from the editor's memory.
    page.open(QFileInfo(made).fileName());
    EXPECT_EQ(cell("B3"), pending);
    // A shared formula reads in each of its cells as moved there.
    EXPECT_EQ(page.evaluate(
                  QStringLiteral("%1.OOXML.Workbook.shiftFormula('SUM(A1:B$2)+$C3*\"A1\"+Sheet2!D4', 2, 1)")
                      .arg(frame)),
              "SUM(B3:C$2)+$C5*\"A1\"+Sheet2!E6");

    const QString csv =
        textOf(soffice.convert(made, QStringLiteral("csv"), work.path() + QStringLiteral("/csv")));
    // The conversion works the dropped result out again from the edited input: 10 + 4 = 14. A
    // stale 7 here would mean the old result was still stored and had been believed.
    EXPECT_TRUE(csv.contains(QStringLiteral("Total,14"))) << csv.toStdString();
}

}  // namespace
}  // namespace brimvale
