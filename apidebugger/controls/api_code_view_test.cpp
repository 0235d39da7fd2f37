#include "apidebugger/controls/api_code_view.h"

#include "apidebugger/engine/testing/qt_print.h"
#include "testing/support/wait_until.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;
using Match = ApiTextViewer::Match;

TEST(ApiTextViewerSearchTest, MatchesIgnoreCaseAndDiacriticsInTheTextsOwnPositions) {
    struct Case {
        QString text;
        QString query;
        std::vector<Match> expected;
    };
    const Case cases[] = {
        {QStringLiteral("Café cafe CAFÉ"), QStringLiteral("cafe"), {{0, 4}, {5, 4}, {10, 4}}},
        // A decomposed accent belongs to its letter: the match covers both units.
        {QStringLiteral("cafe\u0301!"), QStringLiteral("CAFÉ"), {{0, 5}}},
        // A character outside the basic plane keeps its two units.
        {QStringLiteral("a\U0001F600b \U0001F600"), QStringLiteral("\U0001F600"), {{1, 2}, {5, 2}}},
        {QStringLiteral("aaaa"), QStringLiteral("aa"), {{0, 2}, {2, 2}}},
        {QStringLiteral("text"), QString(), {}},
        {QStringLiteral("text"), QStringLiteral("x y"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApiTextViewer::findMatches(c.text, c.query), c.expected) << c.text.toStdString();
    }
    EXPECT_EQ(ApiTextViewer::findMatches(QString(6000, u'x'), QStringLiteral("x")).size(),
              static_cast<std::size_t>(kApiMaxSearchMatches));
}

TEST(ApiTextViewerTest, SearchMarksStepAndTheContentLoadsOnlyWhenItsIdentityChanges) {
    ApiTextViewer viewer;
    viewer.resize(500, 300);
    viewer.show();
    QSignalSpy counts(&viewer, &ApiTextViewer::matchesChanged);
    viewer.setContent(QStringLiteral("one"), QStringLiteral("{\"name\": \"Name\", \"other\": 1}"),
                      GitSyntaxHighlighter::Language::json);
    viewer.setSearch(QStringLiteral("name"), 1);
    ASSERT_EQ(counts.size(), 1);
    EXPECT_EQ(counts.back().at(0).toInt(), 2);
    ASSERT_EQ(viewer.extraSelections().size(), 2);
    EXPECT_EQ(viewer.textCursor().position(), 10);

    // The same identity with other text keeps what is shown.
    viewer.setContent(QStringLiteral("one"), QStringLiteral("changed"), std::nullopt);
    EXPECT_TRUE(viewer.toPlainText().startsWith(QStringLiteral("{\"name\"")));
    viewer.setContent(QStringLiteral("two"), QStringLiteral("changed"), std::nullopt);
    EXPECT_EQ(viewer.toPlainText(), "changed");
    EXPECT_TRUE(viewer.extraSelections().isEmpty());
}

TEST(ApiCodeEditorTest, ColoursFollowThePauseAndNeverLandOnAnEditedText) {
    ApiCodeEditor editor;
    editor.resize(500, 300);
    editor.show();
    QSignalSpy applied(&editor.highlighter(), &ApiHighlighter::applied);
    QSignalSpy edited(&editor, &ApiCodeEditor::textEdited);
    editor.setText(QStringLiteral("{\"key\": 12}"));
    EXPECT_EQ(edited.size(), 0) << "loading the bound text is not an edit";
    editor.setLanguage(GitSyntaxHighlighter::Language::json);
    ASSERT_TRUE(waitUntil([&] { return editor.highlighter().isCurrent() && !editor.highlighter().highlights().empty(); }));
    const QTextBlock block = editor.document()->firstBlock();
    EXPECT_FALSE(block.layout()->formats().isEmpty());

    // An edit before the colours arrive: they are dropped, and new ones follow the pause.
    const int before = static_cast<int>(applied.size());
    editor.highlighter().schedule(GitSyntaxHighlighter::Language::json);
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" "));
    EXPECT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.back().at(0).toString(), "{\"key\": 12} ");
    ASSERT_TRUE(waitUntil([&] { return editor.highlighter().isCurrent() && static_cast<int>(applied.size()) > before; }));

    // Text over the limit stays plain.
    editor.setText(QString(kApiColouredTextLimit + 1, u'1'));
    ASSERT_TRUE(waitUntil([&] { return editor.highlighter().isCurrent(); }));
    EXPECT_TRUE(editor.highlighter().highlights().empty());
}

TEST(ApiCodeEditorTest, ColouringWaitsWhileAPreEditIsOpen) {
    ApiCodeEditor editor;
    editor.setLanguage(GitSyntaxHighlighter::Language::json);
    editor.show();
    editor.setFocus();
    QInputMethodEvent composing(QStringLiteral("ni"), {});
    QCoreApplication::sendEvent(&editor, &composing);
    EXPECT_TRUE(editor.isComposing());
    EXPECT_TRUE(editor.toPlainText().isEmpty()) << "pre-edit text stays out of the bound text";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\"你\""));
    QCoreApplication::sendEvent(&editor, &commit);
    EXPECT_FALSE(editor.isComposing());
    EXPECT_EQ(editor.toPlainText(), "\"你\"");
    ASSERT_TRUE(waitUntil([&] { return editor.highlighter().isCurrent() && !editor.highlighter().highlights().empty(); }));
}

}  // namespace
}  // namespace brimvale
