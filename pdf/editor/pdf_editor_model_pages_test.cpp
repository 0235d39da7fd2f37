/*
 * Runs the page operations on generated PDFs and reads the results back with pdftotext and qpdf.
 * Each generated page has a numbered title, so the list from titles() shows where every page came
 * from, with "-" for a blank one. Beside the order, the tests follow the selection that an
 * operation leaves, the number of undo steps and the snapshot id, which must not change when
 * something is refused. The last two tests use files encrypted by qpdf with an empty user
 * password, which open but must not be edited or copied from.
 */
#include "pdf/editor/pdf_editor_model.h"

#include "pdf/editor/pdf_tool_error.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class PDFEditorPageOperationsTest : public ::testing::Test {
protected:
    QString pdf(int pages, const QString& name) {
        return testing::makeTextPagesPdf(folder_.path(), pages, name);
    }
    // The page count is part of the file name, so models of different sizes in one test do not
    // share a file. With no path given, the model starts unsaved.
    std::unique_ptr<PDFEditorModel> model(int pages) {
        return std::make_unique<PDFEditorModel>(
            testing::readFile(pdf(pages, QStringLiteral("doc-%1.pdf").arg(pages))), std::nullopt);
    }
    // The page titles in order, as pdftotext reads them; a blank page reads "-".
    QStringList titles(const QByteArray& bytes) {
        const QString path = folder_.filePath(QStringLiteral("titles.pdf"));
        testing::writeFile(path, bytes);
        EXPECT_TRUE(testing::qpdfCheckPasses(path));
        const QString text =
            QString::fromUtf8(testing::runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}));
        QStringList found;
        // pdftotext ends each page with a form feed, so splitting two pages gives three pieces,
        // the last one empty. Left in, that piece would read as a blank page.
        for (const QString& page : text.split(QLatin1Char('\f'))) {
            const QString first = page.trimmed().section(QLatin1Char('\n'), 0, 0);
            // Drops the five characters in front of the number on the title line.
            found.append(first.isEmpty() ? QStringLiteral("-") : first.mid(5));
        }
        found.removeLast();  // after the last page's form feed
        return found;
    }
    static std::string failureOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const PDFToolError& error) {
            return error.key().toStdString();
        }
        return "no error";
    }

    QTemporaryDir folder_;
};

TEST_F(PDFEditorPageOperationsTest, DuplicatesFollowTheLastSelectedPageAndAreSelected) {
    auto editor = model(5);
    editor->selectPage(1, false, false);
    // The third argument adds a single page to the selection, here giving {1, 3}; the second, used
    // in later tests, extends it to a range.
    editor->selectPage(3, false, true);
    editor->duplicateSelectedPages();
    // Pages "2" and "4" are copied behind "4", the last one selected, and the copies sit at
    // indexes 4 and 5.
    EXPECT_EQ(titles(editor->snapshot().data), (QStringList{"1", "2", "3", "4", "2", "4", "5"}));
    EXPECT_EQ(editor->selected(), (PageSet{4, 5}));
}

TEST_F(PDFEditorPageOperationsTest, ABlankPageTakesTheBoxesAndRotationOfTheLastSelectedPage) {
    auto editor = model(3);
    editor->selectPage(2, false, false);
    // Only page 2 is turned, which makes it distinguishable from page 0 when both are selected
    // below.
    editor->rotateSelectedPages();
    editor->selectPage(0, false, false);
    editor->selectPage(2, false, true);
    editor->insertBlankPage();
    EXPECT_EQ(titles(editor->snapshot().data), (QStringList{"1", "2", "3", "-"}));
    EXPECT_EQ(editor->selected(), PageSet{3});
    const QString path = folder_.filePath(QStringLiteral("blank.pdf"));
    testing::writeFile(path, editor->snapshot().data);
    // The blank page is at index 3. A rotation of 90 can only come from page 2, as page 0 was
    // never turned.
    EXPECT_EQ(testing::pageRotation(path, 3), 90);
}

