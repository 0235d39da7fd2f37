/*
 * Exercises the editor model through its public calls: history, byte budget, page selection,
 * modes, refusals and in-place rewrites. The tests build PDFs in a temporary folder and hand their
 * bytes, not their paths, to a model. They then change it with commit or rewrite and compare
 * snapshot id, bytes, undo count and selection with what went before. The id tells states apart
 * where equal bytes could not, so an unchanged id is the proof that nothing happened.
 */
#include "pdf/editor/pdf_editor_model.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_tool_error.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <vector>

namespace brimvale {
namespace {

// Turns a refusal into a string to compare. Only PDFToolError is caught: another exception type
// escapes and fails the test, and an action that does not throw gives "no error", which matches no
// expected key.
std::string keyOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const PDFToolError& error) {
        return error.key().toStdString();
    }
    return "no error";
}

class PDFEditorModelTest : public ::testing::Test {
protected:
    // The count is part of the file name, so one test can ask for pages(5) and pages(3) without
    // the second file replacing the first.
    QByteArray pages(int count) {
        return testing::readFile(
            testing::makeTextPagesPdf(folder_.path(), count, QStringLiteral("pages-%1.pdf").arg(count)));
    }
    // Different bytes of the same pages: the first page turned once more.
    static QByteArray turned(const QByteArray& data) { return *BVPDFTransformPages(data, {0}); }

    QTemporaryDir folder_;
};

TEST_F(PDFEditorModelTest, UndoAndRedoWithEmptyHistoryChangeNothing) {
    PDFEditorModel model(pages(2), std::nullopt);
    const auto id = model.snapshot().id;
    // Attached after construction, so it counts only what undo and redo emit.
    QSignalSpy snapshots(&model, &PDFEditorModel::snapshotChanged);
    model.undo();
    model.redo();
    EXPECT_EQ(model.snapshot().id, id);
    EXPECT_EQ(snapshots.count(), 0);
}

TEST_F(PDFEditorModelTest, UndoBackToTheSavedStateIsCleanAndACommitOfTheSameBytesIsNot) {
    const QByteArray original = pages(2);
    PDFEditorModel model(original, folder_.filePath(QStringLiteral("a.pdf")));
    EXPECT_FALSE(model.hasUnsavedChanges());
    model.commit(turned(original), {0});
    EXPECT_TRUE(model.hasUnsavedChanges());
    model.undo();
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_EQ(model.snapshot().data, original);
    model.redo();
    EXPECT_TRUE(model.hasUnsavedChanges());
    // Leaves one undone state to redo, so that the canRedo check after the next commit has
    // something to lose.
    model.undo();

    model.commit(original, {0});
    EXPECT_TRUE(model.hasUnsavedChanges()) << "equal bytes, new state";
    EXPECT_FALSE(model.canRedo()) << "a commit after an undo drops what was undone";
}

TEST_F(PDFEditorModelTest, HistoryKeepsTheNewestTwentyFourStates) {
    const QByteArray original = pages(1);
    PDFEditorModel model(original, std::nullopt);
    // Each state's own bytes: the writer's /ID for a file without one depends on the clock, so
    // turning the original again later may give other bytes.
    std::vector<QByteArray> states{original};
    // One commit more than the history holds. 25 commits would leave states[0] to states[24] to
    // undo to; the oldest is dropped, states[25] is current, and 24 undos end at states[1].
    for (int commit = 0; commit < 25; ++commit) {
        states.push_back(turned(states.back()));
        model.commit(states.back(), {0});
    }
    EXPECT_EQ(model.undoCount(), 24);
    while (model.canUndo()) {
        model.undo();
    }
    EXPECT_NE(model.snapshot().data, original) << "the state before the first commit is gone";
    EXPECT_EQ(model.snapshot().data, states[1]);
}

