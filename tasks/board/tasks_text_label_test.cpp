/*
 * Checks how a line-limited label breaks and ends its text at a fixed width, by reading
 * shownLines() for a long English title, a long Chinese one and a short one. A snapshot of each
 * label is kept as well.
 */
#include "tasks/board/tasks_text_label.h"

#include "tasks/tasks_palette.h"
#include "testing/support/pixel_contrast.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A title longer than its lines ends with "…" where it is cut; one that fits is shown whole.
TEST(TasksTextLabel, ATextLongerThanItsLinesEndsWithAnEllipsis) {
    struct Case {
        QString text;
        int lines;
        bool cut;
    };
    // The Chinese title has no spaces, so it covers line breaking that cannot rely on gaps between
    // words.
    const Case cases[] = {
        {QStringLiteral("Write the quarterly report for the board, with the figures of every region and the "
                        "notes of the last three meetings attached"),
         2, true},
        {QStringLiteral(
             "为董事会撰写季度报告，附上每个地区的数据以及最近三次会议的记录，并在周五之前发给所有人审阅"),
         2, true},
        {QStringLiteral("Buy milk"), 2, false},
    };
    for (const Case& c : cases) {
        TasksTextLabel label(c.text, 14, TasksPalette::text);
        label.setMaximumLines(c.lines);
        // The maximum height set just before bounds the 200, and what is left still has room for
        // both lines.
        label.resize(180, 200);
        const QStringList lines = label.shownLines();
        EXPECT_LE(lines.size(), c.lines) << c.text.toStdString();
        EXPECT_EQ(lines.last().endsWith(QChar(0x2026)), c.cut) << lines.join('|').toStdString();
        for (const QString& line : lines) {
            EXPECT_LE(label.fontMetrics().horizontalAdvance(line), 180) << line.toStdString();
        }
        if (!c.cut) {
            // An uncut text must come back complete when its lines are joined.
            EXPECT_EQ(lines.join(QLatin1Char(' ')), c.text);
        }
        // The pointer difference is the index of the case, so the images are numbered 0 to 2.
        testing::keepScreenshot(label.grab().toImage(), QStringLiteral("tasks-title-%1").arg(&c - cases));
    }
}

}  // namespace
}  // namespace brimvale
