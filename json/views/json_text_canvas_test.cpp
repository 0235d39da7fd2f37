/*
 * Checks the line table by itself, then drives a real formatter page with texts too large for its
 * small editor. In the page tests text goes through the clipboard into the model, the test waits
 * until validation settles, and then compares strings, selections, line numbers and the count of
 * pieces laid out. String data pointers are compared where sharing matters, since equal contents
 * would not show that no copy was made.
 */
#include "json/views/json_text_canvas.h"

#include "json/views/json_formatter_view.h"
#include "json/views/json_output_pane.h"
#include "json/views/json_output_view.h"
#include "json/views/json_page_controls.h"
#include "json/views/json_source_editor.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/shown_window.h"
#include "testing/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace brimvale {
namespace {

using testing::waitUntil;
using Case = JSONFormatterModel::Status::Case;

// ---- Line index ----------------------------------------------------------------------------------

TEST(JSONLineIndexTest, FindsLinesAfterEveryKindOfBreak) {
    // A start is the offset of a line's first unit, so even an empty text has the one start 0, and
    // a break at the end opens an empty last line. CR LF counts once, hence 3 for the letter after
    // it. U+2028 and U+2029 start no line.
    const std::pair<QString, std::vector<qsizetype>> cases[] = {
        {QString(), {0}},
        {QStringLiteral("a\nb"), {0, 2}},
        {QStringLiteral("a\r\nb"), {0, 3}},
        {QStringLiteral("a\rb"), {0, 2}},
        {QStringLiteral("a\n"), {0, 2}},
        {QStringLiteral("a\r"), {0, 2}},
        {QStringLiteral("\u2028a\u2029"), {0}},
    };
    for (const auto& [text, starts] : cases) {
        EXPECT_EQ(JSONLineIndex(text).starts(), starts) << text.toStdString();
    }
}

// Edits at random places, of random breaks and letters, keep the table equal to a fresh scan.
TEST(JSONLineIndexTest, AnEditRescansOnlyWhatItTouchedAndAgreesWithAFullScan) {
    // A fixed seed makes each run try the same edits, so the round printed on a failure leads back
    // to the same text.
    std::mt19937 random(57);
    // Four of the six units are breaks, so CR LF pairs are often formed and split next to the
    // edit.
    const QString alphabet = QStringLiteral("ab\n\r\r\n");
    QString text = QStringLiteral("one\ntwo\r\nthree\rfour\n");
    JSONLineIndex index(text);
    for (int round = 0; round < 3000; ++round) {
        // One more than the size, so an edit can fall at the very end, and an emptied text never
        // means a division by zero.
        const auto location = static_cast<qsizetype>(random() % static_cast<unsigned>(text.size() + 1));
        const auto removed = std::min<qsizetype>(text.size() - location, random() % 3);
        QString inserted;
        for (unsigned i = random() % 3; i > 0; --i) {
            inserted += alphabet.at(static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size())));
        }
        // The index reads the text as it is after the edit, so the replacement must come first.
        // The last argument below is the net growth: two units put in place of one give 1, and
        // later starts move by that much.
        text.replace(location, removed, inserted);
        index.edited(text, location, inserted.size(), inserted.size() - removed);
        ASSERT_EQ(index.starts(), JSONLineIndex(text).starts()) << "round " << round;
    }
    // Starts read where they are are copied at the first edit; the owner's stay as they were.
    const std::vector<qsizetype> owned = JSONLineIndex(QStringLiteral("a\nb\nc")).starts();
    JSONLineIndex shared;
    shared.share(&owned);
    EXPECT_EQ(&shared.starts(), &owned);
    // The line feed put in at 2 opens a line at 3 and moves the old start 4 to 5, while the starts
    // before it stay.
    QString edited = QStringLiteral("a\n\nb\nc");
    shared.edited(edited, 2, 1, 1);
    EXPECT_EQ(shared.starts(), (std::vector<qsizetype>{0, 2, 3, 5}));
    EXPECT_EQ(owned, (std::vector<qsizetype>{0, 2, 4}));
    // A line feed typed after a lone carriage return makes one break of the two.
    QString joined = QStringLiteral("a\rb");
    JSONLineIndex lines(joined);
    // Before the insertion b starts line two at 2. Afterwards 2 lies between CR and LF, so the
    // start at the edit's own location has to go and 3 takes its place.
    joined.insert(2, u'\n');
    lines.edited(joined, 2, 1, 1);
    EXPECT_EQ(lines.starts(), (std::vector<qsizetype>{0, 3}));
}

// ---- The page with a large text ------------------------------------------------------------------

