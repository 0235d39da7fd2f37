/*
 * Drives the find bar through real key events in a shown editor, and checks the selection, status
 * text and highlights that result. Editor builds the window, surface, view and bar that most tests
 * share, while the matching rules are tested directly on matchPositions(). The last test uses the
 * same fixture for the document layout's line spacing. Focus and geometry are part of what is
 * checked, so the window has to be exposed and active before a test sends keys.
 */
#include "diff/text_diff_find_bar.h"

#include "diff/text_diff_document_layout.h"
#include "diff/text_diff_editors.h"
#include "diff/text_diff_text_view.h"
#include "testing/support/wait_until.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

TEST(TextDiffFindBar, MatchesIgnoreCaseAndNeverOverlap) {
    struct Case {
        QString text;
        QString needle;
        std::vector<int> expected;
    };
    // Covers case folding beyond ASCII, a needle longer than the text, and an empty needle. In the
    // last case the paragraph separator counts as one character, so "two" starts at 4.
    const Case cases[] = {
        {QStringLiteral("Alpha alpha ALPHA"), QStringLiteral("alpha"), {0, 6, 12}},
        {QStringLiteral("aaaa"), QStringLiteral("aa"), {0, 2}},
        {QStringLiteral("abc"), QString(), {}},
        {QStringLiteral("abc"), QStringLiteral("abcd"), {}},
        {QStringLiteral("Éclair éclair"), QStringLiteral("éCLAIR"), {0, 7}},
        {QStringLiteral("one\u2029two"), QStringLiteral("two"), {4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextDiffFindBar::matchPositions(c.text, c.needle), c.expected)
            << c.text.toStdString() << " / " << c.needle.toStdString();
    }
}

// One editor in a shown, active window, as on the page.
struct Editor {
    QWidget window;
    // Members are initialised in this order: view is taken from surface and bar from view, so
    // neither pointer may be moved above its source. Both are borrowed.
    TextDiffEditorSurface surface{QStringLiteral("textDiffOriginalEditor")};
    TextDiffTextView* view = surface.textView();
    TextDiffFindBar* bar = view->findBar();

    explicit Editor(const QString& text) {
        surface.update(text);
        surface.attach(&window);
        window.resize(500, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        view->setFocus();
        // hasFocus() holds only inside the active window, and activation may arrive later through
        // the event loop.
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &window; }));
    }
    void placeCaret(int position) {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(position);
        view->setTextCursor(cursor);
    }
    int selectionStart() const { return view->textCursor().selectionStart(); }
    QString selected() const { return view->textCursor().selectedText(); }
    QString status() const { return bar->findChild<QLabel*>(QStringLiteral("textDiffFindStatus"))->text(); }
};

// The three matches start at 0, 11 and 23, as each line break takes one position; "beta" is at 6
// and "gamma" at 17. The tests below rely on these numbers.
const QString kThreeAlphas = QStringLiteral("alpha beta\nALPHA gamma\nalpha");

