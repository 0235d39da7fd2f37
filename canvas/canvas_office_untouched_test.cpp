/*
 * Makes office files with LibreOffice, edits a little of each in the tool's page and checks that
 * the saved file differs only where the edit reached. A flat OpenDocument text goes through
 * madeByLibreOffice into the page's library folder, and the page opens the result by name. Most
 * tests take the package's parts with zipParts before the edit and again after the save, since the
 * save writes over the same path, and compare the two maps byte for byte. LibreOffice then reads
 * the saved file once more, so the result is also judged by a program other than the page. Each
 * test has its own LibreOffice profile, page and work folder, so no state passes between tests.
 */
#include "canvas/canvas_office_test_support.h"

#include <QRegularExpression>
#include <QScreen>
#include <QTest>

namespace brimvale {
namespace {

using namespace office_test;

// Three paragraphs and a table each play a part: the first paragraph is retyped, the second is
// left alone, the third loses one letter and the table cannot be edited in the page. The second
// and the table are compared as raw XML, the third by the colour that must survive in it.
TEST(CanvasOfficeUntouched, ADocumentKeepsWhatTheEditDidNotReach) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    // The second paragraph gathers what an edit elsewhere could damage: three styled spans, a
    // link, a picture and a footnote. The picture is carried inline as base64, so the flat file
    // needs no second file beside it. The order matters to the checks below, which take paragraphs
    // by index: 0 is retyped, 1 is kept, 2 is edited at its end.
    const QByteArray body =
        "<office:text><text:p>First paragraph, to be edited.</text:p>"
        "<text:p>Kept <text:span text:style-name=\"U\">underlined</text:span> and "
        "<text:span text:style-name=\"C\">red</text:span> in <text:span text:style-name=\"F\">a serif "
        "face</text:span>, "
        "with <text:a xlink:type=\"simple\" xlink:href=\"https://example.com/\">a link</text:a>, a picture "
        "<draw:frame draw:name=\"Picture\" text:anchor-type=\"as-char\" svg:width=\"0.5cm\" "
        "svg:height=\"0.5cm\">"
        "<draw:image><office:binary-data>" +
        pngBase64() +
        "</office:binary-data></draw:image></draw:frame>"
        " and a note<text:note text:id=\"n1\" "
        "text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
        "<text:note-body><text:p>The footnote text.</text:p></text:note-body></text:note>.</text:p>"
        "<text:p>Last <text:span text:style-name=\"C\">red</text:span> words.</text:p>"
        "<table:table table:name=\"Prices\"><table:table-column/><table:table-row><table:table-cell>"
        "<text:p>In a table</text:p></table:table-cell></table:table-row></table:table></office:text>";
    // The names U, C and F are the ones the body's spans refer to, and a span with a name missing
    // here would lose its look before the page ever saw it. F's font is declared in the font-face
    // section that flatDocument writes.
    const QByteArray styles =
        R"(<style:style style:name="U" style:family="text"><style:text-properties style:text-underline-style="solid" style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>)"
        R"(<style:style style:name="C" style:family="text"><style:text-properties fo:color="#c00000"/></style:style>)"
        R"(<style:style style:name="F" style:family="text"><style:text-properties style:font-name="DejaVu Serif"/></style:style>)";
    // The part of the filter before the colon becomes the file's extension, so the file made is
    // Word/Formatted.docx under the page's root. It has to lie there because the page is later
    // given a bare file name and no path.
    const QString made =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Formatted.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", styles, body),
                          QStringLiteral("docx:MS Word 2007 XML"), page.root() + QStringLiteral("/Word"));
    // Read now because the save further down writes to this same path; taken later, the map would
    // hold the edited bytes and the comparison would compare the file with itself.
    const auto before = zipParts(made);

