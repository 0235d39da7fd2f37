/*
 * Exercises the readers that decide what deleting a worktree or branch would lose: state
 * fingerprints, reflogs, worktree listings, the comparison base and lost commits. The fixture
 * makes a clone with an origin, and `linked` adds worktrees beside it. Tests change one thing at a
 * time through git or the file system and read again, so a difference between two results can be
 * traced to that step. Several tests build on the repository state left by their earlier steps, so
 * the order within a test matters.
 */
#include "git/service/git_branch_safety.h"
#include "git/service/git_deletion_base.h"
#include "git/service/git_failure.h"
#include "git/service/git_repository_readers.h"
#include "git/service/git_worktree_state.h"

#include "git/testing/git_test_repositories.h"

#include <QDir>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using git_testing::GitSandbox;

// The readers behind the deletion review, called directly on real repositories.
class GitDeletionReadersTest : public ::testing::Test {
protected:
    // `common` is asked of git once the clone exists. It is the folder below which the
    // administrative data of linked worktrees is looked up.
    GitDeletionReadersTest() {
        context.environment = sandbox.environment();
        work = sandbox.cloneWithOrigin(QStringLiteral("work"));
        common = git_readers::commonGitDirectory(context, work);
    }

    QString git(const QString& folder, const QStringList& arguments) { return sandbox.git(folder, arguments); }
    // The "--" keeps a name from being read as an option. The name doubles as the commit message.
    void commitFile(const QString& folder, const QString& name, const QByteArray& content) {
        GitSandbox::writeFile(folder + QLatin1Char('/') + name, content);
        git(folder, {QStringLiteral("add"), QStringLiteral("--"), name});
        git(folder, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), name});
    }
    // Creates a worktree on a new branch of the same name and returns the record that the listing
    // reader gives for it. A missing record is reported with ADD_FAILURE, because the fatal
    // assertions cannot be used in a function that returns a value.
    GitWorktree linked(const QString& name) {
        const QString path = sandbox.root() + QLatin1Char('/') + name;
        git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("-b"), name, path});
        for (const GitWorktree& worktree : git_readers::listWorktrees(context, work)) {
            if (worktree.path == path) {
                return worktree;
            }
        }
        ADD_FAILURE() << "not listed: " << path.toStdString();
        return {};
    }
    // Reads afresh on every call, so results taken before and after a change can be compared.
    git_deletion::WorktreeState state(const GitWorktree& worktree) {
        return git_deletion::worktreeState(context, worktree, common);
    }

    // Declared first and so destroyed last, after the members that refer to its folders.
    GitSandbox sandbox;
    GitRunContext context;
    QString work;
    QString common;
};

