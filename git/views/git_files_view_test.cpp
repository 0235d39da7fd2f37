/*
 * Drives a GitFilesView, the editor model behind it and a real sandboxed clone together: the tests
 * act through widgets or the model, then check the view's text, the model's draft and flags, and
 * bytes on disk. Every test starts from the same fixture state and opens a file through
 * openThroughTree before it touches the text view. Listing, opening and saving finish later in the
 * event loop, so their results are polled with waitUntil instead of being read straight after the
 * action. The fixture tears down in the order view, model, service, because each is built on a
 * reference to the next.
 */
#include "git/views/git_files_view.h"

#include "core/run_sync.h"
#include "git/service/git_repository_service.h"
#include "git/testing/git_service_release.h"
#include "git/testing/git_test_repositories.h"
#include "git/views/git_file_editor_pane.h"
#include "git/views/git_file_editor_surface.h"
#include "git/views/git_file_editor_window.h"
#include "git/workspace/git_file_editor_model.h"
#include "git/workspace/git_workspace_model.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using git_testing::GitSandbox;
using testing::keepScreenshot;
using testing::waitUntil;

// The Files tab on a real repository over this computer's Git service, shown on the test's X
// server.
class GitFilesViewTest : public ::testing::Test {
protected:
    // Failures here use EXPECT, since gtest's ASSERT macros return from the function and cannot be
    // used in a constructor. Both files are on disk before the repository is added, so the first
    // listing already finds them.
    GitFilesViewTest() {
        GitRepositoryService::Options options;
        options.registryPath = sandbox.root() + QStringLiteral("/data/git-repositories.json");
        options.environment = sandbox.environment();
        service = std::make_unique<GitRepositoryService>(options);
        work = sandbox.cloneWithOrigin(QStringLiteral("work"));
        // A three-byte BOM and CRLF line ends, the two things a careless save would lose. The
        // escape \xBF ends at the '#', which is not a hex digit; a letter from a to f there would
        // be read into it.
        GitSandbox::writeFile(work + QStringLiteral("/docs/readme.md"), "\xEF\xBB\xBF# Title\r\nbody\r\n");
        GitSandbox::writeFile(work + QStringLiteral("/main.py"), "print('hi')\n");
        model = std::make_unique<GitWorkspaceModel>(nullptr, *service, false, QStringLiteral("desk"));
        GitWorkspaceModel::Operation add{QStringLiteral("add")};
        add.path = work;
        EXPECT_TRUE(runSync(model->perform(add)));
        GitFilesView::Options viewOptions;
        // Both callbacks capture the fixture and use its inWindow flag as the stored choice, so
        // they must not outlive it; the destructor drops the view first.
        viewOptions.openInWindow = [this] { return inWindow; };
        viewOptions.setOpenInWindow = [this](bool value) { inWindow = value; };
        view = std::make_unique<GitFilesView>(model->fileEditor(), viewOptions);
        view->resize(900, 560);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // The view holds a reference to the model's editor, so it goes before the model. The model in
    // turn goes before the service, and only once no request is in flight.
    ~GitFilesViewTest() override {
        view.reset();
        // One wait is not enough: handling a finished reply in processEvents can start further
        // work, which the next pass then waits for.
        for (int pass = 0; pass < 3; ++pass) {
            EXPECT_TRUE(waitUntil([this] { return !model->busy() && service->requestsInFlight() == 0; }));
            QCoreApplication::processEvents();
        }
        model.reset();
        git_testing::releaseWhenIdle(service);
    }

    GitFileEditorModel& editor() { return model->fileEditor(); }
    void keepScreenshotOf(const QString& name) { keepScreenshot(view->grab().toImage(), name); }

    // Clicks through the tree to a file and waits until it is open.
    void openThroughTree(const QStringList& components) {
        // Grows by one component per turn: {"docs", "readme.md"} activates the row "docs", then
        // "docs/readme.md". The second row can appear only after the first folder's listing has
        // arrived, hence the wait before each activation.
        QString path;
        for (const QString& component : components) {
            path = path.isEmpty() ? component : path + QLatin1Char('/') + component;
            ASSERT_TRUE(waitUntil([&] { return view->itemFor(path) != nullptr; })) << path.toStdString();
            // The row is looked up afresh instead of being kept from the wait, because rows are
            // rebuilt from the model and an old pointer may be gone.
            view->activate(view->itemFor(path));
        }
        // After the loop, path names the file itself. Comparing it as well as the flags keeps a
        // document opened earlier from ending the wait.
        ASSERT_TRUE(waitUntil([&] {
            return editor().document() && editor().document()->path == path && !editor().opening() &&
                   !editor().leaving();
        }));
    }

    // Declared first and so destroyed last: the directories it provides outlive the service, model
    // and view that work in them.
    GitSandbox sandbox;
    QString work;
    bool inWindow = false;
    std::unique_ptr<GitRepositoryService> service;
    std::unique_ptr<GitWorkspaceModel> model;
    std::unique_ptr<GitFilesView> view;
};

TEST_F(GitFilesViewTest, AFileOpenedFromTheTreeIsTypedIntoAndSavedWithCtrlSKeepingItsBytes) {
    openThroughTree({QStringLiteral("docs"), QStringLiteral("readme.md")});
    GitFileEditorSurface* surface = view->surface();
    ASSERT_TRUE(editor().editable());
    // The text view sees neither the BOM nor the carriage returns; they have to come back when the
    // file is saved.
    EXPECT_EQ(surface->toPlainText(), QStringLiteral("# Title\nbody\n"));
    EXPECT_EQ(view->pane()->findChild<QLabel*>(QStringLiteral("gitFileEncoding"))->text(),
              QStringLiteral("UTF-8 BOM \u00b7 CRLF"));
    // The markdown heading is coloured off the main thread once loaded.
    ASSERT_TRUE(waitUntil([&] { return surface->highlightPasses() > 0; }));

    surface->setFocus();
    // The text ends with a line break, so typing at the end starts a new third line instead of
    // extending "body".
    surface->moveCursor(QTextCursor::End);
    QTest::keyClicks(surface, "more");
    QTest::keyClick(surface, Qt::Key_Return);
    EXPECT_TRUE(editor().dirty());
    keepScreenshotOf(QStringLiteral("git-files-view-dirty"));
    QTest::keyClick(surface, Qt::Key_S, Qt::ControlModifier);
    // Saving is asynchronous. If it never succeeds, the model's issue text is printed as the
    // reason.
    ASSERT_TRUE(waitUntil([&] { return editor().saved() && !editor().saving(); }))
        << editor().issue().value_or(QString()).toStdString();
    // The four letters and Return add six bytes, as Return becomes \r\n like the lines before it.
    // The 18 original bytes, BOM included, stay as they were.
    EXPECT_EQ(GitSandbox::readFile(work + QStringLiteral("/docs/readme.md")),
              QByteArray("\xEF\xBB\xBF# Title\r\nbody\r\nmore\r\n"));
    EXPECT_FALSE(editor().dirty());
    keepScreenshotOf(QStringLiteral("git-files-view-saved"));
}

TEST_F(GitFilesViewTest, AnOutsideEditShowsTheConflictLineAndKeepsTheDraft) {
    openThroughTree({QStringLiteral("main.py")});
    // Written after the file was opened, so the disk no longer matches what the editor loaded and
    // the save below must not overwrite it.
    GitSandbox::writeFile(work + QStringLiteral("/main.py"), "print('changed')\n");
    view->surface()->setFocus();
    QTest::keyClicks(view->surface(), "# mine ");
    // Taken before the save, so the comparisons at the end show that the refused save changed
    // neither the view nor the model.
    const QString draft = view->surface()->toPlainText();
    QTest::keyClick(view->surface(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return editor().conflict(); }));
    auto* issue = view->pane()->findChild<QLabel*>(QStringLiteral("gitFileIssue"));
    // Waited for separately from the model's flag, as the label may be updated after it. isVisible
    // also needs every ancestor to be shown.
    ASSERT_TRUE(waitUntil([&] { return issue->isVisible(); }));
    EXPECT_EQ(issue->text(),
              QStringLiteral("The file or branch changed on disk. Your draft is still available."));
    EXPECT_TRUE(view->pane()->findChild<QPushButton*>(QStringLiteral("gitFileCopyDraft"))->isVisible());
    EXPECT_TRUE(view->pane()->findChild<QPushButton*>(QStringLiteral("gitFileReload"))->isVisible());
    EXPECT_TRUE(view->surface()->isReadOnly());
    EXPECT_EQ(view->surface()->toPlainText(), draft);
    EXPECT_EQ(editor().draft(), draft);
    keepScreenshotOf(QStringLiteral("git-files-view-conflict"));
}