    page.open(QFileInfo(made).fileName());
    // What the page cannot edit it names where it stands, so nobody takes the page for the whole.
    EXPECT_EQ(page.evaluate(QStringLiteral("Array.from(document.getElementById('editor').contentWindow."
                                           "document.querySelectorAll('#page .kept'))"
                                           ".map((kept) => kept.textContent)")),
              json({"Picture — kept, not editable here", "Footnote 1", "Table — kept, not editable here"}));
    // Taken only when BRIMVALE_SCREENSHOTS names a folder, and nothing is asserted on it, so the
    // test's outcome does not hang on the picture. The half second gives the page time to paint
    // before the screen is grabbed.
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        QTest::qWait(500);
        page.host.webView()
            ->screen()
            ->grabWindow(page.host.webView()->winId())
            .save(folder + QStringLiteral("/office-document-kept.png"));
    }
    // The first paragraph is retyped and the last one loses a word; the middle one is not touched.
    page.evaluate(QStringLiteral(
        "(() => { const frame = document.getElementById('editor').contentWindow; const blocks "
        "= frame.document.querySelectorAll('#page p'); "
        "blocks[0].textContent = 'First paragraph, edited here.'; "
        "blocks[2].lastChild.textContent = ' word.'; "
        "const typed = frame.document.createElement('p'); typed.textContent = 'After the table.'; "
        "frame.document.querySelector('#page div.kept').after(typed); "
        "frame.Editor.dirty = true; return true; })()"));
    // Text set by a script raises no input event, which is why the script above marks the editor
    // dirty itself before this save. The name that comes back must be the opened file's own: the
    // save goes into that file and not into a new one beside it.
    EXPECT_EQ(page.save()["name"], QFileInfo(made).fileName().toStdString());

    const auto after = zipParts(made);
    // The comparison walks the parts from before the edit, so a part that disappears fails it as
    // well as one whose bytes differ. Styles, footnotes and the picture's file are parts of their
    // own and fall under it; the main document part is left out here and examined piece by piece
    // below.
    expectUntouchedBut(before, after, {QStringLiteral("word/document.xml")});
    // Index 1 is the second paragraph. The pattern in nthElement asks for a space or a closing
    // bracket after the tag name, so w:p does not also match w:pPr, which would shift the count.
    const QByteArray kept = nthElement(before.at(QStringLiteral("word/document.xml")), "w:p", 1);
    // An empty byte array is contained in any other, so without this stop the next check would
    // pass even if no paragraph had been found.
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_TRUE(after.at(QStringLiteral("word/document.xml")).contains(kept))
        << after.at(QStringLiteral("word/document.xml")).toStdString();
    // The edited last paragraph keeps the colour of the word that stayed.
    EXPECT_TRUE(nthElement(after.at(QStringLiteral("word/document.xml")), "w:p", 2).contains("C00000"))
        << after.at(QStringLiteral("word/document.xml")).toStdString();
    // The table is compared whole, from its opening tag to the first closing one, which is its own
    // because no table is nested in it. Looking for the cell's words first proves that the right
    // element was found and that it is not empty.
    const QByteArray table = nthElement(before.at(QStringLiteral("word/document.xml")), "w:tbl", 0);
    ASSERT_TRUE(table.contains("In a table"));
    EXPECT_TRUE(after.at(QStringLiteral("word/document.xml")).contains(table));
    // A paragraph typed after the table's block lands after the table in the file too.
    EXPECT_GT(after.at(QStringLiteral("word/document.xml")).indexOf("After the table."),
              after.at(QStringLiteral("word/document.xml")).indexOf("In a table"));

    // The HTML goes to a folder of its own under the work folder, so the saved document stays
    // where it is while LibreOffice shows how it reads it.
    const QString html =
        textOf(soffice.convert(made, QStringLiteral("html"), work.path() + QStringLiteral("/html")));
    // The strings cover both edits and what the kept blocks should still show. The full stop in \"
    // word.\" matters: the old ending \" words.\" does not contain it, because an s stands before
    // the stop, so the check fails if the edit was lost.
    for (const char* shown :
         {"First paragraph, edited here.", "<u>underlined</u>", "#c00000", "DejaVu Serif",
          "href=\"https://example.com/\"", "<img", "sdfootnote", "footnote text.", " word.", "In a table"}) {
        EXPECT_TRUE(html.contains(QString::fromUtf8(shown), Qt::CaseInsensitive)) << shown << "\n"
                                                                                  << html.toStdString();
    }
}

