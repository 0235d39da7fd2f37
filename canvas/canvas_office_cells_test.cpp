// The spreadsheet page typed into as a user types, on workbooks LibreOffice makes: a formula
// whose input changed never shows its old result, and Return ends a cell.
#include "canvas/canvas_office_test_support.h"

#include <QTest>

namespace brimvale {
namespace {

using namespace office_test;

const char* const kFrame = "document.getElementById('editor').contentWindow";

// What a cell of the sheet shown holds: its text, and its tooltip.
json cellOf(OfficePage& page, const char* ref) {
    return page.evaluate(
        QStringLiteral("(() => { const input = %1.document.querySelector('input[data-ref=%2]'); "
                       "return [input.value, input.title]; })()")
            .arg(QLatin1String(kFrame), QLatin1String(ref)));
}

QString focusedCell(OfficePage& page) {
    const json ref = page.evaluate(
        QStringLiteral("%1.document.activeElement.dataset.ref || ''").arg(QLatin1String(kFrame)));
    return QString::fromStdString(ref.get<std::string>());
}

// Fruit in B1 and B2, their total in B3, twice the total in B4, and a formula of constants in B5.
QString totalsWorkbook(Soffice& soffice, const QString& work, const QString& library) {
    const QByteArray body = "<office:spreadsheet><table:table table:name=\"Sheet1\">" +
                            odsRow("Apples", odsNumber("3")) + odsRow("Pears", odsNumber("4")) +
                            odsRow("Total", odsFormula("SUM([.B1:.B2])", "7")) +
                            odsRow("Double", odsFormula("[.B3]*2", "14")) +
                            odsRow("Fixed", odsFormula("2+2", "4")) + "</table:table></office:spreadsheet>";
    return madeByLibreOffice(soffice, work, QStringLiteral("Totals.xlsx"),
                             flatDocument("application/vnd.oasis.opendocument.spreadsheet", {}, body),
                             QStringLiteral("xlsx:Calc MS Excel 2007 XML"), library);
}

TEST(CanvasOfficeCells, AFormulaWhoseInputIsTypedOverShowsItsFormulaAtOnceNeverItsOldResult) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    const QString made = totalsWorkbook(soffice, work.path(), page.root() + QStringLiteral("/Excel"));
    page.open(QFileInfo(made).fileName());
    ASSERT_EQ(cellOf(page, "B3"), json::parse(R"(["7", "Formula “=SUM(B1:B2)” — kept, not editable here"])"));
    ASSERT_EQ(cellOf(page, "B4"), json::parse(R"(["14", "Formula “=B3*2” — kept, not editable here"])"));