TEST(TextDiffFindBar, SearchesAsTheUserTypesFromWhereTheSearchBegan) {
    Editor editor(kThreeAlphas);
    // Puts the caret inside the first "alpha", so opening the bar anchors the search at 3 and the
    // match at 0 lies behind it.
    editor.placeCaret(3);
    QTest::keyClick(editor.view, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(editor.bar->isVisible());
    EXPECT_TRUE(editor.bar->field()->hasFocus());
    // Bar and viewport are both children of the view, so their geometries share one coordinate
    // system.
    EXPECT_GT(editor.view->viewport()->geometry().top(), editor.bar->geometry().bottom())
        << "the text moves below the bar";

    QTest::keyClicks(editor.bar->field(), "al");
    EXPECT_EQ(editor.status(), QStringLiteral("3 matches"));
    EXPECT_EQ(editor.selectionStart(), 11) << "the first match after the caret, not the one it sits in";
    EXPECT_EQ(editor.selected(), QStringLiteral("AL"));
    // The selection grows in place from "AL" to "ALPHA", because each keystroke searches again
    // from the anchor at 3 and not from the end of the last match.
    QTest::keyClicks(editor.bar->field(), "pha");
    EXPECT_EQ(editor.selectionStart(), 11);
    EXPECT_EQ(editor.selected(), QStringLiteral("ALPHA"));
    EXPECT_EQ(editor.view->extraSelections().size(), 3) << "every match on screen is highlighted";

    // The field now holds "alphaz", which occurs nowhere. Backspace below brings back "alpha" and
    // its three matches.
    QTest::keyClicks(editor.bar->field(), "z");
    EXPECT_EQ(editor.status(), QStringLiteral("Not found"));
    EXPECT_EQ(editor.selected(), QStringLiteral("ALPHA")) << "a failed search leaves the selection";
    EXPECT_TRUE(editor.view->extraSelections().isEmpty());
    QTest::keyClick(editor.bar->field(), Qt::Key_Backspace);
    EXPECT_EQ(editor.status(), QStringLiteral("3 matches"));

    editor.bar->setSearchText(QStringLiteral("gamma"));
    EXPECT_EQ(editor.status(), QStringLiteral("1 match"));
}

TEST(TextDiffFindBar, StepsThroughMatchesBothWaysAndWrapsAround) {
    Editor editor(kThreeAlphas);
    // The caret is at 0 in a fresh editor. A match starting exactly at the anchor counts, so
    // typing selects the one at 0.
    QTest::keyClick(editor.view, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(editor.bar->field(), "alpha");
    ASSERT_EQ(editor.selectionStart(), 0);

    // With the match at 0 selected, the search goes on from 1 and reaches 11. Starting from 0
    // again would find the same match.
    QTest::keyClick(editor.bar->field(), Qt::Key_Return);
    EXPECT_EQ(editor.selectionStart(), 11);
    QTest::keyClick(editor.bar->field(), Qt::Key_Return);
    EXPECT_EQ(editor.selectionStart(), 23);
    QTest::keyClick(editor.bar->field(), Qt::Key_Return);
    EXPECT_EQ(editor.selectionStart(), 0) << "past the last match the search starts over";
    QTest::keyClick(editor.bar->field(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(editor.selectionStart(), 23) << "before the first match it goes to the last";

    // The editor's own shortcuts step as well, with the bar's text.
    editor.view->setFocus();
    // The selection stands at 23 here, so the forward step wraps to 0, the backward one returns to
    // 23, and F3 wraps forward again.
    QTest::keyClick(editor.view, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(editor.selectionStart(), 0);
    QTest::keyClick(editor.view, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor.selectionStart(), 23);
    QTest::keyClick(editor.view, Qt::Key_F3);
    EXPECT_EQ(editor.selectionStart(), 0);
}

TEST(TextDiffFindBar, EscapeClosesTheBarAndGivesTheTextBack) {
    Editor editor(kThreeAlphas);
    // Measured before the bar opens, to show later that closing it gives the space back.
    const int textTop = editor.view->viewport()->geometry().top();
    QTest::keyClick(editor.view, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(editor.bar->field(), "beta");
    QTest::keyClick(editor.bar->field(), Qt::Key_Escape);
    EXPECT_FALSE(editor.bar->isVisible());
    EXPECT_TRUE(editor.view->hasFocus());
    EXPECT_TRUE(editor.view->extraSelections().isEmpty());
    EXPECT_EQ(editor.view->viewport()->geometry().top(), textTop);
    EXPECT_EQ(editor.selected(), QStringLiteral("beta")) << "the found text stays selected";
}

TEST(TextDiffFindBar, CountsFollowEditsAndTheSelectionCanBeSearchedFor) {
    Editor editor(kThreeAlphas);
    QTest::keyClick(editor.view, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(editor.bar->field(), "alpha");
    EXPECT_EQ(editor.status(), QStringLiteral("3 matches"));
    // Replaces the text without touching the field, so the new count can only come from the
    // document's change signal.
    editor.surface.update(QStringLiteral("alpha"));
    EXPECT_EQ(editor.status(), QStringLiteral("1 match"));

    editor.surface.update(QStringLiteral("one two one"));
    QTextCursor cursor = editor.view->textCursor();
    // Selects "two", positions 4 to 7, while the field still holds "alpha". The shortcut must
    // replace that text and keep the match on the selection itself, at 4.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor.view->setTextCursor(cursor);
    editor.view->setFocus();
    QTest::keyClick(editor.view, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(editor.bar->searchText(), QStringLiteral("two"));
    EXPECT_EQ(editor.status(), QStringLiteral("1 match"));
    EXPECT_EQ(editor.selectionStart(), 4);
}

TEST(TextDiffDocumentLayout, EveryLineFragmentGainsTheSpacing) {
    // The middle block is a run of 400 letters, far too wide for the 500 pixel window, so it
    // wraps; the blocks around it take one line each.
    Editor editor(QStringLiteral("short\n") + QString(400, QLatin1Char('w')) + QStringLiteral(" end\nlast"));
    QTextDocument* document = editor.view->document();
    const QTextBlock first = document->firstBlock();
    const QTextBlock wrapped = first.next();
    // The text line's own height, used as the base to which the spacing is added.
    const qreal lineHeight = first.layout()->lineAt(0).height();
    const auto height = [&](const QTextBlock& block) {
        return document->documentLayout()->blockBoundingRect(block).height();
    };
    EXPECT_DOUBLE_EQ(height(first), lineHeight + TextDiffDocumentLayout::kLineSpacing);
    // With a single line, spacing added once per block could not be told from spacing added once
    // per line.
    ASSERT_GE(wrapped.layout()->lineCount(), 2);
    EXPECT_DOUBLE_EQ(height(wrapped),
                     wrapped.layout()->lineCount() * (lineHeight + TextDiffDocumentLayout::kLineSpacing));

    // Typing lays the block out again; the spacing stays.
    editor.placeCaret(2);
    // Typing inside the first block forces a new layout of it, and "shxort" still fits on one
    // line.
    QTest::keyClicks(editor.view, "x");
    EXPECT_DOUBLE_EQ(height(document->firstBlock()), lineHeight + TextDiffDocumentLayout::kLineSpacing);
    EXPECT_EQ(editor.view->visibleLineNumbers().first(), 1);
}

}  // namespace
}  // namespace brimvale
