#include "pdf/editor/window/pdf_tool_layer.h"

#include "pdf/bridge/document_io.h"
#include "pdf/bridge/page_layout.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/pdf_text_run_editing.h"
#include "pdf/editor/window/pdf_choice_popover.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_page_view.h"
#include "pdf/editor/window/pdf_signature_sheet.h"
#include "pdf/editor/window/pdf_text_popover.h"
#include "pdf/editor/window/pdf_tool_strip.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace brimvale {
namespace {

class PDFToolLayerTest : public ::testing::Test {
protected:
    void open(const QString& path) {
        model_ = std::make_unique<PDFEditorModel>(testing::readFile(path), path);
        view_ = std::make_unique<PDFEditorView>(*model_,
                                                PDFEditorView::Actions{.save = [](bool) {}, .open = [] {}});
        view_->resize(1040, 760);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
        QApplication::processEvents();
    }
    void TearDown() override {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() &&
                (qobject_cast<PDFTextPopover*>(widget) || qobject_cast<PDFChoiceController*>(widget))) {
                widget->close();
            }
        }
        view_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QWidget* viewport() const { return view_->pageView().viewport(); }
    // A point of page `page` as shown (points from its top-left corner) in the viewport.
    QPoint at(double x, double y, int page = 0) const {
        const QRectF rect = view_->pageView().pageRectInViewport(page);
        return (rect.topLeft() + QPointF(x, y) * view_->pageView().scale()).toPoint();
    }
    void drag(const QPoint& from, const QPoint& to) {
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(viewport(), from + (to - from) * step / 8);
        }
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
        QApplication::processEvents();
    }
    std::vector<PdfAnnotationInfo> annotations(int page = 0) const {
        return BVPDFPageLayout(model_->snapshot().data, page).value().annotations;
    }
    template <typename Popover>
    Popover* shownPopover() const {
        Popover* found = nullptr;
        testing::waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* popover = qobject_cast<Popover*>(widget); popover && popover->isVisible()) {
                    found = popover;
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    void keep(const QString& name) {
        QApplication::processEvents();
        testing::keepScreenshot(view_->screen()->grabWindow(0).toImage(), name);
    }

    QTemporaryDir folder_;
    std::unique_ptr<PDFEditorModel> model_;
    std::unique_ptr<PDFEditorView> view_;
};

TEST_F(PDFToolLayerTest, DraggingAcrossALineWithTheHighlighterMarksItOnce) {
    open(testing::makeTextPagesPdf(folder_.path(), 2));
    model_->setTool(PDFEditorTool::highlight);
    // "The quick brown fox …" stands with its baseline at 150 points from the top, from x 72.
    drag(at(73, 145), at(330, 145));
    const auto marked = annotations();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].subtype, QStringLiteral("Highlight"));
    // The line's box, in page space (y up): around 792 − 150.
    EXPECT_NEAR(marked[0].rect.center().y(), 792 - 146, 6);
    EXPECT_LT(marked[0].rect.left(), 80);
    EXPECT_EQ(model_->undoCount(), 1);
    keep(QStringLiteral("pdf-tool-layer-highlight"));
}

// A drag that ends past the line's last letter, or starts in the margin before it, marks the
// whole line rather than the word where it started.
TEST_F(PDFToolLayerTest, ADragBesideTheTextMarksTheLettersBetween) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->setTool(PDFEditorTool::highlight);
    // The line ends near x 345 with a full stop lower and smaller than its letters.
    drag(at(73, 145), at(370, 145));
    // The next line, from the margin on its left to the middle of "box".
    drag(at(40, 163), at(160, 163));
    const auto marked = annotations();
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_LT(marked[0].rect.left(), 80);
    EXPECT_GT(marked[0].rect.right(), 343) << "up to the line's end, its full stop included";
    EXPECT_LT(marked[0].rect.right(), 360);
    EXPECT_NEAR(marked[0].rect.center().y(), 792 - 146, 6);
    EXPECT_LT(marked[1].rect.left(), 80);
    EXPECT_GT(marked[1].rect.right(), 140);
    EXPECT_LT(marked[1].rect.right(), 200) << "not the whole line";
    EXPECT_NEAR(marked[1].rect.center().y(), 792 - 164, 6);
    // One quadrilateral per line: the full stop at the end stands on the line, not beside it.
    const auto pdf = bv::read(model_->snapshot().data);
    auto page = pdf->getAllPages().at(0);
    auto first = page.getKey("/Annots").getArrayItem(0);
    EXPECT_EQ(first.getKey("/QuadPoints").getArrayNItems(), 8);
}

