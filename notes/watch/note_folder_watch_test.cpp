/*
 * Checks the path filter alone with made-up batches, then the whole watch on a real folder that
 * another process changes.
 */
#include "notes/watch/note_folder_watch.h"

#include "testing/support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(NoteFolderWatch, PagePathsLeaveOutHiddenItemsAndNamePlaceholdersAfterTheirNote) {
    EXPECT_FALSE(NoteFolderWatch::pagePaths({QStringLiteral("a.md")}, true));
    // Seven paths go in and three come out: the repeated note merges, the save file and the note
    // in .hidden drop out, and "..icloud" is too short for a placeholder, so it stays hidden.
    const auto paths = NoteFolderWatch::pagePaths(
        {QStringLiteral("a/b.md"), QStringLiteral("a/b.md"), QStringLiteral(".brimvale-save-x Plan.md"),
         QStringLiteral(".hidden/c.md"), QStringLiteral(".Plan.md.icloud"), QStringLiteral(".x.icloud"),
         QStringLiteral("..icloud")},
        false);
    ASSERT_TRUE(paths);
    QStringList sorted = *paths;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("Plan.md"), QStringLiteral("a/b.md"), QStringLiteral("x")}));
}

TEST(NoteFolderWatch, AnotherProgramsAppendReachesThePageAsThatNote) {
    QTemporaryDir root;
    QDir().mkpath(root.path() + QStringLiteral("/a"));
    QFile note(root.path() + QStringLiteral("/a/b.md"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    // The note exists before the watch starts, so the batch below stems from the appends.
    note.close();
    std::vector<std::optional<QStringList>> batches;
    NoteFolderWatch watch(root.path(), [&](const std::optional<QStringList>& paths) { batches.push_back(paths); });
    for (int i = 0; i < 3; ++i) {
        // The shell receives the file name as $0, so it needs no quoting inside the script.
        ASSERT_EQ(QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo line >> \"$0\""),
                                                           note.fileName()}), 0);
    }
    ASSERT_TRUE(testing::waitUntil([&] { return !batches.empty(); }));
    ASSERT_TRUE(batches.front());
    EXPECT_EQ(*batches.front(), QStringList{QStringLiteral("a/b.md")});

    batches.clear();
    QDir().rename(root.path(), root.path() + QStringLiteral("-moved"));
    ASSERT_TRUE(testing::waitUntil([&] { return !batches.empty(); }));
    // When the root itself disappears there are no paths to name, so the batch asks for a full
    // refresh.
    EXPECT_FALSE(batches.front());
    // Moves the folder back so that QTemporaryDir can find and delete it.
    QDir().rename(root.path() + QStringLiteral("-moved"), root.path());
}

}  // namespace
}  // namespace brimvale