// A document of `records` lines, each an object, about 120 units a line.
QString largeDocument(int records) {
    // Record i stands on line i + 1. At least one record is needed for the closing bracket to be
    // written.
    QString text = QStringLiteral("[");
    for (int i = 0; i < records; ++i) {
        // The first arg() fills all three %1 markers with the record's number, which makes each
        // name unique; the second fills the score, 0 to 999.
        text += QStringLiteral("{\"id\":%1,\"name\":\"item %1 caf\u00e9\",\"tags\":[\"alpha\",\"beta\"],"
                               "\"owner\":{\"email\":\"user%1@example.org\",\"score\":%2}}")
                    .arg(i)
                    .arg(i % 1000);
        text += i + 1 < records ? QStringLiteral(",\n") : QStringLiteral("]");
    }
    return text;
}

// A shown page with its model. The model is declared first because the view is built on its
// address, and members are destroyed in reverse order, so the view goes before the model it points
// to.
struct LargePage {
    JSONFormatterModel model{std::chrono::milliseconds(10)};
    JSONFormatterView view{&model};

    LargePage() {
        view.resize(1024, 700);
        view.show();
        view.activateWindow();
        // Key clicks and hasFocus() depend on an active window. EXPECT is used because a fatal
        // ASSERT returns from its function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view, testing::kWindowSystemPatienceMs));
    }
    bool settledOn(Case state) const { return !model.isValidating() && model.status().state == state; }
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::mouseClick(view.findChild<QAbstractButton*>(QStringLiteral("jsonFormatterPaste")), Qt::LeftButton);
    }
    JSONTextCanvas* editor() const { return view.editor()->canvas(); }
    JSONTextCanvas* output() const { return view.outputPane()->textOutput()->canvas(); }
};

TEST(JSONTextCanvasTest, ALargeTextIsSharedWithTheModelAndOnlyWhatIsOnScreenIsLaidOut) {
    LargePage page;
    const QString text = largeDocument(30'000);
    page.paste(text);
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }, std::chrono::seconds(60)));
    ASSERT_TRUE(page.view.editor()->showsLargeText());
    EXPECT_FALSE(page.view.editor()->textView()->isVisible());
    ASSERT_TRUE(page.editor()->isVisible());
    // The editor holds the model's string itself, not a document built from a copy of it.
    EXPECT_EQ(page.editor()->text().constData(), page.model.text().constData());
    EXPECT_EQ(page.view.editor()->text(), text);
    // repaint() paints before it returns, so the count read next comes from this paint. The bounds
    // are loose, yet 60 is far below the 30,000 lines of the text.
    page.editor()->repaint();
    EXPECT_GT(page.editor()->piecesLaidOutInLastPaint(), 10);
    EXPECT_LT(page.editor()->piecesLaidOutInLastPaint(), 60);
    EXPECT_EQ(page.editor()->visibleNumbers().front(), 1);

    // The Text view shows the model's output string, laid out as far as the screen goes.
    page.model.setMode(JSONFormatterModel::Mode::text);
    ASSERT_TRUE(waitUntil([&] { return page.output()->isVisible(); }));
    const auto output = page.model.output();
    EXPECT_EQ(page.output()->text().constData(), output->formatted().text.constData());
    EXPECT_EQ(page.output()->lines().count(), static_cast<qsizetype>(output->formatted().text.count(u'\n') + 1));
    page.output()->repaint();
    EXPECT_LT(page.output()->piecesLaidOutInLastPaint(), 60);
    testing::keepScreenshot(page.view.grab().toImage(), QStringLiteral("json-large-text"));
    // The window's smallest size leaves the page about 660 by 560.
    ASSERT_TRUE(testing::resizeShownWindow(page.view, {660, 560}));
    QApplication::processEvents();
    testing::keepScreenshot(page.view.grab().toImage(), QStringLiteral("json-large-text-small"));
    ASSERT_TRUE(testing::resizeShownWindow(page.view, {1024, 700}));
    QApplication::processEvents();

    // The reader's place survives a new output for the same text.
    page.output()->setFirstVisiblePiece(5000);
    JSONFormatOptions options = page.model.options();
    options.indent = JSONIndentStyle::fourSpaces;
    page.model.setOptions(options);
    ASSERT_TRUE(waitUntil([&] { return page.model.output() != output && !page.model.isValidating(); }));
    QApplication::processEvents();
    // Shows that the canvas has moved on to the new string; without this, the unchanged first
    // piece below could just mean that the old text was still there.
    EXPECT_EQ(page.output()->text().constData(), page.model.output()->formatted().text.constData());
    EXPECT_EQ(page.output()->firstVisiblePiece(), 5000);
}