// Headings and list items carry a label in the page that is not part of their text. The test edits
// some by script, adds two paragraphs with real key presses, and then checks which style and list
// each paragraph has in the saved file.
TEST(CanvasOfficeUntouched, ADocumentNamesItsHeadingsAndListsAndKeepsTheirLook) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    // L1 is a bulleted list and L2 a numbered one. Having both lets the test tell whether the page
    // names the kind of list correctly and whether a new item joins the list it was typed in.
    const QByteArray styles =
        R"(<text:list-style style:name="L1"><text:list-level-style-bullet text:level="1" text:bullet-char="•"/></text:list-style>)"
        R"(<text:list-style style:name="L2"><text:list-level-style-number text:level="1" style:num-format="1" style:num-suffix="."/></text:list-style>)";
    // Later steps go by paragraph index in this order: 0 Big heading, 1 Intro paragraph, 2 Second
    // heading, 3 First bullet, 4 Second bullet, 5 Step one, 6 Last words. A paragraph added or
    // moved here changes the meaning of the indices used in the scripts, in the typing and in the
    // comparison of the saved XML.
    const QByteArray body =
        "<office:text><text:h text:outline-level=\"1\">Big heading</text:h><text:p>Intro paragraph.</text:p>"
        "<text:h text:outline-level=\"2\">Second heading</text:h>"
        "<text:list text:style-name=\"L1\"><text:list-item><text:p>First bullet</text:p></text:list-item>"
        "<text:list-item><text:p>Second bullet</text:p></text:list-item></text:list>"
        "<text:list text:style-name=\"L2\"><text:list-item><text:p>Step "
        "one</text:p></text:list-item></text:list>"
        "<text:p>Last words.</text:p></office:text>";
    const QString made =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Outline.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", styles, body),
                          QStringLiteral("docx:MS Word 2007 XML"), page.root() + QStringLiteral("/Word"));
    const auto before = zipParts(made);
    const QString document = QStringLiteral("word/document.xml");

    page.open(QFileInfo(made).fileName());
    // The label is a child of the paragraph marked with the class kept, and the text is its last
    // child. Reading the two apart shows that the label stands beside the words and is not mixed
    // into them; a plain paragraph gives an empty label.
    EXPECT_EQ(page.evaluate(
                  QStringLiteral("Array.from(document.getElementById('editor').contentWindow."
                                 "document.querySelectorAll('#page p')).map((p) => "
                                 "[p.querySelector('.kept')?.textContent ?? '', p.lastChild.textContent])")),
              json::parse(R"([["Heading 1", "Big heading"], ["", "Intro paragraph."],
                              ["Heading 2", "Second heading"], ["Bulleted item", "First bullet"],
                              ["Bulleted item", "Second bullet"], ["Numbered item", "Step one"],
                              ["", "Last words."]])"));
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        QTest::qWait(500);
        page.host.webView()
            ->screen()
            ->grabWindow(page.host.webView()->winId())
            .save(folder + QStringLiteral("/office-document-outline.png"));
    }
    // The first heading and the first item are retyped; a paragraph is typed with the keyboard
    // after the second heading and another after the last bullet.
    page.evaluate(
        QStringLiteral("(() => { const frame = document.getElementById('editor').contentWindow; const blocks "
                       "= frame.document.querySelectorAll('#page p'); "
                       "blocks[0].lastChild.textContent = 'Big heading, edited'; "
                       "blocks[3].lastChild.textContent = 'First bullet, edited'; "
                       "frame.Editor.dirty = true; return true; })()"));
    // Key presses sent below must reach the page's own focused element, so the window is made
    // active and the view takes the focus first. If the window never becomes active the test stops
    // here, since the typing could not be trusted to arrive.
    page.host.webView()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.host.webView()));
    page.host.webView()->setFocus();
    // Puts the caret at the end of the paragraph's last text node, presses Return to split off a
    // new paragraph and types into it. The wait looks at how a paragraph ends, not at its whole
    // text, because a new list item's content begins with its label. The text is set between
    // single quotes in the script, so it must not contain one.
    const auto typeAfter = [&](int paragraph, const QString& text) {
        page.evaluate(
            QStringLiteral("(() => { const frame = document.getElementById('editor').contentWindow; "
                           "frame.focus(); const page = frame.document.getElementById('page'); "
                           "page.focus(); const p = page.querySelectorAll('p')[%1]; "
                           "frame.getSelection().collapse(p.lastChild, p.lastChild.length); "
                           "return true; })()")
                .arg(paragraph));
        QTest::keyClick(page.host.webView()->focusProxy(), Qt::Key_Return);
        QTest::keyClicks(page.host.webView()->focusProxy(), text);
        const QString typed = QStringLiteral(
                                  "Array.from(document.getElementById('editor').contentWindow.document."
                                  "querySelectorAll('#page p')).some((p) => p.textContent.endsWith('%1'))")
                                  .arg(text);
        EXPECT_TRUE(testing::waitUntil([&] { return page.evaluate(typed) == json(true); }))
            << text.toStdString();
    };
    // The order of these two calls counts. Index 2 is the second heading, and the paragraph added
    // after it moves the following ones down by one, so the second bullet goes from 4 to 5. Called
    // the other way round, 5 would still be the numbered item, and the new paragraph would follow
    // that.
    typeAfter(2, QStringLiteral("Body after the heading"));
    typeAfter(5, QStringLiteral("Third bullet"));
    // The page shows the new paragraphs as the file will hold them.
    EXPECT_EQ(
        page.evaluate(QStringLiteral("Array.from(document.getElementById('editor').contentWindow."
                                     "document.querySelectorAll('#page p')).slice(2, 7).map((p) => "
                                     "[p.className, p.querySelector('.kept')?.textContent ?? '', "
                                     "p.lastChild.textContent])")),
        json::parse(R"([["heading h2", "Heading 2", "Second heading"], ["", "", "Body after the heading"],
                              ["", "Bulleted item", "First bullet, edited"], ["", "Bulleted item", "Second bullet"],
                              ["", "Bulleted item", "Third bullet"]])"));
    page.save();

    const auto after = zipParts(made);
    expectUntouchedBut(before, after, {document});
    const QByteArray saved = after.at(document);
    // Indices 0 and 3 are missing because those paragraphs were retyped. Indices 2 and 4 are here
    // on purpose: Return was pressed at their ends, and splitting a new paragraph off must leave
    // the old one's bytes as they were.
    for (const int untouched : {1, 2, 4, 5, 6}) {
        const QByteArray paragraph = nthElement(before.at(document), "w:p", untouched);
        ASSERT_FALSE(paragraph.isEmpty());
        EXPECT_TRUE(saved.contains(paragraph)) << untouched << "\n" << saved.toStdString();
    }
    // Finds the first saved paragraph with the given text by asking for one index after another.
    // The loop needs no upper bound because nthElement returns an empty array past the last
    // paragraph, which ends the search and becomes the result when nothing matches.
    const auto paragraphHolding = [&](const char* text) {
        for (int index = 0;; ++index) {
            const QByteArray paragraph = nthElement(saved, "w:p", index);
            if (paragraph.isEmpty() || paragraph.contains(text)) {
                return paragraph;
            }
        }
    };
    EXPECT_TRUE(paragraphHolding("Big heading, edited").contains("w:val=\"Heading1\""));
    // The retyped bullet and the one typed after the second bullet must name the same list, number
    // 2. With a different number the new item would belong to another list, even if it looked the
    // same on the page.
    EXPECT_TRUE(paragraphHolding("First bullet, edited").contains("<w:numId w:val=\"2\"/>"));
    // Return at the end of a heading starts a body paragraph, so the heading's style must not come
    // along. That the paragraph exists at all is shown by the last HTML pattern below.
    EXPECT_FALSE(paragraphHolding("Body after the heading").contains("Heading"));
    EXPECT_TRUE(paragraphHolding("Third bullet").contains("<w:numId w:val=\"2\"/>"));

    const QString html =
        textOf(soffice.convert(made, QStringLiteral("html"), work.path() + QStringLiteral("/html")));
    // The list holds five patterns: the two raw strings of the bulleted list have no comma between
    // them and join into one. That one asks for the three bullets in order and for the list to
    // close right after the third. The last asks for the body paragraph to open straight after a
    // closed list, so outside it.
    for (const char* pattern :
         {R"(<h1[^>]*>\s*Big heading, edited</h1>)", R"(<h2[^>]*>\s*Second heading</h2>)",
          R"(<ul>\s*<li><p[^>]*>\s*First bullet, edited</p>\s*<li><p[^>]*>\s*Second bullet</p>\s*)"
          R"(<li><p[^>]*>\s*Third bullet</p>\s*</ul>)",
          R"(<ol>\s*<li><p[^>]*>\s*Step one</p>)", R"(</ol>\s*<p[^>]*>\s*Body after the heading</p>)"}) {
        // LibreOffice wraps its lines anywhere between words.
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(pattern)).match(html.simplified()).hasMatch())
            << pattern << "\n"
            << html.toStdString();
    }
}