TEST_F(PDFEditorPageOperationsTest, MovesPagesIntoTheGapAndIgnoresMovesThatMoveNothing) {
    auto editor = model(5);
    editor->selectPage(0, false, false);
    editor->selectPage(1, true, false);
    // Gap 3 lies between "3" and "4", counted before "1" and "2" are taken out.
    editor->moveSelectedPages(3);
    EXPECT_EQ(titles(editor->snapshot().data), (QStringList{"3", "1", "2", "4", "5"}));
    EXPECT_EQ(editor->selected(), (PageSet{1, 2}));

    editor->selectPage(2, false, false);
    // Gaps 2 and 3 are the two sides of the selected page, while -1 and 6 lie outside the range 0
    // to 5 that a five-page document has.
    for (const int destination : {2, 3, -1, 6}) {
        editor->moveSelectedPages(destination);
    }
    // The one step is the first move; none of the four calls above committed anything.
    EXPECT_EQ(editor->undoCount(), 1);
}

TEST_F(PDFEditorPageOperationsTest, DeletingSelectsThePageNowInThePlaceAndKeepsOne) {
    auto three = model(3);
    // Nothing was selected by hand: a new model starts with page 0 selected, and that is the page
    // deleted.
    three->deleteSelectedPages();
    EXPECT_EQ(titles(three->snapshot().data), (QStringList{"2", "3"}));
    EXPECT_EQ(three->selected(), PageSet{0});

    auto five = model(5);
    five->selectPage(4, false, false);
    five->deleteSelectedPages();
    // Page 4 was the last, so no page moved into its place and the new last page is selected.
    EXPECT_EQ(five->selected(), PageSet{3});
    five->selectPage(0, false, false);
    // The range 0 to 3 covers all four pages left, which is what triggers the refusal.
    five->selectPage(3, true, false);
    EXPECT_EQ(failureOf([&] { five->deleteSelectedPages(); }), "Keep at least one page in the document.");
    EXPECT_EQ(five->undoCount(), 1);
}

TEST_F(PDFEditorPageOperationsTest, AppendingAddsEveryPageBehindTheLastAndSelectsThem) {
    auto editor = model(5);
    editor->appendFiles({pdf(3, QStringLiteral("three.pdf")), pdf(4, QStringLiteral("four.pdf"))});
    EXPECT_EQ(editor->document().pageCount, 12);
    EXPECT_EQ(editor->selected(), (PageSet{5, 6, 7, 8, 9, 10, 11}));
    // The current page moves to the first of the added ones.
    EXPECT_EQ(editor->page(), 5);
    // Looks across the seam: the document's own last page, then the first two of three.pdf.
    EXPECT_EQ(titles(editor->snapshot().data).mid(4, 3), (QStringList{"5", "1", "2"}));

    const QString locked = folder_.filePath(QStringLiteral("locked.pdf"));
    // The user password is not empty here, so the file cannot be opened without it, unlike the
    // encrypted files further down.
    testing::runTool(
        QStringLiteral("qpdf"),
        {QStringLiteral("--encrypt"), QStringLiteral("user"), QStringLiteral("owner"), QStringLiteral("256"),
         QStringLiteral("--"), pdf(1, QStringLiteral("one.pdf")), locked});
    const auto id = editor->snapshot().id;
    EXPECT_EQ(failureOf([&] {
                  // The good file comes first, so it has already been accepted when the locked one
                  // is refused; the unchanged id shows that it was not added by itself.
                  editor->appendFiles({pdf(2, QStringLiteral("fine.pdf")), locked});
              }),
              "This PDF is password locked.");
    EXPECT_EQ(editor->snapshot().id, id);
}

TEST_F(PDFEditorPageOperationsTest, RotatingFourTimesComesBackInFourSteps) {
    auto editor = model(2);
    const QByteArray original = editor->snapshot().data;
    const QString path = folder_.filePath(QStringLiteral("turned.pdf"));
    for (int turn = 1; turn <= 4; ++turn) {
        editor->rotateSelectedPages();
        testing::writeFile(path, editor->snapshot().data);
        // 90, 180, 270, then 0 again.
        EXPECT_EQ(testing::pageRotation(path, 0), (turn * 90) % 360);
        EXPECT_EQ(editor->selected(), PageSet{0});
    }
    // Each turn is an undo step of its own, even though the last one brings the page back to where
    // it began.
    EXPECT_EQ(editor->undoCount(), 4);
}

TEST_F(PDFEditorPageOperationsTest, ExtractingWritesTheSelectedPagesAndChangesNothing) {
    auto editor = model(4);
    editor->selectPage(3, false, false);
    // Selected in the order 3, 1, yet extracted in document order.
    editor->selectPage(1, false, true);
    const auto id = editor->snapshot().id;
    EXPECT_EQ(titles(editor->extractSelectedPages()), (QStringList{"2", "4"}));
    EXPECT_EQ(editor->snapshot().id, id);
    EXPECT_FALSE(editor->canUndo());
}

