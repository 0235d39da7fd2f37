/*
 * Drives a real editor with key clicks, clipboard text and input-method events, then compares what
 * the session holds with what the widget shows. Edits flow both ways: typed ones from the editor
 * to the session, and applyEdit() calls from the session back to the editor.
 */
#include "sharing/note/views/shared_note_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// An editor over a session without a peer, so every edit is allowed unless refused for size.
class SharedNoteEditorTest : public ::testing::Test {
protected:
    SharedNoteEditorTest()
        : store_(dir_.filePath(QStringLiteral("note.json")), QStringLiteral("here")),
          session_(store_, [] { return std::int64_t{1'700'000'000'000}; }),
          editor_(&session_) {
        editor_.resize(400, 300);
        editor_.show();
        editor_.setFocus();
    }

    // The order of these members matters: the store's file lies in the directory, the session uses
    // the store and the editor uses the session, so destruction in reverse order takes down the
    // editor first.
    QTemporaryDir dir_;
    SharedNoteStore store_;
    SharedNoteSession session_;
    SharedNoteEditor editor_;
};

TEST_F(SharedNoteEditorTest, TypingReachesTheSessionUntilTheLimit) {
    QTest::keyClicks(&editor_, QStringLiteral("# hi"));
    EXPECT_EQ(session_.document().text, QStringLiteral("# hi"));

    ASSERT_TRUE(session_.applyEdit(QString(SharedNoteStore::kTextLimit, QLatin1Char('x'))));
    editor_.moveCursor(QTextCursor::End);
    QTest::keyClick(&editor_, Qt::Key_Y);
    EXPECT_EQ(session_.document().text.size(), SharedNoteStore::kTextLimit);
    EXPECT_EQ(editor_.toPlainText().size(), SharedNoteStore::kTextLimit);
    EXPECT_EQ(session_.error(), QStringLiteral("128 KB limit reached. Original text kept."));
    QTest::keyClick(&editor_, Qt::Key_Backspace);
    EXPECT_EQ(session_.document().text.size(), SharedNoteStore::kTextLimit - 1);

    // The text is one below the limit here, so two more characters would end one above it. The
    // size stays unchanged, which shows that the paste is not cut down to the "a" that would fit.
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    editor_.pasteAtCursor();
    EXPECT_EQ(session_.document().text.size(), SharedNoteStore::kTextLimit - 1)
        << "a paste past the limit is refused whole";
}

TEST_F(SharedNoteEditorTest, TextFromElsewhereKeepsTheCaretNearAndLeavesNothingToUndo) {
    ASSERT_TRUE(session_.applyEdit(QString(500, QLatin1Char('a'))));
    QTextCursor cursor = editor_.textCursor();
    cursor.setPosition(100);
    editor_.setTextCursor(cursor);
    // The caret at 100 lies beyond the new 50 characters, so it ends at 50, the end of the text.
    ASSERT_TRUE(session_.applyEdit(QString(50, QLatin1Char('b'))));
    EXPECT_EQ(editor_.toPlainText(), QString(50, QLatin1Char('b')));
    EXPECT_EQ(editor_.textCursor().position(), 50);
    EXPECT_FALSE(editor_.document()->isUndoAvailable());
}

TEST_F(SharedNoteEditorTest, ACompositionIsHandedOverOnlyWhenCommitted) {
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("x")));
    editor_.moveCursor(QTextCursor::End);
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(&editor_, &composing);
    EXPECT_TRUE(editor_.composing());
    EXPECT_EQ(session_.document().text, QStringLiteral("x"));
    ASSERT_TRUE(session_.applyEdit(QStringLiteral("y")));  // arrives meanwhile: the view waits
    QInputMethodEvent commit;
    // The commit event has no preedit text left, which ends the composition and lets the editor
    // hand its text over.
    commit.setCommitString(QStringLiteral("你"));
    QCoreApplication::sendEvent(&editor_, &commit);
    EXPECT_FALSE(editor_.composing());
    EXPECT_TRUE(session_.document().text.endsWith(QStringLiteral("你")));
}

}  // namespace
}  // namespace brimvale
