// The office pages' library follows its folder: files other programs put there, take away or
// change are listed while the page is open, also while it is hidden, and the list marks only
// the file the page shows.
#include "canvas/canvas_office_test_support.h"

#include <QTest>

#include <cstdio>

namespace brimvale {
namespace {

using namespace office_test;

// The library's entries as the page lists them, and the one marked as shown.
json listed(OfficePage& page) {
    return page.evaluate(QStringLiteral(
        "(() => { const items = Array.from(document.querySelectorAll('#documents li')); return {names: "
        "items.map((item) => item.textContent), current: items.filter((item) => "
        "item.classList.contains('current')).map((item) => item.textContent)}; })()"));
}

QString letter(Soffice& soffice, const QString& work, const QString& name, const char* text) {
    return madeByLibreOffice(
        soffice, work, name,
        flatDocument("application/vnd.oasis.opendocument.text", {},
                     QByteArray("<office:text><text:p>") + text + "</text:p></office:text>"),
        QStringLiteral("docx:MS Word 2007 XML"), work + QStringLiteral("/made"));
}

// A copy as a file manager makes it: the bytes written beside, then put in place.
void copyInto(const QString& file, const QString& folder) {
    const QString hidden = folder + QStringLiteral("/.copying-") + QFileInfo(file).fileName();
    ASSERT_TRUE(QFile::copy(file, hidden));
    ASSERT_EQ(::rename(QFile::encodeName(hidden).constData(),
                       QFile::encodeName(folder + QLatin1Char('/') + QFileInfo(file).fileName()).constData()),
              0);
}

TEST(CanvasOfficeLibrary, FilesOtherProgramsPutInTheFolderAreListedWhileThePageIsOpenOrHidden) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    const QString library = page.root() + QStringLiteral("/Word");
    const QString minutes =
        letter(soffice, work.path(), QStringLiteral("Minutes.docx"), "Minutes of the meeting");
    const QString budget = letter(soffice, work.path(), QStringLiteral("Budget.docx"), "The budget");
    ASSERT_EQ(listed(page)["names"], json::parse(R"(["Nothing here yet."])"));

    copyInto(minutes, library);
    EXPECT_TRUE(testing::waitUntil([&] {
        return listed(page)["names"] == json::parse(R"(["Minutes.docx"])");
    })) << listed(page).dump();

    // A new document named as that file is refused, and the file it clashes with is in the list.
    page.typeAtEndOfFirstParagraph(QStringLiteral("Agenda"));
    page.evaluate(
        QStringLiteral("(() => { document.getElementById('nameField').value = 'Minutes'; return true; })()"));
    EXPECT_EQ(page.evaluate(QStringLiteral("BV.save().then(() => 'saved', (error) => error.message)")),
              "A file named “Minutes.docx” is already in the library. Type another name, then save again. "
              "Your edits are kept as a draft and are offered again at the next start.");
    EXPECT_EQ(listed(page)["names"], json::parse(R"(["Minutes.docx"])"));
    page.screenshots(QStringLiteral("office-library-name-taken"));
    page.evaluate(
        QStringLiteral("(() => { document.getElementById('nameField').value = 'Agenda'; return true; })()"));
    page.save();
    ASSERT_EQ(listed(page),
              json::parse(R"({"names": ["Agenda.docx", "Minutes.docx"], "current": ["Agenda.docx"]})"));

    // While another page of the window is shown, the tool's page is hidden; back, it lists what
    // came and went meanwhile.
    page.host.webView()->hide();
    ASSERT_TRUE(testing::waitUntil(
        [&] { return page.evaluate(QStringLiteral("document.visibilityState")) == json("hidden"); }));
    copyInto(budget, library);
    ASSERT_TRUE(QFile::remove(library + QStringLiteral("/Minutes.docx")));
    // A file the library does not take changes nothing in the list.
    writeText(library + QStringLiteral("/notes.txt"), "not a document");
    page.host.webView()->show();
    EXPECT_TRUE(testing::waitUntil([&] {
        return listed(page) ==
               json::parse(R"({"names": ["Agenda.docx", "Budget.docx"], "current": ["Agenda.docx"]})");
    })) << listed(page).dump();
}

TEST(CanvasOfficeLibrary, AFileOpenedFromElsewhereLeavesNoLibraryFileMarked) {
    Soffice soffice;
    OfficePage page(CanvasToolKind::word);
    QTemporaryDir work;
    const QString library = page.root() + QStringLiteral("/Word");
    copyInto(letter(soffice, work.path(), QStringLiteral("Report.docx"), "In the library"), library);
    const QString outside = letter(soffice, work.path(), QStringLiteral("Elsewhere.docx"), "From elsewhere");
    page.reload();
    ASSERT_EQ(listed(page)["names"], json::parse(R"(["Report.docx"])"));

    page.host.webView()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.host.webView()));
    const auto clickOn = [&](const QString& selector) {
        const json box = page.evaluate(
            QStringLiteral("(() => { const r = document.querySelector('%1').getBoundingClientRect(); return "
                           "[r.left + r.width / 2, r.top + r.height / 2]; })()")
                .arg(selector));
        QTest::mouseClick(page.keys(), Qt::LeftButton, {}, QPoint(box[0].get<int>(), box[1].get<int>()));
    };
    clickOn(QStringLiteral("#documents li"));
    ASSERT_TRUE(
        testing::waitUntil([&] { return listed(page)["current"] == json::parse(R"(["Report.docx"])"); }));

    page.panels->files = {outside};
    clickOn(QStringLiteral("#openFile"));
    EXPECT_TRUE(testing::waitUntil([&] {
        return page.evaluate(QStringLiteral("document.getElementById('editor').contentWindow.document."
                                            "querySelector('#page p').textContent")) ==
               json("From elsewhere");
    }));
    EXPECT_EQ(listed(page), json::parse(R"({"names": ["Report.docx"], "current": []})"));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.getElementById('nameField').value")), "Elsewhere.docx");
    page.screenshots(QStringLiteral("office-library-opened-elsewhere"));
}

}  // namespace
}  // namespace brimvale
