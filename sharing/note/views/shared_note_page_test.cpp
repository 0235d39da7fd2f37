/*
 * Runs the page over a real session and store and reads the result from its widgets, found by
 * object name, so a renamed widget breaks these tests. Peers are played by calling start() and
 * receive() on the session. The preview tests use a live web engine and wait for its asynchronous
 * reports, which is why they poll with long timeouts. Several tests also keep screenshots for a
 * person to look at.
 */
#include "sharing/note/views/shared_note_page.h"

#include "foundation/controls/tolm_button_style.h"

#include "sharing/note/views/shared_note_conflict_view.h"
#include "sharing/note/views/shared_note_editor.h"
#include "sharing/note/views/shared_note_preview.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/test_languages.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

#include <csignal>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// The clock always returns the same instant, so revisions do not depend on when a test runs. Each
// test makes its page as a local variable, which is destroyed before the session it points to.
class SharedNotePageTest : public ::testing::Test {
protected:
    SharedNotePageTest()
        : store_(dir_.filePath(QStringLiteral("note.json")), QStringLiteral("here")),
          session_(store_, [] { return std::int64_t{1'700'000'000'000}; }) {}

    // The result of findChild is used without a check, so the name has to belong to a label on the
    // page; a wrong one crashes the test instead of failing it.
    QString label(QWidget& page, const char* name) {
        return page.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QPushButton* button(QWidget& page, const char* name) {
        return page.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    QTemporaryDir dir_;
    SharedNoteStore store_;
    SharedNoteSession session_;
};

TEST_F(SharedNotePageTest, WithoutAPeerEverythingIsLocalAndTheCounterCountsBytes) {
    int connects = 0;
    SharedNotePage page(&session_, true, [&connects] { ++connects; });
    page.resize(640, 480);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(label(page, "sharedNoteTitle"), QStringLiteral("This device"));
    // Where the text is kept is said once, in one wording.
    EXPECT_EQ(label(page, "sharedNoteConnectionLine"), QStringLiteral("Not connected"));
    EXPECT_EQ(label(page, "sharedNoteStatus"), QStringLiteral("Saved locally"));
    EXPECT_EQ(label(page, "sharedNoteFooter"), QString());
    EXPECT_EQ(label(page, "sharedNoteSize"), QStringLiteral("0 bytes / 128 KB"));
    EXPECT_TRUE(page.findChild<QLabel*>(QStringLiteral("sharedNotePlaceholder"))->isVisible());
    EXPECT_FALSE(button(page, "sharedNoteClear")->isEnabled());
    // The button is visible here because the session has no peer and the page was given a
    // callback.
    QTest::mouseClick(button(page, "sharedNoteConnect"), Qt::LeftButton);
    EXPECT_EQ(connects, 1);

    // Typed key by key: under a kilobyte the counter says the bytes, in the app language.
    auto* editor = page.findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("fifteen bytes!!"));
    ASSERT_TRUE(waitUntil([&] { return session_.document().text == QStringLiteral("fifteen bytes!!"); }));
    EXPECT_EQ(label(page, "sharedNoteSize"), QStringLiteral("15 bytes / 128 KB"));
    {
        testing::TestLanguages language;
        language.use(AppLanguage::simplifiedChinese);
        // The new language reaches the counter when an edit makes the page refresh. The
        // replacement is again 15 bytes long, so the words change and the number does not.
        ASSERT_TRUE(session_.applyEdit(QStringLiteral("fifteen bytes!?")));
        EXPECT_EQ(label(page, "sharedNoteSize"), QStringLiteral("15 字节 / 128 KB"));
        page.resize(880 - 230, 620 - 57);
        QCoreApplication::processEvents();
        testing::keepScreenshot(page.grab().toImage(), QStringLiteral("shared-note-bytes-zh"));
    }
    // Each of the 768 characters takes two bytes in UTF-8. Counting characters instead would stay
    // under 1024 and give "768 bytes", so this tells the two ways of counting apart.
    ASSERT_TRUE(session_.applyEdit(QString(768, QChar(0x00e9))));  // 1,536 bytes
    EXPECT_EQ(label(page, "sharedNoteSize"), QStringLiteral("1.5 / 128 KB"));
    EXPECT_TRUE(button(page, "sharedNoteClear")->isEnabled());
    EXPECT_FALSE(page.findChild<QLabel*>(QStringLiteral("sharedNotePlaceholder"))->isVisible());
    QCoreApplication::processEvents();
    testing::keepScreenshot(page.grab().toImage(), QStringLiteral("shared-note-page"));
}

// Connect and Preview end text editing, but a button pressed from the keyboard keeps the focus,
// so Tab goes on from it instead of starting again at the top of the window.
TEST_F(SharedNotePageTest, AButtonPressedFromTheKeyboardKeepsTheFocusAndTheEditorGivesItUp) {
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("some text")));
    // The callback does nothing but has to be there: without one the Connect button is hidden and
    // could not take the focus.
    SharedNotePage page(&session_, true, [] {});
    page.resize(640, 480);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto* editor = page.findChild<SharedNoteEditor*>();
    ASSERT_NE(editor, nullptr);
    const struct {
        // The button to press and the one Tab should reach next. Preview has no next one, as its
        // press brings up the web view, so just the kept focus is checked there.
        const char* button;
        const char* next;
    } cases[] = {{"sharedNoteConnect", "sharedNoteCopy"}, {"sharedNotePreview", nullptr}};
    for (const auto& c : cases) {
        QPushButton* pressed = button(page, c.button);
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key_Space);
        // The window's own record: a web view starting up may take the activation for a moment.
        EXPECT_EQ(page.focusWidget(), pressed) << c.button;
        if (c.next != nullptr) {
            QTest::keyClick(pressed, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), button(page, c.next)) << c.button;
        }
    }
    // The loop's last press left the page in preview, where the editor is hidden. This goes back
    // to editing so that the editor can take the focus.
    page.togglePreview();
    page.activateWindow();
    // The page looks at the application's focus widget to decide whether text editing has to end,
    // and that is the editor only while this window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    editor->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(page.focusWidget(), editor);
    page.togglePreview();
    EXPECT_NE(page.focusWidget(), editor) << "text editing ends";
}

