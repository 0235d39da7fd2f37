/*
 * Checks that text put into a compare editor comes back with the very breaks it had, although a
 * QTextDocument only knows where its blocks end. The first tests drive the line splitter and the
 * break keeper on bare documents; the later ones type, paste, drop, compose, undo and redo through
 * a whole editor surface, or show a text view and measure it. Where a test checks reports, it sets
 * onChange before the model's text goes in, so that a report of that text would show. Checks that
 * depend on geometry first wait until the window is exposed, since places, wrapping and visible
 * numbers need a view that has been laid out.
 */
#include "diff/text_diff_editors.h"

#include "diff/text_diff_document.h"
#include "diff/text_diff_line_parts.h"
#include "diff/text_diff_prepared_document.h"
#include "tasks/editor_break_keeper.h"
#include "tasks/editor_line_breaks.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace brimvale {
namespace {

TEST(EditorLineBreaks, SplitAndJoinGiveTheTextBack) {
    // The samples cover the edges of splitting: no text at all, no break, each kind of break, two
    // breaks in a row, and a text that is nothing but one break.
    for (const QString& text :
         {QString(), QStringLiteral("a"), QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("\r\n\r\n"),
          QStringLiteral("x\u2029y\n"), QStringLiteral("\r")}) {
        const auto split = EditorLineBreaks::split(text);
        // A break separates two lines and does not close one, so even an empty text has one
        // (empty) line, and "\r\n\r\n" has three empty lines and two breaks. CR LF counts as a
        // single break.
        EXPECT_EQ(split.lines.size(), split.breaks.size() + 1);
        EXPECT_EQ(split.joined(), text) << text.toStdString();
    }
}

// One edit of an editor's document, told to two keepers as the editors tell theirs: one with the
// block of the edit's start (the compare editors), one with the position alone (the JSON editor).
// Both must give the text with the edit made and every other break as it was, and undo must give
// the text before it back.
TEST(EditorBreakKeeper, AnEditKeepsEveryOtherBreakWithOrWithoutItsBlock) {
    // `position` and `removed` count characters of the editor form, where any break is one
    // character, CR LF too. In "three lines cut to one", 10 characters from 5 on take "wo", a
    // break, "three", a break and "f"; "t" and "our" meet, and only the first CR LF and the U+2029
    // are left.
    struct Case {
        const char* name;
        QString text;
        int position;
        int removed;
        QString inserted;
        QString expected;
    };
    // Editor form of the first text: one¶two¶three¶four¶five (the ¶ at 3, 7, 13 and 18).
    const QString mixed = QStringLiteral("one\r\ntwo\rthree\nfour\u2029five");
    // The last two cases empty the line between a lone CR and a LF. Written out plainly, "\r" and
    // "\n" would then touch and read as one CR LF, losing a line, so the keeper must give the LF
    // back as CR LF: "a\r\r\nc" still has three lines.
    const Case cases[] = {
        {"a key at the start", mixed, 0, 0, "x", QStringLiteral("xone\r\ntwo\rthree\nfour\u2029five")},
        {"a key at the end", mixed, 23, 0, "x", QStringLiteral("one\r\ntwo\rthree\nfour\u2029fivex")},
        {"a key inside a line", mixed, 6, 0, "x", QStringLiteral("one\r\ntwxo\rthree\nfour\u2029five")},
        {"Return before a lone CR", mixed, 7, 0, "\n", QStringLiteral("one\r\ntwo\n\rthree\nfour\u2029five")},
        {"two lines joined", mixed, 3, 1, "", QStringLiteral("onetwo\rthree\nfour\u2029five")},
        {"three lines cut to one", mixed, 5, 10, "", QStringLiteral("one\r\ntour\u2029five")},
        {"lines replaced by two", mixed, 1, 8, "X\nY", QStringLiteral("oX\nYhree\nfour\u2029five")},
        {"the last line emptied after a CR", QStringLiteral("a\rb\nc"), 2, 1, "",
         QStringLiteral("a\r\r\nc")},
        {"a line put between a CR and a LF", QStringLiteral("a\rb\nc"), 2, 1, "\n",
         QStringLiteral("a\r\r\n\nc")},
    };
    for (const Case& c : cases) {
        for (const bool withBlock : {true, false}) {
            const std::string name = std::string(c.name) + (withBlock ? ", with its block" : ", position alone");
            QTextDocument document;
            // The editors' kind: a document without a layout tells no changes.
            document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
            // The breaks are taken from the split before the document sees the text; in the
            // document each of them becomes the same block end, and their kinds could not be read
            // back.
            const auto split = EditorLineBreaks::split(c.text);
            document.setPlainText(EditorBreakKeeper::editorForm(split));
            EditorBreakKeeper keeper;
            keeper.reset(document.toRawText(), split.breaks);
            ASSERT_EQ(keeper.text(), c.text) << name;
            // contentsChange comes while the edit is being made, so the keeper knows where the
            // edit began before documentChanged hands it the new raw text. Undo raises the signal
            // as well, so the same connection serves the way back.
            QObject::connect(&document, &QTextDocument::contentsChange, [&](int position, int, int) {
                if (withBlock) {
                    keeper.noteEditStart(position, document.findBlock(position).blockNumber());
                } else {
                    keeper.noteEditStart(position);
                }
            });
            QTextCursor cursor(&document);
            cursor.setPosition(c.position);
            // Moving with KeepAnchor selects the removed stretch, and insertText then replaces it
            // in a single undo step; this is why one undo() below is enough. With an empty
            // `inserted` the selection is just deleted.
            cursor.setPosition(c.position + c.removed, QTextCursor::KeepAnchor);
            cursor.insertText(c.inserted);
            keeper.documentChanged(document.toRawText());
            EXPECT_EQ(keeper.text(), c.expected) << name;
            // One break for each block but the last. If the two counts drifted apart, every break
            // after the edit would be put at the wrong line.
            EXPECT_EQ(static_cast<int>(keeper.breakCount()), document.blockCount() - 1) << name;
            document.undo();
            keeper.documentChanged(document.toRawText());
            // The kinds must return too, not only the characters: a LF that was given back as CR
            // LF after the edit is a plain LF again once the line before it has its text.
            EXPECT_EQ(keeper.text(), c.text) << name << ", undone";
        }
    }
}

// A long line held in parts: a key in one part keeps the line whole and the breaks after it.
TEST(EditorBreakKeeper, AKeyInAPartOfALongLineKeepsTheLineWhole) {
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(QStringLiteral("ab\ncd\nef"));
    EditorBreakKeeper keeper;
    // One letter for each block end: here "e" marks an end that is no break in the text, only a
    // cut between two parts of a line, and "c" marks a CR LF. Three blocks therefore read as two
    // lines, "abcd" and "ef".
    keeper.reset(document.toRawText(), EditorBreakLetters("ec"));
    ASSERT_EQ(keeper.text(), QStringLiteral("abcd\r\nef"));
    EXPECT_TRUE(keeper.continuesLine(0));
    EXPECT_FALSE(keeper.continuesLine(1));
    QObject::connect(&document, &QTextDocument::contentsChange, [&](int position, int, int) {
        keeper.noteEditStart(position, document.findBlock(position).blockNumber());
    });
    QTextCursor cursor(&document);
    // The cut between the parts takes a place in the document though none in the text: a, b, cut,
    // c, d are 0 to 4, so 4 lies between "c" and "d" in the second part.
    cursor.setPosition(4);
    cursor.insertText(QStringLiteral("x"));
    keeper.documentChanged(document.toRawText());
    EXPECT_EQ(keeper.text(), QStringLiteral("abcxd\r\nef"));
    // Now a key in the first part, ahead of the cut. The cut must move along with the text after
    // it and stay a cut, not turn into a break.
    cursor.setPosition(0);
    cursor.insertText(QStringLiteral("y"));
    keeper.documentChanged(document.toRawText());
    EXPECT_EQ(keeper.text(), QStringLiteral("yabcxd\r\nef"));
    EXPECT_TRUE(keeper.hasLineParts());
}

TEST(TextDiffEditorSurface, KeepsEveryBreakKindWhileTheUserTypes) {
    TextDiffEditorSurface surface(QStringLiteral("textDiffOriginalEditor"));
    QStringList reported;
    surface.onChange = [&reported](const QString& text) { reported << text; };
    surface.update(QStringLiteral("one\r\ntwo\rthree\nfour"));
    EXPECT_TRUE(reported.isEmpty()) << "text from the model is not reported back";
    EXPECT_EQ(surface.textView()->document()->blockCount(), 4);

    // Block 1 is "two", which ends in a lone CR; a key at its end is right beside a break that has
    // to stay as it is.
    QTextCursor cursor(surface.textView()->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    surface.textView()->setTextCursor(cursor);
    QTest::keyClicks(surface.textView(), "!");
    // One key gives exactly one report; the checks after this read just the last one.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.last(), QStringLiteral("one\r\ntwo!\rthree\nfour"));

    QTest::keyClick(surface.textView(), Qt::Key_Return);
    // The typed break goes in ahead of the CR that ended the line. "\n\r" is two breaks, not one,
    // so nothing has to be changed to keep the new empty line.
    EXPECT_EQ(reported.last(), QStringLiteral("one\r\ntwo!\n\rthree\nfour"));
    QTest::keyClick(surface.textView(), Qt::Key_Backspace);
    // Backspace takes out the line feed just typed and leaves the CR, although both are the same
    // kind of block end to the document.
    EXPECT_EQ(reported.last(), QStringLiteral("one\r\ntwo!\rthree\nfour"));
}

// Text that comes in at the caret keeps its CR LF and lone CR whichever way it comes, so the next
// comparison shows no line-ending change the text never had.
TEST(TextDiffEditorSurface, PastedMiddleClickedAndDroppedTextKeepsItsBreaks) {
    // The text ends in a break of its own, so the CR LF that already ended the first line follows
    // it directly and makes an empty line. A break dropped or merged at the seam would show in the
    // comparison.
    const QString incoming = QStringLiteral("x\r\ny\rz\r\n");
    // Each way puts `incoming` at `point`, the end of the first line.
    using Way = std::function<void(TextDiffTextView*, QPoint)>;
    const std::pair<const char*, Way> ways[] = {
        {"Ctrl+V",
         [&](TextDiffTextView* view, QPoint) {
             QApplication::clipboard()->setText(incoming);
             QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
         }},
        {"middle click",
         [&](TextDiffTextView* view, QPoint point) {
             // Middle click pastes the selection clipboard, which exists only on some platforms,
             // such as X11. ASSERT returns from this lambda alone, so the checks after the call
             // still run and fail too.
             ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
             QApplication::clipboard()->setText(incoming, QClipboard::Selection);
             QTest::mouseClick(view->viewport(), Qt::MiddleButton, {}, point);
         }},
        {"drop",
         [&](TextDiffTextView* view, QPoint point) {
             QMimeData data;
             data.setText(incoming);
             // As a drag from another program arrives: enter, move, drop.
             QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
             // The events go to the viewport, since that is the widget of a scroll area that
             // receives the mouse and drags; `point` is in its coordinates.
             QApplication::sendEvent(view->viewport(), &enter);
             QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(view->viewport(), &move);
             QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, {});
             QApplication::sendEvent(view->viewport(), &drop);
         }},
    };
    for (const auto& [name, way] : ways) {
        // Each way has its own window and surface, so the undo steps and the clipboard text of one
        // way cannot pass for the result of another.
        QWidget window;
        window.resize(400, 300);
        TextDiffEditorSurface surface(QStringLiteral("e"));
        surface.attach(&window);
        QString last;
        surface.onChange = [&last](const QString& text) { last = text; };
        surface.update(QStringLiteral("a\r\nb\rc"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        TextDiffTextView* view = surface.textView();
        view->setFocus();
        QTextCursor cursor(view->document()->firstBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        view->setTextCursor(cursor);
        // cursorRect is in viewport coordinates and needs the laid-out, shown view. The caret
        // already stands at this point, so the click and the drop land where Ctrl+V inserts.
        way(view, view->cursorRect(cursor).center());
        const QString expected = QStringLiteral("a") + incoming + QStringLiteral("\r\nb\rc");
        EXPECT_EQ(last, expected) << name;
        EXPECT_EQ(surface.text(), expected) << name;
        // A single undo must take out all the incoming lines at once, and redo must bring back
        // their CR LF and lone CR, which the document's own history does not hold.
        view->undo();
        EXPECT_EQ(last, QStringLiteral("a\r\nb\rc")) << name;
        view->redo();
        EXPECT_EQ(last, expected) << name;
    }
}

TEST(TextDiffEditorSurface, ALineFeedNeverJoinsALoneCarriageReturn) {
    TextDiffEditorSurface surface(QStringLiteral("e"));
    QString last;
    surface.onChange = [&last](const QString& text) { last = text; };
    surface.update(QStringLiteral("a\rx\nb"));
    QTextCursor cursor(surface.textView()->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    surface.textView()->setTextCursor(cursor);
    // Deletes "x", the whole of the second line, which leaves an empty line between a lone CR and
    // a LF.
    QTest::keyClick(surface.textView(), Qt::Key_Backspace);
    EXPECT_EQ(last, QStringLiteral("a\r\r\nb")) << "three lines in the editor stay three lines";
    // The model's parser has to count the same lines as the editor has blocks; "a\r\nb" would give
    // it two lines against three.
    EXPECT_EQ(TextDiffDocument::parsing(last).lines.size(), 3U);
}

TEST(TextDiffEditorSurface, AppliedTextKeepsTheCaretAndLeavesNothingToUndo) {
    TextDiffEditorSurface surface(QStringLiteral("e"));
    surface.update(QStringLiteral("abcdef"));
    QTextCursor cursor = surface.textView()->textCursor();
    cursor.setPosition(5);
    surface.textView()->setTextCursor(cursor);
    surface.update(QStringLiteral("abc"));
    // The caret was at 5 and the new text has only 3 characters, so it goes to the end instead of
    // to a place that is not there.
    EXPECT_EQ(surface.textView()->textCursor().position(), 3);
    // The model's text goes in outside the undo history; otherwise Ctrl+Z could bring back a text
    // the model has already replaced.
    EXPECT_FALSE(surface.textView()->document()->isUndoAvailable());
}

TEST(TextDiffEditorSurface, ReplacingAllTextIsOneUndoableStepThatReachesTheOwner) {
    TextDiffEditorSurface surface(QStringLiteral("e"));
    QString last;
    surface.onChange = [&last](const QString& text) { last = text; };
    surface.update(QStringLiteral("before\r\n"));
    surface.replaceAllText(QStringLiteral("pasted\r\ntext"));
    EXPECT_EQ(last, QStringLiteral("pasted\r\ntext"));
    // Here the replacement comes from the user's side, so unlike update() it is reported and can
    // be undone, the CR LF at the end of the old text included.
    surface.textView()->undo();
    EXPECT_EQ(last, QStringLiteral("before\r\n"));
}

TEST(TextDiffEditorSurface, UndoAndRedoKeepEachStateOwnLineBreaks) {
    // Pasting, undoing and redoing must never show line-ending differences the texts never had.
    struct Case {
        QString model;
        QString pasted;
    };
    // In each pair the two texts differ in their kinds of break and in their number of lines, so
    // breaks kept from the wrong state cannot give the expected text by chance.
    const Case cases[] = {
        {QStringLiteral("a\r\nb\r\nc"), QStringLiteral("x\ry\rz\r")},
        {QStringLiteral("one\rtwo\n"), QStringLiteral("1\r\n2\r\n\r\n3")},
        {QStringLiteral("lf\nonly\n"), QStringLiteral("cr\r\r\nmixed\n")},
    };
    for (const Case& c : cases) {
        TextDiffEditorSurface surface(QStringLiteral("e"));
        QString last;
        surface.onChange = [&last](const QString& text) { last = text; };
        surface.update(c.model);
        surface.replaceAllText(c.pasted);
        EXPECT_EQ(last, c.pasted);
        // The key goes after the last break of the pasted text. For "x\ry\rz\r" that is an empty
        // fourth line, and the CR before it must stay alone.
        QTextCursor end = surface.textView()->textCursor();
        end.movePosition(QTextCursor::End);
        surface.textView()->setTextCursor(end);
        QTest::keyClicks(surface.textView(), "!");
        EXPECT_EQ(last, c.pasted + QStringLiteral("!"));
        // The history holds two steps, the replacement and the key. The second round walks them
        // again, to show that going back and forth does not use up or overwrite the breaks kept
        // for a state.
        for (int round = 0; round < 2; ++round) {
            surface.textView()->undo();
            EXPECT_EQ(last, c.pasted) << round;
            surface.textView()->undo();
            EXPECT_EQ(last, c.model) << round;
            EXPECT_EQ(surface.text(), c.model);
            surface.textView()->redo();
            EXPECT_EQ(last, c.pasted) << round;
            surface.textView()->redo();
            EXPECT_EQ(last, c.pasted + QStringLiteral("!")) << round;
        }
    }
}

TEST(TextDiffEditorSurface, TheModelSeesTextWhileItIsComposed) {
    TextDiffEditorSurface surface(QStringLiteral("e"));
    QStringList reported;
    surface.onChange = [&reported](const QString& text) { reported << text; };
    surface.update(QStringLiteral("ab\r\ncd"));
    QTextCursor cursor(surface.textView()->document()->findBlockByNumber(1));
    // One character into "cd", so that the composition opens between "c" and "d" and its place in
    // the reported text can be seen.
    cursor.setPosition(cursor.position() + 1);
    surface.textView()->setTextCursor(cursor);

    // The composed text is a preedit: Qt shows it in the block's layout and does not put it in the
    // document. The report must therefore add it at the caret; the document alone would still give
    // "cd".
    QInputMethodEvent composing(QStringLiteral("\u306B"), {});
    QApplication::sendEvent(surface.textView(), &composing);
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.last(), QStringLiteral("ab\r\nc\u306Bd"));
    QInputMethodEvent longer(QStringLiteral("\u306B\u307B"), {});
    QApplication::sendEvent(surface.textView(), &longer);
    EXPECT_EQ(reported.last(), QStringLiteral("ab\r\nc\u306B\u307Bd"));

    // An event with a commit string and no preedit ends the composition, and the committed text
    // replaces the composed one for good.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("\u65E5\u672C"));
    QApplication::sendEvent(surface.textView(), &committed);
    EXPECT_FALSE(surface.textView()->hasMarkedText());
    EXPECT_EQ(reported.last(), QStringLiteral("ab\r\nc\u65E5\u672Cd"));

    QInputMethodEvent again(QStringLiteral("x"), {});
    QApplication::sendEvent(surface.textView(), &again);
    EXPECT_EQ(reported.last(), QStringLiteral("ab\r\nc\u65E5\u672Cxd"));
    // With neither preedit nor commit string the event cancels the composition. The report must go
    // back to the text without "x", or the model would keep a letter that the editor no longer
    // has.
    QInputMethodEvent cancelled;
    QApplication::sendEvent(surface.textView(), &cancelled);
    EXPECT_EQ(reported.last(), QStringLiteral("ab\r\nc\u65E5\u672Cd")) << "a cancelled composition leaves";
}

TEST(TextDiffEditorSurface, ModelTextWaitsWhileACompositionIsOpen) {
    TextDiffEditorSurface surface(QStringLiteral("e"));
    QStringList reported;
    surface.onChange = [&reported](const QString& text) { reported << text; };
    surface.update(QStringLiteral("start"));
    QTextCursor end = surface.textView()->textCursor();
    end.movePosition(QTextCursor::End);
    surface.textView()->setTextCursor(end);

    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QApplication::sendEvent(surface.textView(), &composing);
    EXPECT_TRUE(surface.textView()->hasMarkedText());
    // Replacing the document now would pull the text out from under the input method, so the offer
    // is held in pendingText() and the editor stays as it is.
    surface.update(QStringLiteral("from model"));
    EXPECT_EQ(surface.pendingText(), QStringLiteral("from model"));

    // The end of the composition lets the held text in. It replaces all that stood there, the
    // composed "ka" too, and counts as the model's text: syncedText() equals it and it is not
    // reported.
    surface.textView()->unmarkText();
    EXPECT_FALSE(surface.textView()->hasMarkedText());
    EXPECT_EQ(surface.text(), QStringLiteral("from model"));
    EXPECT_EQ(surface.syncedText(), QStringLiteral("from model"));
    EXPECT_FALSE(reported.contains(QStringLiteral("from model")));
}

TEST(TextDiffEditorSurface, RevealsALineOnceTheEditorIsOnScreen) {
    TextDiffEditorSurface surface(QStringLiteral("e"));
    surface.update(QStringLiteral("first\r\nsecond\r\nthird"));
    struct Case {
        int asked;
        QString selected;
    };
    QWidget window;
    window.resize(400, 300);
    // A line number outside the text goes to the nearest line: 0 selects the first line and 99 the
    // third, the last one.
    for (const auto& c : {Case{0, "first"}, Case{1, "first"}, Case{2, "second"}, Case{99, "third"}}) {
        surface.pendingReveal = c.asked;
        if (!window.isVisible()) {
            // A request that cannot be met yet is refused but kept. Showing the window then has to
            // carry it out without a second call; qWait(0) lets the queued events run first.
            EXPECT_FALSE(surface.revealPendingLine()) << "not on screen yet";
            surface.attach(&window);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(0);
        } else {
            EXPECT_TRUE(surface.revealPendingLine());
        }
        EXPECT_FALSE(surface.pendingReveal);
        EXPECT_EQ(surface.textView()->textCursor().selectedText(), c.selected) << c.asked;
    }
}

// A line of more than some thousands of characters is shown in parts, one block each (Qt lays a
// block out whole: a 10 MB line held the window for seconds), numbered once, and comes back whole
// through typing and undo; a part never starts inside a character.
TEST(TextDiffEditorSurface, ALongLineIsShownInPartsAndComesBackWhole) {
    QString line;
    // The line is a little over three times the part length, so it needs four parts.
    for (int i = 0; line.size() < 3 * kEditorPartLength + 100; ++i) {
        line += QChar(u'a' + i % 26);
        // The character takes two UTF-16 units, the first of them the last that would fit in the
        // first part. A cut at exactly kEditorPartLength would split the pair, so that part has to
        // end one unit early.
        if (line.size() == kEditorPartLength - 1) {
            // Across the first part's end.
            line += QString::fromUtf8("\xF0\x9F\x98\x80");
        }
    }
    const QString text = QStringLiteral("first\r\n") + line + QStringLiteral("\r\nlast");
    TextDiffEditorSurface surface(QStringLiteral("e"));
    QStringList reported;
    surface.onChange = [&reported](const QString& typed) { reported << typed; };
    surface.update(text);
    EXPECT_EQ(surface.text(), text);
    QTextDocument* document = surface.textView()->document();
    // "first", four parts of the long line, and "last".
    EXPECT_EQ(document->blockCount(), 6);
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.text().size(), kEditorPartLength);
        EXPECT_FALSE(!block.text().isEmpty() && block.text()[0].isLowSurrogate()) << block.blockNumber();
    }

    QWidget window;
    window.resize(500, 300);
    surface.attach(&window);
    surface.textView()->setLineWrapMode(QPlainTextEdit::NoWrap);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(surface.textView()->visibleLineNumbers(), (QList<int>{1, 2, 3}));
    surface.pendingReveal = 2;
    ASSERT_TRUE(surface.revealPendingLine());
    // selectedText() puts U+2029 between blocks, so the selection over four parts holds three of
    // them; without them it must be the line itself.
    EXPECT_EQ(surface.textView()->textCursor().selectedText().remove(QChar(0x2029)), line);
    surface.pendingReveal = 3;
    ASSERT_TRUE(surface.revealPendingLine());
    EXPECT_EQ(surface.textView()->textCursor().selectedText(), QStringLiteral("last"));

    // Typed at the end of the first part, the letter lands inside the one line.
    const QTextBlock part = document->findBlockByNumber(1);
    // `at` is the place in the text: "first\r\n" is 7 units long, the CR LF counting as two, and
    // the first part follows directly.
    const qsizetype at = 7 + part.text().size();
    QTextCursor cursor(part);
    cursor.movePosition(QTextCursor::EndOfBlock);
    surface.textView()->setTextCursor(cursor);
    surface.textView()->setFocus();
    QTest::keyClick(surface.textView(), '!');
    ASSERT_FALSE(reported.isEmpty());
    // Finds the first place where the reported text leaves the expected one, since two texts this
    // long are of no use in a failure message.
    const auto where = [&](const QString& got) {
        const auto differs = std::mismatch(got.begin(), got.end(), text.begin(), text.end());
        return "first difference at " + std::to_string(differs.first - got.begin()) + " of " +
               std::to_string(got.size()) + " against " + std::to_string(text.size());
    };
    EXPECT_EQ(reported.last(), text.left(at) + QLatin1Char('!') + text.mid(at)) << where(reported.last());
    QTest::keyClick(surface.textView(), Qt::Key_Z, Qt::ControlModifier);
    // The comparison is made inside EXPECT_TRUE so that a failure prints only the place, not both
    // texts whole.
    EXPECT_TRUE(reported.last() == text) << where(reported.last());
    EXPECT_TRUE(surface.text() == text) << where(surface.text());
}

TEST(TextDiffTextView, NumbersEveryLogicalLineOnce) {
    TextDiffTextView view;
    view.resize(200, 400);
    view.setPlainText(QStringLiteral("short\n") + QString(60, u'x') + QStringLiteral("\nlast\n"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // However many rows the sixty letters wrap into, they have one number; the 4 belongs to the
    // empty line after the last break.
    EXPECT_EQ(view.visibleLineNumbers(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(view.rulerThickness(), TextDiffTextView::kRulerThickness);
}

// A line of words wraps to the editor's width at first and after every change of it, in a text
// short enough for the base to lay out again at once and in one long enough to be laid out as it
// is measured, set in the editor or taken as a document made elsewhere; so does a line typed
// after the change.
TEST(TextDiffTextView, LinesWrapAtTheWidthOfTheLastResize) {
    QString words;
    for (int i = 0; i < 60; ++i) {
        words += QStringLiteral("word%1 ").arg(i);
    }
    struct Case {
        int shortLines;
        bool taken;
    };
    // One line above kRewrapLazilyAbove is the shortest text that takes the lazy path, and 3 lines
    // stay well on the other side.
    for (const Case each : {Case{3, false}, Case{TextDiffTextView::kRewrapLazilyAbove + 1, false},
                            Case{TextDiffTextView::kRewrapLazilyAbove + 1, true}}) {
        SCOPED_TRACE(::testing::Message() << each.shortLines << (each.taken ? " lines, taken" : " lines"));
        const QString content =
            words + QStringLiteral("\n") + QStringLiteral("ab\n").repeated(each.shortLines);
        TextDiffEditorSurface surface(QStringLiteral("wrapping"));
        TextDiffTextView& view = *surface.textView();
        view.resize(700, 300);
        // Shown first, so that the text is laid out at the width the editor has then.
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        if (each.taken) {
            std::shared_ptr<TextDiffPreparedDocument> prepared =
                TextDiffPreparedDocument::make(content, view.font());
            // exchange gives the document out once and leaves null behind, so the ASSERT after
            // update() proves that the surface did ask for it and take it.
            surface.takePrepared = [&prepared](const QString&) { return std::exchange(prepared, nullptr); };
            surface.update(content);
            ASSERT_EQ(prepared, nullptr);
        } else {
            view.setPlainText(content);
        }
        // Read only now, since taking a prepared document puts another document in the view; a
        // pointer from before would not be the one on show.
        QTextDocument* document = view.document();
        // The lines Qt's own layout makes of `text` at the view's width.
        const auto linesAtWidth = [&](const QString& text) {
            QTextLayout reference(text, document->defaultFont());
            reference.setTextOption(document->defaultTextOption());
            reference.beginLayout();
            int lines = 0;
            for (QTextLine line = reference.createLine(); line.isValid(); line = reference.createLine()) {
                // The document margin lies on both sides of the text, so the room for a line is
                // the viewport's width less twice the margin.
                line.setLineWidth(view.viewport()->width() - 2 * document->documentMargin());
                ++lines;
            }
            reference.endLayout();
            return lines;
        };
        const auto wrapsRight = [&](int number) {
            const QTextBlock block = document->findBlockByNumber(number);
            // Asking for the rectangle makes the layout lay this block out if it has not done so
            // since the resize; without it the line count could be that of the old width.
            document->documentLayout()->blockBoundingRect(block);
            // The block's layout and the block each keep a line count, and both must be right: the
            // first is what is drawn, the second what the document adds up its lines from.
            return block.layout()->lineCount() == linesAtWidth(block.text()) &&
                   block.lineCount() == linesAtWidth(block.text());
        };
        EXPECT_TRUE(wrapsRight(0)) << document->firstBlock().layout()->lineCount() << " lines, Qt makes "
                                   << linesAtWidth(words);
        // First narrower than the 700 of the start, then wider, then between the two, so the lines
        // have to be broken anew both into more rows and into fewer.
        for (const int width : {300, 900, 420}) {
            view.resize(width, 300);
            EXPECT_TRUE(wrapsRight(0)) << width << ": " << document->firstBlock().layout()->lineCount()
                                       << " lines, Qt makes " << linesAtWidth(words);
        }
        // Block 1 was a short "ab" and is edited after the last resize, so its new rows must
        // follow the width of 420 and not an earlier one.
        QTextCursor cursor(document->findBlockByNumber(1));
        cursor.insertText(words);
        EXPECT_TRUE(wrapsRight(1)) << document->findBlockByNumber(1).layout()->lineCount()
                                   << " lines, Qt makes "
                                   << linesAtWidth(document->findBlockByNumber(1).text());
        // Makes sure that the words do wrap at the last width; if they fitted in one row, the
        // checks above would hold whatever the width.
        EXPECT_GT(linesAtWidth(words), 2);
    }
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST(TextDiffTextView, RulerWidensForWideNumbersAndAReplacedTextResetsIt) {
    TextDiffEditorSurface surface(QStringLiteral("e"));
    QString text;
    for (int i = 0; i < 20'000; ++i) {
        text += QStringLiteral("x\n");
    }
    surface.update(text);
    TextDiffTextView* view = surface.textView();
    view->resize(300, 200);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // The text has 20,001 lines, but the view is at its top, where the numbers are short: the
    // ruler follows the numbers on show, not the length of the text.
    EXPECT_EQ(view->rulerThickness(), TextDiffTextView::kRulerThickness);
    view->moveCursor(QTextCursor::End);
    view->ensureCursorVisible();
    // The widening may come only after events have run, so the test waits for it instead of
    // reading the thickness at once.
    ASSERT_TRUE(
        testing::waitUntil([&] { return view->rulerThickness() > TextDiffTextView::kRulerThickness; }));
    // The last line is the empty one after the 20,000th break, and it has a number of its own.
    EXPECT_TRUE(view->visibleLineNumbers().contains(20'001));
    surface.update(QStringLiteral("short"));
    // No waiting here: by the time update() returns, the ruler must already be back at its usual
    // thickness.
    EXPECT_EQ(view->rulerThickness(), TextDiffTextView::kRulerThickness);
}

}  // namespace
}  // namespace brimvale