TEST_F(PDFToolLayerTest, TextOnATurnedPageIsMarkedWhereItStands) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->rotateSelectedPages();
    QApplication::processEvents();
    model_->setTool(PDFEditorTool::highlight);
    // Turned a quarter clockwise, the first body line (page space y 642 to 654, x 72 to 330)
    // runs down the page as shown, at x = y of the page's own space.
    drag(at(647, 73), at(647, 320));
    const auto marked = annotations();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_NEAR(marked[0].rect.center().y(), 792 - 146, 6);
    EXPECT_LT(marked[0].rect.left(), 80);
    EXPECT_GT(marked[0].rect.width(), 200);
    EXPECT_LT(marked[0].rect.height(), 20);
    keep(QStringLiteral("pdf-tool-layer-turned"));
}

// A crop box wider or taller than the media box leaves the media box's extent that way: the text
// is marked where the page shows it, on a page whose media box is written the other way round.
TEST_F(PDFToolLayerTest, TextOnAPageWhoseCropBoxIsLargerThanItsMediaBoxIsMarkedWhereItStands) {
    const QString made = testing::makeTextPagesPdf(folder_.path(), 1);
    const struct {
        const char* crop;
        // Where the page as shown starts in the page's own space: its top.
        double top;
    } cases[] = {
        {"[300 400 1500 1800]", 792},  // larger both ways: the whole letter page
        {"[300 100 1500 750]", 750},   // wider only: the page's width, from y 100 to 750
    };
    for (const auto& c : cases) {
        const QString path = folder_.filePath(QStringLiteral("cropped.pdf"));
        {
            // qpdf keeps the names it is given until it has written.
            const std::string source = made.toStdString();
            const std::string target = path.toStdString();
            QPDF document;
            document.processFile(source.c_str());
            for (auto page : document.getAllPages()) {
                page.replaceKey("/MediaBox", QPDFObjectHandle::parse("[612 792 0 0]"));
                page.replaceKey("/CropBox", QPDFObjectHandle::parse(c.crop));
            }
            QPDFWriter writer(document, target.c_str());
            writer.write();
        }
        // The view of the last round goes before its model.
        view_.reset();
        open(path);
        model_->setTool(PDFEditorTool::highlight);
        // The first body line, page space y 642 to 654 from x 72 to 330, as shown.
        drag(at(73, c.top - 646), at(330, c.top - 646));
        const auto marked = annotations();
        ASSERT_EQ(marked.size(), 1u) << c.crop;
        EXPECT_NEAR(marked[0].rect.center().y(), 792 - 146, 6) << c.crop;
        EXPECT_LT(marked[0].rect.left(), 80) << c.crop;
        EXPECT_GT(marked[0].rect.width(), 200) << c.crop;
    }
}

TEST_F(PDFToolLayerTest, ADragOverTwoPagesMarksTheLinesOfBothInOneStep) {
    open(testing::makeTextPagesPdf(folder_.path(), 2));
    model_->setZoom(0.5);
    QApplication::processEvents();
    model_->setTool(PDFEditorTool::underline);
    // From the last body line of page 1 to the middle of page 2's first body line.
    drag(at(73, 181, 0), at(200, 145, 1));
    const auto first = annotations(0);
    const auto second = annotations(1);
    // Page 1: its last line, and the heading-free rest after the point; page 2: its heading and
    // the first body line up to the point.
    ASSERT_GE(first.size(), 1u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NEAR(second[1].rect.center().y(), 792 - 146, 6);
    EXPECT_LT(second[1].rect.right(), 220);
    EXPECT_EQ(model_->undoCount(), 1);
}

TEST_F(PDFToolLayerTest, AClickWithAMarkingToolMarksTheWordUnderIt) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->setTool(PDFEditorTool::strike);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(100, 146));
    QApplication::processEvents();
    const auto marked = annotations();
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].subtype, QStringLiteral("StrikeOut"));
    // "quick" only: narrower than the line.
    EXPECT_LT(marked[0].rect.width(), 60);

    // A double click (a click, then the press the window system reports as a double click)
    // marks the word once, not twice.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(80, 164));
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, at(80, 164));
    QApplication::processEvents();
    EXPECT_EQ(annotations().size(), 2u);

    // Between the lines there is no word: nothing is marked.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(400, 300));
    QApplication::processEvents();
    EXPECT_EQ(annotations().size(), 2u);
}

