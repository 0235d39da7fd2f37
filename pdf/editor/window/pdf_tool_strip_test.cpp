/*
 * Drives the tool strip inside a shown editor view over a four-page PDF, clicking its buttons by
 * object name and checking the strip, the page grid and the model. Each test gets its own model
 * and view; the view borrows the model, so it goes first at the end. Clicks and mode changes make
 * the strip replace its buttons, so a test calls settle() before it looks one up again. The save
 * panel is answered from savePath_, and the name it was offered is recorded in suggested_.
 */
#include "pdf/editor/window/pdf_tool_strip.h"

#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_page_grid.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class PDFToolStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = testing::makeTextPagesPdf(folder_.path(), 4, QStringLiteral("doc.pdf"));
        model_ = std::make_unique<PDFEditorModel>(testing::readFile(path_), path_);
        view_ = std::make_unique<PDFEditorView>(
            *model_, PDFEditorView::Actions{.save = [](bool) {}, .open = [] {},
                                            .chooseSavePath = [this](const QString& name) {
                                                suggested_.append(name);
                                                return savePath_;
                                            }});
        view_->resize(1040, 700);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    }
    // The view refers to the model, so it is destroyed first, and widgets still waiting in
    // deleteLater() are flushed while the model is alive.
    void TearDown() override {
        view_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QToolButton* button(const QString& name) const { return view_->findChild<QToolButton*>(name); }
    // Tools are recognised by the "tool-" prefix, which leaves out swatches and page actions. The
    // names come in child order, so comparing lists checks the order too.
    QStringList shownTools() const {
        QStringList names;
        for (auto* button : view_->toolStrip().findChildren<QToolButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("tool-"))) {
                names.append(button->text());
            }
        }
        return names;
    }
    // A widget passed to deleteLater() stays a child until the event is delivered, and findChild()
    // could still return it. Delivering those events now makes the next lookup see the current
    // buttons.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void keep(const QString& name) {
        QApplication::processEvents();
        testing::keepScreenshot(view_->screen()->grabWindow(view_->winId()).toImage(), name);
    }

    QTemporaryDir folder_;
    QString path_;
    std::unique_ptr<PDFEditorModel> model_;
    std::unique_ptr<PDFEditorView> view_;
    QStringList suggested_;
    // Without a value the save panel counts as cancelled, which is how each test starts.
    std::optional<QString> savePath_;
};

TEST_F(PDFToolStripTest, EachModeOffersItsOwnTools) {
    EXPECT_EQ(shownTools(), (QStringList{"Select", "Highlight", "Underline", "Strikethrough", "Pen", "Sticky Note"}));
    model_->setMode(PDFEditorMode::edit);
    settle();
    EXPECT_EQ(shownTools(), QStringList{"Edit Original Text"});
    model_->setMode(PDFEditorMode::sign);
    settle();
    EXPECT_EQ(shownTools(), (QStringList{"Fill Text", "Signature"}));
}

TEST_F(PDFToolStripTest, ThePenAndTheMarkupToolsKeepTheirOwnInk) {
    EXPECT_EQ(button(QStringLiteral("swatch-0")), nullptr) << "no swatches for Select";
    // Tool names are numbered from 0 in the order shown: Select is 0, so Pen, the fifth, is
    // tool-4.
    button(QStringLiteral("tool-4"))->click();  // Pen
    settle();
    ASSERT_NE(button(QStringLiteral("swatch-3")), nullptr);
    EXPECT_TRUE(button(QStringLiteral("swatch-3"))->isChecked());
    keep(QStringLiteral("pdf-tool-strip-pen"));
    button(QStringLiteral("swatch-1"))->click();
    settle();
    EXPECT_EQ(view_->toolStrip().penInk(), 1);
    EXPECT_EQ(view_->toolStrip().currentColor(), PDFToolStrip::colors()[1]);
    // The pen just took ink 1. The markup ink must still be at its initial 0, which shows that the
    // two choices are stored apart.
    model_->setTool(PDFEditorTool::highlight);
    settle();
    EXPECT_TRUE(button(QStringLiteral("swatch-0"))->isChecked());
    EXPECT_EQ(view_->toolStrip().ink(), 0);
}

TEST_F(PDFToolStripTest, ThePageGridSelectsWithModifiersAndItsActionsChangeTheDocument) {
    button(QStringLiteral("pagesButton"))->click();
    settle();
    auto& grid = view_->pageGrid();
    ASSERT_TRUE(grid.isVisible());
    ASSERT_EQ(grid.count(), 4);
    // Looks the item up on each call, so it also holds after the grid has grown from four rows to
    // six.
    const auto centre = [&](int row) { return grid.visualItemRect(grid.item(row)).center(); };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(2));
    EXPECT_EQ(model_->selected(), (PageSet{0, 2}));
    keep(QStringLiteral("pdf-page-grid"));

    // Pages 0 and 2 are selected. Their two copies go in after page 2, the last one selected, so
    // they become pages 3 and 4 and the selection moves to them.
    button(QStringLiteral("duplicatePages"))->click();
    settle();
    EXPECT_EQ(model_->document().pageCount, 6);
    EXPECT_EQ(model_->selected(), (PageSet{3, 4}));

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(5));
    settle();
    EXPECT_FALSE(button(QStringLiteral("delete"))->isEnabled()) << "every page selected";

    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre(1));
    EXPECT_FALSE(model_->showsPages());
    EXPECT_EQ(model_->page(), 1);
}

TEST_F(PDFToolStripTest, ExtractWritesTheChosenFileAndRefusesTheDocumentsOwn) {
    model_->togglePageGrid();
    settle();
    button(QStringLiteral("extractPages"))->click();
    EXPECT_EQ(suggested_, QStringList{QStringLiteral("Pages.pdf")});
    EXPECT_FALSE(model_->error()) << "a cancelled panel is no failure";

    // Exporting over the open document must fail before anything is written, hence the comparison
    // of the bytes on disk.
    savePath_ = path_;
    const QByteArray before = testing::readFile(path_);
    button(QStringLiteral("extractPages"))->click();
    EXPECT_EQ(model_->error(), QStringLiteral("Choose a different name for the exported copy."));
    EXPECT_EQ(testing::readFile(path_), before);
    auto* alert = view_->findChild<QMessageBox*>(QStringLiteral("pdfErrorAlert"));
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
    QApplication::processEvents();
    testing::keepScreenshot(alert->screen()->grabWindow(alert->winId()).toImage(), QStringLiteral("pdf-error-alert"));
    alert->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(testing::waitUntil([&] { return !model_->error(); }));

    // A successful export writes a copy and leaves the document as it was, so there is nothing to
    // undo.
    savePath_ = folder_.filePath(QStringLiteral("Pages.pdf"));
    button(QStringLiteral("extractPages"))->click();
    EXPECT_TRUE(testing::qpdfCheckPasses(*savePath_));
    EXPECT_FALSE(model_->canUndo());
}

}  // namespace
}  // namespace brimvale