// Typing into a file of the library writes it once typing pauses, with no Save: a crash or a
// kill afterwards loses nothing typed before the pause.
TEST(CanvasOfficeUntouched, ALibraryFileIsWrittenOnceTypingPauses) {
    // The paragraph here is plain, so the document needs no automatic styles and gets an empty
    // array for them. What is under test is when the file is written, not how its look is kept.
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    const QString made =
        madeByLibreOffice(soffice, work.path(), QStringLiteral("Typed.docx"),
                          flatDocument("application/vnd.oasis.opendocument.text", QByteArray(),
                                       "<office:text><text:p>Words already there.</text:p></office:text>"),
                          QStringLiteral("docx:MS Word 2007 XML"), page.root() + QStringLiteral("/Word"));
    page.open(QFileInfo(made).fileName());
    page.host.webView()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.host.webView()));
    page.host.webView()->setFocus();
    page.evaluate(
        QStringLiteral("(() => { const frame = document.getElementById('editor').contentWindow; "
                       "frame.focus(); const page = frame.document.getElementById('page'); page.focus(); "
                       "const p = page.querySelector('p'); "
                       "frame.getSelection().collapse(p.lastChild, p.lastChild.length); return true; })()"));
    // These are real key presses, so the page learns of the change as it would from a person. No
    // call to save follows in this test; whatever reaches the file was written by the page itself.
    QTest::keyClicks(page.host.webView()->focusProxy(), QStringLiteral(" Typed here"));
    // Unzips the file anew at each call, so a wait on it sees the file as it is at that moment. If
    // the part is not there, the map's index operator yields an empty array and the wait simply
    // goes on. The bytes are returned by value, so they outlive the temporary map.
    const auto onDisk = [&] { return zipParts(made)[QStringLiteral("word/document.xml")]; };
    EXPECT_TRUE(testing::waitUntil([&] { return onDisk().contains("Typed here"); }, std::chrono::seconds(20)))
        << onDisk().toStdString();
    // The count of saves is read only once the page no longer calls itself dirty; read earlier, it
    // could miss a save still under way, and the comparison after the pause would then fail for no
    // good reason.
    EXPECT_TRUE(
        testing::waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().dirty")) == json(false); }));
    // Once, or twice when a loaded machine paused the typing; nothing more while nothing is typed.
    const int saves = page.evaluate(QStringLiteral("BV.state().saves")).get<int>();
    EXPECT_GE(saves, 1);
    // Three seconds without a key press must add no save. If the count was 1 before the pause it
    // must still be 1 after it, so a page that kept writing an unchanged file would be caught.
    QTest::qWait(3000);
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().saves")), saves);
}