TEST_F(PDFToolLayerTest, SelectedTextIsMarkedWhenAMarkingToolIsChosen) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    drag(at(73, 145), at(200, 145));
    ASSERT_TRUE(view_->toolLayer().selection());
    model_->setTool(PDFEditorTool::underline);
    testing::waitUntil([&] { return !annotations().empty(); });
    ASSERT_EQ(annotations().size(), 1u);
    EXPECT_EQ(annotations()[0].subtype, QStringLiteral("Underline"));
    model_->setTool(PDFEditorTool::underline);
    QApplication::processEvents();
    EXPECT_EQ(annotations().size(), 1u) << "choosing the same tool again marks nothing more";
}

TEST_F(PDFToolLayerTest, APenStrokeEndsOnTheEdgeOfThePageItStartedOn) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->setTool(PDFEditorTool::pen);
    const QRectF page = view_->pageView().pageRectInViewport(0);
    drag(at(300, 400), QPoint(static_cast<int>(page.right()) + 40, at(300, 420).y()));
    const auto drawn = annotations();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].subtype, QStringLiteral("Ink"));
    // The ink's bounds are the points' extent plus 2 on each side: the page's right edge is 612.
    EXPECT_NEAR(drawn[0].rect.right(), 612 + 2, 0.5);
}

TEST_F(PDFToolLayerTest, ANoteIsWrittenInThePopoverAndDeletedFromIt) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->setTool(PDFEditorTool::note);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(300, 300));
    auto* popover = shownPopover<PDFTextPopover>();
    ASSERT_NE(popover, nullptr);
    QTest::keyClicks(popover->findChild<QPlainTextEdit*>(QStringLiteral("popoverText")),
                     QStringLiteral("Check this"));
    keep(QStringLiteral("pdf-text-popover"));
    popover->findChild<QPushButton*>(QStringLiteral("popoverApply"))->click();
    QApplication::processEvents();
    auto notes = annotations();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].subtype, QStringLiteral("Text"));
    EXPECT_EQ(notes[0].contents, QStringLiteral("Check this"));
    EXPECT_DOUBLE_EQ(notes[0].rect.width(), 22);
    // Its top-left corner is the click.
    EXPECT_NEAR(notes[0].rect.left(), 300, 1);
    EXPECT_NEAR(notes[0].rect.bottom(), 792 - 300, 1);

    // Clicking the note opens it with its text and a Delete button.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(310, 310));
    auto* again = shownPopover<PDFTextPopover>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), QStringLiteral("Check this"));
    again->findChild<QPushButton*>(QStringLiteral("popoverDelete"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(annotations().empty());
}

TEST_F(PDFToolLayerTest, AFreeTextBoxShowsItsTextOnThePage) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->setMode(PDFEditorMode::sign);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(100, 400));
    auto* popover = shownPopover<PDFTextPopover>();
    ASSERT_NE(popover, nullptr);
    QTest::keyClicks(popover->findChild<QPlainTextEdit*>(QStringLiteral("popoverText")),
                     QStringLiteral("Approved"));
    popover->findChild<QPushButton*>(QStringLiteral("popoverApply"))->click();
    QApplication::processEvents();
    const auto boxes = annotations();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].subtype, QStringLiteral("FreeText"));
    // Dark pixels inside the box: its text is drawn.
    const QImage shown = viewport()->grab().toImage();
    const double ratio = shown.devicePixelRatio();
    const QRect box(at(100, 400) * ratio,
                    at(100 + boxes[0].rect.width(), 400 + boxes[0].rect.height()) * ratio);
    int dark = 0;
    for (int y = box.top(); y < box.bottom(); ++y) {
        for (int x = box.left(); x < box.right(); ++x) {
            dark += qGray(shown.pixel(x, y)) < 100;
        }
    }
    EXPECT_GT(dark, 30);
    keep(QStringLiteral("pdf-free-text"));
}

