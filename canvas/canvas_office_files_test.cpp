// The files an office page is given as users give them: new documents saved without a name, a
// file the editor cannot read, a document from outside the library, and things dropped on the
// page that it does not open.
#include "canvas/canvas_office_test_support.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

namespace brimvale {
namespace {

using namespace office_test;

json nameField(OfficePage& page) {
    return page.evaluate(QStringLiteral("document.getElementById('nameField').value"));
}

// Drops `file` on the page as a file manager's drag does.
void drop(OfficePage& page, const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at(page.keys()->width() / 2, page.keys()->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page.keys(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << file.toStdString();
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page.keys(), &dropped);
}

// New, an edit, Save, and again: each document saved without a name typed takes the next free
// "Untitled" of the library, in each of the three tools, as New Note names notes.
TEST(CanvasOfficeFiles, EachNewDocumentSavedWithoutANameTakesAFreeOne) {
    for (const auto& [kind, extension] : {std::pair{CanvasToolKind::word, "docx"},
                                          std::pair{CanvasToolKind::excel, "xlsx"},
                                          std::pair{CanvasToolKind::powerPoint, "pptx"}}) {
        SCOPED_TRACE(extension);
        OfficePage page(kind);
        const QString folder = page.root() + QLatin1Char('/') + canvasToolStoreFolder(kind);
        for (const QString& name : {QStringLiteral("Untitled"), QStringLiteral("Untitled 2"),
                                    QStringLiteral("Untitled 3")}) {
            const QString file = name + QLatin1Char('.') + QLatin1String(extension);
            page.evaluate(QStringLiteral("BV.newFile().then(() => { document.getElementById('editor')"
                                         ".contentWindow.Editor.dirty = true; return true; })"));
            page.evaluate(QStringLiteral("document.getElementById('saveFile').click(), true"));
            EXPECT_TRUE(testing::waitUntil([&] { return page.status() == QStringLiteral("Saved"); }))
                << file.toStdString() << ": " << page.status().toStdString();
            EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current?.name")), json(file.toStdString()));
            EXPECT_EQ(nameField(page), json(file.toStdString()));
            EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + file)) << file.toStdString();
        }
        // One another program took meanwhile is passed over too.
        writeText(folder + QStringLiteral("/Untitled 4.") + QLatin1String(extension), "made elsewhere");
        page.evaluate(QStringLiteral("BV.newFile().then(() => { document.getElementById('editor')"
                                     ".contentWindow.Editor.dirty = true; return true; })"));
        page.evaluate(QStringLiteral("document.getElementById('saveFile').click(), true"));
        EXPECT_TRUE(testing::waitUntil([&] { return page.status() == QStringLiteral("Saved"); }))
            << page.status().toStdString();
        EXPECT_EQ(nameField(page), json((QStringLiteral("Untitled 5.") + QLatin1String(extension)).toStdString()));
        EXPECT_EQ(textOf(folder + QStringLiteral("/Untitled 4.") + QLatin1String(extension)),
                  QStringLiteral("made elsewhere"));
    }
}

// A file with an office name whose bytes are no office document (a text file named fake.xlsx),
// opened from outside or from the library: refused with a sentence, and the workbook shown stays
// shown as it was, its name and cells, so nothing typed next goes to a sheet of the refused file.
TEST(CanvasOfficeFiles, AFileTheEditorRefusesLeavesTheDocumentShownAsItWas) {
    OfficePage page(CanvasToolKind::excel);
    page.evaluate(QStringLiteral(
        "(() => { const editor = document.getElementById('editor').contentWindow.Editor; "
        "editor.setCell(0, 'A1', 'kept'); document.getElementById('nameField').value = 'Book'; "
        "return BV.save().then(() => true); })()"));
    ASSERT_EQ(page.evaluate(QStringLiteral("BV.state().current?.name")), json("Book.xlsx"));
    QTemporaryDir outside;
    const QString fake = outside.path() + QStringLiteral("/fake.xlsx");
    writeText(fake, "Name,Price\nApples,3\n");
    const QString library = page.root() + QStringLiteral("/Excel");
    writeText(library + QStringLiteral("/fake.xlsx"), "Name,Price\nApples,3\n");
    const QString refused = QStringLiteral("“fake.xlsx”: This file could not be read as an office document.");
    const QString cellA1 = QStringLiteral(
        "document.getElementById('editor').contentWindow.document.querySelector('input[data-ref=A1]')?.value");
    for (const bool fromLibrary : {false, true}) {
        SCOPED_TRACE(fromLibrary ? "from the library" : "from outside");
        page.evaluate(QStringLiteral("BV.status(''), true"));
        if (fromLibrary) {
            page.evaluate(QStringLiteral("BV.openLibraryFile('fake.xlsx').then(() => true)"));
        } else {
            page.handOver(fake);
        }
        EXPECT_TRUE(testing::waitUntil([&] { return page.status() == refused; })) << page.status().toStdString();
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current?.name")), json("Book.xlsx"));
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current?.inLibrary")), json(true));
        EXPECT_EQ(nameField(page), json("Book.xlsx"));
        EXPECT_EQ(page.evaluate(cellA1), json("kept"));
    }
    page.screenshots(QStringLiteral("office-refused-workbook"));
    // Worked on and saved, the workbook shown takes the edit; the refused files stay as they were.
    page.evaluate(QStringLiteral(
        "(() => { document.getElementById('editor').contentWindow.Editor.setCell(0, 'A1', 'edited'); "
        "return BV.save().then(() => true); })()"));
    EXPECT_EQ(page.status(), QStringLiteral("Saved"));
    EXPECT_TRUE(zipParts(library + QStringLiteral("/Book.xlsx"))[QStringLiteral("xl/sharedStrings.xml")].contains(
        "edited"));
    EXPECT_EQ(textOf(fake), QStringLiteral("Name,Price\nApples,3\n"));
    EXPECT_EQ(textOf(library + QStringLiteral("/fake.xlsx")), QStringLiteral("Name,Price\nApples,3\n"));
}

// A Word document from outside the library says where a save puts it as it opens, and still
// after the first edit, in the language of the moment.
TEST(CanvasOfficeFiles, ADocumentFromOutsideSaysWhereASaveGoesBeforeAndAfterTheFirstEdit) {
    OfficePage page(CanvasToolKind::word);
    page.evaluate(QStringLiteral(
        "(() => { document.getElementById('editor').contentWindow.Editor.dirty = true; "
        "document.getElementById('nameField').value = 'Made'; return BV.save().then(() => true); })()"));
    QTemporaryDir outside;
    const QString folder = QFileInfo(outside.path()).canonicalFilePath() + QStringLiteral("/letters");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(page.root() + QStringLiteral("/Word/Made.docx"), folder + QStringLiteral("/Note.docx")));
    page.handOver(folder + QStringLiteral("/Note.docx"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.status() ==
               QStringLiteral("Opened from %1. Saving puts it into the library as “Note.docx”; the file in %1 "
                              "stays as it was.")
                   .arg(folder);
    })) << page.status().toStdString();
    page.typeAtEndOfFirstParagraph(QStringLiteral("Words"));
    const QString unsaved =
        QStringLiteral("Not saved yet. Saving puts these edits into the library as “Note.docx”; the file in %1 "
                       "stays as it was.")
            .arg(folder);
    EXPECT_TRUE(testing::waitUntil([&] { return page.status() == unsaved; })) << page.status().toStdString();
    page.host.setLanguage(QStringLiteral("zh-Hans"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.status() ==
               QStringLiteral("尚未保存。保存会把这些编辑放入文件库，名为“Note.docx”；%1 中的文件保持原样。").arg(folder);
    })) << page.status().toStdString();
    page.host.setLanguage(QStringLiteral("en"));
    page.screenshots(QStringLiteral("office-word-from-outside"));
}