TEST_F(GitDeletionReadersTest, TheFingerprintFollowsEverythingADeletionWouldDestroy) {
    const GitWorktree tree = linked(QStringLiteral("tree"));
    const auto clean = state(tree);
    EXPECT_TRUE(clean.known);
    EXPECT_TRUE(clean.entries.empty());
    EXPECT_EQ(clean.fingerprint.size(), 32);
    // Compares every field, not just the fingerprint.
    EXPECT_EQ(state(tree), clean) << "stable across calls";

    GitSandbox::writeFile(tree.path + QStringLiteral("/README"), "edited\n");
    const auto edited = state(tree);
    // The blank first letter says that nothing is staged, and the M that the file in the worktree
    // was modified.
    EXPECT_EQ(edited.entries, std::vector<QString>{QStringLiteral(" M README")});
    QFile readme(tree.path + QStringLiteral("/README"));
    ASSERT_TRUE(readme.open(QIODevice::ReadWrite));
    // Sets a time far in the past without touching the content. The status text stays " M README",
    // so only the file's own record in the hash can tell the two states apart.
    ASSERT_TRUE(readme.setFileTime(QDateTime::fromSecsSinceEpoch(1'000'000'000), QFileDevice::FileModificationTime));
    readme.close();
    const auto touched = state(tree);
    EXPECT_NE(touched.fingerprint, edited.fingerprint) << "same content, new modification time";

    // The folder appears as one untracked entry however many files it holds. The second file
    // therefore has to reach the fingerprint through the separate listing of untracked files.
    GitSandbox::writeFile(tree.path + QStringLiteral("/folder/one"), "1\n");
    const auto folder = state(tree);
    GitSandbox::writeFile(tree.path + QStringLiteral("/folder/two"), "2\n");
    const auto grown = state(tree);
    EXPECT_EQ(grown.entries, folder.entries) << "status shows only the folder";
    EXPECT_NE(grown.fingerprint, folder.fingerprint);

    // A nested repository: listed, and its commits move the fingerprint.
    const QString nested = tree.path + QStringLiteral("/folder/nested");
    git(tree.path, {QStringLiteral("init"), QStringLiteral("-q"), nested});
    commitFile(nested, QStringLiteral("n"), "n\n");
    const auto withNested = state(tree);
    EXPECT_EQ(withNested.repositories, std::vector<QString>{QStringLiteral("folder/nested/")});
    // After this commit the outer status still reads the same, and the nested repository has
    // nothing uncommitted either before or after it.
    commitFile(nested, QStringLiteral("m"), "m\n");
    EXPECT_NE(state(tree).fingerprint, withNested.fingerprint);

    // Undoes the earlier edits, so that the rename below is the only entry left.
    git(tree.path, {QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("--"), QStringLiteral("README")});
    QDir(tree.path + QStringLiteral("/folder")).removeRecursively();
    git(tree.path, {QStringLiteral("mv"), QStringLiteral("README"), QStringLiteral("RENAMED")});
    // The two blanks are the empty second status letter and the separator. git also sends the old
    // name README as a record of its own, which must not show up as an entry.
    EXPECT_EQ(state(tree).entries, std::vector<QString>{QStringLiteral("R  RENAMED")}) << "the source is not listed";
}

// The numbers run from 0 to 100, which makes 101 repositories, one more than the limit.
TEST_F(GitDeletionReadersTest, MoreThanAHundredNestedRepositoriesMakeTheStateUnknown) {
    const GitWorktree tree = linked(QStringLiteral("crowded"));
    for (int i = 0; i < 101; ++i) {
        const QString nested = tree.path + QStringLiteral("/n/r%1").arg(i);
        git(tree.path, {QStringLiteral("init"), QStringLiteral("-q"), nested});
        GitSandbox::writeFile(nested + QStringLiteral("/f"), "f\n");
    }
    const auto crowded = state(tree);
    EXPECT_FALSE(crowded.known);
    EXPECT_EQ(crowded.fingerprint, QStringLiteral("unknown"));
    // Removing r100 leaves exactly 100, so both sides of the limit are tested.
    QDir(tree.path + QStringLiteral("/n/r100")).removeRecursively();
    EXPECT_TRUE(state(tree).known) << "a hundred are still examined";
}

TEST_F(GitDeletionReadersTest, AMissingWorktreeAndItsReflog) {
    GitWorktree gone = linked(QStringLiteral("gone"));
    // This second commit gives the reflog two different ids: the one the worktree started from and
    // this one.
    commitFile(gone.path, QStringLiteral("g"), "g\n");
    // Taken while the folder still exists, to be compared with a second reading after its removal.
    const std::vector<QString> reflog = git_deletion::headReflogCommits(gone, common);
    EXPECT_EQ(reflog.size(), 2u) << "the creation entry's all-zero id is skipped";
    EXPECT_EQ(reflog.back(), git(gone.path, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")}));
    QDir(gone.path).removeRecursively();
    // The record was listed before the folder was removed, so the flag has to be set by hand.
    // `worktreeState` goes by this flag.
    gone.prunable = true;
    const auto missing = state(gone);
    // The plain word appears because the worktree left no submodule data behind; with some, a hash
    // would stand here.
    EXPECT_EQ(missing.fingerprint, QStringLiteral("missing"));
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(missing.known);
    EXPECT_EQ(git_deletion::headReflogCommits(gone, common), reflog) << "read from the administrative folder";
}

// First counts a submodule in a linked worktree, then checks how the listing finds the checkout
// folder that belongs to a submodule's Git directory.
TEST_F(GitDeletionReadersTest, ASubmoduleIsCountedAndItsMainWorktreeFindsItsFolder) {
    const QString library = sandbox.root() + QStringLiteral("/library");
    git(sandbox.root(), {QStringLiteral("init"), QStringLiteral("-q"), library});
    commitFile(library, QStringLiteral("lib"), "lib\n");
    git(work, {QStringLiteral("submodule"), QStringLiteral("add"), QStringLiteral("-q"), library, QStringLiteral("vendor/lib")});
    git(work, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("Submodule")});

    const GitWorktree tree = linked(QStringLiteral("with-submodule"));
    // A new worktree starts without its submodules checked out. This step creates the module data
    // in the worktree's own administrative folder, where the count is taken.
    git(tree.path, {QStringLiteral("submodule"), QStringLiteral("update"), QStringLiteral("--init"), QStringLiteral("-q")});
    const auto withModule = state(tree);
    // The module is named vendor/lib, so its data lies two folders deep. "vendor" has no HEAD and
    // is only passed through, which leaves a count of one.
    EXPECT_EQ(withModule.submodules, 1);
    EXPECT_TRUE(withModule.entries.empty());

    // git lists the submodule's main worktree at its Git directory inside the parent's.
    const QString submodule = work + QStringLiteral("/vendor/lib");
    const QString subCommon = git_readers::commonGitDirectory(context, submodule);
    ASSERT_TRUE(subCommon.startsWith(QDir(work).canonicalPath() + QStringLiteral("/.git/modules/")));
    EXPECT_EQ(git_readers::listWorktrees(context, submodule).front().path, subCommon);
    // With the common directory given, the first entry is the checkout folder instead of the Git
    // directory seen just before.
    const auto repaired = git_readers::listWorktrees(context, submodule, subCommon);
    EXPECT_EQ(repaired.front().path, QDir(submodule).canonicalPath());
    EXPECT_TRUE(repaired.front().current);

    // From a linked worktree of the submodule the folder comes from the registered ones.
    const QString subLinked = sandbox.root() + QStringLiteral("/lib-linked");
    // Detached, because the submodule's branch may already be checked out there and git refuses to
    // check out one branch twice.
    git(submodule, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("--detach"), subLinked});
    // The callback offers candidate folders. The unrelated one comes first to show that the search
    // goes on until a folder belongs to this repository.
    const auto fromLinked = git_readers::listWorktrees(context, subLinked, subCommon, [&] {
        return std::vector<QString>{sandbox.root() + QStringLiteral("/unrelated"), submodule};
    });
    EXPECT_EQ(fromLinked.front().path, QDir(submodule).canonicalPath());
    // The request came from the linked worktree, so the main one is listed first without being the
    // current one.
    EXPECT_FALSE(fromLinked.front().current);
    // An exception from the callback reaches the caller and is not taken for an empty list of
    // candidates.
    EXPECT_THROW(git_readers::listWorktrees(context, subLinked, subCommon,
                                            []() -> std::vector<QString> { throw GitFailure(QStringLiteral("damaged")); }),
                 GitFailure);
}

// Walks through the candidates by changing what the remote and the local branches contain. The
// later expectations rely on the commit and the branch made before them.
TEST_F(GitDeletionReadersTest, TheDeletionBaseFollowsOriginAndTheBranchesBeingDeleted) {
    using git_deletion::chooseDeletionBase;
    const auto worktrees = git_readers::listWorktrees(context, work);
    // Turns the result into one "name ref" string, or "none" when no base was found, so a single
    // comparison checks both parts.
    const auto base = [&](const std::set<QString>& deleted) {
        const auto chosen = chooseDeletionBase(context, work, worktrees, deleted);
        return chosen ? chosen->name + QLatin1Char(' ') + chosen->ref : QStringLiteral("none");
    };
    EXPECT_EQ(base({}), QStringLiteral("origin/main refs/remotes/origin/main")) << "local main is contained";
    // Now local main has a commit that origin/main lacks, so the local branch becomes the base.
    commitFile(work, QStringLiteral("ahead"), "a\n");
    EXPECT_EQ(base({}), QStringLiteral("main refs/heads/main"));
    // A branch that is itself to be deleted cannot serve as the base, so the choice falls back to
    // the remote one.
    EXPECT_EQ(base({QStringLiteral("main")}), QStringLiteral("origin/main refs/remotes/origin/main"));

    // Publishes main under the name develop and makes that the remote's default branch.
    // origin/develop then contains local main's extra commit, so the remote side is preferred
    // again.
    git(work, {QStringLiteral("push"), QStringLiteral("-q"), QStringLiteral("origin"), QStringLiteral("main:develop")});
    git(work, {QStringLiteral("fetch"), QStringLiteral("-q"), QStringLiteral("origin")});
    git(work, {QStringLiteral("remote"), QStringLiteral("set-head"), QStringLiteral("origin"), QStringLiteral("develop")});
    EXPECT_EQ(base({}), QStringLiteral("origin/develop refs/remotes/origin/develop"));

    // No origin, no main or master, and a detached main worktree: nothing to compare with.
    const QString lone = sandbox.root() + QStringLiteral("/lone");
    git(sandbox.root(), {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("trunk"), lone});
    commitFile(lone, QStringLiteral("t"), "t\n");
    git(lone, {QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("--detach")});
    // With the detached head no branch qualifies, and the result is empty rather than an error.
    EXPECT_FALSE(chooseDeletionBase(context, lone, git_readers::listWorktrees(context, lone), {}));
    git(lone, {QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("trunk")});
    EXPECT_EQ(chooseDeletionBase(context, lone, git_readers::listWorktrees(context, lone), {})->ref,
              QStringLiteral("refs/heads/trunk"))
        << "the main worktree's branch is the last candidate";
}

// Covers two independent readers and one parser, whose results are compared as whole values.
TEST_F(GitDeletionReadersTest, LostCommitsAndMergeDriverOptions) {
    using git_deletion::lostCommits;
    const QString tip = git(work, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
    EXPECT_TRUE(lostCommits(context, work, {tip}, {}).empty()) << "everything is on origin";
    git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("topic")});
    commitFile(work, QStringLiteral("t"), "t\n");
    const QString topic = git(work, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
    // No branch is being deleted in this call, so the commit is still reachable.
    EXPECT_TRUE(lostCommits(context, work, {topic}, {}).empty()) << "topic itself still holds it";
    // With topic marked for deletion, nothing else holds its commit. The id made of forty ones has
    // a valid form but names no object.
    EXPECT_EQ(lostCommits(context, work, {topic, QString(40, QLatin1Char('1'))}, {QStringLiteral("topic")}),
              std::set<QString>{topic})
        << "a commit that does not exist is ignored";

    // Without any configured driver, the list still overrides "union" and turns renormalizing off.
    EXPECT_EQ(git_deletion::mergeDriverOverrides(context, work),
              (QStringList{QStringLiteral("-c"), QStringLiteral("merge.union.driver=false"), QStringLiteral("-c"),
                           QStringLiteral("merge.renormalize=false")}));
    // A configured driver gets an override of its own, which replaces its command with "false", a
    // program that just exits with failure.
    git(work, {QStringLiteral("config"), QStringLiteral("merge.lfs.driver"), QStringLiteral("touch marker")});
    EXPECT_EQ(git_deletion::mergeDriverOverrides(context, work),
              (QStringList{QStringLiteral("-c"), QStringLiteral("merge.union.driver=false"), QStringLiteral("-c"),
                           QStringLiteral("merge.lfs.driver=false"), QStringLiteral("-c"),
                           QStringLiteral("merge.renormalize=false")}));
    // git splits a -c option at the first "=", so this name would be cut to "merge.a". No list is
    // returned, rather than one that leaves the driver active.
    git(work, {QStringLiteral("config"), QStringLiteral("merge.a=b.driver"), QStringLiteral("touch marker")});
    EXPECT_FALSE(git_deletion::mergeDriverOverrides(context, work)) << "a key that cannot be written as an option";

    // The line holds the ref, a tab and the upstream. Nothing after the tab means a branch without
    // upstream, which is an empty string and not a missing result. "refs/heads/ab" must not match
    // its prefix "refs/heads/a", and a line without a tab gives no result.
    EXPECT_EQ(git_deletion::upstreamFromRefLine(QStringLiteral("refs/heads/a\t"), QStringLiteral("refs/heads/a")), QString());
    EXPECT_FALSE(git_deletion::upstreamFromRefLine(QStringLiteral("refs/heads/ab\tx"), QStringLiteral("refs/heads/a")));
    EXPECT_FALSE(git_deletion::upstreamFromRefLine(QStringLiteral("refs/heads/a"), QStringLiteral("refs/heads/a")));
}

}  // namespace
}  // namespace brimvale
