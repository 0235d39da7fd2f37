/*
 * Sends text between the office pages and a real LibreOffice and compares it at the far end, so
 * that both programs have to read what the other wrote. Files meet in the library folders under
 * the page's root: what lands there is opened by its bare name, and a save there is picked up
 * again by path. The Word and Excel tests start from a file LibreOffice made, the PowerPoint one
 * from a deck the page saved. Edits go in by script through the editor frame, not by key presses.
 */
#include "canvas/canvas_office_test_support.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using nlohmann::json;
using namespace office_test;

// Fails instead of skipping, so a machine without LibreOffice on its search path is noticed and
// told the remedy.
TEST(CanvasOfficeRoundTrip, LibreOfficeAvailable) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "soffice is missing: scripts/setup installs LibreOffice";
}

TEST(CanvasOfficeRoundTrip, ADocumentMadeByLibreOfficeIsEditedAndConvertsBackWithTheEdit) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    writeText(work.path() + QStringLiteral("/Letter.txt"), "Hello from the other program\nIts second line\n");
    // Converted straight into the library folder: the page finds it there by name, and `made`
    // stays the path the save writes over.
    const QString made =
        soffice.convert(work.path() + QStringLiteral("/Letter.txt"), QStringLiteral("docx:MS Word 2007 XML"),
                        page.root() + QStringLiteral("/Word"));
    ASSERT_TRUE(QFileInfo::exists(made));

    const json editor = page.open(QStringLiteral("Letter.docx"));
    // Guards the indexing below, since reading a missing element of a const json array is
    // undefined.
    ASSERT_GE(editor["paragraphs"].size(), 2U);
    EXPECT_EQ(editor["paragraphs"][0]["runs"][0]["text"], "Hello from the other program");
    // A change made to the DOM by script fires no input event, so the dirty flag is set by hand.
    // The bold word also splits the paragraph into two runs, whose space must survive for "Added
    // here" to be found later.
    page.evaluate(QStringLiteral(
        "(() => { const frame = document.getElementById('editor').contentWindow; "
        "const p = frame.document.createElement('p'); p.innerHTML = 'Added <b>here</b>'; "
        "frame.document.getElementById('page').append(p); frame.Editor.dirty = true; return true; })()"));
    EXPECT_EQ(page.save()["name"], "Letter.docx");

    // Read from `made` after the save, so the name checked above matters: under another name this
    // would convert the unedited file.
    const QString text =
        textOf(soffice.convert(made, QStringLiteral("txt:Text"), work.path() + QStringLiteral("/out")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hello from the other program"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Added here"))) << text.toStdString();
}

TEST(CanvasOfficeRoundTrip, AWorkbookMadeByLibreOfficeIsEditedAndConvertsBackToCsvWithTheEdit) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::excel);
    QTemporaryDir work;
    writeText(work.path() + QStringLiteral("/Fruit.csv"), "Name,Count\nApples,3\n");
    const QString made = soffice.convert(work.path() + QStringLiteral("/Fruit.csv"),
                                         QStringLiteral("xlsx:Calc MS Excel 2007 XML"),
                                         page.root() + QStringLiteral("/Excel"));
    ASSERT_TRUE(QFileInfo::exists(made));

    const json editor = page.open(QStringLiteral("Fruit.xlsx"));
    EXPECT_EQ(editor["sheets"][0]["cells"]["A1"], "Name");
    EXPECT_EQ(editor["sheets"][0]["cells"]["B2"], "3");
    // Row 3 is the first free one below the two CSV rows, so the new cells come out as the line
    // "Pears,5".
    page.evaluate(
        QStringLiteral("(() => { const editor = document.getElementById('editor').contentWindow.Editor; "
                       "editor.setCell(0, 'A3', 'Pears'); editor.setCell(0, 'B3', '5'); return true; })()"));
    EXPECT_EQ(page.save()["name"], "Fruit.xlsx");

    const QString csv =
        textOf(soffice.convert(made, QStringLiteral("csv"), work.path() + QStringLiteral("/out")));
    EXPECT_TRUE(csv.contains(QStringLiteral("Apples,3"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Pears,5"))) << csv.toStdString();
}

TEST(CanvasOfficeRoundTrip, APresentationSavedByThePageOpensInLibreOfficeAndComesBackWithItsText) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::powerPoint);
    page.evaluate(QStringLiteral(
        "(() => { document.getElementById('editor').contentWindow.Editor.setText(0, 0, 'Quarterly plan'); "
        "document.getElementById('nameField').value = 'Plan'; return true; })()"));
    EXPECT_EQ(page.save()["name"], "Plan.pptx");
    QTemporaryDir work;
    // LibreOffice reads ours and writes a presentation of its own, which the page then opens.
    const QString odp = soffice.convert(page.root() + QStringLiteral("/Powerpoint/Plan.pptx"),
                                        QStringLiteral("odp"), work.path());
    ASSERT_TRUE(QFileInfo::exists(odp));
    // Going through ODP makes LibreOffice write a PPTX of its own instead of handing the page's
    // file back.
    const QString made = soffice.convert(odp, QStringLiteral("pptx:Impress MS PowerPoint 2007 XML"),
                                         work.path() + QStringLiteral("/again"));
    ASSERT_TRUE(QFile::copy(made, page.root() + QStringLiteral("/Powerpoint/Again.pptx")));
    const json editor = page.open(QStringLiteral("Again.pptx"));
    // Searches the dump of all slides, so the text may come back in a different box.
    EXPECT_TRUE(editor["slides"].dump().find("Quarterly plan") != std::string::npos) << editor.dump();
}

}  // namespace
}  // namespace brimvale