// The toolbar's buttons carry the application's own symbols, drawn beside their words.
TEST_F(SharedNotePageTest, TheToolbarButtonsShowTheirSymbols) {
    SharedNotePage page(&session_, true, [] {});
    page.resize(640, 480);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Clear is enabled only when there is text, so the edit puts all three buttons in their
    // enabled look before they are compared.
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("some text")));
    for (const char* name : {"sharedNoteCopy", "sharedNotePaste", "sharedNoteClear"}) {
        QPushButton* shown = button(page, name);
        ASSERT_FALSE(shown->icon().isNull()) << name;
        // The symbol is drawn: the button's left part, where it sits, is no longer plain fill.
        const QImage image = shown->grab().toImage();
        // Takes a second picture of the same button with its icon removed, then puts the icon
        // back. As nothing else differs between the two, unequal images mean that the symbol was
        // really drawn.
        const QImage bare = [&] {
            const QIcon icon = shown->icon();
            shown->setIcon(QIcon());
            const QImage without = shown->grab().toImage();
            shown->setIcon(icon);
            return without;
        }();
        EXPECT_NE(image, bare) << name;
        // Beside its symbol the whole word still fits.
        EXPECT_EQ(TolmButtonStyle::labelText(shown->text(), shown->fontMetrics(),
                                             shown->width() - shown->iconSize().width() - 4),
                  shown->text())
            << name;
    }
    QCoreApplication::processEvents();
    testing::keepScreenshot(page.grab().toImage(), QStringLiteral("shared-note-toolbar"));
}