TEST_F(PDFToolLayerTest, AnEmptyNoteIsNotCreatedAndALateAnswerIsDropped) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->setTool(PDFEditorTool::note);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(300, 300));
    auto* popover = shownPopover<PDFTextPopover>();
    ASSERT_NE(popover, nullptr);
    popover->findChild<QPushButton*>(QStringLiteral("popoverApply"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(annotations().empty());

    model_->setTool(PDFEditorTool::fill);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(300, 300));
    popover = shownPopover<PDFTextPopover>();
    ASSERT_NE(popover, nullptr);
    QTest::keyClicks(popover->findChild<QPlainTextEdit*>(QStringLiteral("popoverText")),
                     QStringLiteral("Late"));
    // The document changes while the popover is open: its answer belongs to the old one.
    model_->rotateSelectedPages();
    popover->findChild<QPushButton*>(QStringLiteral("popoverApply"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(annotations().empty());
    EXPECT_EQ(model_->undoCount(), 1);
}

TEST_F(PDFToolLayerTest, FormFieldsAreFilledOnThePage) {
    open(testing::makeFormPdf(folder_.path()));
    // The check box (reportlab: 18 points square at 160, 634 from the bottom).
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(169, 792 - 643));
    QApplication::processEvents();
    EXPECT_EQ(annotations()[1].fieldValue, QString()) << "a button's value is a name, not text";
    {
        auto pdf = bv::read(model_->snapshot().data);
        EXPECT_EQ(pdf->getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(1).getKey("/V").getName(),
                  "/Yes");
    }

    // The text field.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(280, 792 - 683));
    auto* text = shownPopover<PDFTextPopover>();
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text->findChild<QPlainTextEdit*>(QStringLiteral("popoverText")),
                     QStringLiteral("Ada Lovelace"));
    text->findChild<QPushButton*>(QStringLiteral("popoverApply"))->click();
    QApplication::processEvents();
    EXPECT_EQ(annotations()[0].fieldValue, QStringLiteral("Ada Lovelace"));

    // The combo box: a single choice is applied as soon as it is clicked.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(240, 792 - 563));
    auto* choice = shownPopover<PDFChoiceController>();
    ASSERT_NE(choice, nullptr);
    keep(QStringLiteral("pdf-choice-popover"));
    choice->findChild<QAbstractButton*>(QStringLiteral("choice-1"))->click();
    QApplication::processEvents();
    EXPECT_EQ(annotations()[4].fieldValue, QStringLiteral("g"));
    EXPECT_EQ(model_->undoCount(), 3);
    keep(QStringLiteral("pdf-form-filled"));
}

TEST_F(PDFToolLayerTest, ASignatureDrawnOnThePadIsPlacedWithAClick) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->setMode(PDFEditorMode::sign);
    QApplication::processEvents();
    view_->findChild<QToolButton*>(QStringLiteral("tool-%1").arg(static_cast<int>(PDFEditorTool::sign)))
        ->click();
    PDFSignatureSheet* sheet = nullptr;
    ASSERT_TRUE(testing::waitUntil([&] {
        sheet = view_->findChild<PDFSignatureSheet*>();
        return sheet && sheet->isVisible();
    }));
    auto* use = sheet->findChild<QPushButton*>(QStringLiteral("signatureUse"));
    EXPECT_FALSE(use->isEnabled());
    QWidget* pad = &sheet->pad();
    // A click leaves no stroke.
    QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(sheet->pad().strokes().empty());
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 100));
    for (int x = 40; x <= 300; x += 20) {
        QTest::mouseMove(pad, QPoint(x, 100 - (x % 40)));
    }
    // Past the pad's edge: the points stay on it.
    QTest::mouseMove(pad, QPoint(450, 60));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(450, 60));
    ASSERT_EQ(sheet->pad().strokes().size(), 1u);
    EXPECT_DOUBLE_EQ(sheet->pad().strokes()[0].back().x(), PDFSignaturePad::kWidth);
    EXPECT_TRUE(use->isEnabled());
    testing::keepScreenshot(sheet->grab().toImage(), QStringLiteral("pdf-signature-sheet"));
    use->click();
    QApplication::processEvents();
    ASSERT_TRUE(model_->signature());
    EXPECT_EQ(model_->tool(), PDFEditorTool::sign);

    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(100, 400));
    QApplication::processEvents();
    const auto placed = annotations();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].subtype, QStringLiteral("Ink"));
    // Fitted into a box 160 points wide whose top-left corner is the click, proportions kept:
    // the drawing (its bounds less the 2-point margins) spans 340 of its 344 points.
    const double drawn = 160.0 * 340 / 344;
    EXPECT_NEAR(placed[0].rect.width(), drawn + 4, 0.5);
    EXPECT_NEAR(placed[0].rect.left(), 100 + (160 - drawn) / 2 - 2, 0.5);
    EXPECT_EQ(model_->tool(), PDFEditorTool::fill);
    keep(QStringLiteral("pdf-signature-placed"));
}