TEST_F(PDFEditorModelTest, HistoryDropsOldStatesPastItsByteBudgetButKeepsTheNewest) {
    // A document of some 100 MiB: one page and an incompressible stream the catalog points at.
    const auto pdf = bv::read(pages(1));
    QByteArray noise(100 * 1024 * 1024, Qt::Uninitialized);
    // Fills the whole uninitialized array, as its size is a multiple of four. The fixed seed gives
    // the same noise on each run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    auto stream = QPDFObjectHandle::newStream(pdf.get(), noise.toStdString());
    // The writer emits only objects that can be reached from the trailer, so without this key the
    // noise would be missing from the output.
    pdf->getRoot().replaceKey("/Padding", pdf->makeIndirectObject(stream));
    QPDFWriter writer(*pdf);
    writer.setOutputMemory();
    // Deflate cannot shrink random bytes and would only cost time.
    writer.setCompressStreams(false);
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    // Copies the bytes, so the array does not depend on the writer's buffer.
    const QByteArray large(reinterpret_cast<const char*>(buffer->getBuffer()),
                           static_cast<qsizetype>(buffer->getSize()));
    // Stops the test here if the padding got lost, since the counts below mean nothing for a small
    // document.
    ASSERT_GT(large.size(), 100 * 1024 * 1024);

    PDFEditorModel model(large, std::nullopt);
    model.commit(turned(large), {0});
    EXPECT_EQ(model.undoCount(), 1) << "one entry over the budget stays";
    // The history would now hold the first document and the turned one, about 200 MiB together.
    // One has to go, so the count stays at 1 instead of rising to 2.
    model.commit(large, {0});
    EXPECT_EQ(model.undoCount(), 1) << "two entries of 100 MiB are over 128 MiB";
}

// The second argument of selectPage extends the selection from the anchor, the third toggles a
// single page. With both false the page becomes the whole selection and the new anchor.
TEST_F(PDFEditorModelTest, PageSelectionFollowsClicksAndModifierKeys) {
    PDFEditorModel model(pages(10), std::nullopt);
    // Ten pages have the indexes 0 to 9, so these two calls fall just outside either end and are
    // ignored.
    model.selectPage(-1, false, false);
    model.selectPage(10, false, false);
    EXPECT_EQ(model.selected(), PageSet{0});
    EXPECT_EQ(model.page(), 0);

    model.selectPage(0, false, true);
    EXPECT_EQ(model.selected(), PageSet{0}) << "the only selected page stays selected";

    model.selectPage(5, false, false);
    model.selectPage(2, true, false);
    EXPECT_EQ(model.selected(), (PageSet{2, 3, 4, 5}));
    EXPECT_EQ(model.page(), 2);
    // The new range runs from the anchor to 7 and replaces the earlier one: pages 2 to 4 are
    // dropped, not kept beside it.
    model.selectPage(7, true, false);
    EXPECT_EQ(model.selected(), (PageSet{5, 6, 7})) << "the anchor stayed at 5";

    model.selectPage(1, false, false);
    model.selectPage(4, false, true);
    model.selectPage(8, false, true);
    // Page 1 is selected already, so this toggle takes it out: {1}, {1, 4}, {1, 4, 8}, then {4,
    // 8}. The current page cannot stay on a page that left the selection and ends on 4, the lowest
    // remaining one.
    model.selectPage(1, false, true);
    EXPECT_EQ(model.selected(), (PageSet{4, 8}));
    EXPECT_EQ(model.page(), 4);
}

TEST_F(PDFEditorModelTest, ACommitKeepsOnlyTheSelectionThatStillExists) {
    const QByteArray three = pages(3);
    PDFEditorModel model(pages(5), std::nullopt);
    // Neither 4 nor 6 exists in three pages. The selection does not become empty but falls on the
    // last page, index 2.
    model.commit(three, {4, 6});
    EXPECT_EQ(model.selected(), PageSet{2});
    EXPECT_EQ(model.page(), 2);
    // Both pages exist, so both stay selected, and the lower one becomes the current page.
    model.commit(turned(three), {1, 2});
    EXPECT_EQ(model.selected(), (PageSet{1, 2}));
    EXPECT_EQ(model.page(), 1);
}

TEST_F(PDFEditorModelTest, ModesPickTheirToolAndThePageGridOpensOnTheCurrentPage) {
    PDFEditorModel model(pages(4), std::nullopt);
    model.selectPage(1, false, false);
    model.selectPage(3, false, true);
    // Pages 1 and 3 are selected and 3 is current; opening the grid narrows the selection to the
    // current page.
    model.togglePageGrid();
    EXPECT_TRUE(model.showsPages());
    EXPECT_EQ(model.selected(), PageSet{3});
    // Choosing a mode also leaves the page grid and replaces the tool with the mode's default.
    model.setMode(PDFEditorMode::sign);
    EXPECT_FALSE(model.showsPages());
    EXPECT_EQ(model.tool(), PDFEditorTool::fill);
    model.setMode(PDFEditorMode::edit);
    EXPECT_EQ(model.tool(), PDFEditorTool::edit);
    EXPECT_EQ(rawValue(PDFEditorMode::sign), QStringLiteral("Fill & Sign"));
    EXPECT_EQ(editorToolFromRawValue(QStringLiteral("Edit Original Text")), PDFEditorTool::edit);
    EXPECT_EQ(editorToolFromRawValue(QStringLiteral("Lasso")), std::nullopt);
}