// The deck has two slides: the first with a title to edit and a styled box, the second with the
// same styled box alone. That gives one thing to keep within the edited slide's part and one in a
// part that must not change at all.
TEST(CanvasOfficeUntouched, APresentationKeepsTheBoxesAndSlidesNotEdited) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::powerPoint);
    QTemporaryDir work;
    const QByteArray styles =
        R"(<style:style style:name="T1" style:family="text"><style:text-properties fo:font-style="italic" fo:color="#1f7a3a"/></style:style>)";
    // Builds a text box of fixed size whose height on the slide is the only position that varies.
    // Boxes are 3 cm high, so those at 2 cm and 7 cm do not overlap: the first ends at 5 cm.
    const auto frame = [](const char* y, const QByteArray& paragraph) {
        return QByteArray("<draw:frame svg:x=\"2cm\" svg:y=\"") + y +
               "\" svg:width=\"20cm\" svg:height=\"3cm\"><draw:text-box>" + paragraph +
               "</draw:text-box></draw:frame>";
    };
    const QByteArray green = "<text:p><text:span text:style-name=\"T1\">Green italic</text:span></text:p>";
    const QByteArray body = "<office:presentation><draw:page draw:name=\"One\">" +
                            frame("2cm", "<text:p>Title to be edited</text:p>") + frame("7cm", green) +
                            "</draw:page><draw:page draw:name=\"Two\">" + frame("2cm", green) +
                            "</draw:page></office:presentation>";
    const QString made = madeByLibreOffice(
        soffice, work.path(), QStringLiteral("Deck.pptx"),
        flatDocument("application/vnd.oasis.opendocument.presentation", styles, body),
        QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"), page.root() + QStringLiteral("/Powerpoint"));
    const auto before = zipParts(made);

    const json editor = page.open(QFileInfo(made).fileName());
    // Checks that slide 0, box 0 is the title before the edit addresses it by the same two
    // indices. The test stops here if the order differs, as the edit would then land in the wrong
    // box.
    ASSERT_EQ(editor["slides"][0][0], "Title to be edited") << editor.dump();
    page.evaluate(
        QStringLiteral("(() => { document.getElementById('editor').contentWindow.Editor.setText(0, 0, "
                       "'Title, edited'); return true; })()"));
    page.save();

    const auto after = zipParts(made);
    // Only the first slide's part may differ, so the second slide is held to its exact bytes here,
    // along with layouts, masters and the theme.
    expectUntouchedBut(before, after, {QStringLiteral("ppt/slides/slide1.xml")});
    // Index 1 is the second box, the green one. The tag p:sp does not match p:spTree or p:spPr,
    // since a space or bracket must follow the name. Finding the colour in it proves both that the
    // box was found and that it is the styled one.
    const QByteArray keptBox = nthElement(before.at(QStringLiteral("ppt/slides/slide1.xml")), "p:sp", 1);
    ASSERT_TRUE(keptBox.contains("1f7a3a"));
    EXPECT_TRUE(after.at(QStringLiteral("ppt/slides/slide1.xml")).contains(keptBox));
    // The edited box keeps its run's look.
    const QByteArray editedBox = nthElement(after.at(QStringLiteral("ppt/slides/slide1.xml")), "p:sp", 0);
    EXPECT_TRUE(editedBox.contains("Title, edited")) << editedBox.toStdString();
    EXPECT_TRUE(editedBox.contains("typeface=\"Arial\"")) << editedBox.toStdString();

    // The flat format is a single XML file, so its text can be searched without unpacking. The
    // filter has no colon, so the whole of it serves as the extension.
    const QString flat =
        textOf(soffice.convert(made, QStringLiteral("fodp"), work.path() + QStringLiteral("/flat")));
    EXPECT_TRUE(flat.contains(QStringLiteral("Title, edited")));
    // One from the first slide and one from the second: a box lost or doubled by the save would
    // change the count.
    EXPECT_EQ(flat.count(QStringLiteral("Green italic")), 2);
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:font-style=\"italic\"")));
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:color=\"#1f7a3a\"")));
}