// Covers two barriers in turn. The edit makes refresh() close the open question, and
// confirmClear() on its own also refuses an outdated revision. The second half takes the normal
// way through the button.
TEST_F(SharedNotePageTest, ClearAsksFirstAndForgetsTheQuestionWhenTheTextChanges) {
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("to be cleared")));
    SharedNotePage page(&session_, true);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    const QString asked = page.revisionKey();
    page.requestClear();
    EXPECT_EQ(page.clearConfirmation(), QStringLiteral("Clear shared clipboard?"));
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("changed meanwhile")));
    EXPECT_TRUE(page.clearConfirmation().isEmpty());
    // Stands for an answer that comes too late. The key was taken from the first text and no
    // longer matches, so the new text has to survive.
    page.confirmClear(asked);
    EXPECT_EQ(session_.document().text, QStringLiteral("changed meanwhile"));

    page.requestClear();
    // The first box may still be a child of the page at this point, as no event loop has run since
    // it was closed. The lookup finds the new button because closeConfirmation() took the names
    // off the old one.
    auto* confirm = page.findChild<QPushButton*>(QStringLiteral("sharedNoteConfirmClear"));
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(session_.document().text, QString());
}

// The main window builds the page when the user opens the section, often long after the session
// connected and became active: the page shows that state at once.
TEST_F(SharedNotePageTest, APageMadeAfterTheSessionConnectedShowsItsState) {
    // The synced revision matches neither the saved text nor the version received below, so both
    // sides count as changed and the session ends in a conflict instead of taking one over.
    store_.save(QStringLiteral("here"), 1);
    store_.setSyncedRevision(QStringLiteral("0::none"));
    int sent = 0;
    session_.start(QStringLiteral("Studio"), true, true, [&sent](const SharedNoteWire&) { ++sent; });
    session_.activate();
    // The digest is computed from the same text that the other device is said to hold, so the
    // message is consistent in itself.
    SharedNoteWire theirs{QStringLiteral("initial"),
                          QStringLiteral("t"),
                          7,
                          QStringLiteral("there"),
                          2,
                          5,
                          sharedNoteDigest(QStringLiteral("there")),
                          0,
                          QStringLiteral("dGhlcmU="),
                          {},
                          {},
                          {}};
    session_.receive(theirs);
    ASSERT_EQ(session_.state(), SharedNoteSession::State::conflict);
    // Counted before the page exists. Both its constructor and its showing call activate() on the
    // session, and the comparison at the end shows that neither sent anything.
    const int sentBefore = sent;

    // No changed signal follows from here on, so what the page shows must come from the refresh in
    // its constructor.
    SharedNotePage page(&session_, true, [] {});
    page.resize(640, 520);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(label(page, "sharedNoteTitle"), QStringLiteral("Studio"));
    EXPECT_EQ(label(page, "sharedNoteConnectionLine"), QStringLiteral("Shared Clipboards Differ"));
    EXPECT_EQ(label(page, "sharedNoteFooter"), QStringLiteral("Choose version"));
    EXPECT_NE(page.findChild<SharedNoteConflictView*>(), nullptr);
    EXPECT_FALSE(page.findChild<QLabel*>(QStringLiteral("sharedNoteSyncing"))->isVisible());
    EXPECT_EQ(sent, sentBefore) << "an active session is not opened again";
}

