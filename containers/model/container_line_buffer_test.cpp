/*
 * Checks the cut to the newest lines at three levels: one block of lines, the buffer that take()
 * empties, and the collector whose lines stay after reading. Numbered lines make a cut at the
 * wrong place visible.
 */
#include "containers/model/container_line_buffer.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

ContainerLines numbered(int from, int count) {
    ContainerLines lines;
    for (int i = 0; i < count; ++i) {
        lines.append(QStringLiteral("line %1").arg(from + i));
    }
    return lines;
}

QStringList numberedList(int from, int count) {
    return numbered(from, count).lines();
}

TEST(ContainerLineBufferTest, KeepingTheNewestLinesCountsWhatWasCut) {
    struct Case {
        int lines;
        qsizetype limit;
    };
    // A cut nearer the front, one nearer the end, none, everything.
    for (const Case& c : {Case{10, 8}, Case{10, 2}, Case{10, 10}, Case{10, 0}, Case{1, 0}}) {
        ContainerLines lines = numbered(0, c.lines);
        const qsizetype kept = std::min<qsizetype>(c.lines, c.limit);
        qint64 dropped = 0;
        for (const QString& line : numberedList(0, c.lines - int(kept))) {
            dropped += line.size() + 1;
        }
        EXPECT_EQ(lines.keepNewest(c.limit), dropped) << c.lines << " to " << c.limit;
        EXPECT_EQ(lines.count, kept);
        EXPECT_EQ(lines.lines(), numberedList(c.lines - int(kept), int(kept)));
    }
}

TEST(ContainerLineBufferTest, BatchesBeyondTheCapacityKeepTheNewestLines) {
    ContainerLineBuffer buffer(6000);
    EXPECT_TRUE(buffer.append(numbered(0, 4000)));
    EXPECT_FALSE(buffer.append(numbered(4000, 4000)));
    EXPECT_FALSE(buffer.append(QStringLiteral("line 8000")));
    const ContainerLines taken = buffer.take();
    EXPECT_EQ(taken.count, 6000);
    EXPECT_EQ(taken.lines(), numberedList(2001, 6000));
    EXPECT_TRUE(buffer.take().isEmpty());
    // Empty again: the next line schedules a publication; no lines schedule nothing.
    EXPECT_FALSE(buffer.append(ContainerLines{}));
    // A null string still counts as one line, unlike a block without lines.
    EXPECT_TRUE(buffer.append(QString()));
    EXPECT_EQ(buffer.take().count, 1);
}

TEST(ContainerLineBufferTest, TheCollectorKeepsTheNewestTwoHundredLinesAcrossBatches) {
    ContainerLineCollector collector;
    collector.append(numbered(0, 150));
    collector.append(QStringLiteral("line 150"));
    collector.append(numbered(151, 100));
    EXPECT_EQ(collector.lines(), numberedList(51, 200));
    // This batch pushes out all the older ones and is itself cut to its last 200 lines: 251 + 800
    // = 1051.
    collector.append(numbered(251, 1000));
    EXPECT_EQ(collector.lines(), numberedList(1051, 200));
}

}  // namespace
}  // namespace brimvale