    // Apples become 10: the total reads them, and the double reads the total.
    page.clickInEditor(QStringLiteral("input[data-ref=B1]"));
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"B1"; }));
    QTest::keyClick(page.keys(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page.keys(), QStringLiteral("10"));
    const json total = json::parse(
        R"j(["=SUM(B1:B2)", "Formula “=SUM(B1:B2)” — kept; its result shows once a spreadsheet program works it out"])j");
    const json twice = json::parse(
        R"j(["=B3*2", "Formula “=B3*2” — kept; its result shows once a spreadsheet program works it out"])j");
    // Seen before anything is saved: the page itself knows the results are wrong.
    json seen;
    ASSERT_TRUE(testing::waitUntil([&] {
        seen = page.evaluate(
            QStringLiteral(
                "(() => { const cell = (ref) => { const input = %1.document.querySelector("
                "`input[data-ref=${ref}]`); return [input.value, input.title]; }; return "
                "{b1: cell('B1')[0], b3: cell('B3'), b4: cell('B4'), saves: BV.state().saves}; })()")
                .arg(QLatin1String(kFrame)));
        return seen["b1"] == "10";
    })) << seen.dump();
    EXPECT_EQ(seen["b3"], total) << seen.dump();
    EXPECT_EQ(seen["b4"], twice) << seen.dump();
    EXPECT_EQ(seen["saves"], 0) << "seen only once the file was written";
    // A formula that reads nothing typed keeps its result.
    EXPECT_EQ(cellOf(page, "B5"), json::parse(R"(["4", "Formula “=2+2” — kept, not editable here"])"));
    // The pause keeps the edit in a draft; the file, and so the page, still knows the results.
    ASSERT_TRUE(testing::waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().drafts")) >= 1; },
                                   std::chrono::seconds(30)));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().saves")), 0);

    // Typed back to what the file says, the results hold again and show again.
    QTest::keyClick(page.keys(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page.keys(), QStringLiteral("3"));
    ASSERT_TRUE(testing::waitUntil([&] { return cellOf(page, "B1")[0] == "3"; }));
    EXPECT_EQ(cellOf(page, "B3"), json::parse(R"(["7", "Formula “=SUM(B1:B2)” — kept, not editable here"])"));
    EXPECT_EQ(cellOf(page, "B4"), json::parse(R"(["14", "Formula “=B3*2” — kept, not editable here"])"));
    QTest::keyClick(page.keys(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page.keys(), QStringLiteral("10"));
    ASSERT_TRUE(testing::waitUntil([&] { return cellOf(page, "B3") == total; })) << cellOf(page, "B3").dump();
    EXPECT_EQ(cellOf(page, "B4"), twice);

    // The file written once typing pauses holds the new input, and its readers work the chain out.
    ASSERT_TRUE(testing::waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().saves")) == 1; },
                                   std::chrono::seconds(30)));
    EXPECT_EQ(cellOf(page, "B3"), total);
    EXPECT_EQ(cellOf(page, "B4"), twice);
    page.screenshots(QStringLiteral("office-workbook-typed-input"));
    const QString csv =
        textOf(soffice.convert(made, QStringLiteral("csv"), work.path() + QStringLiteral("/csv")));
    EXPECT_TRUE(csv.contains(QStringLiteral("Apples,10\n"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Total,14\n"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Double,28\n"))) << csv.toStdString();
    page.open(QFileInfo(made).fileName());
    EXPECT_EQ(cellOf(page, "B4"), twice);
}