TEST_F(GitFilesViewTest, TheTextViewHoldsTheSizeLimitBeforeAnEditLands) {
    openThroughTree({QStringLiteral("main.py")});
    GitFileEditorSurface* surface = view->surface();
    // Each 'a' is one byte in UTF-8, so this text is exactly at the limit in bytes as well as in
    // characters.
    const QString full(GitFileEditorSurface::kLimit, QLatin1Char('a'));
    struct Case {
        const char* name;
        QString start;
        int selectFrom;  // -1: caret at the end
        QString paste;
        bool lands;
    };
    // 16,384 characters but 49,152 bytes in UTF-8: a limit counted in characters and one counted
    // in bytes would treat this text very differently.
    const QString threeBytes = QString(16'384, QChar(0x4E2D));
    // A paste that does not land must leave the text untouched, not be cut to fit. The NUL case is
    // only three bytes long, so it is refused for its content and not its size.
    const std::vector<Case> cases{
        {"a character into a full text", full, -1, QStringLiteral("b"), false},
        {"a replacement that keeps the length", full, GitFileEditorSurface::kLimit - 1, QStringLiteral("b"),
         true},
        {"one byte too many into an empty text", QString(), -1,
         QString(GitFileEditorSurface::kLimit + 1, QLatin1Char('x')), false},
        {"a NUL character", QString(), -1, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        {"three-byte characters filling the limit", QString(), -1, threeBytes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface->setPlainText(c.start);
        QTextCursor cursor = surface->textCursor();
        cursor.movePosition(QTextCursor::End);
        // The anchor stays at the end while the caret moves back, so kLimit - 1 selects just the
        // last character. Pasting "b" over that 'a' keeps the length and still changes the text.
        if (c.selectFrom >= 0) {
            cursor.setPosition(c.selectFrom, QTextCursor::KeepAnchor);
        }
        surface->setTextCursor(cursor);
        QMimeData data;
        data.setText(c.paste);
        const QString before = surface->toPlainText();
        // Called directly, so the paste path runs without the system clipboard, which other
        // programs share.
        surface->insertFromMimeData(&data);
        // Comparing before and after is enough, because each paste meant to land differs from what
        // it replaces.
        EXPECT_EQ(surface->toPlainText() != before, c.lands);
        EXPECT_LE(surface->toPlainText().toUtf8().size(), GitFileEditorSurface::kLimit);
    }
    // Typed characters are held the same way; deleting still works in a full text.
    surface->setPlainText(full);
    // setPlainText leaves the caret at the start, where Backspace would have nothing to delete.
    surface->moveCursor(QTextCursor::End);
    surface->setFocus();
    QTest::keyClick(surface, Qt::Key_B);
    EXPECT_EQ(surface->toPlainText().size(), GitFileEditorSurface::kLimit);
    QTest::keyClick(surface, Qt::Key_Backspace);
    EXPECT_EQ(surface->toPlainText().size(), GitFileEditorSurface::kLimit - 1);
}

// An input method's composition as the platform delivers it: the marked text is shown but is not
// the draft until committed; a commit that would pass the limit ends the composition without its
// characters, and the next one that fits lands.
TEST_F(GitFilesViewTest, AComposedTextReachesTheDraftOnlyWhenCommittedAndWithinTheLimit) {
    openThroughTree({QStringLiteral("main.py")});
    GitFileEditorSurface* surface = view->surface();
    surface->setFocus();
    surface->moveCursor(QTextCursor::End);
    const QString opened = surface->toPlainText();
    // Sends one input method event. A preedit alone updates the marked text; an empty preedit with
    // a commit string ends the composition and inserts the string. sendEvent delivers at once, so
    // the checks after it need no wait.
    const auto compose = [surface](const QString& preedit, const QString& commit) {
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty()) {
            event.setCommitString(commit);
        }
        QCoreApplication::sendEvent(surface, &event);
    };

    compose(QStringLiteral("zhong"), {});
    EXPECT_EQ(surface->toPlainText(), opened) << "marked text is not the document's";
    EXPECT_FALSE(editor().dirty());
    compose(QStringLiteral("zhongwen"), {});
    EXPECT_FALSE(editor().dirty());
    compose(QString(), QStringLiteral("中文"));
    EXPECT_EQ(surface->toPlainText(), opened + QStringLiteral("中文"));
    EXPECT_TRUE(editor().dirty());
    EXPECT_EQ(editor().draft(), opened + QStringLiteral("中文"));

    // Two bytes below the limit: a three-byte character does not fit, a one-byte one does.
    const QString nearlyFull(GitFileEditorSurface::kLimit - 2, QLatin1Char('a'));
    surface->setPlainText(nearlyFull);
    surface->moveCursor(QTextCursor::End);
    compose(QStringLiteral("wen"), {});
    // At kLimit - 2 bytes, these three would make kLimit + 1, so the whole commit is dropped.
    compose(QString(), QStringLiteral("文"));
    EXPECT_EQ(surface->toPlainText(), nearlyFull);
    // Two one-byte characters bring the text to exactly kLimit, which is still allowed.
    compose(QString(), QStringLiteral("ok"));
    EXPECT_EQ(surface->toPlainText(), nearlyFull + QStringLiteral("ok"));
    EXPECT_EQ(editor().draft(), nearlyFull + QStringLiteral("ok"));
}

// The separate window reopens where it was last closed only when that place lies wholly on the
// screen's available area; otherwise it comes back with its frame centred on it. The places are
// the X server's, frame and title bar included: under a window manager Qt's own idea of the frame
// may lag behind the frame drawn.
TEST_F(GitFilesViewTest, TheSeparateWindowReopensWhereItWasOnlyWhenThatStillFits) {
    openThroughTree({QStringLiteral("main.py")});
    // The screen without panels and docks; the full geometry is used further down to find the
    // strip outside it.
    const QRect available = view->screen()->availableGeometry();
    const auto shown = [](QWidget* window) {
        std::optional<testing::WindowOnScreen> place;
        // Framed when a window manager runs (the frame outgrows the contents), and settled.
        EXPECT_TRUE(waitUntil([&] {
            // Two readings 50 ms apart must agree on both frame and contents, so a window still
            // being placed or framed is not taken as settled.
            place = testing::windowOnScreen(*window);
            std::optional<testing::WindowOnScreen> again;
            if (place) {
                QTest::qWait(50);
                again = testing::windowOnScreen(*window);
            }
            return place && again && again->frame == place->frame && again->contents == place->contents;
        }));
        return place.value_or(testing::WindowOnScreen{});
    };
    struct Reopened {
        testing::WindowOnScreen closed;
        testing::WindowOnScreen reopened;
    };
    // Pops the editor out, moves it, returns it, pops it out again and records both resting
    // places. It ends with the text back in the pane, so it can be called again.
    const auto reopenAfterClosingAt = [&](const QPoint& at) -> Reopened {
        editor().popOut();
        // The view's own window() hides QWidget::window() and gives the separate window's
        // controller; the second call gives the actual widget.
        QWidget* window = view->window()->window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        const testing::WindowOnScreen opened = shown(window);
        // Moved by its frame's corner, as a user drags it; the window manager may keep it a few
        // pixels from where it was asked to go.
        window->move(at);
        // Requiring a frame other than the opening one keeps a move not yet carried out from
        // passing when the window already stood near the target.
        EXPECT_TRUE(waitUntil([&] {
            const auto place = testing::windowOnScreen(*window);
            return place && place->frame != opened.frame &&
                   (place->frame.topLeft() - at).manhattanLength() < 40;
        })) << "asked for "
            << at.x() << "," << at.y();
        // Measured again once settled: the reopened window is compared with where it really came
        // to rest, not with the point asked for.
        const testing::WindowOnScreen closed = shown(window);
        editor().returnToWorkspace(false);
        EXPECT_FALSE(editor().detached());
        editor().popOut();
        window = view->window()->window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        const testing::WindowOnScreen reopened = shown(window);
        EXPECT_EQ(reopened.contents.size(), closed.contents.size());
        editor().returnToWorkspace(false);
        return {closed, reopened};
    };
    const Reopened inside = reopenAfterClosingAt(available.topLeft() + QPoint(20, 30));
    // A precondition of the case: if the window did not fit the work area here, reopening it
    // elsewhere would be right.
    ASSERT_TRUE(available.contains(inside.closed.frame)) << testing::describeRect(inside.closed.frame);
    EXPECT_EQ(inside.reopened.frame, inside.closed.frame)
        << "fully inside: where it was, " << testing::describeRect(inside.reopened.frame);

    // Its foot over the desktop's panel, on the screen but off the work area.
    const QRect screen = view->screen()->geometry();
    ASSERT_GT(screen.bottom(), available.bottom() + 10) << "a panel below the work area";
    // QRect::bottom() is the last row inside, hence the + 1. With a work area ending at 999 and a
    // frame 600 high, the top is 420 and the last row 1019, 20 pixels below the area.
    const Reopened outside = reopenAfterClosingAt(
        QPoint(available.left() + 40, available.bottom() + 1 - inside.closed.frame.height() + 20));
    ASSERT_FALSE(available.contains(outside.closed.frame)) << testing::describeRect(outside.closed.frame);
    const QRect centred = outside.reopened.frame;
    // Two pixels of slack, since centring with whole pixels rounds when the sizes differ by an odd
    // number.
    EXPECT_LE((centred.center() - available.center()).manhattanLength(), 2)
        << "partly outside: centred, " << testing::describeRect(centred) << " in "
        << testing::describeRect(available);
    EXPECT_TRUE(available.contains(centred)) << testing::describeRect(centred);
    EXPECT_LE(outside.reopened.contents.width(), std::min(available.width(), 920));
    EXPECT_LE(outside.reopened.contents.height(), std::min(available.height(), 630));
}

TEST_F(GitFilesViewTest, TheEditorPopsOutToItsWindowAndBackWithUndoIntact) {
    openThroughTree({QStringLiteral("main.py")});
    GitFileEditorSurface* surface = view->surface();
    surface->setFocus();
    surface->moveCursor(QTextCursor::End);
    QTest::keyClicks(surface, "x = 1");
    const QString typed = surface->toPlainText();
    auto* toggle = view->pane()->findChild<QPushButton*>(QStringLiteral("gitFileToggleWindow"));
    toggle->click();
    ASSERT_TRUE(editor().detached());
    QWidget* window = view->window()->window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(surface->window(), window) << "the one text view moved into the window";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("main.py \u2014 work"));
    EXPECT_EQ(surface->toPlainText(), typed);
    // Undo history lives in the text document, so it survives only because the same view is moved
    // and its text is not set anew.
    EXPECT_TRUE(surface->document()->isUndoAvailable());
    keepScreenshot(window->grab().toImage(), QStringLiteral("git-file-editor-window"));

    // Back in the pane, undo takes back what was typed in the window's time.
    window->findChild<QPushButton*>(QStringLiteral("gitFileToggleWindow"))->click();
    ASSERT_FALSE(editor().detached());
    // The model's flag has already changed, but the text view may move back later in the event
    // loop.
    ASSERT_TRUE(waitUntil([&] { return surface->window() == view.get() && surface->isVisible(); }));
    EXPECT_TRUE(surface->document()->isUndoAvailable());
    surface->undo();
    // Only a difference is checked, because how many typed characters one undo takes back is up to
    // Qt.
    EXPECT_NE(surface->toPlainText(), typed);
    EXPECT_EQ(editor().draft(), surface->toPlainText());

    // Closing the window by its frame also brings the text back.
    editor().popOut();
    ASSERT_TRUE(editor().detached());
    // close() sends the same close event as the frame's button. The model must be attached again
    // at once, while the text view's move is waited for.
    view->window()->window()->close();
    EXPECT_FALSE(editor().detached());
    ASSERT_TRUE(waitUntil([&] { return surface->window() == view.get(); }));
}

}  // namespace
}  // namespace brimvale