// A picture and a table stand between two text boxes, so the test shows both that the page names
// them in their places and that editing a box after them neither moves nor rewrites them.
TEST(CanvasOfficeUntouched, APresentationNamesThePicturesAndTablesItKeeps) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::powerPoint);
    QTemporaryDir work;
    const auto frame = [](const char* y, const QByteArray& inside) {
        return QByteArray("<draw:frame svg:x=\"2cm\" svg:y=\"") + y +
               "\" svg:width=\"10cm\" svg:height=\"3cm\">" + inside + "</draw:frame>";
    };
    // Four frames follow each other down the slide at 1, 5, 9 and 13 cm, each 3 cm high, so none
    // covers another. The page is expected to list them in this same order.
    const QByteArray body =
        "<office:presentation><draw:page draw:name=\"One\">" +
        frame("1cm", "<draw:text-box><text:p>Title here</text:p></draw:text-box>") +
        frame("5cm",
              "<draw:image><office:binary-data>" + pngBase64() + "</office:binary-data></draw:image>") +
        frame("9cm",
              "<table:table><table:table-column/><table:table-row><table:table-cell><text:p>Cell "
              "text</text:p></table:table-cell></table:table-row></table:table>") +
        frame("13cm", "<draw:text-box><text:p>Body here</text:p></draw:text-box>") +
        "</draw:page></office:presentation>";
    const QString made = madeByLibreOffice(
        soffice, work.path(), QStringLiteral("Pictures.pptx"),
        flatDocument("application/vnd.oasis.opendocument.presentation", QByteArray(), body),
        QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"), page.root() + QStringLiteral("/Powerpoint"));
    const auto before = zipParts(made);
    const QString slide = QStringLiteral("ppt/slides/slide1.xml");

    page.open(QFileInfo(made).fileName());
    // A text area's current text is in its value, while its textContent holds only the initial
    // text, so the two kinds of child are read differently. The script is kept in a variable
    // because it runs both before the edit and after the save.
    const QString stage = QStringLiteral(
        "Array.from(document.getElementById('editor').contentWindow.document.getElementById('slide')."
        "children)"
        ".map((item) => item.tagName === 'TEXTAREA' ? item.value : item.textContent)");
    EXPECT_EQ(page.evaluate(stage), json::parse(R"(["Title here", "Picture — kept, not editable here",
                                                    "Table — kept, not editable here", "Body here"])"));
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        QTest::qWait(500);
        page.host.webView()
            ->screen()
            ->grabWindow(page.host.webView()->winId())
            .save(folder + QStringLiteral("/office-presentation-kept.png"));
    }
    // The second index counts text boxes only. The body is the fourth item on the slide but text
    // box 1, because the picture and the table between are not editable.
    page.evaluate(
        QStringLiteral("(() => { const editor = document.getElementById('editor').contentWindow.Editor; "
                       "editor.setText(0, 1, 'Body, edited'); return true; })()"));
    page.save();
    // The page still shows the kept blocks in their places after the save.
    EXPECT_EQ(page.evaluate(stage), json::parse(R"(["Title here", "Picture — kept, not editable here",
                                                    "Table — kept, not editable here", "Body, edited"])"));

    const auto after = zipParts(made);
    expectUntouchedBut(before, after, {slide});
    // The slide has one picture and one table, so index 0 finds each of them. The table appears in
    // the slide as a graphic frame, and comparing that whole element covers its cells as well as
    // its place and size.
    for (const char* tag : {"p:pic", "p:graphicFrame"}) {
        const QByteArray kept = nthElement(before.at(slide), tag, 0);
        ASSERT_FALSE(kept.isEmpty()) << tag;
        EXPECT_TRUE(after.at(slide).contains(kept)) << tag << " changed";
    }
    const QString flat =
        textOf(soffice.convert(made, QStringLiteral("fodp"), work.path() + QStringLiteral("/flat")));
    EXPECT_TRUE(flat.contains(QStringLiteral("Body, edited")));
    EXPECT_TRUE(flat.contains(QStringLiteral("<draw:image"))) << flat.toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("Cell text")));
}

