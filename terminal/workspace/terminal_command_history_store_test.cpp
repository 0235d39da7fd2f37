/*
 * Tests the history list and its store at their edges: the limit of 2000 entries together with
 * undo, the byte limit of one command, and a file that cannot be decoded. The list tests pass
 * fixed dates, so their order does not depend on the clock. The store test works on a real file in
 * a temporary folder and compares its bytes at the end.
 */
#include "terminal/workspace/terminal_command_history_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Counts whole seconds from a fixed instant in UTC; a larger argument means a more recent use.
QDateTime historyDate(int seconds) {
    return QDateTime::fromSecsSinceEpoch(1'700'000'000 + seconds, QTimeZone::utc());
}

TEST(TerminalCommandHistory, A2001stCommandPushesOutTheOldestAndUndoBringsItBack) {
    TerminalHistoryList list;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(list.insertCommand(QStringLiteral("command %1").arg(i), historyDate(i)));
    }
    ASSERT_EQ(list.entries.size(), TerminalHistoryList::kLimit);
    const TerminalHistoryEntry oldest = list.entries.back();
    EXPECT_EQ(oldest.command, QStringLiteral("command 0"));

    // 3000 is later than the loop's dates, 0 to 1999, so the new entry is newest by date as well
    // as by position.
    const auto recording = list.insertCommand(QStringLiteral("one more"), historyDate(3000));
    ASSERT_TRUE(recording);
    EXPECT_EQ(list.entries.size(), TerminalHistoryList::kLimit);
    EXPECT_EQ(list.entries.front().command, QStringLiteral("one more"));
    EXPECT_EQ(recording->dropped, std::optional<TerminalHistoryEntry>(oldest));

    // The count of the new entry falls from 1 to 0, so the entry goes and makes room for the
    // dropped one at the end.
    list.revertRecording(*recording);
    EXPECT_EQ(list.entries.size(), TerminalHistoryList::kLimit);
    EXPECT_EQ(list.entries.front().command, QStringLiteral("command 1999"));
    EXPECT_EQ(list.entries.back(), oldest);
}

TEST(TerminalCommandHistory, AnEntryHoldsAtMost16384BytesOfUtf8) {
    struct Case {
        QString line;
        bool recorded;
    };
    const QString twoByte(8192, QChar(0x00e9));  // é, two bytes each
    const Case cases[] = {
        {QString(16384, u'a'), true},
        {QString(16385, u'a'), false},
        {twoByte, true},
        {twoByte + u'a', false},
        {QString(16384, u'a') + QStringLiteral("   "), true},  // trailing blanks are trimmed first
    };
    for (const auto& c : cases) {
        TerminalHistoryList list;
        EXPECT_EQ(list.insertCommand(c.line, historyDate(0)).has_value(), c.recorded)
            << c.line.toUtf8().size();
    }
}

TEST(TerminalCommandHistory, ADamagedFileIsReportedAndNeverWrittenOver) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("History/key.json"));
    QDir().mkpath(QFileInfo(path).path());
    // "count" is missing from the entry.
    const QByteArray damaged =
        R"({"version":1,"isRecording":true,"history":{"entries":[{"command":"ls","lastUsed":"2024-01-01T00:00:00Z"}]}})";
    {
        // The inner scope closes the file, which flushes its bytes before the store reads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    TerminalCommandHistoryStore store;
    store.useStorage(path);
    EXPECT_TRUE(store.storageError().has_value());
    EXPECT_TRUE(store.list().entries.empty());

    ASSERT_TRUE(store.record(QStringLiteral("git status")));
    // One attempt goes through the pending timer and one is direct; neither may reach the file.
    store.flushPendingSave();
    store.save();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

}  // namespace
}  // namespace brimvale