TEST(CanvasOfficeCells, ReturnEndsACellAndGoesDownShiftReturnGoesUp) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    page.clickInEditor(QStringLiteral("input[data-ref=B1]"));
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"B1"; }));
    QTest::keyClicks(page.keys(), QStringLiteral("5"));
    QTest::keyClick(page.keys(), Qt::Key_Return);
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"B2"; }))
        << focusedCell(page).toStdString();
    QTest::keyClicks(page.keys(), QStringLiteral("7"));
    QTest::keyClick(page.keys(), Qt::Key_Tab);
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"C2"; }))
        << focusedCell(page).toStdString();
    QTest::keyClicks(page.keys(), QStringLiteral("8"));
    QTest::keyClick(page.keys(), Qt::Key_Return, Qt::ShiftModifier);
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"C1"; }))
        << focusedCell(page).toStdString();
    QTest::keyClicks(page.keys(), QStringLiteral("6"));
    // Back down on a cell that holds a value: typing replaces it, as it does in a spreadsheet.
    QTest::keyClick(page.keys(), Qt::Key_Enter);
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"C2"; }))
        << focusedCell(page).toStdString();
    QTest::keyClicks(page.keys(), QStringLiteral("4"));
    // Shift+Return in the first row stays there.
    page.clickInEditor(QStringLiteral("input[data-ref=D1]"));
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"D1"; }));
    QTest::keyClick(page.keys(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(focusedCell(page), QStringLiteral("D1"));

    const json cells = page.evaluate(QStringLiteral("BV.state().editor.sheets[0].cells"));
    EXPECT_EQ(cells, json::parse(R"({"B1": "5", "B2": "7", "C1": "6", "C2": "4"})")) << cells.dump();
    page.screenshots(QStringLiteral("office-workbook-return"));

    page.evaluate(
        QStringLiteral("(() => { document.getElementById('nameField').value = 'Typed'; return true; })()"));
    EXPECT_EQ(page.save()["name"], "Typed.xlsx");
    const QString csv = textOf(soffice.convert(page.root() + QStringLiteral("/Excel/Typed.xlsx"),
                                               QStringLiteral("csv"), work.path() + QStringLiteral("/csv")));
    EXPECT_TRUE(csv.startsWith(QStringLiteral(",5,6\n,7,4\n"))) << csv.toStdString();
}

// The cell reached by Return, Shift+Return, Shift+Tab or Tab is selected whole, and stays so when
// the grid is drawn again under it (the file written once typing pauses, after an edit that made
// the formulas reading it wrong; a change of language): the next key typed replaces what it holds.
TEST(CanvasOfficeCells, TypingIntoACellReachedByAKeyReplacesItAfterTheGridIsDrawnAgain) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    const QString made = totalsWorkbook(soffice, work.path(), page.root() + QStringLiteral("/Excel"));
    page.open(QFileInfo(made).fileName());
    page.clickInEditor(QStringLiteral("input[data-ref=B1]"));
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"B1"; }));
    QTest::keyClick(page.keys(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page.keys(), QStringLiteral("10"));

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* reached;
        const char* typed;
        const char* why;
    } arrivals[] = {
        {Qt::Key_Return, Qt::NoModifier, "B2", "9", "Return onto the pears"},
        {Qt::Key_Return, Qt::ShiftModifier, "B1", "8", "Shift+Return back onto the apples"},
        {Qt::Key_Tab, Qt::ShiftModifier, "A1", "Figs", "Shift+Tab onto the label"},
        {Qt::Key_Tab, Qt::NoModifier, "B1", "7", "Tab onto the apples again"},
    };
    int saves = 0;
    for (const auto& a : arrivals) {
        SCOPED_TRACE(a.why);
        QTest::keyClick(page.keys(), a.key, a.modifiers);
        ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == QLatin1String(a.reached); }))
            << focusedCell(page).toStdString();
        // The edit just made is written once typing pauses, and the grid drawn again.
        ASSERT_TRUE(
            testing::waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().saves")) == saves + 1; },
                               std::chrono::seconds(30)));
        ++saves;
        ASSERT_EQ(focusedCell(page), QLatin1String(a.reached)) << "the focus stays where the key took it";
        QTest::keyClicks(page.keys(), QString::fromLatin1(a.typed));
        EXPECT_TRUE(testing::waitUntil([&] { return cellOf(page, a.reached)[0] == a.typed; }))
            << cellOf(page, a.reached).dump();
    }
    // A change of language draws the grid again too.
    QTest::keyClick(page.keys(), Qt::Key_Return);
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"B2"; }));
    page.host.setLanguage(QStringLiteral("zh-Hans"));
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("%1.document.getElementById('tabs').textContent")
                                 .arg(QLatin1String(kFrame)))
                   .get<std::string>()
                   .find("添加工作表") != std::string::npos;
    }));
    EXPECT_EQ(focusedCell(page), QStringLiteral("B2"));
    QTest::keyClicks(page.keys(), QStringLiteral("5"));
    EXPECT_TRUE(testing::waitUntil([&] { return cellOf(page, "B2")[0] == "5"; }))
        << cellOf(page, "B2").dump();
    page.host.setLanguage(QStringLiteral("en"));
    page.screenshots(QStringLiteral("office-workbook-typed-over"));

    ASSERT_TRUE(
        testing::waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().saves")) == saves + 1; },
                           std::chrono::seconds(30)));
    const QString csv =
        textOf(soffice.convert(made, QStringLiteral("csv"), work.path() + QStringLiteral("/csv")));
    EXPECT_TRUE(csv.startsWith(QStringLiteral("Figs,7\nPears,5\nTotal,12\n"))) << csv.toStdString();
}

