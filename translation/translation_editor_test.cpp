/*
 * Drives the editor and its actions handle without ever showing a window. Keys go in through QTest
 * and compositions through hand-built input method events; results are read from the change
 * signal, the plain text, the cursor and the undo state. Steps within a test build on each other,
 * so their order matters.
 */
#include "translation/translation_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brimvale {
namespace {

void compose(TranslationEditor& editor, const QString& preedit) {
    // The event has a preedit but no commit string, so each call replaces the composition before
    // it: "nih" after "ni" reads "nih". sendEvent delivers at once, so the signal has been
    // recorded on return.
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(&editor, &event);
}

TEST(TranslationEditorTest, ACompositionIsPartOfTheTextAndIsCommittedOnRequest) {
    TranslationEditor editor;
    TranslationEditorActions actions;
    actions.editor = &editor;
    QSignalSpy changes(&editor, &TranslationEditor::visibleTextChanged);
    QTest::keyClicks(&editor, QStringLiteral("ab"));
    compose(editor, QStringLiteral("ni"));
    EXPECT_EQ(changes.last().first().toString(), QStringLiteral("abni"));
    compose(editor, QStringLiteral("nih"));
    EXPECT_EQ(changes.last().first().toString(), QStringLiteral("abnih"));

    // An outside change waits while the composition is open.
    editor.setBoundText(QStringLiteral("other"));
    EXPECT_EQ(editor.visibleText(), QStringLiteral("abnih"));

    // An editor that was never shown has no focus, so this takes the path where commitComposition
    // sends its own commit event.
    EXPECT_EQ(actions.commitText(), QStringLiteral("abnih"));
    EXPECT_TRUE(editor.preedit().isEmpty());
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("abnih"));
    // The same value that was held off above is applied now that no composition is open.
    editor.setBoundText(QStringLiteral("other"));
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("other"));
}

TEST(TranslationEditorTest, ClearingFromOutsideEmptiesTextAndUndo) {
    TranslationEditor editor;
    QTest::keyClicks(&editor, QStringLiteral("hello"));
    ASSERT_TRUE(editor.document()->isUndoAvailable());
    // The cursor stood at 5 after "hello" and is cut to the new length, 0.
    editor.setBoundText(QString());
    EXPECT_TRUE(editor.toPlainText().isEmpty());
    EXPECT_EQ(editor.textCursor().position(), 0);
    EXPECT_FALSE(editor.document()->isUndoAvailable());
    // A longer text keeps the insertion point where it was.
    QTest::keyClicks(&editor, QStringLiteral("abc"));
    editor.setBoundText(QStringLiteral("abcdef"));
    EXPECT_EQ(editor.textCursor().position(), 3);
}

TEST(TranslationEditorTest, PastesOncePerNewPasteRequest) {
    QGuiApplication::clipboard()->setText(QStringLiteral("xy"));
    TranslationEditor editor;
    // The first value is only recorded, whatever it is, though the clipboard already holds text.
    editor.setPasteRequest(3);
    EXPECT_TRUE(editor.toPlainText().isEmpty());
    editor.setPasteRequest(3);
    EXPECT_TRUE(editor.toPlainText().isEmpty());
    editor.setPasteRequest(4);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("xy"));
    editor.setPasteRequest(4);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("xy"));
    // One undo removes the whole paste, which also shows that pasting leaves the undo history in
    // place, unlike setBoundText.
    editor.document()->undo();
    EXPECT_TRUE(editor.toPlainText().isEmpty());
}

TEST(TranslationEditorTest, CommitTextWithoutAnEditorIsNone) {
    TranslationEditorActions actions;
    EXPECT_EQ(actions.commitText(), std::nullopt);
    {
        auto editor = std::make_unique<TranslationEditor>();
        actions.editor = editor.get();
        // An existing but empty editor answers with an empty text, which is distinct from none.
        EXPECT_EQ(actions.commitText(), QString());
    }
    // The editor died with the inner scope and the QPointer cleared itself.
    EXPECT_EQ(actions.commitText(), std::nullopt);
}

}  // namespace
}  // namespace brimvale
