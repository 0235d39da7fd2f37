/*
 * Tests the log session in two ways. One fixture runs a shell script in place of the tool, so that
 * a stream goes through the process runner from restart() to its failure text. The other appends
 * lines to the session's pending buffer and calls flush() itself, which makes the batches, and
 * with them the line counts and cuts, exact.
 */
#include "containers/model/container_log_session.h"

#include "containers/backends/container_tool.h"
#include "containers/tool/container_command_runner.h"
#include "containers/tool/container_process_registry.h"
#include "testing/support/wait_until.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// A stand-in tool whose "logs" prints what the test put in a file, then fails with a message.
class ContainerLogSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = dir_.filePath(QStringLiteral("container"));
        QFile script(tool_);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // A run adds its arguments as one line to "calls" beside the script, which is how a test
        // sees each start and its options. Then come two lines on standard output, one on standard
        // error, and exit code 1.
        script.write("#!/bin/sh\n"
                     "printf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/calls\"\n"
                     "printf 'first\\nsecond\\n'\n"
                     "echo 'Error: container web is gone' >&2\n"
                     "exit 1\n");
        // Closed first so that the text is written out before the script is started.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // No file means that the script has not run, and gives an empty list.
    QStringList calls() const {
        QFile file(dir_.filePath(QStringLiteral("calls")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }

    QTemporaryDir dir_;
    QString tool_;
    std::shared_ptr<ContainerProcessRegistry> registry_ = std::make_shared<ContainerProcessRegistry>();
    std::shared_ptr<ContainerProcessRunner> runner_ = std::make_shared<ContainerProcessRunner>(registry_);
};

TEST_F(ContainerLogSessionTest, AStreamPublishesItsLinesAndTheFailureSentence) {
    ContainerLogSession session(QStringLiteral("web"), makeContainerCommandTool(tool_), runner_);
    session.restart();
    EXPECT_TRUE(session.running());
    EXPECT_EQ(session.generation(), 1);
    ASSERT_TRUE(testing::waitUntil([&] { return !session.running(); }));
    // The line from standard error is part of the text too; failure() holds it without the "Error:
    // " prefix.
    EXPECT_EQ(session.text(), QStringLiteral("first\nsecond\nError: container web is gone"));
    EXPECT_EQ(session.failure(), QStringLiteral("container web is gone"));
    EXPECT_EQ(calls(), (QStringList{"logs --follow -n 500 web"}));

    session.setBoot(true);
    // The same value again must not restart: the generation ends at 3, one each for restart(), the
    // boot change and the follow change.
    session.setBoot(true);
    ASSERT_TRUE(testing::waitUntil([&] { return !session.running(); }));
    session.setFollow(false);
    ASSERT_TRUE(testing::waitUntil([&] { return !session.running(); }));
    EXPECT_EQ(session.generation(), 3);
    EXPECT_EQ(calls(), (QStringList{"logs --follow -n 500 web", "logs --boot --follow -n 500 web",
                                    "logs --boot -n 500 web"}));
}

TEST_F(ContainerLogSessionTest, AnIdThatLooksLikeAnOptionRunsNothing) {
    ContainerLogSession session(QStringLiteral("--all"), makeContainerCommandTool(tool_), runner_);
    session.restart();
    EXPECT_FALSE(session.running());
    EXPECT_TRUE(session.failure());
    EXPECT_TRUE(calls().isEmpty());
}

class LogSessionFlushTest : public ::testing::Test {
protected:
    void feed(const QStringList& lines) {
        // flush() publishes only the session's current buffer, so the one filled here must be the
        // one flushed.
        const auto buffer = session_.pendingBuffer();
        for (const QString& line : lines) {
            buffer->append(line);
        }
        session_.flush(buffer);
    }

    static QStringList numbered(int from, int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i) {
            lines << QStringLiteral("line %1").arg(from + i);
        }
        return lines;
    }

    ContainerLogSession session_{QStringLiteral("web"), makeContainerCommandTool(QStringLiteral("/bin/false")),
                                 std::make_shared<ContainerProcessRunner>()};
};

TEST_F(LogSessionFlushTest, ABatchIsAppendedWithOneLineFeedBetween) {
    feed({"a", "b", "c"});
    EXPECT_EQ(session_.text(), QStringLiteral("a\nb\nc"));
    feed({"d"});
    EXPECT_EQ(session_.text(), QStringLiteral("a\nb\nc\nd"));
}

TEST_F(LogSessionFlushTest, AFirstEmptyLineIsKept) {
    // An empty text can mean no line or one empty line. lineCount() tells them apart, and the next
    // batch must still get its line feed.
    feed({""});
    EXPECT_EQ(session_.lineCount(), 1);
    feed({"after"});
    EXPECT_EQ(session_.text(), QStringLiteral("\nafter"));
    EXPECT_EQ(session_.lineCount(), 2);
}

TEST_F(LogSessionFlushTest, PassingSixThousandLinesCutsBackToFiveThousandAndCountsTheCut) {
    feed(numbered(0, 5990));
    feed(numbered(5990, 10));
    EXPECT_EQ(session_.lineCount(), 6000);
    EXPECT_EQ(session_.trimmed(), 0);
    feed(numbered(6000, 20));
    EXPECT_EQ(session_.lineCount(), 5000);
    EXPECT_EQ(session_.text().count(u'\n'), 4999);
    EXPECT_TRUE(session_.text().startsWith(QStringLiteral("line 1020\n")));
    qint64 dropped = 0;
    for (const QString& line : numbered(0, 1020)) {
        // The line feed after a dropped line is cut with it.
        dropped += line.size() + 1;
    }
    EXPECT_EQ(session_.trimmed(), dropped);
}

TEST_F(LogSessionFlushTest, ABatchLargerThanTheTextCanHoldKeepsTheNewestLines) {
    feed(numbered(0, 3));
    feed(numbered(3, 20000));  // the buffer itself keeps only what could be shown
    EXPECT_EQ(session_.lineCount(), 5000);
    EXPECT_TRUE(session_.text().startsWith(QStringLiteral("line 15003\n")));
    EXPECT_TRUE(session_.text().endsWith(QStringLiteral("\nline 20002")));
    // Cut: the three lines shown before, and the oldest 1,000 of the 6,000 the buffer kept.
    EXPECT_EQ(session_.trimmed(), 3 * (QStringLiteral("line 0").size() + 1) + 1000 * (QStringLiteral("line 14003").size() + 1));
}

TEST_F(LogSessionFlushTest, ABufferOfAnEarlierStreamIsNeverPublished) {
    const auto old = session_.pendingBuffer();
    old->append(QStringLiteral("old"));
    // restart() puts a new buffer in place, so the pointer taken before it is no longer the
    // current one.
    session_.restart();
    session_.stop();
    session_.flush(old);
    EXPECT_TRUE(session_.text().isEmpty());
}

}  // namespace
}  // namespace brimvale
