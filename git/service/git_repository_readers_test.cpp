/*
 * Runs the git readers against real repositories built by GitSandbox and compares the records they
 * return with the state the test has just set up through git commands. The fixture gives each test
 * a fresh clone named "work" with an origin. A listing of worktrees is passed on to
 * parseBranchLine, which ties a branch to the worktree that has it checked out. Handwritten lines
 * and bytes cover input that would be awkward to get from git itself.
 */
#include "git/service/git_repository_readers.h"

#include "core/path_bytes.h"
#include "git/service/git_failure.h"
#include "git/testing/git_test_repositories.h"

#include <QDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using git_testing::GitSandbox;

class GitReadersTest : public ::testing::Test {
protected:
    GitReadersTest() {
        context.environment = sandbox.environment();
        work = sandbox.cloneWithOrigin(QStringLiteral("work"));
    }

    GitSandbox sandbox;
    GitRunContext context;
    QString work;
};

TEST_F(GitReadersTest, LinkedLockedPrunableAndDetachedWorktrees) {
    const QString linked = sandbox.root() + QStringLiteral("/linked");
    const QString locked = sandbox.root() + QStringLiteral("/locked");
    const QString gone = sandbox.root() + QStringLiteral("/gone");
    const QString detached = sandbox.root() + QStringLiteral("/detached");
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-b"), QStringLiteral("feature"), linked});
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-b"), QStringLiteral("kept"), locked});
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("lock"), QStringLiteral("--reason"), QStringLiteral("on a stick"), locked});
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-b"), QStringLiteral("lost"), gone});
    // Deleting the folder without telling git leaves its registration behind, which is what makes
    // git call the worktree prunable. "worktree remove" would drop the record as well.
    QDir(gone).removeRecursively();
    sandbox.git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("--detach"), detached});
    QFile::link(linked, sandbox.root() + QStringLiteral("/alias"));

    // The repository is named through the link, while git prints the real folder, so "current" is
    // found only by comparing resolved paths.
    const auto worktrees = git_readers::listWorktrees(context, sandbox.root() + QStringLiteral("/alias"));
    // The clone itself, linked, locked, gone and detached: the deleted folder still counts.
    ASSERT_EQ(worktrees.size(), 5u);
    const auto at = [&](const QString& path) {
        const auto found = std::find_if(worktrees.begin(), worktrees.end(),
                                        [&](const GitWorktree& w) { return w.path == path; });
        // An unknown path gives an empty record, whose flags are no proof of anything. The checks
        // for a false flag rely on another check that finds the same path, such as the head of the
        // detached worktree.
        return found == worktrees.end() ? GitWorktree{} : *found;
    };
    EXPECT_TRUE(worktrees[0].main);
    EXPECT_EQ(worktrees[0].branch, QStringLiteral("main"));
    EXPECT_FALSE(worktrees[0].current);
    EXPECT_TRUE(at(linked).current) << "reached through a symbolic link";
    EXPECT_FALSE(at(linked).main);
    EXPECT_TRUE(at(locked).locked);
    EXPECT_FALSE(at(linked).locked);
    EXPECT_TRUE(at(gone).prunable);
    EXPECT_FALSE(at(detached).branch);
    EXPECT_TRUE(at(detached).head.has_value());

    // The branch listing names the worktree of each local branch.
    const auto branch = git_readers::parseBranchLine(
        QStringLiteral("refs/heads/feature\t \t\t\t") + at(linked).head.value_or(QString()), worktrees);
    // The line has five fields split by tabs: ref name, HEAD mark, upstream, tracking state and
    // object name.
    ASSERT_TRUE(branch);
    EXPECT_EQ(branch->worktreePath, linked);
    EXPECT_EQ(branch->worktreeIsMain, false);
    EXPECT_FALSE(git_readers::parseBranchLine(QStringLiteral("refs/remotes/origin/HEAD\t\t\t\tx"), worktrees));
    // One tab more makes six fields, and the line is refused instead of being read with its fields
    // shifted.
    EXPECT_FALSE(git_readers::parseBranchLine(QStringLiteral("refs/heads/a\tb\t\t\t\tx"), worktrees));

    EXPECT_EQ(git_readers::upstreamSync(context, detached, false).status, QStringLiteral("detached"));
    // Without a symbolic HEAD the reference is the commit itself, the same one the listing gives
    // for this worktree.
    EXPECT_EQ(git_readers::headReference(context, detached), at(detached).head);
}

