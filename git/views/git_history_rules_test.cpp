/*
 * Checks the history rules without a window: curve points and widths by number, the painted cell
 * by reading pixels from an image, and selection, refs and dates from hand-made commits. Locale,
 * zone and clock are fixed, so the date results don't depend on the machine or the day of the run.
 */
#include "git/views/git_history_rules.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

const QLocale kHistoryLocale(QLocale::English, QLocale::UnitedStates);
const QTimeZone kHistoryZone(QByteArrayLiteral("UTC"));

// The relative time is set in each commit made here, so a test can tell the fallback text from a
// formatted time.
GitCommit commitAt(std::optional<std::int64_t> timestamp) {
    GitCommit commit;
    commit.hash = QStringLiteral("abc");
    commit.timestamp = timestamp;
    commit.relativeTime = QStringLiteral("3 days ago");
    return commit;
}

TEST(GitGraphCell, EdgesBendBetweenLanesAndTheCellWidthIsBounded) {
    // The fields are given in the order from, to, half, color, as the expected points below show.
    const QPainterPath straight = graphEdgePath(GitGraphEdge{0, 0, 0, 0}, 54);
    EXPECT_EQ(straight.elementAt(0), QPointF(12, 0));
    EXPECT_EQ(straight.currentPosition(), QPointF(12, 27));
    // From lane 2 to lane 0 in the upper half: x goes from 2 * 28 + 12 = 68 to 12, and both
    // control points lie at (0 + 27) / 2 = 13.5.
    const QPainterPath upper = graphEdgePath(GitGraphEdge{2, 0, 0, 1}, 54);
    ASSERT_EQ(upper.elementCount(), 4);
    EXPECT_EQ(upper.elementAt(0), QPointF(68, 0));
    EXPECT_EQ(QPointF(upper.elementAt(1)), QPointF(68, 13.5));
    EXPECT_EQ(QPointF(upper.elementAt(2)), QPointF(12, 13.5));
    EXPECT_EQ(QPointF(upper.elementAt(3)), QPointF(12, 27));
    // The lower half starts at 27, where the upper one ends; its control points lie at (27 + 54) /
    // 2 = 40.5.
    const QPainterPath lower = graphEdgePath(GitGraphEdge{0, 1, 1, 0}, 54);
    EXPECT_EQ(lower.elementAt(0), QPointF(12, 27));
    EXPECT_EQ(QPointF(lower.elementAt(1)), QPointF(12, 40.5));
    EXPECT_EQ(QPointF(lower.elementAt(2)), QPointF(40, 40.5));
    EXPECT_EQ(QPointF(lower.elementAt(3)), QPointF(40, 54));

    // One lane is raised to two: 2 * 28 + 24 = 80. Twelve lanes are cut to eight: 8 * 28 + 24 =
    // 248.
    EXPECT_EQ(graphCellWidth(1), 80);
    EXPECT_EQ(graphCellWidth(2), 80);
    EXPECT_EQ(graphCellWidth(5), 164);
    EXPECT_EQ(graphCellWidth(12), 248);
    EXPECT_EQ(graphLaneColor(6), graphLaneColor(0));
    EXPECT_EQ(graphLaneColor(7), graphLaneColor(1));
    EXPECT_EQ(graphLaneColor(0), QColor(0x00, 0x99, 0xFF));
}

TEST(GitGraphCell, SelectedMergeNodesAreWhiteAndNodesBeyondTheLanesAreNotDrawn) {
    GitGraphRow row;
    row.column = 1;
    row.color = 3;
    QImage image(80, 54, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintGraphCell(painter, row, QSizeF(80, 54), true, true);
    }
    // Lane 1 has its centre at 28 + 12 = 40 and the row its middle at 54 / 2 = 27.
    EXPECT_EQ(image.pixelColor(40, 27), QColor(Qt::white)) << "a selected node is a white disc";
    // The node's radius is 5, so this pixel lies on the outline, where the 2.5 wide merge pen
    // covers it.
    EXPECT_EQ(image.pixelColor(40, 27 - 5).rgb(), graphLaneColor(3).rgb()) << "inside its ring";
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintGraphCell(painter, row, QSizeF(80, 54), false, false);
    }
    EXPECT_EQ(image.pixelColor(40, 27).rgb(), graphLaneColor(3).rgb()) << "an unselected node is filled";

    // Lane 8 is the first one without a node.
    row.column = 8;
    QImage wide(260, 54, QImage::Format_ARGB32);
    wide.fill(Qt::transparent);
    {
        QPainter painter(&wide);
        paintGraphCell(painter, row, QSizeF(260, 54), false, false);
    }
    // A node there would have its centre at 8 * 28 + 12 = 236, inside this wider image, so the
    // empty pixel is not due to the image's edge.
    EXPECT_EQ(wide.pixelColor(236, 27).alpha(), 0) << "no node in lane 8";
}

