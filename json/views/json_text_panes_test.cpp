/*
 * Checks the text panes and the tree's row text without a page or model around them: texts, marks
 * and outputs are handed in directly. Offsets into the source string count CR LF as two units,
 * while the text widget's document counts it as one, so some expected numbers differ by the breaks
 * before them.
 */
#include "json/engine/json_palette.h"
#include "json/views/json_output_view.h"
#include "json/views/json_source_editor.h"
#include "json/views/json_tree_cell.h"
#include "testing/support/wait_until.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Takes valid JSON only: std::get throws when parse() returned another alternative.
std::shared_ptr<const JSONFormattedOutput> outputOf(const QString& text) {
    return JSONFormattedOutput::make(std::get<JSONDocument>(JSONDocument::parse(text)), {});
}

TEST(JSONSourceEditorTest, NumbersTheTextsLinesWhateverTheirBreaks) {
    JSONSourceEditor editor;
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    EXPECT_EQ(editor.ruler()->visibleNumbers(), QList<int>{1});
    // LF, CR LF, a lone CR, and a U+2029 inside a string, which starts no line.
    const QString text = QStringLiteral("[1,\n2,\r\n3,\r\"a\u2029b\",\n4]");
    editor.update(text, 1, std::nullopt);
    EXPECT_EQ(editor.text(), text);
    EXPECT_EQ(editor.ruler()->visibleNumbers(), (QList<int>{1, 2, 3, 4, 4, 5}));
    EXPECT_EQ(editor.lineOfTextPosition(text.indexOf(u'4')), 5);
    // The same revision with another text is ignored.
    editor.update(QStringLiteral("[]"), 1, std::nullopt);
    EXPECT_EQ(editor.text(), text);
    // One digit asks for 8 + 18 = 26, raised to the minimum of 34; the 100 lines set next have
    // three digits and give 24 + 18 = 42.
    EXPECT_EQ(editor.ruler()->thickness(), 34);
    QString hundred;
    for (int i = 0; i < 99; ++i) {
        hundred += QStringLiteral("0\n");
    }
    editor.update(hundred + QStringLiteral("0"), 2, std::nullopt);
    EXPECT_EQ(editor.ruler()->thickness(), 42);
    // One undo takes the replacement back.
    editor.textView()->undo();
    EXPECT_EQ(editor.text(), text);
}

TEST(JSONSourceEditorTest, MarksTheLastCharacterBeforeAnErrorAtTheEnd) {
    JSONSourceEditor editor;
    editor.show();
    const QString text = QStringLiteral("{\r\n  \"a\": [1]\r\n  \r\n");
    editor.update(text, 1, JSONEditorMark{1, text.size(), 0});
    ASSERT_TRUE(editor.shownMark().has_value());
    EXPECT_EQ(*editor.shownMark(), std::pair(text.indexOf(u']'), qsizetype(1)));
    EXPECT_EQ(editor.ruler()->errorLine(), 2);
    // At the very start, or in blanks, nothing but the line is marked.
    editor.update(QStringLiteral("  "), 2, JSONEditorMark{2, 0, 0});
    EXPECT_EQ(*editor.shownMark(), std::pair(qsizetype(0), qsizetype(0)));
    EXPECT_EQ(editor.textView()->extraSelections().size(), 1);
    EXPECT_EQ(editor.ruler()->errorLine(), 1);
}

TEST(JSONSourceEditorTest, RevealSelectsTheRangeAndFlashesWhereItWent) {
    JSONSourceEditor editor;
    editor.show();
    editor.reveal(0, 0);
    EXPECT_EQ(editor.flashedRange(), std::pair(qsizetype(0), qsizetype(0)));
    editor.update(QStringLiteral("[1,\r\n2,]"), 1, std::nullopt);
    // Source offset 5 is the digit 2, which the widget has at 4. An empty range here flashes one
    // unit.
    editor.reveal(5, 0);
    EXPECT_EQ(editor.textView()->textCursor().selectionStart(), 4);  // CR LF is one unit there
    EXPECT_FALSE(editor.textView()->textCursor().hasSelection());
    EXPECT_EQ(editor.flashedRange(), std::pair(qsizetype(4), qsizetype(1)));
    // Source offset 6 is 5 in the widget, and the length of 99 is cut at the end of the text.
    editor.reveal(6, 99);
    EXPECT_EQ(editor.textView()->textCursor().selectedText(), QStringLiteral(",]"));
    ASSERT_TRUE(testing::waitUntil([&] { return !editor.flashedRange().has_value(); }));
}

TEST(JSONOutputViewTest, ReplacesItsTextOnlyForANewOutputAndKeepsTheOffset) {
    JSONOutputView view;
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QString long_ = QStringLiteral("[");
    for (int i = 0; i < 300; ++i) {
        long_ += QStringLiteral("%1%2").arg(i == 0 ? QString() : QStringLiteral(",")).arg(i);
    }
    long_ += QLatin1Char(']');
    const auto first = outputOf(long_);
    view.setOutput(first);
    auto* scroll = view.textView()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 100);
    scroll->setValue(100);
    view.setOutput(first);
    EXPECT_EQ(scroll->value(), 100);
    // Equal text but a new output object: the offset still holds. After a null output, the next
    // one starts at the top.
    view.setOutput(outputOf(long_));
    EXPECT_EQ(scroll->value(), 100);
    view.setOutput(nullptr);
    EXPECT_TRUE(view.textView()->toPlainText().isEmpty());
    view.setOutput(first);
    EXPECT_EQ(scroll->value(), 0);
}

TEST(JSONTreeRowTextTest, ReadsLikeALineOfJSON) {
    // Values are numbered in document order with containers included: 0 is the object, 5 the list
    // and 6 the 1 inside it. The 300-unit string is cut at 240 and ends in an ellipsis; exactly
    // 240 stay whole.
    const auto document = std::get<JSONDocument>(JSONDocument::parse(QStringLiteral(
        "{\"a\":[],\"s\":\"q\\\"\\n\",\"long\":\"%1\",\"exact\":\"%2\",\"list\":[1]}")
        .arg(QString(300, u'x'), QString(240, u'y'))));
    EXPECT_EQ(JSONTreeRowText::of(document, 0).plain(), QStringLiteral("{ 5 }"));
    EXPECT_EQ(JSONTreeRowText::of(document, 1).plain(), QStringLiteral("a: [ 0 ]"));
    EXPECT_EQ(JSONTreeRowText::of(document, 2).plain(), QStringLiteral("s: \"q\\\"\\n\""));
    EXPECT_EQ(JSONTreeRowText::of(document, 3).plain(),
              QStringLiteral("long: \"") + QString(240, u'x') + QStringLiteral("\u2026\""));
    EXPECT_EQ(JSONTreeRowText::of(document, 4).plain(), QStringLiteral("exact: \"") + QString(240, u'y') + u'"');
    EXPECT_EQ(JSONTreeRowText::of(document, 6).plain(), QStringLiteral("0: 1"));
    EXPECT_EQ(JSONTreeRowText::of(document, 6).runs.front().color, JSONPalette::punctuation);
    // Deep rows are indented like depth 32, and never so far that the text has no room.
    EXPECT_EQ(JSONTreeCellDelegate::chevronX(40, 1000), 8 + 32 * 16);
    EXPECT_EQ(JSONTreeCellDelegate::chevronX(20, 300), 8 + 147);
    EXPECT_EQ(JSONTreeCellDelegate::chevronX(5, 150), 8);
}

}  // namespace
}  // namespace brimvale
