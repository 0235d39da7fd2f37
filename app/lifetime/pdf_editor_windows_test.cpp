#include "app/lifetime/pdf_editor_windows.h"

#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_editor_window_controller.h"
#include "pdf/editor/window/pdf_page_view.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/shown_window.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Answer = PDFEditorWindowController::CloseAnswer;

// The shell's road into the editor: a PDF handed over as the file router hands it, marked and
// filled on the page, saved when the application is asked to quit, and opened again.
class PDFEditorWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = PDFEditorWindowController::dialogs(); }
    void TearDown() override {
        PDFEditorWindowController::dialogs().askToSave = [](QWidget*, const QString&) {
            return Answer::discard;
        };
        while (!PDFEditorWindowController::openControllers().empty()) {
            PDFEditorWindowController::openControllers().front()->window().close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PDFEditorWindowController::dialogs() = saved_;
    }
    static PDFEditorWindowController& only() {
        EXPECT_EQ(PDFEditorWindowController::openControllers().size(), 1u);
        return *PDFEditorWindowController::openControllers().front();
    }
    static QPoint at(PDFEditorView& view, double x, double y) {
        const QRectF rect = view.pageView().pageRectInViewport(0);
        return (rect.topLeft() + QPointF(x, y) * view.pageView().scale()).toPoint();
    }

    testing::TemporaryHome home_;
    QTemporaryDir folder_;
    PDFEditorWindowController::Dialogs saved_;
};

TEST_F(PDFEditorWindowsTest, AHandedOverPDFIsMarkedFilledSavedOnQuitAndOpenedAgain) {
    const QString path = testing::makeFormPdf(folder_.path(), QStringLiteral("order.pdf"));
    PDFEditorWindows::shared().open({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(testing::waitUntil([] { return !PDFEditorWindowController::openControllers().empty(); }));
    auto& controller = only();
    // Room for the page, within the offscreen 800 × 800 screen: the window is kept within its
    // screen's work area while it settles, and a larger size asked for meanwhile is taken back.
    ASSERT_TRUE(testing::resizeShownWindow(controller.window(), {790, 780}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller.window(), testing::kWindowSystemPatienceMs));
    auto* view = controller.window().findChild<PDFEditorView*>();
    ASSERT_NE(view, nullptr);
    QWidget* viewport = view->pageView().viewport();

    // Underline the heading "Order form" by dragging across it, then tick "Agree".
    controller.model().setTool(PDFEditorTool::underline);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(*view, 73, 66));
    for (int x = 80; x <= 170; x += 10) {
        QTest::mouseMove(viewport, at(*view, x, 66));
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(*view, 170, 66));
    controller.model().setTool(PDFEditorTool::select);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at(*view, 169, 792 - 643));
    QApplication::processEvents();
    ASSERT_EQ(controller.model().undoCount(), 2);

    // Quitting asks about the changed document; saving it lets the application go.
    QStringList asked;
    PDFEditorWindowController::dialogs().askToSave = [&](QWidget*, const QString& name) {
        asked.append(name);
        return Answer::save;
    };
    EXPECT_TRUE(PDFEditorWindows::shared().canTerminate());
    EXPECT_EQ(asked, QStringList{"order.pdf"});
    EXPECT_FALSE(controller.model().hasUnsavedChanges());
    controller.window().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(testing::qpdfCheckPasses(path));
    const QByteArray objects = testing::runTool(
        QStringLiteral("qpdf"), {QStringLiteral("--json"), QStringLiteral("--json-key=qpdf"), path});
    EXPECT_EQ(objects.count("\"/Subtype\": \"/Underline\""), 1);
    const QByteArray fields = testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--json"), path});
    EXPECT_TRUE(fields.contains("\"fullname\": \"agree\""));
    EXPECT_TRUE(fields.contains("\"value\": \"/Yes\""));

    PDFEditorWindows::shared().open({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(testing::waitUntil([] { return !PDFEditorWindowController::openControllers().empty(); }));
    EXPECT_FALSE(only().model().hasUnsavedChanges());
    EXPECT_EQ(only().model().snapshot().data, testing::readFile(path));
}

}  // namespace
}  // namespace brimvale
