/*
 * Drives the compression sheet through a real editor view, where tests that need the sheet reach
 * it by clicking the compress button. Results arrive through the event loop, so tests wait in
 * finished() before reading them. Save targets come from a queue in the fixture instead of a file
 * dialog, and the names the sheet suggested are recorded for checking.
 */
#include "pdf/editor/window/pdf_compression_sheet.h"

#include "pdf/bridge/document_rewrite.h"
#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class PDFCompressionSheetTest : public ::testing::Test {
protected:
    // A failed ASSERT here returns from open() only, so the calling test goes on.
    void open(const QString& path) {
        model_ = std::make_unique<PDFEditorModel>(testing::readFile(path), path);
        view_ = std::make_unique<PDFEditorView>(
            *model_, PDFEditorView::Actions{.save = [](bool) {}, .open = [] {},
                                            .chooseSavePath = [this](const QString& name) {
                                                suggested_.append(name);
                                                // With no target queued the chooser answers like a
                                                // cancelled panel; otherwise each call takes the
                                                // next one.
                                                if (targets_.isEmpty()) {
                                                    return std::optional<QString>();
                                                }
                                                return std::optional<QString>(targets_.takeFirst());
                                            }});
        view_->resize(1040, 700);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    }
    void TearDown() override {
        // The view refers to *model_, so it goes first, while the model is alive; the deferred
        // deletions are then flushed by hand, as no event loop is running to do it.
        view_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PDFCompressionSheet* present() {
        view_->findChild<QToolButton*>(QStringLiteral("compressButton"))->click();
        return view_->findChild<PDFCompressionSheet*>();
    }
    // Ends on an error as well as on a result, so success needs its own check afterwards.
    static bool finished(PDFCompressionSheet& sheet) {
        return testing::waitUntil([&] { return !sheet.running(); }, std::chrono::minutes(2));
    }
    template <typename T>
    static T* find(PDFCompressionSheet& sheet, const char* name) {
        return sheet.findChild<T*>(QString::fromLatin1(name));
    }

    QTemporaryDir folder_;
    std::unique_ptr<PDFEditorModel> model_;
    std::unique_ptr<PDFEditorView> view_;
    QStringList suggested_;
    QStringList targets_;
};

TEST_F(PDFCompressionSheetTest, TheSuggestedNameIsTheDocumentsNameWithCompressed) {
    // Only the last suffix is replaced, and a name without one is kept whole.
    const std::pair<const char*, const char*> cases[] = {
        {"Report.pdf", "Report-compressed.pdf"},
        {"Merged PDF", "Merged PDF-compressed.pdf"},
        {"notes.v2.pdf", "notes.v2-compressed.pdf"},
    };
    for (const auto& [name, suggested] : cases) {
        EXPECT_EQ(PDFCompressionSheet::suggestedName(QString::fromUtf8(name)), QString::fromUtf8(suggested));
    }
}