// A folder or a file of another kind dropped on the Word page opens nothing and says why, in the
// language of the moment; the document shown stays.
TEST(CanvasOfficeFiles, AFolderOrAnotherKindOfFileDroppedIsRefusedWithASentence) {
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir outside;
    const QString folder = outside.path() + QStringLiteral("/Letters 2024");
    QDir().mkpath(folder);
    const QString table = outside.path() + QStringLiteral("/Prices.csv");
    writeText(table, "Name,Price\n");
    struct Case {
        QString dropped;
        QString english;
        QString chinese;
    };
    const Case cases[] = {
        {folder, QStringLiteral("“Letters 2024” was not opened: it is a folder, and this page opens .docx files."),
         QStringLiteral("未打开“Letters 2024”：它是一个文件夹，此页面只打开 .docx 文件。")},
        {table, QStringLiteral("“Prices.csv” was not opened: this page opens .docx files."),
         QStringLiteral("未打开“Prices.csv”：此页面只打开 .docx 文件。")},
    };
    for (const Case& c : cases) {
        drop(page, c.dropped);
        EXPECT_TRUE(testing::waitUntil([&] { return page.status() == c.english; })) << page.status().toStdString();
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().current")), nullptr);
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.state().shown")), json(1));
        page.host.setLanguage(QStringLiteral("zh-Hans"));
        EXPECT_TRUE(testing::waitUntil([&] { return page.status() == c.chinese; })) << page.status().toStdString();
        page.host.setLanguage(QStringLiteral("en"));
    }
    page.screenshots(QStringLiteral("office-word-drop-refused"));
}

