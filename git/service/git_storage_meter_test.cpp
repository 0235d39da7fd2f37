/*
 * Checks the storage meter on a real clone with one linked worktree: background measuring, hard
 * links, forced remeasuring, a prunable worktree and a zero interval. Walks finish on another
 * thread, so results are polled for.
 */
#include "git/service/git_storage_meter.h"

#include "git/service/git_repository_readers.h"
#include "git/testing/git_test_repositories.h"
#include "testing/support/wait_until.h"

#include <QDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace brimvale {
namespace {

using git_testing::GitSandbox;
using testing::waitUntil;

class GitStorageMeterTest : public ::testing::Test {
protected:
    GitStorageMeterTest() {
        context.environment = sandbox.environment();
        work = sandbox.cloneWithOrigin(QStringLiteral("work"));
        linked = sandbox.root() + QStringLiteral("/linked");
        // The linked worktree gets a new branch, because git refuses to check out one branch in
        // two worktrees.
        sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-b"), QStringLiteral("side"), linked});
        common = git_readers::commonGitDirectory(context, work);
    }

    // Each poll is itself a storage request and so may start the walk it waits for. A meter with a
    // zero interval never settles, since a finished walk is followed at once by another.
    GitStorage settled(GitStorageMeter& meter) {
        GitStorage storage;
        EXPECT_TRUE(waitUntil([&] {
            storage = meter.storage(common, git_readers::listWorktrees(context, work));
            return !storage.calculating;
        }));
        return storage;
    }

    GitSandbox sandbox;
    GitRunContext context;
    QString work;
    QString linked;
    QString common;
};

TEST_F(GitStorageMeterTest, MeasuresInTheBackgroundAndCountsHardLinksOnceInTheTotal) {
    GitStorageMeter meter;
    const GitStorage first = meter.storage(common, git_readers::listWorktrees(context, work));
    // Does not depend on the walk's speed: the figures are copied under the same lock that marks
    // the walk as started.
    EXPECT_TRUE(first.calculating);
    EXPECT_FALSE(first.totalBytes);
    const GitStorage before = settled(meter);
    ASSERT_TRUE(before.totalBytes);
    ASSERT_EQ(before.worktrees.size(), 2u);
    // Git lists the main worktree first, so index 0 is `work` and index 1 is `linked`.
    EXPECT_GT(*before.worktrees[0].bytes, 0);

    // One megabyte linked into both worktrees.
    GitSandbox::writeFile(work + QStringLiteral("/big"), QByteArray(1 << 20, 'b'));
    ASSERT_EQ(::link(QFile::encodeName(work + QStringLiteral("/big")).constData(),
                     QFile::encodeName(linked + QStringLiteral("/big")).constData()), 0);
    EXPECT_FALSE(meter.storage(common, git_readers::listWorktrees(context, work)).calculating) << "fresh for a minute";
    meter.markStale(common);
    EXPECT_TRUE(meter.storage(common, git_readers::listWorktrees(context, work)).calculating);
    const GitStorage after = settled(meter);
    const std::int64_t grown = *after.totalBytes - *before.totalBytes;
    // 1 << 20 is 1048576 bytes. Counting the file twice would reach the upper bound; the room
    // between the bounds allows for blocks the folders themselves may gain.
    EXPECT_GE(grown, 1 << 20);
    EXPECT_LT(grown, 2 << 20) << "the linked copy is counted once";
    EXPECT_GE(*after.worktrees[0].bytes - *before.worktrees[0].bytes, 1 << 20);
    EXPECT_GE(*after.worktrees[1].bytes - *before.worktrees[1].bytes, 1 << 20);
}

TEST_F(GitStorageMeterTest, APrunableWorktreeLeavesTheTotalOutButTheOthersMeasured) {
    GitStorageMeter meter;
    // Git still has its record of the worktree, so it goes on being listed, now as prunable.
    QDir(linked).removeRecursively();
    const GitStorage storage = settled(meter);
    EXPECT_FALSE(storage.totalBytes);
    ASSERT_EQ(storage.worktrees.size(), 2u);
    EXPECT_TRUE(storage.worktrees[0].bytes.has_value());
    EXPECT_TRUE(storage.worktrees[1].prunable);
    EXPECT_FALSE(storage.worktrees[1].bytes.has_value());

    // Without an interval every request measures again, showing the last figures meanwhile.
    GitStorageMeter eager(std::chrono::milliseconds(0));
    GitStorage again;
    EXPECT_TRUE(waitUntil([&] {
        again = eager.storage(common, git_readers::listWorktrees(context, work));
        return again.worktrees[0].bytes.has_value();
    }));
    // True either way: the walk is still running, or it had finished and this very request started
    // the next.
    EXPECT_TRUE(again.calculating);
}

}  // namespace
}  // namespace brimvale