TEST_F(PDFToolLayerTest, SeveralChoicesAreWrittenOnApplyInTheOrderOfTheOptions) {
    open(testing::makeFormPdf(folder_.path()));
    // The list box "fruits" (160, 420 to 320, 500 from the bottom); Banana is chosen already.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(240, 792 - 460));
    auto* choice = shownPopover<PDFChoiceController>();
    ASSERT_NE(choice, nullptr);
    choice->findChild<QAbstractButton*>(QStringLiteral("choice-2"))->click();
    choice->findChild<QAbstractButton*>(QStringLiteral("choice-0"))->click();
    EXPECT_EQ(model_->undoCount(), 0) << "nothing is written before Apply";
    // Return applies, as the Apply button does.
    QTest::keyClick(choice->findChild<QAbstractButton*>(QStringLiteral("choice-0")), Qt::Key_Return);
    QApplication::processEvents();
    auto pdf = bv::read(model_->snapshot().data);
    // Fields: name, agree, size (the two radio buttons), colour, fruits.
    auto fruits = pdf->getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(4);
    EXPECT_EQ(fruits.getKey("/V").unparse(), "[ (Apple) (Banana) (Cherry) ]");
    keep(QStringLiteral("pdf-list-box-chosen"));
}

TEST_F(PDFToolLayerTest, AChoiceMadeAfterAnUndoIsDropped) {
    open(testing::makeFormPdf(folder_.path()));
    model_->addInk({{QPointF(10, 10), QPointF(20, 20)}}, 0, Qt::blue);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(240, 792 - 563));
    auto* choice = shownPopover<PDFChoiceController>();
    ASSERT_NE(choice, nullptr);
    model_->undo();
    choice->findChild<QAbstractButton*>(QStringLiteral("choice-1"))->click();
    QApplication::processEvents();
    EXPECT_EQ(model_->undoCount(), 0);
    EXPECT_EQ(annotations()[4].fieldValue, QStringLiteral("r"));
}

TEST_F(PDFToolLayerTest, AnEditableComboBoxTakesTheTypedText) {
    auto pdf = bv::read(testing::readFile(testing::makeFormPdf(folder_.path())));
    auto colour = pdf->getRoot().getKey("/AcroForm").getKey("/Fields").getArrayItem(3);
    colour.replaceKey("/Ff", QPDFObjectHandle::newInteger(0x20000 | 0x40000));
    const QString path = folder_.filePath(QStringLiteral("editable.pdf"));
    testing::writeFile(path, bv::write(*pdf));
    open(path);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(240, 792 - 563));
    auto* choice = shownPopover<PDFChoiceController>();
    ASSERT_NE(choice, nullptr);
    auto* custom = choice->findChild<QLineEdit*>(QStringLiteral("choiceCustom"));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->text(), QStringLiteral("r"));
    custom->clear();
    QTest::keyClicks(custom, QStringLiteral("Purple"));
    QTest::keyClick(custom, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(annotations()[4].fieldValue, QStringLiteral("Purple"));
}

TEST_F(PDFToolLayerTest, CancellingTheSignatureSheetLeavesToolAndSignatureAsTheyWere) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->setMode(PDFEditorMode::sign);
    QApplication::processEvents();
    view_->presentSignatureSheet();
    PDFSignatureSheet* sheet = nullptr;
    ASSERT_TRUE(testing::waitUntil([&] {
        sheet = view_->findChild<PDFSignatureSheet*>();
        return sheet && sheet->isVisible();
    }));
    QWidget* pad = &sheet->pad();
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 100));
    QTest::mouseMove(pad, QPoint(200, 60));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(200, 60));
    auto* clear = sheet->findChild<QPushButton*>(QStringLiteral("signatureClear"));
    EXPECT_TRUE(clear->isEnabled());
    clear->click();
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("signatureUse"))->isEnabled());
    // The sheet deletes itself once it is closed.
    const QPointer<PDFSignatureSheet> closing = sheet;
    QTest::keyClick(sheet, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(closing.isNull() || !closing->isVisible());
    EXPECT_FALSE(model_->signature());
    EXPECT_EQ(model_->tool(), PDFEditorTool::fill);
}

TEST_F(PDFToolLayerTest, ARightClickOnAMarkupOffersToDeleteIt) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->addMarkups({{0, QRectF(72, 630, 200, 16)}}, QStringLiteral("Highlight"), Qt::yellow);
    QApplication::processEvents();
    bool offered = false;
    QTimer::singleShot(200, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            offered = menu->actions().size() == 1 &&
                      menu->actions().front()->text() == QStringLiteral("Delete Annotation");
            menu->actions().front()->trigger();
            menu->close();
        }
    });
    QTest::mouseClick(viewport(), Qt::RightButton, {}, at(150, 792 - 638));
    QApplication::processEvents();
    EXPECT_TRUE(offered);
    EXPECT_TRUE(annotations().empty());
}