TEST(GitHistoryRows, SelectionHeadMarkAndRefs) {
    std::vector<GitCommit> commits(3);
    commits[0].hash = QStringLiteral("a");
    commits[1].hash = QStringLiteral("b");
    commits[1].isHead = true;
    commits[2].hash = QStringLiteral("c");
    EXPECT_FALSE(historyGraphAvailable(commits)) << "an older peer sends no parents";
    EXPECT_EQ(historyDisplayedSelection(commits, std::nullopt), 1u) << "the HEAD commit before any choice";
    EXPECT_EQ(historyDisplayedSelection(commits, QStringLiteral("c")), 2u);
    // A hash that is no longer listed gives the same result as no choice.
    EXPECT_EQ(historyDisplayedSelection(commits, QStringLiteral("gone")), 1u);
    commits[1].isHead.reset();
    EXPECT_EQ(historyDisplayedSelection(commits, std::nullopt), 0u);
    EXPECT_TRUE(historyHeadMark(commits, 0)) << "the first row of a list without graph data";
    commits[2].parents = std::vector<QString>{};
    EXPECT_TRUE(historyGraphAvailable(commits)) << "one empty parent list is enough";
    // The flag is still missing, but now there is graph data, so the first row is no longer
    // assumed to be HEAD.
    EXPECT_FALSE(historyHeadMark(commits, 0));
    EXPECT_FALSE(historyDisplayedSelection({}, std::nullopt));

    GitCommit refs;
    refs.refs = std::vector<QString>{QStringLiteral("main"), QStringLiteral("origin/main")};
    EXPECT_EQ(historyVisibleRefs(refs).size(), 2u);
    // 29 + 4 = 33 characters is over the limit, so the second ref is dropped.
    refs.refs = std::vector<QString>{QString(29, QLatin1Char('x')), QStringLiteral("main")};
    EXPECT_EQ(historyVisibleRefs(refs).size(), 1u);
    refs.refs.reset();
    EXPECT_TRUE(historyVisibleRefs(refs).empty());
}

TEST(GitHistoryDates, DayLabelsAndTimes) {
    // Noon leaves both neighbouring days within 24 hours, so the cases at 00:01 and 23:59 tell
    // calendar days from elapsed time.
    const QDateTime now(QDate(2024, 3, 7), QTime(12, 0), kHistoryZone);
    const auto at = [](QDate date, QTime time) { return QDateTime(date, time, kHistoryZone).toSecsSinceEpoch(); };
    struct Case {
        std::optional<std::int64_t> timestamp;
        const char* day;
    };
    // The last case is one second above the latest accepted timestamp and must read like a missing
    // one.
    const std::vector<Case> cases = {
        {at(QDate(2024, 3, 7), QTime(0, 1)), "TODAY \u00b7 MAR 7"},
        {at(QDate(2024, 3, 6), QTime(23, 59)), "YESTERDAY \u00b7 MAR 6"},
        {at(QDate(2024, 3, 1), QTime(9, 0)), "MAR 1"},
        {at(QDate(2023, 12, 24), QTime(9, 0)), "DEC 24, 2023"},
        {std::nullopt, "EARLIER COMMITS"},
        {253'402'300'800, "EARLIER COMMITS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(historyDayLabel(commitAt(c.timestamp), now, kHistoryLocale, kHistoryZone), QString::fromUtf8(c.day));
    }
    EXPECT_EQ(historyTimeText(commitAt(std::nullopt), kHistoryLocale, kHistoryZone), QStringLiteral("3 days ago"));
    const QString time = historyTimeText(commitAt(at(QDate(2024, 3, 7), QTime(15, 4))), kHistoryLocale, kHistoryZone);
    // Just the start is compared, which leaves open how the locale data writes what follows the
    // minutes.
    EXPECT_TRUE(time.startsWith(QStringLiteral("3:04"))) << time.toStdString();
    const QString earlier = historyDateTimeText(commitAt(at(QDate(2024, 3, 1), QTime(9, 5))), now, kHistoryLocale, kHistoryZone);
    EXPECT_TRUE(earlier.startsWith(QStringLiteral("Mar 1"))) << earlier.toStdString();
    // For a commit of today the date is left out, so both functions must give the same text.
    EXPECT_EQ(historyDateTimeText(commitAt(at(QDate(2024, 3, 7), QTime(15, 4))), now, kHistoryLocale, kHistoryZone), time);
}

}  // namespace
}  // namespace brimvale
