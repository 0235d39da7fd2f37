/*
 * Tests the landing page and the file-order sheet by sending them the clicks, keys and drag events
 * a user would cause. The first fixture replaces the window controller's shared dialogs with
 * lambdas that answer from chosen_ and record what was asked and reported, so no test waits for a
 * real panel; real editor windows open and are closed again at the end. The second builds the
 * sheet alone and records the lists it completes with, apart from its last test, which goes
 * through an editor view. Sheets and rows are deleted later, through the event loop, so tests wait
 * or flush before looking again.
 */
#include "pdf/editor/window/pdf_workspace_view.h"

#include "pdf/editor/pdf_editor_model.h"
#include "pdf/editor/window/pdf_editor_view.h"
#include "pdf/editor/window/pdf_editor_window_controller.h"
#include "pdf/editor/window/pdf_file_order_sheet.h"
#include "pdf/testsupport/pdf_fixtures.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/temporary_home.h"
#include "testing/support/test_files.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Answer = PDFEditorWindowController::CloseAnswer;

// The page and the sheet behind it, with the file panels and alerts answered by the test.
class PDFWorkspaceViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // dialogs() is shared by the whole process and the replacements below capture this
        // fixture, so the original set is kept to be put back in TearDown.
        saved_ = PDFEditorWindowController::dialogs();
        auto& dialogs = PDFEditorWindowController::dialogs();
        // Discarding lets windows with unsaved changes, such as a fresh merge, close without a
        // question.
        dialogs.askToSave = [](QWidget*, const QString&) { return Answer::discard; };
        dialogs.chooseFiles = [this](QWidget*, bool multiple) {
            panelsAskedForSeveral_.append(multiple);
            return chosen_;
        };
        dialogs.showError = [this](QWidget*, const QString& message) { errors_.append(message); };
        page_ = std::make_unique<PDFWorkspaceView>();
        page_->resize(820, 560);
        page_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page_.get()));
    }
    void TearDown() override {
        page_.reset();
        // Each close has to take its controller off the list, or this loop would not end. That is
        // why the dialogs, with their discard answer, are restored only after it.
        while (!PDFEditorWindowController::openControllers().empty()) {
            PDFEditorWindowController::openControllers().front()->window().close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PDFEditorWindowController::dialogs() = saved_;
    }
    QString pdf(int pages, const QString& name) { return testing::makeTextPagesPdf(folder_.path(), pages, name); }
    // A readable file with plain text in it, so that opening fails on the content and not on a
    // missing path. The file is closed when the local QFile goes out of scope, before a caller
    // uses the path.
    QString notPdf() {
        const QString path = folder_.filePath(QStringLiteral("notes.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain words, no PDF");
        return path;
    }
    // The caller keeps the result alive, since drag and drop events only point to their mime data.
    // An empty list still sets the URL format, so such a drag is let in and refused at the drop.
    static std::unique_ptr<QMimeData> files(const QStringList& paths) {
        auto mime = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        mime->setUrls(urls);
        return mime;
    }
    // A drop on the page's card as the window system delivers it; whether it was taken.
    bool drop(const QStringList& paths) {
        auto mime = files(paths);
        auto& area = page_->dropArea();
        const QPoint centre = area.rect().center();
        // The enter event comes first, as in a real drag, and must turn the highlight on; the drop
        // must turn it off again.
        QDragEnterEvent enter(centre, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_TRUE(area.targeted()) << "the outline shows the drag";
        QDropEvent dropEvent(QPointF(centre), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &dropEvent);
        EXPECT_FALSE(area.targeted());
        return dropEvent.isAccepted();
    }
    PDFFileOrderSheet* sheet() const { return page_->mergeSheet(); }
    // Reads the names in row order, starting at fileRow-0 and stopping at the first number that
    // has no row. It therefore relies on the sheet numbering its rows without gaps.
    static QStringList rowNames(const PDFFileOrderSheet& sheet) {
        QStringList names;
        for (int row = 0;; ++row) {
            auto* widget = sheet.findChild<QWidget*>(QStringLiteral("fileRow-%1").arg(row));
            if (widget == nullptr) {
                return names;
            }
            names.append(widget->findChild<QLabel*>(QStringLiteral("fileName"))->text());
        }
    }
    // Looking for the base class also finds buttons of a derived class, such as the page's
    // TolmButton.
    static QPushButton* button(const QWidget& widget, const char* name) {
        return widget.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void keep(QWidget& widget, const QString& name) {
        QApplication::processEvents();
        testing::keepScreenshot(widget.screen()->grabWindow(widget.winId()).toImage(), name);
    }

    testing::TemporaryHome home_;
    QTemporaryDir folder_;
    PDFEditorWindowController::Dialogs saved_;
    // What the next file panel returns; empty stands for a cancelled panel. The lambda reads it
    // when the panel is asked for, so a test can change it between clicks.
    QStringList chosen_;
    // One entry for each panel asked for: true when several files were allowed.
    QList<bool> panelsAskedForSeveral_;
    QStringList errors_;
    std::unique_ptr<PDFWorkspaceView> page_;
};

TEST_F(PDFWorkspaceViewTest, ThePageIsReadableAndOffersOpenAndMerge) {
    // The page's own rendering: on a display shared with other tests' windows (floating panels
    // stay on top) a grab of the screen can show something else over it.
    const QImage shot = page_->grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("pdf-workspace-page"));
    for (const char* name : {"openPDF", "mergePDFs"}) {
        const QPushButton* control = button(*page_, name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        // The button's rectangle is mapped to the page, because the picture was taken in the
        // page's coordinates.
        const auto contrast = testing::areaContrast(shot, QRect(control->mapTo(page_.get(), QPoint(0, 0)), control->size()));
        EXPECT_GE(contrast.ratio, 4.5) << name;
    }
    EXPECT_GE(page_->dropArea().height(), 240);
    EXPECT_EQ(button(*page_, "openPDF")->text(), QStringLiteral("Open PDF…"));
}

// The file is opened before it is dropped, so the window count has to stay at one. The drop still
// counts as taken, and a single file brings up no sheet.
TEST_F(PDFWorkspaceViewTest, OneDroppedFileThatIsOpenAlreadyComesForwardWithoutASecondWindow) {
    const QString path = pdf(2, QStringLiteral("report.pdf"));
    PDFEditorWindowController::open(path);
    ASSERT_EQ(PDFEditorWindowController::openControllers().size(), 1u);
    EXPECT_TRUE(drop({path}));
    EXPECT_EQ(PDFEditorWindowController::openControllers().size(), 1u);
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(PDFWorkspaceViewTest, FailuresToOpenAreShownAndAnEmptyDropIsRefused) {
    EXPECT_TRUE(drop({notPdf()})) << "a single file is taken even when it fails to open";
    // The comparison covers the whole list, so the failure must be reported exactly once, with the
    // file's name in front.
    EXPECT_EQ(errors_, QStringList{QStringLiteral("notes.txt: This file could not be opened as a PDF.")});
    EXPECT_TRUE(PDFEditorWindowController::openControllers().empty());

    errors_.clear();
    // The drag is let in, but no local path comes out of it, so the page refuses the drop without
    // an alert or a sheet.
    EXPECT_FALSE(drop({}));
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_EQ(sheet(), nullptr);

    // A cancelled panel changes nothing and shows nothing.
    button(*page_, "openPDF")->click();
    EXPECT_EQ(panelsAskedForSeveral_, QList<bool>{false});
    EXPECT_TRUE(errors_.isEmpty());
    EXPECT_TRUE(PDFEditorWindowController::openControllers().empty());

    // The same button now gets an answer from the panel, which shows that the cancelled attempt
    // before it left the page usable.
    chosen_ = {pdf(1, QStringLiteral("chosen.pdf"))};
    button(*page_, "openPDF")->click();
    ASSERT_EQ(PDFEditorWindowController::openControllers().size(), 1u);
    EXPECT_EQ(PDFEditorWindowController::openControllers().front()->model().displayName(), QStringLiteral("chosen.pdf"));
}

TEST_F(PDFWorkspaceViewTest, SeveralDroppedFilesGoToTheSheetInDragOrderAndCancelOpensNothing) {
    // The names are deliberately out of alphabetical order, so sorting anywhere on the way to the
    // sheet would show up in the rows.
    const QStringList paths{pdf(1, QStringLiteral("c.pdf")), pdf(1, QStringLiteral("a.pdf")), pdf(1, QStringLiteral("b.pdf"))};
    EXPECT_TRUE(drop(paths));
    ASSERT_NE(sheet(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet()));
    EXPECT_TRUE(sheet()->merging());
    EXPECT_EQ(rowNames(*sheet()), (QStringList{"c.pdf", "a.pdf", "b.pdf"}));
    EXPECT_EQ(sheet()->windowModality(), Qt::WindowModal);
    keep(*sheet(), QStringLiteral("pdf-merge-sheet"));

    QTest::keyClick(sheet(), Qt::Key_Escape);
    // The sheet is deleted on close, but only once the event loop runs, so the test waits until
    // the page's pointer to it is null.
    ASSERT_TRUE(testing::waitUntil([&] { return sheet() == nullptr; }));
    EXPECT_TRUE(PDFEditorWindowController::openControllers().empty());
    EXPECT_EQ(page_->filesToMerge(), paths) << "kept for the next presentation";
}

TEST_F(PDFWorkspaceViewTest, AMergeOpensANewUnsavedWindowOnItsPageGridAndAFailureStaysInTheSheet) {
    chosen_ = {pdf(2, QStringLiteral("first.pdf"))};
    // One chosen file is enough to bring up the sheet, although a merge needs two: the second can
    // be added there.
    button(*page_, "mergePDFs")->click();
    EXPECT_EQ(panelsAskedForSeveral_, QList<bool>{true});
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(rowNames(*sheet()), QStringList{"first.pdf"});
    EXPECT_FALSE(button(*sheet(), "action")->isEnabled()) << "one file cannot be merged";

    // "Add PDFs…" appends what the panel gives, also a file that is no PDF: the merge says so.
    chosen_ = {notPdf()};
    button(*sheet(), "addFiles")->click();
    EXPECT_TRUE(button(*sheet(), "action")->isEnabled());
    // Return triggers the sheet's action. The merge throws on notes.txt, and the sheet keeps both
    // rows and shows the message instead of closing.
    QTest::keyClick(sheet(), Qt::Key_Return);
    EXPECT_EQ(sheet()->error(), QStringLiteral("notes.txt: This file could not be opened as a PDF."))
        << "the merge names the file it could not take";
    EXPECT_EQ(rowNames(*sheet()), (QStringList{"first.pdf", "notes.txt"}));
    EXPECT_TRUE(PDFEditorWindowController::openControllers().empty());
    EXPECT_TRUE(errors_.isEmpty()) << "merge failures stay in the sheet";

    // Row 1 is notes.txt. Taking it out and adding second.pdf leaves two real PDFs, so the same
    // sheet can finish after its failure.
    sheet()->remove(1);
    chosen_ = {pdf(3, QStringLiteral("second.pdf"))};
    button(*sheet(), "addFiles")->click();
    QTest::keyClick(sheet(), Qt::Key_Return);
    ASSERT_TRUE(testing::waitUntil([&] { return sheet() == nullptr; }));
    ASSERT_EQ(PDFEditorWindowController::openControllers().size(), 1u);
    auto& merged = *PDFEditorWindowController::openControllers().front();
    // Two pages from first.pdf and three from second.pdf.
    EXPECT_EQ(merged.model().document().pageCount, 5);
    EXPECT_EQ(merged.model().displayName(), QStringLiteral("Merged PDF"));
    EXPECT_TRUE(merged.model().hasUnsavedChanges());
    EXPECT_TRUE(merged.model().showsPages());
    EXPECT_TRUE(errors_.isEmpty());
}

// The sheet on its own: reordering, removing and dropping, in append mode as the editor shows it.
class PDFFileOrderSheetTest : public ::testing::Test {
protected:
    // Builds a sheet without a parent, owned by the fixture. Completing only records the list and
    // cannot fail, so paths that do not exist will do. chosen_ is read at each click and can be
    // set after this call.
    PDFFileOrderSheet& make(const QStringList& paths, bool merging) {
        sheet_ = std::make_unique<PDFFileOrderSheet>(
            paths, merging,
            PDFFileOrderSheet::Actions{.complete = [this](const QStringList& given) { completed_.append(given); },
                                       .chooseFiles = [this] { return chosen_; }});
        sheet_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet_.get()));
        return *sheet_;
    }
    // Looks the row up by its current number on every call; a pointer kept from before a move or
    // removal may belong to a row that is gone. Returns null when there is no such row.
    QToolButton* rowButton(int row, const char* name) const {
        auto* widget = sheet_->findChild<QWidget*>(QStringLiteral("fileRow-%1").arg(row));
        return widget == nullptr ? nullptr : widget->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    QPushButton* action() const { return sheet_->findChild<QPushButton*>(QStringLiteral("action")); }
    // Rows waiting for deletion would still be found under their old numbers, so they are flushed
    // after each change.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<PDFFileOrderSheet> sheet_;
    QList<QStringList> completed_;
    QStringList chosen_;
};

TEST_F(PDFFileOrderSheetTest, RowsMoveAndGoOnTheirOwnAlsoForTheSameFileTwice) {
    make({"/d/a.pdf", "/d/b.pdf", "/d/a.pdf"}, true);
    EXPECT_FALSE(rowButton(0, "moveEarlier")->isEnabled());
    EXPECT_TRUE(rowButton(0, "moveLater")->isEnabled());
    EXPECT_FALSE(rowButton(2, "moveLater")->isEnabled());
    // Equal paths cannot tell the two a.pdf rows apart, so the test follows the first one by its
    // id.
    const QUuid firstA = sheet_->entries()[0].id;
    EXPECT_NE(firstA, sheet_->entries()[2].id);

    struct Step {
        const char* button;
        int row;
        QStringList after;
    };
    // Calling the two copies a1 and a2, the sheet starts as a1, b, a2. The first step gives b, a1,
    // a2; the second gives b, a2, a1, which reads the same as paths; the third leaves a2, a1. So
    // a1 ends at index 1, which only the ids can show.
    const Step steps[] = {
        {"moveLater", 0, {"/d/b.pdf", "/d/a.pdf", "/d/a.pdf"}},
        {"moveEarlier", 2, {"/d/b.pdf", "/d/a.pdf", "/d/a.pdf"}},
        {"remove", 0, {"/d/a.pdf", "/d/a.pdf"}},
    };
    for (const Step& step : steps) {
        rowButton(step.row, step.button)->click();
        settle();
        EXPECT_EQ(sheet_->paths(), step.after) << step.button << " " << step.row;
    }
    // The two rows of a.pdf are still two entries: the first one made is now last.
    EXPECT_EQ(sheet_->entries()[1].id, firstA);
    EXPECT_TRUE(action()->isEnabled());
    // A single row is both first and last, so neither arrow is enabled, and one file is too few
    // for a merge.
    rowButton(1, "remove")->click();
    settle();
    EXPECT_FALSE(action()->isEnabled()) << "a merge needs two files";
    EXPECT_FALSE(rowButton(0, "moveEarlier")->isEnabled());
    EXPECT_FALSE(rowButton(0, "moveLater")->isEnabled());
    QTest::keyClick(sheet_.get(), Qt::Key_Return);
    EXPECT_TRUE(completed_.isEmpty()) << "Return does nothing while the action is disabled";
    EXPECT_TRUE(sheet_->isVisible());
}

TEST_F(PDFFileOrderSheetTest, AppendStartsEmptyAndTakesDroppedAndChosenFiles) {
    make({}, false);
    EXPECT_EQ(sheet_->windowTitle(), QStringLiteral("Append Files"));
    EXPECT_EQ(action()->text(), QStringLiteral("Append"));
    EXPECT_FALSE(action()->isEnabled());

    // In a scroll area, drag events arrive at the viewport and not at the area itself, so they are
    // sent there.
    auto* viewport = sheet_->findChild<QScrollArea*>(QStringLiteral("fileList"))->viewport();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/d/x.pdf"), QUrl::fromLocalFile("/d/y.txt")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(sheet_->paths(), (QStringList{"/d/x.pdf", "/d/y.txt"})) << "nothing is filtered";

    // This mime data has no URL format at all, unlike an empty URL list, and the sheet must leave
    // the drop unaccepted.
    QMimeData empty;
    QDropEvent nothing(QPointF(5, 5), Qt::CopyAction, &empty, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &nothing);
    EXPECT_FALSE(nothing.isAccepted());

    chosen_ = {"/d/z.pdf"};
    sheet_->findChild<QPushButton*>(QStringLiteral("addFiles"))->click();
    settle();
    action()->click();
    // One completion with all three files: the two dropped ones in drag order, then the one chosen
    // from the panel.
    EXPECT_EQ(completed_, QList<QStringList>{(QStringList{"/d/x.pdf", "/d/y.txt", "/d/z.pdf"})});
    EXPECT_EQ(sheet_->result(), QDialog::Accepted);
}

TEST_F(PDFFileOrderSheetTest, TheEditorAppendsTheSheetsFilesAsOneUndoableChange) {
    QTemporaryDir folder;
    const QString path = testing::makeTextPagesPdf(folder.path(), 2, QStringLiteral("doc.pdf"));
    const QString extra = testing::makeTextPagesPdf(folder.path(), 3, QStringLiteral("extra.pdf"));
    // Declared before the view, which refers to it, so that it is destroyed after the view.
    PDFEditorModel model(testing::readFile(path), path);
    PDFEditorView view(model, {.save = [](bool) {}, .open = [] {}, .chooseSavePath = [](const QString&) {
                                   return std::optional<QString>();
                               },
                               .chooseFiles = [&] { return QStringList{extra}; }});
    view.resize(1040, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.findChild<QToolButton*>(QStringLiteral("pagesButton"))->click();
    settle();
    auto* append = view.findChild<QToolButton*>(QStringLiteral("appendFiles"));
    ASSERT_NE(append, nullptr);
    ASSERT_TRUE(append->isEnabled());
    // The click returns while the sheet is open, so the test can go on to operate it.
    append->click();
    auto* sheet = view.findChild<PDFFileOrderSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->merging());
    EXPECT_TRUE(sheet->paths().isEmpty());
    sheet->findChild<QPushButton*>(QStringLiteral("addFiles"))->click();
    // One file is enough when appending, unlike in a merge. The document grows from 2 to 5 pages,
    // and the three added pages count as a single undo step.
    sheet->findChild<QPushButton*>(QStringLiteral("action"))->click();
    EXPECT_EQ(model.document().pageCount, 5);
    EXPECT_EQ(model.undoCount(), 1);
    // Looks the sheet up afresh each time, since the pointer above dangles once the closed sheet
    // has been deleted.
    ASSERT_TRUE(testing::waitUntil([&] { return view.findChild<PDFFileOrderSheet*>() == nullptr; }));
}

}  // namespace
}  // namespace brimvale