TEST_F(GitReadersTest, ABareRepositoryListsNoMainWorktree) {
    const QString linked = sandbox.root() + QStringLiteral("/from-bare");
    sandbox.git(sandbox.originPath(), {QStringLiteral("worktree"), QStringLiteral("add"), linked, QStringLiteral("main")});
    const auto worktrees = git_readers::listWorktrees(context, linked);
    // The bare entry comes first and is left out. The linked worktree does not move up to be the
    // main one.
    ASSERT_EQ(worktrees.size(), 1u);
    EXPECT_FALSE(worktrees[0].main);
    EXPECT_TRUE(worktrees[0].current);
    EXPECT_EQ(git_readers::commonGitDirectory(context, linked), QDir(sandbox.originPath()).canonicalPath());
}

TEST_F(GitReadersTest, RenamesCarryTheirSourceAndBadBytesAreKept) {
    sandbox.git(work, {QStringLiteral("mv"), QStringLiteral("README"), QStringLiteral("READ ME\nnow")});
    GitSandbox::writeFile(work + QStringLiteral("/odd-") + QString::fromLatin1("\xe9"), "x");
    const auto changes = git_readers::readChanges(context, work);
    ASSERT_EQ(changes.size(), 2u);
    // The newline in the name arrives unchanged because the -z form ends entries with NUL and does
    // not quote names.
    EXPECT_EQ(changes[0].path, QStringLiteral("READ ME\nnow"));
    EXPECT_EQ(changes[0].originalPath, QStringLiteral("README"));
    EXPECT_EQ(changes[0].index, QStringLiteral("R"));
    EXPECT_EQ(changes[1].index, QStringLiteral("?"));
    // The length is given because the text holds NUL bytes, at which a plain literal would end.
    // "o" is the source of the rename to "n", so four pieces make three entries, and the last one
    // needs no closing NUL.
    const auto parsed = git_readers::parsePorcelainStatus(QByteArray("?? a\xff\0R  n\0o\0 M z", 17));
    ASSERT_EQ(parsed.size(), 3u);
    // The byte 0xff is not valid UTF-8, yet it survives the way into a QString and back.
    EXPECT_EQ(pathToBytes(parsed[0].path), QByteArray("a\xff"));
    EXPECT_EQ(visiblePath(parsed[0].path), QStringLiteral("a\\xFF"));
    EXPECT_EQ(parsed[1].originalPath, QStringLiteral("o"));
    EXPECT_EQ(parsed[2].worktree, QStringLiteral("M"));
}

TEST_F(GitReadersTest, UpstreamStatesAndTheMetadataCheck) {
    EXPECT_EQ(git_readers::upstreamSync(context, work, true).status, QStringLiteral("ready"));
    sandbox.git(work, {QStringLiteral("switch"), QStringLiteral("-c"), QStringLiteral("solo")});
    const GitSync noUpstream = git_readers::upstreamSync(context, work, false);
    EXPECT_EQ(noUpstream.status, QStringLiteral("noUpstream"));
    EXPECT_EQ(noUpstream.unpublished, true);
    sandbox.git(work, {QStringLiteral("remote"), QStringLiteral("rename"), QStringLiteral("origin"), QStringLiteral("other")});
    // With the remote renamed there is no origin to publish to, so the same unpublished branch no
    // longer counts as unpublished.
    const GitSync noOrigin = git_readers::upstreamSync(context, work, false);
    EXPECT_EQ(noOrigin.status, QStringLiteral("noOrigin"));
    EXPECT_EQ(noOrigin.unpublished, false);
    GitSandbox::writeFile(work + QStringLiteral("/.git/FETCH_HEAD"), "");
    EXPECT_FALSE(git_readers::upstreamSync(context, work, false).fetchedAt) << "an empty FETCH_HEAD tells nothing";

    // A symbolic-ref alias of a branch is read through to the branch it names.
    sandbox.git(work, {QStringLiteral("symbolic-ref"), QStringLiteral("refs/heads/alias"), QStringLiteral("refs/heads/main")});
    const QString listing = sandbox.git(work, {QStringLiteral("for-each-ref"),
                                               QStringLiteral("--format=%(refname)%09%(HEAD)%09%(upstream:short)%09%(upstream:track)%09%(objectname)"),
                                               QStringLiteral("refs/heads/alias")});
    const auto alias = git_readers::parseBranchLine(listing, {});
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->tip, sandbox.git(work, {QStringLiteral("rev-parse"), QStringLiteral("main")}));

    // Comes last, since the folder is no repository afterwards.
    QDir(work + QStringLiteral("/.git")).removeRecursively();
    EXPECT_THROW(git_readers::commonGitDirectory(context, work), GitFailure);
}

}  // namespace
}  // namespace brimvale