// Spreadsheets of other programs copied into the Excel folder are listed beside its workbooks (also
// when they come while the page is open) and open as Open… opens them: made workbooks, said to go
// into the library as workbooks on a save, the file itself left as it was.
TEST(CanvasOfficeFiles, OtherSpreadsheetsInTheExcelFolderAreListedAndOpenAsOpenDoes) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    const QString library = page.root() + QStringLiteral("/Excel");
    QDir().mkpath(library);
    writeText(library + QStringLiteral("/Prices.csv"), "Name,Price\nApples,3\n");
    writeText(library + QStringLiteral("/Tabs.tsv"), "Name\tPrice\nPears\t4\n");
    const QByteArray sheet = "<office:spreadsheet><table:table table:name=\"Fruit\">" +
                             odsRow("Figs", odsNumber("7")) + "</table:table></office:spreadsheet>";
    madeByLibreOffice(soffice, work.path(), QStringLiteral("Book.ods"),
                      flatDocument("application/vnd.oasis.opendocument.spreadsheet", {}, sheet), QStringLiteral("ods"),
                      library);
    const json listed = json::parse(R"(["Book.ods", "Prices.csv", "Tabs.tsv"])");
    const QString files = QStringLiteral(
        "Array.from(document.querySelectorAll('#documents li:not(.empty)'), (li) => li.textContent)");
    EXPECT_TRUE(testing::waitUntil([&] { return page.evaluate(files) == listed; })) << page.evaluate(files).dump();

    struct Case {
        QString file;
        QString shownAs;
        const char* a1;
    };
    const Case cases[] = {{QStringLiteral("Prices.csv"), QStringLiteral("Prices.xlsx"), "Name"},
                          {QStringLiteral("Book.ods"), QStringLiteral("Book.xlsx"), "Figs"}};
    for (const Case& c : cases) {
        const QByteArray before = textOf(library + QLatin1Char('/') + c.file).toUtf8();
        // Clicked in the list as a hand clicks it.
        const json at = page.evaluate(
            QStringLiteral("(() => { const li = Array.from(document.querySelectorAll('#documents li'))"
                           ".find((e) => e.textContent === '%1'); const r = li.getBoundingClientRect(); "
                           "return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                .arg(c.file));
        page.host.webView()->activateWindow();
        QTest::mouseClick(page.keys(), Qt::LeftButton, {}, QPoint(at[0].get<int>(), at[1].get<int>()));
        const QString said =
            QStringLiteral("Read from “%1”. Saving puts it into the library as “%2”; “%1” stays as it was.")
                .arg(c.file, c.shownAs);
        EXPECT_TRUE(testing::waitUntil([&] { return page.status() == said; }, std::chrono::seconds(120)))
            << page.status().toStdString();
        EXPECT_EQ(nameField(page), json(c.shownAs.toStdString()));
        EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.document"
                                               ".querySelector('input[data-ref=A1]').value")),
                  json(c.a1));
        page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.Editor.setCell(0, 'C1', "
                                     "'noted'), true"));
        EXPECT_EQ(page.evaluate(QStringLiteral("BV.save().then(() => BV.state().current.name)")),
                  json(c.shownAs.toStdString()));
        EXPECT_TRUE(QFile::exists(library + QLatin1Char('/') + c.shownAs));
        EXPECT_EQ(textOf(library + QLatin1Char('/') + c.file).toUtf8(), before);
    }
    // One copied in while the page is open is listed too.
    writeText(library + QStringLiteral("/Late.csv"), "a,b\n");
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.evaluate(files) ==
               json::parse(R"(["Book.ods", "Book.xlsx", "Late.csv", "Prices.csv", "Prices.xlsx", "Tabs.tsv"])");
    })) << page.evaluate(files).dump();
    // Only a file of the folder itself is read so.
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.post({ type: 'office.import', kind: 'excel', name: '../Late.csv' })"
                                           ".then(() => 'read', (error) => error.message)")),
              json("The request is not valid."));
    page.screenshots(QStringLiteral("office-excel-folder-other-spreadsheets"));
}

}  // namespace
}  // namespace brimvale
