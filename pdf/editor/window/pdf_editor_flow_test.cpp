#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_choice_popover.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_editor_window_controller.h"
#include "pdf/editor/window/pdf_page_view.h"
#include "pdf/editor/window/pdf_text_popover.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "pdf/testsupport/pdf_window_driver.h"
#include "pdf/testsupport/pdf_words.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace brimvale {
namespace {

// The editor's whole road on a real window under X: open a form, mark its heading, add a note,
// fill three fields, save, then check the file with outside tools and open it again.
class PDFEditorFlowTest : public ::testing::Test {
protected:
    void TearDown() override {
        PDFEditorWindowController::dialogs().askToSave = [](QWidget*, const QString&) {
            return PDFEditorWindowController::CloseAnswer::discard;
        };
        while (!PDFEditorWindowController::openControllers().empty()) {
            PDFEditorWindowController::openControllers().front()->window().close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PDFEditorWindowController& openWindow(const QString& path) {
        PDFEditorWindowController::open(path);
        auto& controller = *PDFEditorWindowController::openControllers().back();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&controller.window()));
        controller.window().resize(1040, 820);
        QApplication::processEvents();
        driver_.emplace(controller.view());
        return controller;
    }
    QWidget* viewport() const { return driver_->viewport(); }
    QPoint at(double x, double y) const { return driver_->at(x, y); }

    testing::TemporaryHome home_;
    QTemporaryDir folder_;
    std::optional<testing::PDFWindowDriver> driver_;
};

TEST_F(PDFEditorFlowTest, MarkupsAndFilledFieldsAreSavedAndShownAgain) {
    const QString path = testing::makeFormPdf(folder_.path(), QStringLiteral("order.pdf"));
    auto& controller = openWindow(path);
    PDFEditorModel& model = controller.model();

    // The heading "Order form" (reportlab: 18-point Helvetica-Bold, baseline 72 points from the top).
    model.setTool(PDFEditorTool::highlight);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, at(73, 66));
    for (int x = 80; x <= 170; x += 10) {
        QTest::mouseMove(viewport(), at(x, 66));
    }
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at(170, 66));
    QApplication::processEvents();
    ASSERT_EQ(model.undoCount(), 1) << "the heading was marked";

    model.setTool(PDFEditorTool::note);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(450, 300));
    driver_->typeInPopover(QStringLiteral("Ship by Friday"));

    model.setTool(PDFEditorTool::select);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(280, 792 - 683));
    driver_->typeInPopover(QStringLiteral("Ada"));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(169, 792 - 643));
    QApplication::processEvents();
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(240, 792 - 563));
    auto* choice = testing::PDFWindowDriver::shown<PDFChoiceController>();
    ASSERT_NE(choice, nullptr);
    choice->findChild<QAbstractButton*>(QStringLiteral("choice-2"))->click();
    QApplication::processEvents();
    ASSERT_EQ(model.undoCount(), 5);

    // The shortcut belongs to the window: it must be the active one, whatever else the display shows.
    controller.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller.window()));
    QTest::keyClick(&controller.window(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(testing::waitUntil([&] { return !model.hasUnsavedChanges(); }));
    controller.window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The file as other programs read it.
    EXPECT_TRUE(testing::qpdfCheckPasses(path));
    // Every object of the file: the annotations with their kinds and the note's text.
    const QByteArray objects = testing::runTool(
        QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"), path});
    EXPECT_EQ(objects.count("\"/Subtype\": \"/Highlight\""), 1);
    EXPECT_EQ(objects.count("\"/Subtype\": \"/Text\""), 1);
    EXPECT_TRUE(objects.contains("\"/Contents\": \"u:Ship by Friday\""));
    const QMap<QString, QString> values = testing::formFieldValues(path);
    EXPECT_EQ(values.value(QStringLiteral("name")), QStringLiteral("u:Ada"));
    EXPECT_EQ(values.value(QStringLiteral("agree")), QStringLiteral("/Yes"));
    EXPECT_EQ(values.value(QStringLiteral("colour")), QStringLiteral("u:b"));

    // Poppler draws the highlight from the appearance written with it.
    testing::runTool(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), path, folder_.filePath(QStringLiteral("poppler"))});
    const QImage poppler(folder_.filePath(QStringLiteral("poppler.png")));
    ASSERT_FALSE(poppler.isNull());
    // The heading's line spans about 72 to 165 across and 55 to 75 down.
    EXPECT_GT(testing::PDFWindowDriver::yellowPixels(poppler, QRect(72, 55, 90, 20)), 400);
    EXPECT_LT(testing::PDFWindowDriver::yellowPixels(poppler, QRect(72, 90, 90, 20)), 10)
        << "nothing yellow a line lower";

    // Opened again, the reader shows them.
    auto& again = openWindow(path);
    EXPECT_FALSE(again.model().hasUnsavedChanges());
    QApplication::processEvents();
    const QImage shown = driver_->view().pageView().viewport()->grab().toImage();
    const double ratio = shown.devicePixelRatio();
    const QRect heading(at(72, 55) * ratio, at(162, 75) * ratio);
    EXPECT_GT(testing::PDFWindowDriver::yellowPixels(shown, heading), 400);
    testing::keepScreenshot(again.window().screen()->grabWindow(0).toImage(),
                            QStringLiteral("pdf-editor-flow-reopened"));
}

// The edit tool on a real window reaches the text engine: a click picks the run, the popover
// shows its text, and the new text replaces it in the document.
TEST_F(PDFEditorFlowTest, TheEditToolReplacesARunOfOriginalText) {
    const QString path = folder_.filePath(QStringLiteral("letter.pdf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testing::makeContentPdf(
            {"BT /F1 24 Tf 72 700 Td (Hello) Tj ET"},
            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"));
    }
    auto& controller = openWindow(path);
    PDFEditorModel& model = controller.model();
    model.setTool(PDFEditorTool::edit);
    // "Hello" sits on the baseline 92 points from the top, 24 points tall.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at(90, 85));
    auto* popover = testing::PDFWindowDriver::shown<PDFTextPopover>();
    ASSERT_NE(popover, nullptr) << model.error().value_or(QString()).toStdString();
    auto* field = popover->findChild<QLineEdit*>(QStringLiteral("popoverText"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Hello"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Howdy"));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(model.undoCount(), 1);
    EXPECT_EQ(testing::popplerText(model.snapshot().data, folder_.path()), QStringLiteral("Howdy"));
}

}  // namespace
}  // namespace brimvale
