#include "pdf/editor/pdf_editor_model.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/page_layout.h"
#include "pdf/editor/pdf_tool_error.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/test_files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class PDFEditorModelAnnotationsTest : public ::testing::Test {
protected:
    std::unique_ptr<PDFEditorModel> textModel(int pages = 1) {
        const QString path = testing::makeTextPagesPdf(folder_.path(), pages);
        return std::make_unique<PDFEditorModel>(testing::readFile(path), path);
    }
    static std::vector<PdfAnnotationInfo> annotations(const PDFEditorModel& model, int page = 0) {
        return BVPDFPageLayout(model.snapshot().data, page).value().annotations;
    }

    QTemporaryDir folder_;
};

TEST(PDFHandwritingTest, OnlyADrawingLargerThanTwoPointsCounts) {
    using Strokes = std::vector<std::vector<QPointF>>;
    struct Case {
        Strokes strokes;
        bool drawing;
        const char* why;
    };
    const Case cases[] = {
        {{}, false, "nothing"},
        {{{QPointF(5, 5)}, {QPointF(50, 50)}}, false, "single points only"},
        {{{QPointF(5, 5), QPointF(7, 7)}}, false, "within a 2 by 2 square"},
        {{{QPointF(5, 5), QPointF(8, 5)}}, true, "3 points across"},
        {{{QPointF(0, 0)}, {QPointF(5, 5), QPointF(5, 8)}},
         true,
         "a single point is dropped, the rest counts"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PDFHandwriting::make(c.strokes).has_value(), c.drawing) << c.why;
    }
    const auto made = PDFHandwriting::make({{QPointF(5, 5), QPointF(8, 5)}});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->bounds, QRectF(3, 3, 7, 4));
}

TEST_F(PDFEditorModelAnnotationsTest, MarkupsCoverTheirLinesInOneStep) {
    auto model = textModel(2);
    const std::vector<PDFMarkupLine> lines{
        {0, QRectF(72, 630, 200, 14)}, {1, QRectF(72, 600, 100, 14)}, {0, QRectF()}, {7, QRectF(1, 1, 5, 5)}};
    model->addMarkups(lines, QStringLiteral("Underline"), Qt::red);
    EXPECT_EQ(model->undoCount(), 1);
    ASSERT_EQ(annotations(*model, 0).size(), 1u);
    ASSERT_EQ(annotations(*model, 1).size(), 1u);
    EXPECT_EQ(annotations(*model, 0)[0].rect, QRectF(72, 630, 200, 14));
    auto pdf = bv::read(model->snapshot().data);
    auto first = pdf->getAllPages().at(0);
    auto markup = first.getKey("/Annots").getArrayItem(0);
    EXPECT_EQ(markup.getKey("/QuadPoints").unparse(), "[ 72 644 272 644 72 630 272 630 ]");

    model->addMarkups({}, QStringLiteral("Highlight"), Qt::yellow);
    EXPECT_EQ(model->undoCount(), 1) << "no lines, no change";
}

TEST_F(PDFEditorModelAnnotationsTest, InkOnAMissingPageFailsAndRemovalOutsideTheListChangesNothing) {
    auto model = textModel();
    try {
        model->addInk({{QPointF(1, 1), QPointF(9, 9)}}, 3, Qt::blue);
        FAIL() << "no page 3";
    } catch (const PDFToolError& error) {
        EXPECT_EQ(error.key(), QStringLiteral("The page could not be opened."));
    }
    model->addInk({{}, {}}, 0, Qt::blue);
    EXPECT_EQ(model->undoCount(), 0) << "strokes without points";
    model->addInk({{QPointF(10, 10)}}, 0, Qt::blue);
    ASSERT_EQ(annotations(*model).size(), 1u);
    EXPECT_EQ(annotations(*model)[0].rect, QRectF(8, 8, 4, 4)) << "a click: 4 by 4 points";

    model->removeAnnotation(5, 0);
    EXPECT_EQ(annotations(*model).size(), 1u);
    model->removeAnnotation(0, 0);
    EXPECT_TRUE(annotations(*model).empty());
}

TEST_F(PDFEditorModelAnnotationsTest, FreeTextBoxesAreSizedToTheirTextAndStayOnThePage) {
    auto model = textModel();
    model->addText(QStringLiteral("Hi"), 0, std::nullopt, true, QPointF(600, 10));
    auto boxes = annotations(*model);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].subtype, QStringLiteral("FreeText"));
    EXPECT_GE(boxes[0].rect.width(), 32);
    EXPECT_GE(boxes[0].rect.height(), 23);
    // Pushed back inside the page at its bottom-right corner.
    EXPECT_NEAR(boxes[0].rect.right(), 612, 0.01);
    EXPECT_NEAR(boxes[0].rect.bottom(), boxes[0].rect.height(), 0.01);

    const QString longText(400, QLatin1Char('w'));
    model->addText(longText, 0, 0, true, QPointF());
    boxes = annotations(*model);
    EXPECT_LE(boxes[0].rect.width(), 612.01) << "never wider than the page";
    EXPECT_EQ(boxes[0].contents, longText);
}

TEST_F(PDFEditorModelAnnotationsTest, NotesOnATurnedPageHangFromTheClickAsShown) {
    auto model = textModel();
    model->rotateSelectedPages();
    // Shown turned a quarter: 792 wide and 612 high. The page point (100, 100) is shown at
    // (100, 100) from the top-left of the turned page.
    model->addText(QStringLiteral("note"), 0, std::nullopt, false, QPointF(100, 100));
    const auto notes = annotations(*model);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_DOUBLE_EQ(notes[0].rect.width(), 22);
    EXPECT_DOUBLE_EQ(notes[0].rect.height(), 22);
    const auto layout = BVPDFPageLayout(model->snapshot().data, 0).value();
    const QRectF shown = layout.userToDisplay().mapRect(notes[0].rect);
    const QPointF click = layout.userToDisplay().map(QPointF(100, 100));
    EXPECT_NEAR(shown.left(), click.x(), 0.01);
    EXPECT_NEAR(shown.top(), click.y(), 0.01);
}

TEST_F(PDFEditorModelAnnotationsTest, AReadOnlyTextFieldIsRefused) {
    const QString path = testing::makeFormPdf(folder_.path());
    auto pdf = bv::read(testing::readFile(path));
    auto name = pdf->getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(0);
    name.replaceKey("/Ff", QPDFObjectHandle::newInteger(1));
    PDFEditorModel model(bv::write(*pdf), std::nullopt);
    try {
        model.addText(QStringLiteral("Ada"), 0, 0, false, QPointF());
        FAIL() << "read-only";
    } catch (const PDFToolError& error) {
        EXPECT_EQ(error.key(), QStringLiteral("This PDF is read-only."));
    }
    EXPECT_EQ(model.undoCount(), 0);
}

}  // namespace
}  // namespace brimvale
