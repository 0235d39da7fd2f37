/*
 * Checks the parts that show a comparison: the text and height of rows, the overview's marks, the
 * messages shown without differences, and the row menus. Most checks call static functions with
 * hand-made or freshly compared results, so little has to be shown or painted. Pixel values are
 * worked out from round row counts and sizes, or from the measured width of a digit.
 */
#include "diff/text_diff_no_differences.h"
#include "diff/text_diff_overview.h"
#include "diff/text_diff_result_list.h"
#include "diff/text_diff_row_view.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(TextDiffRowView, LongLinesAreCutToTenThousandCharacters) {
    const QString line(25'000, u'a');
    const auto styled = TextDiffRowView::lineText(line, std::nullopt, Qt::red);
    // Exactly 10,000 characters of the line come first, then the ellipsis and the notice. That no
    // run of 10,001 is found proves that the cut is not one too late.
    EXPECT_TRUE(styled.text.startsWith(QString(10'000, u'a') + QStringLiteral(" \u2026 ")));
    EXPECT_TRUE(styled.text.endsWith(QStringLiteral("Long line shortened")));
    EXPECT_FALSE(styled.text.contains(QString(10'001, u'a')));

    // Over 10,000 bytes but not over 10,000 characters: kept whole.
    const QString wide(6'000, QChar(0x00E9));
    EXPECT_FALSE(TextDiffRowView::displaySpans(wide, std::nullopt).shortened);
}

TEST(TextDiffRowView, OnlyChangedSpansAreHighlightedAndEmptyLinesKeepTheirHeight) {
    const auto styled = TextDiffRowView::lineText(
        QStringLiteral("let total = 2"),
        std::vector<TextDiffSpan>{{QStringLiteral("let total = "), false}, {QStringLiteral("2"), true}},
        Qt::green);
    ASSERT_EQ(styled.formats.size(), 1);
    // "let total = " has 12 characters, so the changed "2" starts at 12.
    EXPECT_EQ(styled.formats[0].start, 12);
    EXPECT_EQ(styled.formats[0].length, 1);
    // An empty line is given a single space, so there is still something to lay out.
    EXPECT_EQ(TextDiffRowView::lineText(QString(), std::nullopt, Qt::green).text, QStringLiteral(" "));
}

TEST(TextDiffRowView, MarkersShowOnChangedSidesOnly) {
    const auto result = TextDiffResult::compare(QStringLiteral("a\nb\n"), QStringLiteral("a\n"), {});
    ASSERT_EQ(result.rows.size(), 2U);
    EXPECT_EQ(TextDiffRowView::marker(result.rows[0], true), QString());
    // The flag picks the side. The second row exists only on the left, so its left side has the
    // marker, a true minus sign (U+2212) and not a hyphen, and its right side has none.
    EXPECT_EQ(TextDiffRowView::marker(result.rows[1], true), QStringLiteral("\u2212"));
    EXPECT_EQ(TextDiffRowView::marker(result.rows[1], false), QString());
}

TEST(TextDiffOverview, MarksKeepTheirMinimumAndStayInside) {
    TextDiffResult result;
    result.rows.resize(1000);
    result.hunks = {{{500, 501}, 1, 0, 0}, {{999, 1000}, 0, 1, 0}};
    // 1,000 rows on 600 pixels give 0.6 pixels a row. Row 500 starts at 300, and its mark is
    // raised from 0.6 to 3 pixels without moving its top.
    const QRectF middle = TextDiffOverview::markRect(result, 0, QSizeF(12, 600));
    EXPECT_DOUBLE_EQ(middle.height(), 3);
    EXPECT_DOUBLE_EQ(middle.top(), 300);
    EXPECT_EQ(TextDiffOverview::rowAt(result, 300, 600), 500);
    // Row 999 starts at 599.4, so a mark of 3 pixels would end at 602.4; it has to be moved up to
    // end at 600.
    const QRectF last = TextDiffOverview::markRect(result, 1, QSizeF(12, 600));
    EXPECT_DOUBLE_EQ(last.bottom(), 600);
    // With no height there is no scale to turn a position into a row, so the answer is empty.
    EXPECT_EQ(TextDiffOverview::rowAt(result, 5, 0), std::nullopt);
}

TEST(TextDiffNoDifferences, ExplainsIgnoredDifferencesInOrder) {
    TextDiffResult result;
    // A result without ignored differences means that the texts are identical.
    EXPECT_EQ(TextDiffNoDifferences::messages(result),
              QStringList{QStringLiteral("The two texts are identical.")});
    result.ignoredDifferences = {TextDiffIgnoredDifference::options, TextDiffIgnoredDifference::lineEndings};
    EXPECT_EQ(TextDiffNoDifferences::messages(result),
              (QStringList{QStringLiteral("Some differences are hidden by the current options."),
                           QStringLiteral("Only the line endings differ.")}));
}

TEST(TextDiffResultList, RowMenusOfferTheSidesTheRowHas) {
    TextDiffModel model(std::chrono::milliseconds(1));
    TextDiffResultList list(&model);
    QStringList copied;
    list.copyLine = [&copied](const QString& text) { copied << text; };
    const auto result = TextDiffResult::compare(QStringLiteral("same\nold\n"), QStringLiteral("same\n"), {});
    // The removed row has only an original side and so gets two entries. The unchanged row below
    // gets four, with those of the original first, so index 2 is the first entry of the changed
    // side.
    const auto removed = list.rowMenu(result.rows[1]);
    ASSERT_EQ(removed.size(), 2U);
    EXPECT_EQ(removed[0].label, QStringLiteral("Copy Original Line"));
    EXPECT_EQ(removed[1].label, QStringLiteral("Edit Original at Line 2"));
    removed[0].run();
    EXPECT_EQ(copied, QStringList{QStringLiteral("old")});
    list.resize(401, 300);
    // The odd width tests the split around the middle: in a viewport of 401 pixels, x = 199
    // belongs to the original and x = 201 to the changed side; x = 200 is left open.
    EXPECT_EQ(list.sideAt(list.viewport()->width() / 2 - 1), TextDiffModel::Side::original);
    EXPECT_EQ(list.sideAt((list.viewport()->width() + 1) / 2), TextDiffModel::Side::changed);
    const auto unchanged = list.rowMenu(result.rows[0]);
    ASSERT_EQ(unchanged.size(), 4U);
    EXPECT_EQ(unchanged[2].label, QStringLiteral("Copy Changed Line"));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// A row's height skips laying out a line only when it surely fits: never for a line that wraps.
TEST(TextDiffRowView, OnlyLinesThatSurelyFitSkipTheirLayout) {
    const TextDiffRowView::Measure measure;
    // Cell widths are given in digits of the measured font, so the cases do not depend on its
    // pixel size.
    const qreal digit = measure.metrics().horizontalAdvance(QStringLiteral("0"));
    struct Case {
        const char* name;
        QString text;
        qreal width;
        bool fits;
    };
    // A false answer does not mean that the line wraps, only that it has to be laid out to find
    // out. The emoji line is short, yet its glyph may come from a font whose widths these metrics
    // do not describe.
    const std::vector<Case> cases = {
        {"short ASCII in a wide cell", QStringLiteral("int main() { return 0; }"), 60 * digit, true},
        {"ASCII exactly at the width", QString(40, QLatin1Char('W')), 40 * digit, false},
        {"ASCII wider than the cell", QString(300, QLatin1Char('x')), 100 * digit, false},
        {"tabs, whose stops are wide", QStringLiteral("\t\t\t\t\t\t\t\tx"), 20 * digit, false},
        {"ideographs, twice as wide", QString(30, QChar(0x4E2D)), 40 * digit, false},
        {"an emoji from another font", QStringLiteral("ok \U0001F600"), 40 * digit, false},
        {"empty", QString(), 10 * digit, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const bool fits = measure.surelyFits(each.text, each.width);
        EXPECT_EQ(fits, each.fits);
        // Only a positive answer is held against the real width, since a wrong one would give a
        // wrapping line the height of a single line.
        if (fits) {
            EXPECT_LT(measure.metrics().horizontalAdvance(each.text), each.width);
        }
    }
    // Through a whole row: a wrapping ASCII line still makes its row taller.
    TextDiffRow row;
    row.kind = TextDiffRow::Kind::added;
    row.right = TextDiffLine{1, QString(400, QLatin1Char('x')), std::nullopt};
    TextDiffRow shortRow = row;
    shortRow.right = TextDiffLine{1, QStringLiteral("x"), std::nullopt};
    EXPECT_GT(TextDiffRowView::height(row, 600, 24, measure),
              TextDiffRowView::height(shortRow, 600, 24, measure));
    // Passing a Measure must not change the height, so callers may keep one for many rows.
    EXPECT_EQ(TextDiffRowView::height(row, 600, 24, measure), TextDiffRowView::height(row, 600, 24));
}

}  // namespace
}  // namespace brimvale