TEST_F(PDFEditorModelTest, RefusedBytesLeaveEverythingAsItWas) {
    const QByteArray original = pages(3);
    PDFEditorModel model(original, std::nullopt);
    // Gives the model an undo entry and a selection other than {0}, so that a refused commit which
    // still touched either would show.
    model.commit(turned(original), {2});
    const auto id = model.snapshot().id;

    const QString plain = testing::makeTextPagesPdf(folder_.path(), 1, QStringLiteral("plain.pdf"));
    const QString locked = folder_.filePath(QStringLiteral("locked.pdf"));
    testing::runTool(QStringLiteral("qpdf"),
                     {QStringLiteral("--encrypt"), QStringLiteral("user"), QStringLiteral("owner"),
                      QStringLiteral("256"), QStringLiteral("--"), plain, locked});
    struct Case {
        QByteArray bytes;
        std::string key;
    };
    const Case cases[] = {
        {QByteArray("%PDF-1.7 and then nothing"), "This file could not be opened as a PDF."},
        {testing::readFile(locked), "This PDF is password locked."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyOf([&] { model.commit(c.bytes, {0}); }), c.key);
        EXPECT_EQ(model.snapshot().id, id);
        EXPECT_EQ(model.selected(), PageSet{2});
        EXPECT_EQ(model.undoCount(), 1);
        // The constructor refuses the same bytes with the same key as commit, so a model cannot
        // start from a document it would not accept later.
        EXPECT_EQ(keyOf([&] { PDFEditorModel other(c.bytes, std::nullopt); }), c.key);
    }
}

TEST_F(PDFEditorModelTest, AnEncryptedDocumentOpensButRefusesEveryChange) {
    const QString plain = testing::makeTextPagesPdf(folder_.path(), 2, QStringLiteral("plain.pdf"));
    const QString encrypted = folder_.filePath(QStringLiteral("encrypted.pdf"));
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), plain, encrypted});
    PDFEditorModel model(testing::readFile(encrypted), encrypted);
    EXPECT_TRUE(model.document().encrypted);
    EXPECT_EQ(model.document().pageCount, 2);
    // Moving between pages is not a change to the document and keeps working.
    model.selectPage(1, false, false);
    EXPECT_EQ(model.page(), 1);
    // The new bytes are an ordinary readable PDF, so the refusal comes from the document that is
    // open, not from what is offered.
    EXPECT_EQ(keyOf([&] { model.commit(testing::readFile(plain), {0}); }), "This PDF is read-only.");
    // Refused although the edit does nothing: the check does not depend on what the callback would
    // change.
    EXPECT_EQ(keyOf([&] { model.rewrite({0}, [](QPDF&) {}); }), "This PDF is read-only.");
    EXPECT_FALSE(model.canUndo());
}

TEST_F(PDFEditorModelTest, RewriteCommitsTheWorkingCopysChangeAsOneStep) {
    PDFEditorModel model(pages(2), std::nullopt);
    // The set names the pages selected after the commit, while the callback finds its page by
    // itself; both use the zero-based index 1.
    model.rewrite({1}, [](QPDF& pdf) {
        auto page = QPDFPageDocumentHelper(pdf).getAllPages().at(1);
        page.getObjectHandle().replaceKey(
            "/Annots", QPDFObjectHandle::parse(
                           "[<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (hi) >>]"));
    });
    EXPECT_EQ(model.undoCount(), 1);
    EXPECT_EQ(model.page(), 1);
    const QString path = folder_.filePath(QStringLiteral("annotated.pdf"));
    testing::writeFile(path, model.snapshot().data);
    EXPECT_TRUE(testing::qpdfCheckPasses(path));
    // Reads the annotation back with a separate program, which shows that it reached the committed
    // bytes and not just the working copy.
    EXPECT_TRUE(testing::runTool(QStringLiteral("qpdf"),
                                 {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"), path})
                    .contains("\"/Subtype\": \"/Text\""));

    const auto id = model.snapshot().id;
    // An exception from the callback reaches the caller with its own type, and the half-edited
    // copy is discarded without a commit.
    EXPECT_THROW(model.rewrite({0}, [](QPDF&) { throw std::runtime_error("edit failed"); }),
                 std::runtime_error);
    EXPECT_EQ(model.snapshot().id, id);
    EXPECT_EQ(model.undoCount(), 1);
}

}  // namespace
}  // namespace brimvale