TEST_F(PDFEditorPageOperationsTest, MergingNeedsTwoFilesAndOpensOnThePageGridUnsaved) {
    const QString a = pdf(2, QStringLiteral("a.pdf"));
    // A single path is refused by the count alone, before the file is read.
    EXPECT_EQ(failureOf([&] { PDFEditorModel::merged({a}); }), "Choose at least two PDFs to merge.");
    const auto merged = PDFEditorModel::merged({a, pdf(3, QStringLiteral("b.pdf"))});
    EXPECT_EQ(merged->document().pageCount, 5);
    EXPECT_TRUE(merged->showsPages());
    EXPECT_TRUE(merged->hasUnsavedChanges());
    EXPECT_FALSE(merged->path());
}

// The bridge opens no encrypted document: each page operation says why it refuses rather than
// that writing failed, and changes nothing.
TEST_F(PDFEditorPageOperationsTest, EveryPageOperationOnAnEncryptedDocumentSaysItIsReadOnly) {
    // With an empty user password the file opens without asking, so the model can be built and the
    // refusals come from the operations themselves.
    const QString encrypted = folder_.filePath(QStringLiteral("encrypted.pdf"));
    testing::runTool(QStringLiteral("qpdf"),
                     {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"), QStringLiteral("256"),
                      QStringLiteral("--"), pdf(3, QStringLiteral("plain.pdf")), encrypted});
    PDFEditorModel editor(testing::readFile(encrypted), encrypted);
    // The middle page of three: deleting it would leave pages over, and moving it to gap 0 would
    // be a real move. Otherwise those two would stop for another reason before reaching the
    // encryption check.
    editor.selectPage(1, false, false);
    const QString other = pdf(1, QStringLiteral("other.pdf"));
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"insert", [&] { editor.insertBlankPage(); }},
        {"duplicate", [&] { editor.duplicateSelectedPages(); }},
        {"rotate", [&] { editor.rotateSelectedPages(); }},
        {"delete", [&] { editor.deleteSelectedPages(); }},
        {"move", [&] { editor.moveSelectedPages(0); }},
        {"append", [&] { editor.appendFiles({other}); }},
        {"note", [&] { editor.addText(QStringLiteral("a note"), 0, std::nullopt, false, QPointF(40, 40)); }},
        {"free text",
         [&] { editor.addText(QStringLiteral("text"), 0, std::nullopt, true, QPointF(40, 40)); }},
        {"ink",
         [&] {
             editor.addInk({{QPointF(10, 10), QPointF(30, 30)}}, 0, Qt::red);
         }},
        {"form", [&] { editor.setFormValues(0, 0, {QStringLiteral("x")}); }},
    };
    const QByteArray before = editor.snapshot().data;
    // The operations share one editor, so each one also has to leave it fit for the next; the
    // checks after the loop cover all of them together.
    for (const auto& [name, operation] : operations) {
        EXPECT_EQ(failureOf(operation), "This PDF is read-only.") << name;
    }
    EXPECT_EQ(editor.snapshot().data, before);
    EXPECT_FALSE(editor.canUndo());
}

// Pages copied out of an encrypted document would leave it decrypted: refused, in words, whether
// or not the document's own flags forbid copying.
TEST_F(PDFEditorPageOperationsTest, PagesAreNeverCopiedOutOfAnEncryptedDocument) {
    // qpdf's --extract sets the permission to copy content. With "n" the flag alone would be
    // enough to refuse; with "y" only the encryption is left as the reason.
    for (const QString& extract : {QStringLiteral("--extract=n"), QStringLiteral("--extract=y")}) {
        const QString encrypted = folder_.filePath(QStringLiteral("encrypted%1.pdf").arg(extract.right(1)));
        testing::runTool(
            QStringLiteral("qpdf"),
            {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"), QStringLiteral("256"), extract,
             QStringLiteral("--"), pdf(3, QStringLiteral("plain.pdf")), encrypted});
        PDFEditorModel editor(testing::readFile(encrypted), encrypted);
        // Without this, the "n" round could pass on its flag alone even if the encryption went
        // unnoticed.
        ASSERT_TRUE(editor.document().encrypted);
        editor.selectPage(1, false, false);
        EXPECT_EQ(failureOf([&] { editor.extractSelectedPages(); }),
                  "This PDF does not allow pages to be copied.")
            << extract.toStdString();
    }
}

}  // namespace
}  // namespace brimvale