// The page exists before the peer here, so each new state has to reach it through the session's
// changed signal, in contrast to the test above.
TEST_F(SharedNotePageTest, APeerWithoutTheFeatureAndAConflictShowWhatTheyMean) {
    SharedNotePage page(&session_, true, [] {});
    page.resize(640, 520);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    session_.start(QStringLiteral("Old Laptop"), false, false, nullptr);
    EXPECT_EQ(label(page, "sharedNoteTitle"), QStringLiteral("Old Laptop"));
    EXPECT_EQ(label(page, "sharedNoteConnectionLine"),
              QStringLiteral("Update Brimvale on the other device to sync Shared Clipboard."));
    EXPECT_FALSE(button(page, "sharedNoteConnect")->isVisible());

    // A conflict: the other device's version arrives while both changed since they last agreed.
    store_.save(QStringLiteral("here"), 1);
    store_.setSyncedRevision(QStringLiteral("0::none"));
    // The test does not call activate() itself. The page was made active and does so when its
    // refresh first sees the peer as available.
    session_.start(QStringLiteral("Studio"), true, true, [](const SharedNoteWire&) {});
    ASSERT_EQ(session_.state(), SharedNoteSession::State::syncing);
    SharedNoteWire theirs{QStringLiteral("initial"),
                          QStringLiteral("t"),
                          7,
                          QStringLiteral("there"),
                          2,
                          5,
                          sharedNoteDigest(QStringLiteral("there")),
                          0,
                          QStringLiteral("dGhlcmU="),
                          {},
                          {},
                          {}};
    session_.receive(theirs);
    ASSERT_EQ(session_.state(), SharedNoteSession::State::conflict);
    EXPECT_NE(page.findChild<SharedNoteConflictView*>(), nullptr);
    EXPECT_EQ(label(page, "sharedNoteFooter"), QStringLiteral("Choose version"));
    EXPECT_FALSE(button(page, "sharedNoteCopy")->isEnabled());
    QCoreApplication::processEvents();  // let the layouts take the new texts
    testing::keepScreenshot(page.grab().toImage(), QStringLiteral("shared-note-page-conflict"));
    // Goes through the view's own button: the choice resolves the conflict in the session, and the
    // page refreshes while the click is still being handled.
    QTest::mouseClick(button(page, "sharedNoteKeepRemote"), Qt::LeftButton);
    EXPECT_EQ(session_.document().text, QStringLiteral("there"));
    EXPECT_EQ(label(page, "sharedNoteFooter"), QStringLiteral("Updated from Studio"));
}

// The text of the first heading the preview shows, or empty.
QString previewHeading(SharedNotePreview* preview) {
    // The script's answer can arrive after the wait has given up and this function has returned.
    // The callback shares ownership of the result, so it still has somewhere to write.
    auto result = std::make_shared<std::optional<QVariant>>();
    preview->page()->runJavaScript(QStringLiteral("(document.querySelector('h1') || {}).textContent || ''"),
                                   [result](const QVariant& value) { *result = value; });
    // An expectation and not an assertion, since a function that returns a value cannot use the
    // fatal form. After a timeout the result is an empty string.
    EXPECT_TRUE(
        ::brimvale::testing::waitUntil([&] { return result->has_value(); }, std::chrono::seconds(60)));
    return result->value_or(QVariant()).toString();
}