// Changing one number must carry through two formulas, while a cell with partly bold text and a
// formula that does not depend on the number stay as they were. The saved parts show what was
// rewritten, and LibreOffice's exports show the values a reader gets.
TEST(CanvasOfficeUntouched, AWorkbookKeepsRichTextAndEveryReaderSeesTheNewTotals) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    const QByteArray styles =
        R"(<style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>)";
    // The rows give these cells: B2 is 3, B3 is 4, B4 sums them to 7, B5 doubles that to 14, and
    // B6 is 2+2 and refers to no cell. A2 holds the text with one bold word.
    const QByteArray body =
        "<office:spreadsheet><table:table table:name=\"Sheet1\">" +
        odsRow("Item",
               "<table:table-cell office:value-type=\"string\"><text:p>Count</text:p></table:table-cell>") +
        odsRow("Plain <text:span text:style-name=\"B\">bold</text:span> mix", odsNumber("3")) +
        odsRow("Pears", odsNumber("4")) + odsRow("Total", odsFormula("SUM([.B2:.B3])", "7")) +
        odsRow("Double", odsFormula("[.B4]*2", "14")) + odsRow("Fixed", odsFormula("2+2", "4")) +
        "</table:table></office:spreadsheet>";
    const QString made = madeByLibreOffice(
        soffice, work.path(), QStringLiteral("Book.xlsx"),
        flatDocument("application/vnd.oasis.opendocument.spreadsheet", styles, body),
        QStringLiteral("xlsx:Calc MS Excel 2007 XML"), page.root() + QStringLiteral("/Excel"));
    const auto before = zipParts(made);

    const json editor = page.open(QFileInfo(made).fileName());
    ASSERT_EQ(editor["sheets"][0]["cells"]["B2"], "3") << editor.dump();
    // B2 feeds the two dependent formulas. C7 lies outside the filled area, which ends at row 6
    // and column B, so the save must add a row and a cell, and the new text must find a place
    // among the shared strings.
    page.evaluate(
        QStringLiteral("(() => { const editor = document.getElementById('editor').contentWindow.Editor; "
                       "editor.setCell(0, 'B2', '10'); editor.setCell(0, 'C7', 'note'); return true; })()"));
    page.save();

    const auto after = zipParts(made);
    expectUntouchedBut(before, after,
                       {QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/sharedStrings.xml")});
    // The shared strings gain the new text at their end; the entries the cells point at stay.
    const QByteArray strings = before.at(QStringLiteral("xl/sharedStrings.xml"));
    // The comparison starts at the first entry and stops before the closing tag, leaving out the
    // opening sst tag, whose counts may rightly change when a string is added. Cells refer to
    // shared strings by position, so an entry inserted earlier would make existing cells show the
    // wrong text.
    const qsizetype firstEntry = strings.indexOf("<si>");
    const QByteArray entries = strings.mid(firstEntry, strings.lastIndexOf("</sst>") - firstEntry);
    ASSERT_TRUE(entries.contains("<b val=\"true\"/>"));
    EXPECT_TRUE(after.at(QStringLiteral("xl/sharedStrings.xml"))
                    .contains(entries + "<si><t xml:space=\"preserve\">note</t></si></sst>"))
        << after.at(QStringLiteral("xl/sharedStrings.xml")).toStdString();
    const QByteArray sheet = after.at(QStringLiteral("xl/worksheets/sheet1.xml"));
    // These cells depend on neither edit. B4 and B5 are left out because their stored results must
    // change with B2, from 7 to 14 and from 14 to 28.
    for (const char* cell : {"A2", "A3", "B3", "B6"}) {
        // The closing quote after the reference keeps A2 from also matching A20, and the shortest
        // match ends at the cell's own closing tag.
        const QRegularExpression element(QStringLiteral("<c r=\"%1\".*?</c>").arg(QLatin1String(cell)));
        const QString was =
            element.match(QString::fromUtf8(before.at(QStringLiteral("xl/worksheets/sheet1.xml"))))
                .captured();
        ASSERT_FALSE(was.isEmpty()) << cell;
        EXPECT_TRUE(sheet.contains(was.toUtf8())) << cell << " was rewritten";
    }

    // With B2 at 10 the total is 10 + 4 = 14 and its double 28, while the fixed formula still
    // gives 4. The CSV carries plain text, so the bold word shows here only as part of its cell's
    // words; its look is checked in the flat file below.
    const QString csv =
        textOf(soffice.convert(made, QStringLiteral("csv"), work.path() + QStringLiteral("/csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral("Plain bold mix,10"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Total,14"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Double,28"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Fixed,4"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("note"))) << csv.toStdString();
    // LibreOffice's own flat file still holds the bold word as a span of its own.
    const QString flat =
        textOf(soffice.convert(made, QStringLiteral("fods"), work.path() + QStringLiteral("/flat")));
    EXPECT_TRUE(flat.contains(QStringLiteral(">bold</text:span>"))) << flat.toStdString();
    EXPECT_TRUE(flat.contains(QStringLiteral("fo:font-weight=\"bold\"")));
}

// The page shows stored values and not formatted ones, and names the format a cell keeps. The test
// follows that name through a click, typing, a save and a change of language, then checks that an
// edited cell still has its format.
TEST(CanvasOfficeUntouched, AWorkbookNamesTheNumberFormatsItKeeps) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    // The styles link in two steps: a cell names P or D, and these name the number formats N1, a
    // percentage with two places, and N2, a date written year, month, day.
    const QByteArray styles =
        R"(<number:percentage-style style:name="N1"><number:number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>)"
        R"(<number:date-style style:name="N2"><number:year number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:day number:style="long"/></number:date-style>)"
        R"(<style:style style:name="P" style:family="table-cell" style:data-style-name="N1"/>)"
        R"(<style:style style:name="D" style:family="table-cell" style:data-style-name="N2"/>)";
    const QByteArray body =
        "<office:spreadsheet><table:table table:name=\"Sheet1\">" +
        odsRow("Rate",
               "<table:table-cell table:style-name=\"P\" office:value-type=\"percentage\" "
               "office:value=\"0.25\"><text:p>25.00%</text:p></table:table-cell>") +
        odsRow("Due",
               "<table:table-cell table:style-name=\"D\" office:value-type=\"date\" "
               "office:date-value=\"2024-03-05\"><text:p>2024-03-05</text:p></table:table-cell>") +
        odsRow("Plain",
               "<table:table-cell office:value-type=\"float\" "
               "office:value=\"7\"><text:p>7</text:p></table:table-cell>") +
        "</table:table></office:spreadsheet>";
    const QByteArray flat = flatDocument("application/vnd.oasis.opendocument.spreadsheet", styles, body);
    const QString made = madeByLibreOffice(soffice, work.path(), QStringLiteral("Formats.xlsx"), flat,
                                           QStringLiteral("xlsx:Calc MS Excel 2007 XML"),
                                           page.root() + QStringLiteral("/Excel"));
    const auto before = zipParts(made);
    const QString sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");

    const json editor = page.open(QFileInfo(made).fileName());
    // The page shows the stored values, and each formatted cell names the format it keeps.
    ASSERT_EQ(editor["sheets"][0]["cells"]["B1"], "0.25") << editor.dump();
    // A script expression for the editor frame's document, put into the longer scripts below in
    // place of their %1. It is not a result: it is evaluated afresh each time one of those scripts
    // runs.
    const QString cells = QStringLiteral("document.getElementById('editor').contentWindow.document");
    // B3 has no format to name, so its title must be empty. In the expected JSON the doubled
    // backslash stands for one, so the date format's title reads yyyy\-mm\-dd.
    EXPECT_EQ(page.evaluate(
                  QStringLiteral("['B1', 'B2', 'B3'].map((ref) => %1.querySelector(`input[data-ref=${ref}]`)"
                                 ".title)")
                      .arg(cells)),
              json::parse(R"(["Number format “0.00%” — kept, not editable here",
                              "Number format “yyyy\\-mm\\-dd” — kept, not editable here", ""])"));
    // A click into a formatted cell names its format below the grid too.
    page.host.webView()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(page.host.webView()));
    // The cell's box is measured from the frame's own corner, while the click needs a point in the
    // view, so the frame's offset is added. With the frame at 10 and a cell at 40 that is 80 wide,
    // the click lands at 10 + 40 + 40 = 90.
    const json box = page.evaluate(QStringLiteral(
        "(() => { const frame = document.getElementById('editor'); const outer = "
        "frame.getBoundingClientRect(); "
        "const r = frame.contentWindow.document.querySelector('input[data-ref=B1]').getBoundingClientRect(); "
        "return [outer.left + r.left + r.width / 2, outer.top + r.top + r.height / 2]; })()"));
    QTest::mouseClick(page.host.webView()->focusProxy(), Qt::LeftButton, {},
                      QPoint(box[0].get<int>(), box[1].get<int>()));
    const QString noteText = cells + QStringLiteral(".getElementById('cellNote').textContent");
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.evaluate(noteText) == json("Number format “0.00%” — kept, not editable here");
    })) << page.evaluate(noteText).dump();
    // A save while typing in the cell leaves the focus and the caret there.
    QTest::keyClick(page.host.webView()->focusProxy(), Qt::Key_End);
    // End puts the caret behind 0.25, so the 9 makes it 0.259 with the caret at position 5, after
    // its fifth character.
    QTest::keyClicks(page.host.webView()->focusProxy(), QStringLiteral("9"));
    // Takes the focused cell, its text and its caret in one answer, so the same expression can
    // show that none of the three changed during the save.
    const QString focused =
        QStringLiteral(
            "(() => { const active = %1.activeElement; "
            "return [active.dataset.ref ?? '', active.value, active.selectionStart]; })()")
            .arg(cells);
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.evaluate(focused) == json::parse(R"(["B1", "0.259", 5])");
    })) << page.evaluate(focused).dump();
    page.save();
    EXPECT_EQ(page.evaluate(focused), json::parse(R"(["B1", "0.259", 5])"));
    if (const QString folder = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !folder.isEmpty()) {
        QTest::qWait(500);
        page.host.webView()
            ->screen()
            ->grabWindow(page.host.webView()->winId())
            .save(folder + QStringLiteral("/office-workbook-formats.png"));
    }
    // In another language the cell names its format in that language.
    page.host.setLanguage(QStringLiteral("zh-Hans"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("%1.querySelector('input[data-ref=B1]').title").arg(cells)) ==
               json("数字格式“0.00%” — 已保留，此处不可编辑");
    })) << page.evaluate(QStringLiteral("%1.querySelector('input[data-ref=B1]').title").arg(cells)).dump();
    page.host.setLanguage(QStringLiteral("en"));
    page.evaluate(
        QStringLiteral("(() => { document.getElementById('editor').contentWindow.Editor.setCell(0, 'B1', "
                       "'0.5'); return true; })()"));
    page.save();

    const auto after = zipParts(made);
    expectUntouchedBut(before, after, {sheetPath});
    // Captures the cell's style number and its stored value. The first group sits in the opening
    // tag, because the pattern before it cannot pass a closing bracket. The style number is an
    // index into the styles part, which the check above holds to its old bytes, so an equal number
    // means the same format.
    const QRegularExpression rate(QStringLiteral("<c r=\"B1\"[^>]*? s=\"(\\d+)\"[^>]*><v>([^<]*)</v>"));
    const auto edited = rate.match(QString::fromUtf8(after.at(sheetPath)));
    ASSERT_TRUE(edited.hasMatch()) << after.at(sheetPath).toStdString();
    EXPECT_EQ(edited.captured(1), rate.match(QString::fromUtf8(before.at(sheetPath))).captured(1))
        << "the edited cell lost its style";
    EXPECT_EQ(edited.captured(2), QStringLiteral("0.5"));
    // The date and the plain number were not edited, so their cells must come back exactly as
    // LibreOffice wrote them, style number included.
    for (const char* cell : {"B2", "B3"}) {
        const QString was = QRegularExpression(QStringLiteral("<c r=\"%1\".*?</c>").arg(QLatin1String(cell)))
                                .match(QString::fromUtf8(before.at(sheetPath)))
                                .captured();
        ASSERT_FALSE(was.isEmpty()) << cell;
        EXPECT_TRUE(after.at(sheetPath).contains(was.toUtf8())) << cell << " was rewritten";
    }
    // The stored 0.5 must read as 50%, which it does only if the edited cell still has a
    // percentage format; without it the line would show the bare number.
    const QString csv =
        textOf(soffice.convert(made, QStringLiteral("csv"), work.path() + QStringLiteral("/csv")));
    // LibreOffice's text export shows percentages without their places.
    EXPECT_TRUE(csv.contains(QStringLiteral("Rate,50%"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Due,2024-03-05"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Plain,7"))) << csv.toStdString();
}

}  // namespace
}  // namespace brimvale
