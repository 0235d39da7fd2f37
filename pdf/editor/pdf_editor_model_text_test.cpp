/*
 * Tests picking and replacing original text on a small page whose content stream is written by
 * hand, so the click positions follow from its coordinates. Each test picks a run at a point,
 * passes it back with a snapshot id, and checks either the text that Poppler extracts or the key
 * of the refusal. History and snapshot id show whether a refused or needless replacement left a
 * trace.
 */
#include "pdf/editor/pdf_editor_model.h"

#include "pdf/editor/pdf_tool_error.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "pdf/testsupport/pdf_words.h"
#include "testing/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

std::string textRunFailure(const std::function<void()>& action) {
    try {
        action();
    } catch (const PDFToolError& error) {
        return error.key().toStdString();
    }
    return "no error";
}

const QByteArray kTextRunResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

class PDFEditorTextRunTest : public ::testing::Test {
protected:
    // The page has "Hello" at (72, 700) and, at (72, 600), an "A" in rendering mode 7, which adds
    // it to the clipping path without painting it, followed by a normally filled "B". The A gives
    // the tests a run that is bound to its font.
    std::unique_ptr<PDFEditorModel> model() {
        return std::make_unique<PDFEditorModel>(
            testing::makeContentPdf(
                {"BT /F1 12 Tf 72 700 Td (Hello) Tj ET BT 7 Tr /F1 12 Tf 72 600 Td (A) Tj 0 Tr (B) Tj ET"},
                kTextRunResources),
            std::nullopt);
    }
    QTemporaryDir folder_;
};

TEST_F(PDFEditorTextRunTest, AReplacementIsOneUndoStep) {
    auto editor = model();
    // 8 points right of the start of "Hello" and 3 above its baseline, so inside the 12-point
    // letters.
    const auto run = editor->pickTextRun(0, QPointF(80, 703));
    EXPECT_EQ(run.text, QStringLiteral("Hello"));
    auto picked = run;
    editor->replaceTextRun(picked, QStringLiteral("Howdy"), 0, editor->snapshot().id);
    EXPECT_EQ(editor->undoCount(), 1);
    // "AB" is still there, so the replacement left the other text object alone.
    EXPECT_EQ(testing::popplerText(editor->snapshot().data, folder_.path()), QStringLiteral("Howdy AB"));
    editor->undo();
    EXPECT_EQ(testing::popplerText(editor->snapshot().data, folder_.path()), QStringLiteral("Hello AB"));
}

TEST_F(PDFEditorTextRunTest, TheSameTextChangesNothing) {
    auto editor = model();
    auto run = editor->pickTextRun(0, QPointF(80, 703));
    const QUuid before = editor->snapshot().id;
    const bool unsaved = editor->hasUnsavedChanges();
    // Also when the same text arrives in another normal form.
    run.text = QStringLiteral("Caf\u00e9");
    editor->replaceTextRun(run, QStringLiteral("Cafe\u0301"), 0, before);
    EXPECT_EQ(editor->snapshot().id, before);
    EXPECT_FALSE(editor->canUndo());
    EXPECT_EQ(editor->hasUnsavedChanges(), unsaved);
}

TEST_F(PDFEditorTextRunTest, AnyChangeSinceThePickRefusesTheReplacement) {
    auto editor = model();
    editor->rotateSelectedPages();
    // The same point still hits the text after the rotation, so points are given in the page's
    // unrotated space.
    auto run = editor->pickTextRun(0, QPointF(80, 703));
    const QUuid picked = editor->snapshot().id;
    editor->undo();
    // The undo brought back the earlier state with its own id, so the id from the rotated state no
    // longer matches.
    EXPECT_EQ(textRunFailure([&] { editor->replaceTextRun(run, QStringLiteral("Other"), 0, picked); }),
              "The document changed. Select the text again.");
    EXPECT_EQ(editor->undoCount(), 0);
    // A commit would have dropped the undone rotation, so a remaining redo shows that none took
    // place.
    EXPECT_TRUE(editor->canRedo());
}

TEST_F(PDFEditorTextRunTest, RefusalsSayWhy) {
    auto editor = model();
    EXPECT_EQ(textRunFailure([&] { editor->pickTextRun(0, QPointF(400, 300)); }),
              "Click an editable text run. Scanned images and outlined letters contain no editable text.");
    auto clipped = editor->pickTextRun(0, QPointF(73, 603));
    // The font has no omega, and text in a clipping path cannot be moved to another font, so the
    // bridge sets the flag that selects this message.
    EXPECT_EQ(textRunFailure(
                  [&] { editor->replaceTextRun(clipped, QStringLiteral("Ω"), 0, editor->snapshot().id); }),
              "This text is part of a clipping path. Choose characters supported by its original font.");
    BVPDFTextRun stale = clipped;
    // The snapshot id is current and "x" differs from the picked text, so both early checks pass
    // and the failure comes from the bridge, this time without the font flag.
    stale.path = {9};
    EXPECT_EQ(
        textRunFailure([&] { editor->replaceTextRun(stale, QStringLiteral("x"), 0, editor->snapshot().id); }),
        "The text could not be replaced.");
    EXPECT_FALSE(editor->canUndo());
}

TEST_F(PDFEditorTextRunTest, AnEncryptedDocumentIsReadOnly) {
    const QString plain = folder_.filePath(QStringLiteral("plain.pdf"));
    // The temporary model lives until the end of this statement, long enough for its bytes to be
    // written.
    testing::writeFile(plain, model()->snapshot().data);
    const QString encrypted = folder_.filePath(QStringLiteral("encrypted.pdf"));
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), plain, encrypted});
    PDFEditorModel editor(testing::readFile(encrypted), encrypted);
    EXPECT_EQ(textRunFailure([&] { editor.pickTextRun(0, QPointF(80, 703)); }), "This PDF is read-only.");
}

}  // namespace
}  // namespace brimvale
