/*
 * Checks the line functions with tables of cases, and the widget by showing it, grabbing an image
 * and reading pixels, counters, scroll bars and the clipboard. The pixel checks repeat the view's
 * own layout numbers, 10 px above the first row and 12 px left of the text, so a change to those
 * insets has to be made here too.
 */
#include "git/views/git_diff_view.h"

#include "testing/support/pixel_contrast.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(GitDiffLines, KindsComeFromTheFirstCharacterAlone) {
    const std::vector<std::pair<const char*, GitDiffLineKind>> cases = {
        {"+added", GitDiffLineKind::added},
        {"+", GitDiffLineKind::added},
        {"+++ b/file.txt", GitDiffLineKind::added},
        {"-removed", GitDiffLineKind::removed},
        {"-", GitDiffLineKind::removed},
        {"--- a/file.txt", GitDiffLineKind::removed},
        {"@@ -1,2 +1,3 @@", GitDiffLineKind::neutral},
        {" +context that starts with a blank", GitDiffLineKind::neutral},
        {"\\ No newline at end of file", GitDiffLineKind::neutral},
        {"diff --git a/x b/x", GitDiffLineKind::neutral},
        {"", GitDiffLineKind::neutral},
    };
    for (const auto& [line, kind] : cases) {
        EXPECT_EQ(gitDiffLineKind(QString::fromUtf8(line)), kind) << line;
    }
}

// A final line feed yields one more empty row. A carriage return stays at the end of its row,
// where it cannot affect the kind, as the last check shows.
TEST(GitDiffLines, RowsKeepEmptyPiecesAndCarriageReturns) {
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QString(), {QString()}},
        {QStringLiteral("a\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("+x\r\n-y\r\n"), {QStringLiteral("+x\r"), QStringLiteral("-y\r"), QString()}},
        {QStringLiteral("same\nsame"), {QStringLiteral("same"), QStringLiteral("same")}},
    };
    for (const auto& [text, rows] : cases) {
        EXPECT_EQ(gitDiffRows(text), rows) << text.toStdString();
    }
    EXPECT_EQ(gitDiffLineKind(QStringLiteral("-y\r")), GitDiffLineKind::removed);
}

// On screen: added and removed rows are bands across the whole width, green and red, with the
// text in the same colour; context rows are not tinted.
TEST(GitDiffView, AddedAndRemovedRowsAreGreenAndRedBands) {
    GitDiffView view;
    view.setText(QStringLiteral("diff --git a/f b/f\n--- a/f\n+++ b/f\n@@ -1,2 +1,2 @@\n context\n-old line\n+new line\n"));
    view.resize(520, 260);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage shot = view.grab().toImage();
    testing::keepScreenshot(shot, QStringLiteral("git-diff-view"));
    const int height = view.rowHeight();
    // With rows of 19 px the middle of row 5 is at 10 + 95 + 9 = 114.
    auto rowMiddle = [&](int row) { return 10 + row * height + height / 2; };
    // Far right of each row, past any text: only the band's colour is there.
    const int x = shot.width() - 30;
    // Counted from 0 in the text above, row 4 is " context", row 5 "-old line" and row 6 "+new
    // line".
    const QColor removed = shot.pixelColor(x, rowMiddle(5));
    const QColor added = shot.pixelColor(x, rowMiddle(6));
    const QColor context = shot.pixelColor(x, rowMiddle(4));
    // On a white base the red band comes out near (255, 241, 241), so red leads green by about 14,
    // well over the margin of 4.
    EXPECT_GT(removed.red(), removed.green() + 4) << removed.name().toStdString();
    EXPECT_GT(added.green(), added.red() + 4) << added.name().toStdString();
    // Exact equality holds because a neutral row gets no fill over the base colour.
    EXPECT_EQ(context, view.palette().color(QPalette::Base)) << context.name().toStdString();
    EXPECT_GT(removed.red(), 200) << "the band is a light tint";

    // The text of an added row is drawn in green.
    int greenText = 0;
    // Covers row 6 from the text's left inset on. The margins of 40 and 30 keep the pale band out
    // of the count: on white its green leads red by only about 10.
    for (int px = 12; px < 120; ++px) {
        for (int y = 10 + 6 * height; y < 10 + 7 * height; ++y) {
            const QColor pixel = shot.pixelColor(px, y);
            greenText += pixel.green() > pixel.red() + 40 && pixel.green() > pixel.blue() + 30 ? 1 : 0;
        }
    }
    EXPECT_GT(greenText, 10);
    const testing::AreaContrast removedText = testing::areaContrast(shot, QRect(12, 10 + 5 * height, 60, height));
    EXPECT_GE(removedText.ratio, 4.5) << "removed lines still read on their band";
}

// A diff of a hundred thousand lines paints only the rows in view, at the top and after a scroll.
TEST(GitDiffView, PaintsOnlyTheRowsInView) {
    QStringList lines;
    for (int index = 0; index < 100'000; ++index) {
        lines.push_back((index % 2 == 0 ? QStringLiteral("+line ") : QStringLiteral("-line ")) + QString::number(index));
    }
    GitDiffView view;
    view.setText(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(view.rowCount(), 100'000);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.grab();
    // The 2 stands for the rows cut at the top and the bottom: with rows of 19 px, 300 / 19 + 2 =
    // 17.
    const int inView = 300 / view.rowHeight() + 2;
    EXPECT_GT(view.paintedRows(), 0);
    EXPECT_LE(view.paintedRows(), inView);
    // The far end has the highest row indices, so the same bound here shows that the count depends
    // on the view's height and not on the position.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.grab();
    EXPECT_GT(view.paintedRows(), 0);
    EXPECT_LE(view.paintedRows(), inView);
}

TEST(GitDiffView, LongLinesScrollSidewaysAndSelectedRowsCopy) {
    GitDiffView view;
    // At 401 characters the second row is wider than the 300 px view even at one pixel a
    // character.
    view.setText(QStringLiteral("+short\n-") + QString(400, QLatin1Char('x')) + QStringLiteral("\n tail\n"));
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0) << "the long line does not wrap";
    EXPECT_EQ(view.rowCount(), 4) << "a trailing line feed gives a trailing blank row";

    // Row 3, the trailing blank one, is left out, so the copied text has no final line feed.
    view.selectRows(0, 2);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("+short\n-") + QString(400, QLatin1Char('x')) + QStringLiteral("\n tail"));

    view.setText(QStringLiteral("new text"));
    EXPECT_TRUE(view.selectedText().isEmpty()) << "a new text drops the old selection";
}

}  // namespace
}  // namespace brimvale