TEST_F(SharedNotePageTest, PreviewRendersTheLiveTextAndEditFreezesItBehindTheEditor) {
    ASSERT_TRUE(
        session_.applyEdit(QStringLiteral("# Shopping\n\n- *milk*\n- bread\n\n> from the other computer")));
    SharedNotePage page(&session_, true);
    page.resize(640, 480);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* rendering = page.findChild<QLabel*>(QStringLiteral("sharedNoteRendering"));
    auto* editor = page.findChild<SharedNoteEditor*>();
    EXPECT_EQ(page.preview(), nullptr) << "no web view before the first Preview";
    EXPECT_EQ(button(page, "sharedNotePreview")->text(), QStringLiteral("Preview"));

    QTest::mouseClick(button(page, "sharedNotePreview"), Qt::LeftButton);
    ASSERT_NE(page.preview(), nullptr);
    EXPECT_TRUE(page.isPreviewing());
    // The label is up right after the click, because togglePreview() marks the preview as loading
    // and the view reports back later from the event loop.
    EXPECT_TRUE(rendering->isVisible());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(button(page, "sharedNotePaste")->isEnabled());
    EXPECT_EQ(button(page, "sharedNotePreview")->text(), QStringLiteral("Edit"));
    ASSERT_TRUE(
        ::brimvale::testing::waitUntil([&] { return !rendering->isVisible(); }, std::chrono::seconds(60)));
    EXPECT_EQ(previewHeading(page.preview()), QStringLiteral("Shopping"));
    EXPECT_FALSE(page.findChild<QLabel*>(QStringLiteral("sharedNotePreviewError"))->isVisible());
    // The page's own look, for a person to judge, once the web view has painted the text.
    EXPECT_TRUE(::brimvale::testing::waitUntil(
        [&] {
            const QImage shot = page.preview()->grab().toImage();
            // Looks at every second pixel in both directions and stops at the first dark one, with
            // a grey value below 80 out of 255. Such a pixel is taken as painted text, since the
            // finished report alone does not prove that anything is on screen.
            for (int y = 0; y < shot.height(); y += 2) {
                for (int x = 0; x < shot.width(); x += 2) {
                    if (qGray(shot.pixel(x, y)) < 80) {
                        return true;
                    }
                }
            }
            return false;
        },
        std::chrono::seconds(60)));
    testing::keepScreenshot(page.grab().toImage(), QStringLiteral("shared-note-preview"));

    // Back to the editor: the hidden preview keeps the text of that moment.
    page.togglePreview();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(page.preview()->isVisible());
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("# Changed")));
    // The refresh after the edit did call setNote() on the hidden view, but with the cached text,
    // so the old heading has to remain.
    EXPECT_EQ(previewHeading(page.preview()), QStringLiteral("Shopping"));
    SharedNotePreview* const first = page.preview();
    page.togglePreview();
    // No error occurred, so the generation is the same and the existing view is given the live
    // text.
    EXPECT_EQ(page.preview(), first) << "the preview is kept, not made again";
    // The new text is rendered asynchronously, so the heading is asked for repeatedly until it
    // changes.
    ASSERT_TRUE(::brimvale::testing::waitUntil(
        [&] { return previewHeading(page.preview()) == QStringLiteral("Changed"); },
        std::chrono::seconds(60)));
}

TEST_F(SharedNotePageTest, AFailedPreviewShowsWhyAndTheNextPreviewIsANewOne) {
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("# Title")));
    SharedNotePage page(&session_, true);
    page.resize(640, 480);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.togglePreview();
    auto* rendering = page.findChild<QLabel*>(QStringLiteral("sharedNoteRendering"));
    // The first rendering has to finish before the kill, so that the error seen later comes from
    // the dead process and not from a page that was still loading.
    ASSERT_TRUE(
        ::brimvale::testing::waitUntil([&] { return !rendering->isVisible(); }, std::chrono::seconds(60)));
    SharedNotePreview* const failed = page.preview();
    // Ends the web view's render process from outside, which the view reports as a failure through
    // the callback the page gave it. The page then shows the reason in place of the text.
    ASSERT_EQ(::kill(static_cast<pid_t>(failed->page()->renderProcessPid()), SIGKILL), 0);
    auto* error = page.findChild<QLabel*>(QStringLiteral("sharedNotePreviewError"));
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return error->isVisible(); }, std::chrono::seconds(60)));
    EXPECT_EQ(error->text(), QStringLiteral("Markdown preview stopped. Switch to Edit and reopen Preview."));

    page.togglePreview();  // Edit
    // The error is hidden because the preview is no longer in front, yet the page still remembers
    // it. That memory is what makes the next Preview start with a new view.
    EXPECT_FALSE(error->isVisible());
    page.togglePreview();  // Preview again: a new web view
    EXPECT_FALSE(error->isVisible());
    ASSERT_NE(page.preview(), nullptr);
    // Opening the new view set the loading flag again, so the label disappears only when that view
    // has reported.
    ASSERT_TRUE(
        ::brimvale::testing::waitUntil([&] { return !rendering->isVisible(); }, std::chrono::seconds(60)));
    // An answer to the script needs a running render process, so the heading shows that the
    // replacement works and got the session's text.
    EXPECT_EQ(previewHeading(page.preview()), QStringLiteral("Title"));
}

}  // namespace
}  // namespace brimvale