TEST_F(PDFCompressionSheetTest, ItCompressesInTheBackgroundAndSavesACopyWithoutTouchingTheDocument) {
    const QString path = testing::makeImagePagesPdf(folder_.path(), QStringLiteral("Photos.pdf"));
    open(path);
    const QByteArray original = model_->snapshot().data;
    PDFCompressionSheet* sheet = present();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->quality(), PDFCompressionQuality::balanced);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // The outcome is delivered as a queued call, so even a quick compression cannot show before
    // events are processed again.
    EXPECT_TRUE(sheet->running()) << "the run starts when the sheet opens";
    EXPECT_FALSE(find<QPushButton>(*sheet, "saveCopy")->isEnabled());
    ASSERT_TRUE(finished(*sheet));
    ASSERT_TRUE(sheet->currentResult());
    EXPECT_LT(sheet->currentResult()->size(), original.size());
    EXPECT_TRUE(find<QPushButton>(*sheet, "saveCopy")->isEnabled());
    EXPECT_TRUE(find<QProgressBar>(*sheet, "compressing")->isHidden());
    QApplication::processEvents();
    testing::keepScreenshot(sheet->screen()->grabWindow(sheet->winId()).toImage(), QStringLiteral("pdf-compression-sheet"));

    // Switching quickly: only the last choice's run counts.
    sheet->setQuality(PDFCompressionQuality::smaller);
    // Each call differs from the one before, so runs 2, 3 and 4 start one after another, run 1
    // being the one from opening; only run 4 may store its bytes.
    sheet->setQuality(PDFCompressionQuality::balanced);
    sheet->setQuality(PDFCompressionQuality::smaller);
    ASSERT_TRUE(finished(*sheet));
    ASSERT_TRUE(sheet->currentResult());
    // The writer stamps each file with a fresh identifier of fixed length: compare sizes.
    EXPECT_EQ(sheet->currentResult()->size(),
              PDFEditorModel::compressedData(original, PDFCompressionQuality::smaller).size());
    // If both qualities gave equal sizes, the check above could not tell the wanted bytes from
    // those of the dropped balanced run.
    EXPECT_LT(sheet->currentResult()->size(),
              PDFEditorModel::compressedData(original, PDFCompressionQuality::balanced).size());

    // Its own file is refused; the sheet stays open and another place works.
    targets_ = {path};
    find<QPushButton>(*sheet, "saveCopy")->click();
    EXPECT_EQ(sheet->error(), QStringLiteral("Choose a different name for the exported copy."));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(find<QPushButton>(*sheet, "saveCopy")->isEnabled());
    const QString copy = folder_.filePath(QStringLiteral("small.pdf"));
    targets_ = {copy};
    // A successful save closes and deletes the sheet, so `sheet` must not be used after the click;
    // the QPointer turns null when it is gone.
    QPointer<PDFCompressionSheet> watched(sheet);
    find<QPushButton>(*sheet, "saveCopy")->click();
    EXPECT_EQ(suggested_.last(), QStringLiteral("Photos-compressed.pdf"));
    ASSERT_TRUE(testing::waitUntil([&] { return watched.isNull(); }));

    EXPECT_TRUE(testing::qpdfCheckPasses(copy));
    const auto images = testing::listImages(copy);
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0].encoding, QStringLiteral("jpeg"));
    EXPECT_EQ(images[0].width, 1000);
    // The export must leave all of this alone: the bytes in memory, the path, the saved state and
    // the file on disk.
    EXPECT_EQ(model_->snapshot().data, original);
    EXPECT_EQ(model_->path(), path);
    EXPECT_FALSE(model_->hasUnsavedChanges());
    EXPECT_EQ(testing::readFile(path), original);
}

TEST_F(PDFCompressionSheetTest, ACompactDocumentSaysSoAndOffersNoCopy) {
    const QString path = folder_.filePath(QStringLiteral("text.pdf"));
    // Rewriting the text pages first gives a document on which compression gains nothing, so the
    // sheet sees equal sizes.
    testing::writeFile(path, *BVPDFRewrite(testing::readFile(testing::makeTextPagesPdf(folder_.path(), 2))));
    open(path);
    PDFCompressionSheet* sheet = present();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(finished(*sheet));
    EXPECT_EQ(find<QLabel>(*sheet, "status")->text(), QStringLiteral("This PDF is already compact at this quality."));
    EXPECT_EQ(find<QLabel>(*sheet, "compressedSize")->text(), find<QLabel>(*sheet, "originalSize")->text());
    EXPECT_FALSE(find<QPushButton>(*sheet, "saveCopy")->isEnabled());
    // Return would press the default button; an empty suggested_ shows that the save chooser was
    // not asked.
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_TRUE(suggested_.isEmpty()) << "Return does nothing while Save Copy is disabled";
}

TEST_F(PDFCompressionSheetTest, AnEncryptedDocumentCannotBeCompressed) {
    const QString text = testing::makeTextPagesPdf(folder_.path(), 1);
    const QString locked = folder_.filePath(QStringLiteral("locked.pdf"));
    testing::runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                                              QStringLiteral("256"), QStringLiteral("--"), text, locked});
    open(locked);
    // The refusal sits in the view: its button is disabled, so no sheet is opened from it and no
    // run starts.
    EXPECT_FALSE(view_->findChild<QToolButton*>(QStringLiteral("compressButton"))->isEnabled());
}

}  // namespace
}  // namespace brimvale