// A formula typed into a cell shows its note below the grid, beside the sheet tabs, in the room
// the page has in the window at 880 x 620 and at 1024 x 700, in both languages: every tab stays on
// one line as wide as before, and the note reads whole.
TEST(CanvasOfficeCells, TheNoteOfATypedFormulaLeavesTheSheetTabsOnOneLine) {
    OfficePage page(CanvasToolKind::excel);
    // Three sheets, as a workbook often has.
    page.evaluate(QStringLiteral("(() => { const add = %1.document.querySelector('#tabs button:last-of-type'); "
                                 "add.click(); add.click(); return true; })()")
                      .arg(QLatin1String(kFrame)));
    ASSERT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("%1.document.querySelectorAll('#tabs button').length").arg(QLatin1String(kFrame))) ==
               json(4);
    }));
    // Each tab's box, and the note's: whole when its text is not cut and it lies inside the page.
    const QString layout = QStringLiteral(
        "(() => { const doc = %1.document; const boxes = Array.from(doc.querySelectorAll('#tabs button'), "
        "(b) => [Math.round(b.getBoundingClientRect().width), Math.round(b.getBoundingClientRect().height)]); "
        "const note = doc.getElementById('cellNote'); const r = note.getBoundingClientRect(); "
        "return { tabs: boxes, note: note.textContent, whole: note.scrollWidth <= note.clientWidth + 1 && "
        "r.right <= doc.documentElement.clientWidth + 1 && r.bottom <= doc.documentElement.clientHeight + 1 }; })()")
                               .arg(QLatin1String(kFrame));
    for (const auto& [language, note] :
         {std::pair{"en", "Kept as text: formulas typed here are not worked out"}, std::pair{"zh-Hans", ""}}) {
        SCOPED_TRACE(language);
        page.host.setLanguage(QString::fromLatin1(language));
        for (const QSize room : {OfficePage::kSmallPage, OfficePage::kLargePage}) {
            SCOPED_TRACE(room.width());
            page.host.webView()->resize(room);
            page.clickInEditor(QStringLiteral("input[data-ref=C2]"));
            ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"C2"; }));
            QTest::keyClick(page.keys(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(page.keys(), Qt::Key_Delete);
            json before;
            ASSERT_TRUE(testing::waitUntil([&] { return (before = page.evaluate(layout))["note"] == ""; }));
            QTest::keyClicks(page.keys(), QStringLiteral("=SUM(B2:B4)"));
            json after;
            ASSERT_TRUE(testing::waitUntil([&] { return !(after = page.evaluate(layout))["note"].get<std::string>().empty(); }));
            if (*note != 0) {
                EXPECT_EQ(after["note"], note);
            }
            EXPECT_EQ(after["tabs"], before["tabs"]) << after.dump();
            for (const json& tab : after["tabs"]) {
                EXPECT_LT(tab[1].get<int>(), 34) << "a tab on two lines: " << after.dump();
            }
            EXPECT_TRUE(after["whole"].get<bool>()) << after.dump();
            if (const QString shots = qEnvironmentVariable("BRIMVALE_SCREENSHOTS"); !shots.isEmpty()) {
                QTest::qWait(300);
                page.host.webView()->grab().save(shots + QStringLiteral("/office-workbook-formula-note-%1-%2.png")
                                                             .arg(room.width() + 230)
                                                             .arg(QLatin1String(language)));
            }
        }
    }
    page.host.setLanguage(QStringLiteral("en"));
}