TEST_F(PDFToolLayerTest, AnEncryptedDocumentLetsEveryToolFallThrough) {
    const QString plain = testing::makeTextPagesPdf(folder_.path(), 1);
    const QString encrypted = folder_.filePath(QStringLiteral("encrypted.pdf"));
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), plain, encrypted});
    open(encrypted);
    ASSERT_TRUE(model_->document().encrypted);
    for (const auto tool :
         {PDFEditorTool::pen, PDFEditorTool::note, PDFEditorTool::highlight, PDFEditorTool::fill}) {
        model_->setTool(tool);
        EXPECT_FALSE(view_->toolLayer().takes(at(300, 300))) << rawValue(tool).toStdString();
    }
    model_->setTool(PDFEditorTool::pen);
    drag(at(300, 300), at(400, 400));
    EXPECT_EQ(model_->undoCount(), 0);
    EXPECT_FALSE(model_->error());
}

// Stands for the text engine: every pick finds the run "Old text", and replacements are recorded.
class RecordingTextRuns : public PDFTextRunEditing {
public:
    PDFPickedTextRun pickTextRun(int page, QPointF point) override {
        picks.push_back({page, point});
        return {QStringLiteral("Old text"), nullptr};
    }
    void replaceTextRun(const PDFPickedTextRun& run, const QString& text, int page,
                        const QUuid& snapshotID) override {
        replacements.push_back({run.text, text, page, snapshotID});
    }
    struct Replacement {
        QString oldText;
        QString newText;
        int page;
        QUuid snapshot;
    };
    std::vector<std::pair<int, QPointF>> picks;
    std::vector<Replacement> replacements;
};

TEST_F(PDFToolLayerTest, TheEditToolPicksARunAndHandsOnItsNewText) {
    const QString path = testing::makeTextPagesPdf(folder_.path(), 1);
    model_ = std::make_unique<PDFEditorModel>(testing::readFile(path), path);
    RecordingTextRuns runs;
    view_ = std::make_unique<PDFEditorView>(
        *model_, PDFEditorView::Actions{.save = [](bool) {}, .open = [] {}}, nullptr, &runs);
    view_->resize(1040, 760);
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    model_->setMode(PDFEditorMode::edit);
    const QUuid snapshot = model_->snapshot().id;

    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(100, 146));
    auto* popover = shownPopover<PDFTextPopover>();
    ASSERT_NE(popover, nullptr);
    ASSERT_EQ(runs.picks.size(), 1u);
    // The click in the page's own space (y up): 792 − 146.
    EXPECT_NEAR(runs.picks[0].second.y(), 792 - 146, 1);
    auto* line = popover->findChild<QLineEdit*>(QStringLiteral("popoverText"));
    ASSERT_NE(line, nullptr) << "one line for a run";
    EXPECT_EQ(line->text(), QStringLiteral("Old text"));
    keep(QStringLiteral("pdf-edit-text-popover"));
    line->setText(QStringLiteral("New text"));
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(runs.replacements.size(), 1u);
    EXPECT_EQ(runs.replacements[0].newText, QStringLiteral("New text"));
    EXPECT_EQ(runs.replacements[0].page, 0);
    EXPECT_EQ(runs.replacements[0].snapshot, snapshot);

    // Escape gives nothing back.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(100, 146));
    popover = shownPopover<PDFTextPopover>();
    ASSERT_NE(popover, nullptr);
    QTest::keyClick(popover->findChild<QLineEdit*>(QStringLiteral("popoverText")), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(runs.replacements.size(), 1u);
    // The view goes before the engine it was handed.
    view_.reset();
}

TEST_F(PDFToolLayerTest, TheEditToolSaysWhenItFindsNoEditableText) {
    open(testing::makeTextPagesPdf(folder_.path(), 1));
    model_->setMode(PDFEditorMode::edit);
    // Below the body text: nothing is written there.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(300, 400));
    QApplication::processEvents();
    ASSERT_TRUE(model_->error());
    EXPECT_EQ(
        *model_->error(),
        QStringLiteral(
            "Click an editable text run. Scanned images and outlined letters contain no editable text."));
}

}  // namespace
}  // namespace brimvale