TEST(JSONTextCanvasTest, TypingMarksGoesToTheErrorAndUndoesInALargeText) {
    LargePage page;
    const QString text = largeDocument(20'000);
    page.paste(text);
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }, std::chrono::seconds(60)));
    auto* editor = page.editor();
    // A letter typed on line 15,000 breaks the document there.
    const qsizetype line = 15'000;
    const qsizetype at = editor->lines().starts()[line - 1];
    editor->setFocus();
    // An empty selection, so the key inserts a letter and replaces nothing.
    editor->select(at, at);
    QTest::keyClick(editor, Qt::Key_X);
    EXPECT_EQ(page.model.text().size(), text.size() + 1);
    EXPECT_EQ(page.model.text().at(at), u'x');
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::invalid); }, std::chrono::seconds(60)));
    ASSERT_TRUE(page.view.editor()->shownMark().has_value());
    EXPECT_EQ(page.view.editor()->lineOfTextPosition(page.view.editor()->shownMark()->first), line);

    // "Go to Error" selects the error's range and scrolls it into the middle.
    QTest::mouseClick(page.view.findChild<QAbstractButton*>(QStringLiteral("jsonFormatterGoToError")), Qt::LeftButton);
    const auto& error = *page.model.status().error;
    EXPECT_EQ(editor->selection(),
              std::pair(static_cast<qsizetype>(error.utf16Location), static_cast<qsizetype>(error.utf16Location + error.utf16Length)));
    EXPECT_TRUE(editor->hasFocus());
    editor->repaint();
    EXPECT_TRUE(editor->visibleNumbers().contains(static_cast<int>(line)));
    EXPECT_TRUE(page.view.editor()->flashedRange().has_value());
    testing::keepScreenshot(page.view.grab().toImage(), QStringLiteral("json-large-error"));

    // Undo takes the letter back, and then the paste: the page is blank again.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page.model.text(), text);
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }, std::chrono::seconds(60)));
    // The paste was itself recorded as an undo step over the empty text, so a second undo empties
    // the page. The redo after it brings the pasted text back for the search below.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page.model.text(), QString());
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page.model.text(), text);
    // Ctrl+F finds in the large text too, around its end, and Escape gives the focus back.
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(editor->findField()->isVisible());
    EXPECT_TRUE(editor->findField()->hasFocus());
    // Capitals test that case is ignored. The space at the end keeps the match to the whole
    // number.
    QTest::keyClicks(editor->findField(), QStringLiteral("ITEM 19998 "));
    QTest::keyClick(editor->findField(), Qt::Key_Return);
    const qsizetype found = page.model.text().indexOf(QStringLiteral("item 19998 "));
    EXPECT_EQ(editor->selection(), std::pair(found, found + 11));
    editor->repaint();
    EXPECT_TRUE(editor->visibleNumbers().contains(19'999));
    EXPECT_TRUE(editor->findNext());
    EXPECT_EQ(editor->selection().first, found) << "the one match again, after going around";
    QTest::keyClick(editor->findField(), Qt::Key_Escape);
    EXPECT_FALSE(editor->findField()->isVisible());
    EXPECT_TRUE(editor->hasFocus());
    // Select all and copy puts the whole text on the clipboard.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
}

TEST(JSONTextCanvasTest, APasteIntoTheSmallEditorThatMakesItLargeGoesToTheCanvas) {
    LargePage page;
    page.paste(QStringLiteral("[1,2]"));
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }));
    auto* small = page.view.editor()->textView();
    small->setFocus();
    QTextCursor cursor = small->textCursor();
    cursor.setPosition(3);
    small->setTextCursor(cursor);
    // The document without its brackets, plus a comma, is a run of array elements: set in after
    // "[1," it leaves the whole valid. It is far longer than kLargeTextUnits.
    const QString inserted = largeDocument(3000).mid(1).chopped(1) + QStringLiteral(",");
    QApplication::clipboard()->setText(inserted);
    QTest::keyClick(small, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(page.view.editor()->showsLargeText());
    const QString expected = QStringLiteral("[1,") + inserted + QStringLiteral("2]");
    EXPECT_EQ(page.model.text(), expected);
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }, std::chrono::seconds(60)));
    // The cursor stood at 3, so it now follows the inserted text, just before "2]".
    EXPECT_EQ(page.editor()->cursorPosition(), 3 + inserted.size());
    // One undo gives back the small text.
    QTest::keyClick(page.editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page.model.text(), QStringLiteral("[1,2]"));
}

TEST(JSONTextCanvasTest, AMinifiedDocumentOnOneLineIsLaidOutInPieces) {
    LargePage page;
    QString oneLine = largeDocument(4000);
    oneLine.replace(u'\n', u' ');
    page.paste(oneLine);
    ASSERT_TRUE(waitUntil([&] { return page.settledOn(Case::valid); }, std::chrono::seconds(60)));
    auto* editor = page.editor();
    // One line but many pieces of up to kPieceUnits, so the scroll bar still has a range although
    // there is a single line number.
    EXPECT_EQ(editor->lines().count(), 1);
    editor->repaint();
    // About three screens' rows of text at most, never the whole line.
    EXPECT_LE(editor->piecesLaidOutInLastPaint(), 3);
    EXPECT_EQ(editor->visibleNumbers(), QList<int>{1});
    editor->setFirstVisiblePiece(editor->verticalScrollBar()->maximum());
    editor->repaint();
    EXPECT_TRUE(editor->visibleNumbers().isEmpty());
}

}  // namespace
}  // namespace brimvale