// Dates, times, percents and grouped decimals show as the file's number formats say, as
// LibreOffice shows them: each cell of the page beside the same cell of LibreOffice's CSV of the
// workbook (which writes cells as shown). A typed value is kept as typed while it is typed.
TEST(CanvasOfficeCells, NumbersShowAsTheirFormatsSayAsLibreOfficeShowsThem) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    const QByteArray styles =
        R"(<number:date-style style:name="N1"><number:day number:style="long"/><number:text>/</number:text>)"
        R"(<number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/></number:date-style>)"
        R"(<number:percentage-style style:name="N2"><number:number number:decimal-places="1" number:min-decimal-places="1" )"
        R"(number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>)"
        R"(<number:number-style style:name="N3"><number:number number:decimal-places="2" number:min-decimal-places="2" )"
        R"(number:min-integer-digits="1" number:grouping="true"/></number:number-style>)"
        R"(<number:time-style style:name="N4"><number:hours number:style="long"/><number:text>:</number:text>)"
        R"(<number:minutes number:style="long"/></number:time-style>)"
        R"(<number:date-style style:name="N5"><number:day/><number:text> </number:text><number:month number:textual="true" )"
        R"(number:style="long"/><number:text> </number:text><number:year number:style="long"/></number:date-style>)"
        R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1"/>)"
        R"(<style:style style:name="ce2" style:family="table-cell" style:data-style-name="N2"/>)"
        R"(<style:style style:name="ce3" style:family="table-cell" style:data-style-name="N3"/>)"
        R"(<style:style style:name="ce4" style:family="table-cell" style:data-style-name="N4"/>)"
        R"(<style:style style:name="ce5" style:family="table-cell" style:data-style-name="N5"/>)";
    const auto cell = [](const char* style, const char* type, const char* value) {
        return QByteArray("<table:table-cell table:style-name=\"") + style + "\" office:value-type=\"" + type +
               "\" " + value + "><text:p>x</text:p></table:table-cell>";
    };
    const QByteArray body = "<office:spreadsheet><table:table table:name=\"Sheet1\">" +
                            odsRow("Due", cell("ce1", "date", "office:date-value=\"2025-01-31\"")) +
                            odsRow("Rate", cell("ce2", "percentage", "office:value=\"0.125\"")) +
                            odsRow("Total", cell("ce3", "float", "office:value=\"1234.5\"")) +
                            odsRow("Starts", cell("ce4", "time", "office:time-value=\"PT13H05M00S\"")) +
                            odsRow("Signed", cell("ce5", "date", "office:date-value=\"2024-02-29\"")) +
                            odsRow("Plain", odsNumber("0.125")) + "</table:table></office:spreadsheet>";
    const QString made = madeByLibreOffice(soffice, work.path(), QStringLiteral("Formats.xlsx"),
                                           flatDocument("application/vnd.oasis.opendocument.spreadsheet", styles, body),
                                           QStringLiteral("xlsx:Calc MS Excel 2007 XML"),
                                           page.root() + QStringLiteral("/Excel"));
    // Comma, double quote, UTF-8, from the first line, each cell saved as shown.
    const QString asShown = QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true");
    const QStringList rows = textOf(soffice.convert(made, asShown, work.path() + QStringLiteral("/csv")))
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), 6) << rows.join(u'|').toStdString();
    page.open(QFileInfo(made).fileName());
    const char* refs[] = {"B1", "B2", "B3", "B4", "B5", "B6"};
    for (int row = 0; row < 6; ++row) {
        // LibreOffice quotes a field holding its separator.
        QString shown = rows[row].section(QLatin1Char(','), 1);
        if (shown.startsWith(u'"')) {
            shown = shown.mid(1, shown.size() - 2);
        }
        EXPECT_EQ(cellOf(page, refs[row])[0], json(shown.toStdString())) << rows[row].toStdString();
    }
    EXPECT_EQ(cellOf(page, "B1")[0], json("31/01/2025"));
    EXPECT_EQ(cellOf(page, "B2")[0], json("12.5%"));
    page.screenshots(QStringLiteral("office-workbook-number-formats"));

    // Typed over, the cell reads as typed until it is left; the file holds the number.
    page.clickInEditor(QStringLiteral("input[data-ref=B2]"));
    ASSERT_TRUE(testing::waitUntil([&] { return focusedCell(page) == u"B2"; }));
    QTest::keyClick(page.keys(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(page.keys(), QStringLiteral("0.25"));
    ASSERT_TRUE(testing::waitUntil([&] { return page.evaluate(QStringLiteral("BV.state().saves")) == 1; },
                                   std::chrono::seconds(30)));
    EXPECT_EQ(cellOf(page, "B2")[0], json("0.25"));
    QTest::keyClick(page.keys(), Qt::Key_Return);
    page.evaluate(QStringLiteral("BV.openLibraryFile('Formats.xlsx').then(() => true)"));
    EXPECT_TRUE(testing::waitUntil([&] { return cellOf(page, "B2")[0] == json("25.0%"); })) << cellOf(page, "B2").dump();
    const QString csv = textOf(soffice.convert(made, asShown, work.path() + QStringLiteral("/csv2")));
    EXPECT_TRUE(csv.contains(QStringLiteral("Rate,25.0%\n"))) << csv.toStdString();
}

}  // namespace
}  // namespace brimvale
