#include "git/service/git_deletion.h"
#include "git/service/git_repository_service.h"

#include "core/launch.h"
#include "core/run_sync.h"
#include "git/testing/git_holding_executable.h"
#include "git/testing/git_test_repositories.h"
#include "testing/support/wait_until.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace brimvale {
namespace {

using git_testing::GitSandbox;
using git_testing::HoldingGit;

// The sentences are written out here, not taken from the code under test, so a change of wording
// makes these tests fail.
const QString kChanged = QStringLiteral("The worktree or branch changed. Refresh the repository and try again.");
const QString kBusy = QStringLiteral("This branch is being rebased or bisected in a worktree. Finish or abort that first.");
const QString kAfterReview = QStringLiteral("The worktree changed after the review. Review the deletion again.");
const QString kMoreLost = QStringLiteral("More commits would be lost than the review showed. Review the deletion again.");

// Lists compared as one text, so that a difference prints readably.
std::string joined(const std::vector<QString>& texts) {
    // An empty list becomes an empty string, which is how the tests below state that no target
    // failed.
    return QStringList(texts.begin(), texts.end()).join(QStringLiteral(" | ")).toStdString();
}

// The test waits for `out` before it ends.
QCoro::Task<> requestInto(GitRepositoryService& service, GitWire wire, GitRequestScopePtr scope, CancellationToken token,
                          std::optional<GitWire>& out) {
    // The service and `out` are references kept across the suspension, so both must live until the
    // reply is stored. The request itself is taken by value and moved on.
    out = co_await service.request(std::move(wire), std::move(scope), {}, token);
}

// A clone of a bare origin, listed in the service, and the requests of the reviewed deletion.
class GitDeletionTest : public ::testing::Test {
protected:
    GitDeletionTest() {
        // The order matters: add() needs a service, and it needs the clone to exist. The id it
        // returns goes into the requests that follow.
        useExecutable(QStringLiteral("/usr/bin/git"));
        work = sandbox.cloneWithOrigin(QStringLiteral("work"));
        id = add(work);
    }

    // A new service over `executable` (the holding stand-in passes runs through to git).
    void useExecutable(const QString& executable) {
        GitRepositoryService::Options options;
        // The registry path stays the same for each new service, so a repository added earlier is
        // still known, and `id` stays valid, after the executable is swapped.
        options.registryPath = registry();
        options.environment = holding.environment(sandbox.environment());
        options.executable = executable;
        service = std::make_unique<GitRepositoryService>(options);
    }

    QString registry() const { return sandbox.root() + QStringLiteral("/data/git-repositories.json"); }

    GitWire call(GitWire request, GitRequestScopePtr scope = {}) {
        // Blocks until the reply is there, so a test can go on in plain sequence. Requests that
        // must be interrupted midway use requestInto with launch instead.
        return runSync(service->request(std::move(request), std::move(scope)));
    }

    QString add(const QString& folder) {
        GitWire request = GitWire::make(QStringLiteral("add"));
        request.path = folder;
        const GitWire reply = call(request);
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and so do not
        // fit a function with a result or a constructor. After a failure the tests go on with an
        // empty id.
        EXPECT_FALSE(reply.error) << reply.error.value_or(QString()).toStdString();
        return reply.repositoryID.value_or(QString());
    }

    QString git(const QString& folder, const QStringList& arguments) { return sandbox.git(folder, arguments); }
    QString rev(const QString& folder, const QString& ref = QStringLiteral("HEAD")) {
        return git(folder, {QStringLiteral("rev-parse"), ref});
    }
    bool hasBranch(const QString& name) {
        // tryGit hands back the exit code, so a missing branch is an ordinary result here. The
        // full ref name keeps tags and option-like names out of the question.
        return sandbox.tryGit(work, {QStringLiteral("show-ref"), QStringLiteral("--verify"), QStringLiteral("--quiet"),
                                     QStringLiteral("refs/heads/") + name})
                   .exitCode == 0;
    }
    void commitFile(const QString& folder, const QString& name, const QByteArray& content, const QString& message) {
        // Only the named file is staged, so other edits in the folder stay uncommitted and can be
        // counted by the review.
        GitSandbox::writeFile(folder + QLatin1Char('/') + name, content);
        git(folder, {QStringLiteral("add"), QStringLiteral("--"), name});
        git(folder, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), message});
    }
    QString addWorktree(const QString& name, const QString& branch) {
        const QString path = sandbox.root() + QLatin1Char('/') + name;
        // No start point is given, so the new branch begins at the commit checked out in `work`
        // and has nothing of its own until a test commits to it.
        git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("-b"), branch, path});
        return path;
    }

    GitDeleteTarget worktreeTarget(const QString& path, const std::optional<QString>& branch, bool deleteBranch) {
        GitDeleteTarget target;
        target.path = path;
        target.branch = branch;
        // The head is read inside the worktree folder, so this helper needs the folder to exist; a
        // test with a removed folder has to build its target another way.
        target.head = rev(path);
        target.deleteBranch = deleteBranch;
        return target;
    }
    GitDeleteTarget branchTarget(const QString& name) {
        GitDeleteTarget target;
        target.branch = name;
        // Path and deleteBranch stay unset, which makes this a target for the branch alone. The
        // full ref name matters for the test that has a branch called HEAD.
        target.head = rev(work, QStringLiteral("refs/heads/") + name);
        return target;
    }

    GitWire inspectRequest(const std::vector<GitDeleteTarget>& targets) {
        GitWire request = GitWire::make(QStringLiteral("inspectDelete"));
        request.repositoryID = id;
        request.targets = targets;
        return request;
    }
    // One report per target is expected. If the reply has none, empty reports of the same number
    // are returned, so that indexing in the tests stays within bounds after the failure has been
    // noted.
    std::vector<GitDeleteReport> inspect(const std::vector<GitDeleteTarget>& targets) {
        const GitWire reply = call(inspectRequest(targets));
        EXPECT_FALSE(reply.error) << reply.error.value_or(QString()).toStdString();
        EXPECT_EQ(reply.deleteReports.value_or(std::vector<GitDeleteReport>{}).size(), targets.size());
        return reply.deleteReports.value_or(std::vector<GitDeleteReport>(targets.size()));
    }
    // The targets as the client sends them after the review: its state and lost count copied in.
    static std::vector<GitDeleteTarget> asReviewed(std::vector<GitDeleteTarget> targets,
                                                   const std::vector<GitDeleteReport>& reports) {
        // Reports belong to targets by position. The shorter of the two lists sets the end, and
        // targets beyond it keep no state, which a reviewed worktree deletion refuses.
        for (std::size_t i = 0; i < targets.size() && i < reports.size(); ++i) {
            targets[i].state = reports[i].state;
            targets[i].lost = reports[i].onlyHere;
        }
        return targets;
    }
    GitWire deleteRequest(const std::vector<GitDeleteTarget>& targets, bool force) {
        GitWire request = GitWire::make(QStringLiteral("deleteSelected"));
        request.repositoryID = id;
        request.targets = targets;
        request.force = force;
        return request;
    }
    std::vector<QString> deleteSelected(const std::vector<GitDeleteTarget>& targets, bool force = false) {
        const GitWire reply = call(deleteRequest(targets, force));
        EXPECT_FALSE(reply.error) << reply.error.value_or(QString()).toStdString();
        EXPECT_TRUE(reply.snapshot);
        EXPECT_TRUE(reply.repositories);
        return reply.failures.value_or(std::vector<QString>{QStringLiteral("(no failures field)")});
    }

    GitSandbox sandbox;
    HoldingGit holding;
    std::unique_ptr<GitRepositoryService> service;
    QString work;
    QString id;
};

// The tables of many targets, in a process of their own.
class GitDeletionLimitsTest : public GitDeletionTest {};

TEST_F(GitDeletionTest, TheReviewShowsWhatAWorktreeHoldsAndTheDeletionRemovesItWithItsBranch) {
    // The worktree gets one commit found nowhere else, one changed file and one untracked file.
    // The report should therefore show 1 commit only here and 2 uncommitted entries.
    const QString tree = addWorktree(QStringLiteral("feature-tree"), QStringLiteral("feature"));
    commitFile(tree, QStringLiteral("feature.txt"), "work\n", QStringLiteral("Feature work"));
    GitSandbox::writeFile(tree + QStringLiteral("/README"), "changed\n");
    GitSandbox::writeFile(tree + QStringLiteral("/new.txt"), "new\n");
    // This creates a configuration section for the branch, so the end of the test can tell whether
    // the deletion removed that too.
    git(work, {QStringLiteral("config"), QStringLiteral("branch.feature.description"), QStringLiteral("kept notes")});

    const GitDeleteTarget target = worktreeTarget(tree, QStringLiteral("feature"), true);
    const std::vector<GitDeleteReport> reports = inspect({target});
    const GitDeleteReport& report = reports[0];
    EXPECT_FALSE(report.blocked) << report.blocked.value_or(QString()).toStdString();
    // A readable state is fingerprinted as 32 lowercase hex digits; the words "missing" and
    // "unknown" that other tests expect cannot be mistaken for one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(report.state.value_or(QString())).hasMatch());
    EXPECT_EQ(report.uncommitted, 2);
    EXPECT_EQ(report.files, (std::vector<QString>{QStringLiteral(" M README"), QStringLiteral("?? new.txt")}));
    EXPECT_EQ(report.submodules, 0);
    EXPECT_EQ(report.repositoryCount, 0);
    EXPECT_FALSE(report.repositories);
    EXPECT_FALSE(report.missing);
    EXPECT_EQ(report.onlyHere, 1);
    // Both main refs are at the same commit, and equal counts as contained, so the remote one is
    // chosen.
    EXPECT_EQ(report.base, QStringLiteral("origin/main")) << "local main is contained in origin's";
    EXPECT_EQ(report.unmerged, 1);
    EXPECT_EQ(report.commits, std::vector<QString>{git(tree, {QStringLiteral("log"), QStringLiteral("-1"),
                                                              QStringLiteral("--format=%h %s")})});
    EXPECT_EQ(report.contentInBase, false);
    // Inspecting must not alter what the fingerprint covers. If it did, each deletion after a
    // review would be refused as changed.
    EXPECT_EQ(inspect({target})[0].state, report.state) << "the fingerprint is stable";

    // No force is asked for. The worktree is dirty, but its state equals the reviewed one, and
    // that is what permits the forced git command inside.
    EXPECT_EQ(joined(deleteSelected(asReviewed({target}, reports))), std::string());
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_FALSE(hasBranch(QStringLiteral("feature")));
    // git config ends with 1 when the key does not exist.
    EXPECT_EQ(sandbox.tryGit(work, {QStringLiteral("config"), QStringLiteral("branch.feature.description")}).exitCode, 1)
        << "the branch's configuration section went with it";
}

TEST_F(GitDeletionTest, WhatChangedAfterTheReviewIsNotDeleted) {
    // Five targets are reviewed and then each goes stale in its own way: new content, a new
    // modification time, a new file in an untracked folder, a moved branch, and a lost count that
    // is too low.
    const QString edited = addWorktree(QStringLiteral("edited"), QStringLiteral("edited-branch"));
    GitSandbox::writeFile(edited + QStringLiteral("/README"), "dirty\n");
    const QString touched = addWorktree(QStringLiteral("touched"), QStringLiteral("touched-branch"));
    GitSandbox::writeFile(touched + QStringLiteral("/README"), "dirty\n");
    const QString grown = addWorktree(QStringLiteral("grown"), QStringLiteral("grown-branch"));
    QDir().mkpath(grown + QStringLiteral("/untracked"));
    GitSandbox::writeFile(grown + QStringLiteral("/untracked/one"), "1\n");
    git(work, {QStringLiteral("branch"), QStringLiteral("moved")});
    git(work, {QStringLiteral("branch"), QStringLiteral("unique")});
    git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("unique")});
    commitFile(work, QStringLiteral("unique.txt"), "u\n", QStringLiteral("Only here"));
    git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("main")});

    const std::vector<GitDeleteTarget> targets{
        worktreeTarget(edited, QStringLiteral("edited-branch"), false),
        worktreeTarget(touched, QStringLiteral("touched-branch"), false),
        worktreeTarget(grown, QStringLiteral("grown-branch"), false),
        branchTarget(QStringLiteral("moved")),
        branchTarget(QStringLiteral("unique")),
    };
    std::vector<GitDeleteTarget> reviewed = asReviewed(targets, inspect(targets));
    EXPECT_EQ(reviewed[4].lost, 1);
    // With a reviewed count of 0 the deletion may lose nothing, but it finds 1 commit and must
    // refuse.
    reviewed[4].lost = 0;  // as if the review had shown nothing to lose

    // The file was already modified, so its status line is the same before and after. The
    // fingerprint has to cover more than the status text to notice this edit.
    GitSandbox::writeFile(edited + QStringLiteral("/README"), "dirtier\n");
    // Same content, another modification time.
    QFile readme(touched + QStringLiteral("/README"));
    ASSERT_TRUE(readme.open(QIODevice::ReadWrite));
    // The content is left alone on purpose: a newer or older time by itself must already
    // invalidate the review.
    ASSERT_TRUE(readme.setFileTime(QDateTime::fromSecsSinceEpoch(1'000'000'000), QFileDevice::FileModificationTime));
    readme.close();
    // Status still shows only the folder.
    GitSandbox::writeFile(grown + QStringLiteral("/untracked/two"), "2\n");
    git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("moved")});
    // The commit moves the branch tip away from the head in its target, which is reported as a
    // change and not as a greater loss.
    commitFile(work, QStringLiteral("moved.txt"), "m\n", QStringLiteral("Moved on"));
    git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("main")});

    const std::vector<QString> failures = deleteSelected(reviewed);
    // The folders share one parent, so the name lengths decide: touched has 7 letters, edited 6,
    // grown 5. The two branches have no path, count as equal and keep the order in which they were
    // sent.
    EXPECT_EQ(joined(failures), joined({
                            touched + QLatin1Char('\n') + kAfterReview,
                            edited + QLatin1Char('\n') + kAfterReview,
                            grown + QLatin1Char('\n') + kAfterReview,
                            QStringLiteral("moved\n") + kChanged,
                            QStringLiteral("unique\n") + kMoreLost,
                        }))
        << "longest path first, branches last";
    // A refusal must leave the folder untouched. README is tracked, so it would be among the files
    // a removal deletes.
    for (const QString& folder : {edited, touched, grown}) {
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/README"))) << folder.toStdString();
    }
    EXPECT_TRUE(hasBranch(QStringLiteral("moved")));
    EXPECT_TRUE(hasBranch(QStringLiteral("unique")));
}

TEST_F(GitDeletionTest, ANestedWorktreeGoesBeforeTheOneAroundIt) {
    const QString outer = addWorktree(QStringLiteral("a/b"), QStringLiteral("outer"));
    const GitDeleteTarget outerTarget = worktreeTarget(outer, QStringLiteral("outer"), false);
    // The outer worktree is inspected before the inner one exists. That state will hold again once
    // the inner one is removed, which is what the deletion below relies on.
    const std::vector<GitDeleteReport> outerClean = inspect({outerTarget});
    const QString inner = addWorktree(QStringLiteral("a/b/c"), QStringLiteral("inner"));
    const GitDeleteTarget innerTarget = worktreeTarget(inner, QStringLiteral("inner"), false);

    const std::vector<GitDeleteReport> now = inspect({outerTarget, innerTarget});
    // While the inner worktree is there, the outer one is refused. Deleting in the order sent
    // would therefore fail on the first target.
    EXPECT_EQ(now[0].blocked, QStringLiteral("This folder contains another worktree or the shared Git directory."));
    EXPECT_FALSE(now[1].blocked);

    // The outer one is sent first and reviewed as it is once the inner one is gone.
    EXPECT_EQ(joined(deleteSelected({asReviewed({outerTarget}, outerClean)[0], asReviewed({innerTarget}, {now[1]})[0]})),
              std::string());
    EXPECT_FALSE(QFileInfo::exists(inner));
    EXPECT_FALSE(QFileInfo::exists(outer));
    EXPECT_TRUE(hasBranch(QStringLiteral("outer"))) << "kept: only the worktree was chosen";
}

TEST_F(GitDeletionTest, RefusalsBecomeTheTargetsBlockedText) {
    // The folder name holds a real line feed, to see that the refusal naming it shows an escaped
    // one and stays readable line by line.
    const QString lineFeed = addWorktree(QStringLiteral("line\nfeed"), QStringLiteral("held"));
    const QString locked = addWorktree(QStringLiteral("locked"), QStringLiteral("locked-branch"));
    git(work, {QStringLiteral("worktree"), QStringLiteral("lock"), locked});
    git(work, {QStringLiteral("branch"), QStringLiteral("topic")});
    // The aliases are made in reverse order, so the sorted list in the expected message does not
    // come from the order of creation.
    git(work, {QStringLiteral("symbolic-ref"), QStringLiteral("refs/heads/alias2"), QStringLiteral("refs/heads/topic")});
    git(work, {QStringLiteral("symbolic-ref"), QStringLiteral("refs/heads/alias1"), QStringLiteral("refs/heads/topic")});
    git(work, {QStringLiteral("branch"), QStringLiteral("stale")});

    // A bisect started on a branch in one worktree, an interrupted rebase that also updates a
    // stacked branch in another.
    const QString bisecting = addWorktree(QStringLiteral("bisecting"), QStringLiteral("bisected"));
    git(bisecting, {QStringLiteral("bisect"), QStringLiteral("start")});
    const QString rebasing = addWorktree(QStringLiteral("rebasing"), QStringLiteral("stacked"));
    // Branch stacked changes README and rebased adds a commit on top. Main then changes README as
    // well, so rebasing onto it stops at a conflict. With --update-refs the stopped rebase
    // concerns both branches.
    commitFile(rebasing, QStringLiteral("README"), "stacked\n", QStringLiteral("Stacked"));
    git(rebasing, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("rebased")});
    commitFile(rebasing, QStringLiteral("other.txt"), "o\n", QStringLiteral("On top"));
    commitFile(work, QStringLiteral("README"), "conflicting\n", QStringLiteral("Conflicting"));
    // The rebase has to fail: a finished one would leave no branch busy and the expectations below
    // would test nothing.
    EXPECT_NE(sandbox.tryGit(rebasing, {QStringLiteral("rebase"), QStringLiteral("--update-refs"), QStringLiteral("main")}).exitCode, 0);

    GitDeleteTarget noHead = branchTarget(QStringLiteral("topic"));
    // A target without a head cannot be checked against the current tip, so it is refused although
    // the branch exists.
    noHead.head.reset();
    GitDeleteTarget dash = branchTarget(QStringLiteral("topic"));
    dash.branch = QStringLiteral("-topic");
    GitDeleteTarget dots = branchTarget(QStringLiteral("topic"));
    dots.branch = QStringLiteral("to..pic");
    GitDeleteTarget mainTree = worktreeTarget(work, QStringLiteral("main"), false);
    // A target with neither path nor branch names nothing to delete.
    GitDeleteTarget headOnly;
    headOnly.head = rev(work);
    GitDeleteTarget stale = branchTarget(QStringLiteral("stale"));
    stale.head = rev(work);  // main moved on with the conflicting commit
    // Head and branch are right, but no listed worktree has this path.
    GitDeleteTarget unknownTree = worktreeTarget(locked, QStringLiteral("locked-branch"), false);
    unknownTree.path = sandbox.root() + QStringLiteral("/nowhere");
    // The worktree is locked and the branch is wrong as well. The expected text is the one for a
    // change, so the branch mismatch takes precedence over the lock.
    GitDeleteTarget wrongBranch = worktreeTarget(locked, QStringLiteral("main"), false);

    // Each target is paired with the exact text expected in its report. The whole set goes out in
    // one request, which also shows that one refusal does not keep the others from being reported.
    const std::vector<std::pair<GitDeleteTarget, QString>> cases = {
        {noHead, kChanged},
        {dash, QStringLiteral("Invalid branch name.")},
        {dots, QStringLiteral("The Git operation failed.")},
        {branchTarget(QStringLiteral("held")),
         QStringLiteral("This branch is checked out in a worktree. Delete the worktree instead.\n") + sandbox.root() +
             QStringLiteral("/line\\nfeed")},
        {mainTree, QStringLiteral("The main or currently selected worktree cannot be deleted. Select another worktree first.")},
        {worktreeTarget(locked, QStringLiteral("locked-branch"), false), QStringLiteral("The worktree is locked.")},
        {branchTarget(QStringLiteral("topic")),
         QStringLiteral("Another branch is an alias of this branch. Delete the alias first.\nrefs/heads/alias1, refs/heads/alias2")},
        {worktreeTarget(bisecting, QStringLiteral("bisected"), true), kBusy},
        {branchTarget(QStringLiteral("rebased")), kBusy},
        {branchTarget(QStringLiteral("stacked")), kBusy},
        {headOnly, QStringLiteral("Choose items to delete.")},
        {stale, kChanged},
        {unknownTree, kChanged},
        {wrongBranch, kChanged},
    };
    std::vector<GitDeleteTarget> targets;
    for (const auto& [target, message] : cases) {
        targets.push_back(target);
    }
    const std::vector<GitDeleteReport> reports = inspect(targets);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The whole report is compared, so a blocked target must carry its refusal and nothing
        // else, no counts or lists.
        GitDeleteReport expected;
        expected.blocked = cases[i].second;
        EXPECT_EQ(reports[i], expected) << i << ": " << reports[i].blocked.value_or(QStringLiteral("(not blocked)")).toStdString();
    }
    // The review only reads; the worktree named in a refusal is still there.
    EXPECT_TRUE(QFileInfo::exists(lineFeed));
}

TEST_F(GitDeletionTest, SquashedAndCherryPickedWorkCountsAsContentInTheBase) {
    // Each branch starts at origin/main, so it does not contain the others' commits. File names
    // and contents differ too, which keeps the later merges free of conflicts.
    const auto branchWith = [&](const QString& name, const QStringList& files) {
        git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), name, QStringLiteral("origin/main")});
        for (const QString& file : files) {
            commitFile(work, file, file.toUtf8() + "\n", QStringLiteral("Add ") + file);
        }
        git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("main")});
    };
    branchWith(QStringLiteral("squashed"), {QStringLiteral("s1"), QStringLiteral("s2")});
    branchWith(QStringLiteral("picked"), {QStringLiteral("p1")});
    branchWith(QStringLiteral("open"), {QStringLiteral("o1")});
    // merge --squash only stages the result, so the commit after it is needed. Main then has s1
    // and s2 in one commit that matches neither original.
    git(work, {QStringLiteral("merge"), QStringLiteral("-q"), QStringLiteral("--squash"), QStringLiteral("squashed")});
    git(work, {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("Squashed")});
    // The cherry-picked commit makes the same change as the original, which is how git can pair
    // the two even though their hashes differ.
    git(work, {QStringLiteral("cherry-pick"), QStringLiteral("picked")});
    // Two branches deleted together that share a commit found nowhere else.
    git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("lower"),
               QStringLiteral("origin/main")});
    // Lower ends at this commit and upper builds on it, so each of the two branches keeps it alive
    // for the other.
    commitFile(work, QStringLiteral("shared"), "s\n", QStringLiteral("Shared"));
    git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("-c"), QStringLiteral("upper")});
    commitFile(work, QStringLiteral("upper"), "u\n", QStringLiteral("Upper"));
    git(work, {QStringLiteral("switch"), QStringLiteral("-q"), QStringLiteral("main")});

    const std::vector<GitDeleteReport> reports =
        inspect({branchTarget(QStringLiteral("squashed")), branchTarget(QStringLiteral("picked")),
                 branchTarget(QStringLiteral("open")), branchTarget(QStringLiteral("lower")),
                 branchTarget(QStringLiteral("upper"))});
    for (const GitDeleteReport& report : reports) {
        // Main has the squashed and the picked commit that origin/main lacks, so the remote ref
        // does not contain it and the local one is the base.
        EXPECT_EQ(report.base, QStringLiteral("main")) << "local main has commits origin lacks";
        EXPECT_FALSE(report.blocked);
    }
    EXPECT_EQ(reports[0].contentInBase, true);
    // The three figures answer different questions: the content is in main, yet 2 commits have no
    // counterpart there, and the same 2 would become unreachable.
    EXPECT_EQ(reports[0].unmerged, 2) << "no single commit of main repeats a squashed one";
    EXPECT_EQ(reports[0].onlyHere, 2);
    EXPECT_EQ(reports[1].contentInBase, true);
    EXPECT_EQ(reports[1].unmerged, 0) << "the picked commit is left out";
    EXPECT_FALSE(reports[1].commits);
    EXPECT_EQ(reports[2].contentInBase, false);
    EXPECT_EQ(reports[2].unmerged, 1);
    EXPECT_EQ(reports[2].commits.value_or(std::vector<QString>{}).size(), 1u);
    // Both branches are to go, so neither may vouch for the shared commit. Lower has 1 commit to
    // lose and upper has 2, the shared one being counted twice.
    EXPECT_EQ(reports[3].onlyHere, 1) << "the shared commit counts for each";
    EXPECT_EQ(reports[4].onlyHere, 2);
}

TEST_F(GitDeletionTest, MissingDetachedAndKeptWorktrees) {
    const QString gone = addWorktree(QStringLiteral("gone"), QStringLiteral("gone-branch"));
    // The folder is deleted behind git's back, so git still lists the worktree and its branch.
    QDir(gone).removeRecursively();
    const QString detached = sandbox.root() + QStringLiteral("/detached");
    git(work, {QStringLiteral("worktree"), QStringLiteral("add"), QStringLiteral("-q"), QStringLiteral("--detach"), detached});
    commitFile(detached, QStringLiteral("d1"), "1\n", QStringLiteral("Detached one"));
    commitFile(detached, QStringLiteral("d2"), "2\n", QStringLiteral("Detached two"));
    // HEAD goes back to main's commit, which leaves the two detached commits without a ref. The
    // worktree's HEAD reflog is the one place that still leads to them.
    git(detached, {QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("--detach"), QStringLiteral("main")});
    const QString kept = addWorktree(QStringLiteral("kept"), QStringLiteral("kept-branch"));
    commitFile(kept, QStringLiteral("k"), "k\n", QStringLiteral("Kept"));

    const std::vector<GitDeleteTarget> targets{worktreeTarget(work, QStringLiteral("main"), false),
                                               worktreeTarget(detached, std::nullopt, false),
                                               worktreeTarget(kept, QStringLiteral("kept-branch"), false)};
    // worktreeTarget cannot read a head from a folder that is gone. The target for `work` lends
    // its own, which is the same commit, as gone-branch started there and main has not moved
    // since.
    GitDeleteTarget goneTarget = targets[0];
    goneTarget.path = gone;
    goneTarget.branch = QStringLiteral("gone-branch");
    goneTarget.deleteBranch = true;
    const std::vector<GitDeleteTarget> all{goneTarget, targets[1], targets[2]};
    const std::vector<GitDeleteReport> reports = inspect(all);

    EXPECT_EQ(reports[0].missing, true);
    // A missing worktree has a fixed word as its state, and there are no files to count, so those
    // fields stay absent instead of showing 0.
    EXPECT_EQ(reports[0].state, QStringLiteral("missing"));
    EXPECT_FALSE(reports[0].uncommitted);
    EXPECT_FALSE(reports[0].files);
    // gone-branch has no commits of its own, so deleting it along with the worktree loses nothing.
    EXPECT_EQ(reports[0].onlyHere, 0);

    EXPECT_EQ(reports[1].onlyHere, 2) << "the reflog reaches the commits left behind";
    EXPECT_EQ(reports[1].contentInBase, false) << "HEAD alone does not account for them";

    EXPECT_EQ(reports[2].uncommitted, 0);
    EXPECT_TRUE(reports[2].state);
    // Absent means the question does not arise, which differs from a count of 0.
    EXPECT_FALSE(reports[2].onlyHere) << "the branch stays, so nothing is lost";
    EXPECT_FALSE(reports[2].base);

    const std::vector<GitDeleteTarget> reviewed = asReviewed(all, reports);
    // This first try uses a valid review and still fails for lack of force. It must change
    // nothing, because the same reviewed targets are sent again below.
    EXPECT_EQ(joined(deleteSelected({reviewed[0]}, false)), joined({gone + QLatin1Char('\n') + kChanged}))
        << "a missing worktree needs force";
    // The three removals differ inside: the missing worktree is removed with force, while the
    // detached one may lose the 2 commits that its review showed.
    EXPECT_EQ(joined(deleteSelected(reviewed, true)), std::string());
    const QString listing = git(work, {QStringLiteral("worktree"), QStringLiteral("list")});
    EXPECT_FALSE(listing.contains(gone));
    EXPECT_FALSE(listing.contains(detached));
    EXPECT_FALSE(listing.contains(kept));
    // Only the first target asked for its branch to go; the kept worktree leaves its branch and
    // the commit on it.
    EXPECT_FALSE(hasBranch(QStringLiteral("gone-branch")));
    EXPECT_TRUE(hasBranch(QStringLiteral("kept-branch")));
}

TEST_F(GitDeletionLimitsTest, ListsShrinkWithTheNumberOfTargets) {
    const QString tree = addWorktree(QStringLiteral("many"), QStringLiteral("many-branch"));
    // 9 commits and 6 untracked files are each one more than the longest list a report may carry,
    // so a cut shows even with a single target.
    for (int i = 0; i < 9; ++i) {
        commitFile(tree, QStringLiteral("c%1").arg(i), "c\n", QStringLiteral("Commit %1").arg(i));
    }
    for (int i = 0; i < 6; ++i) {
        GitSandbox::writeFile(tree + QStringLiteral("/u%1").arg(i), "u\n");
    }
    const GitDeleteTarget target = worktreeTarget(tree, QStringLiteral("many-branch"), true);
    // Each row gives the number of targets, then the expected lengths of the file and commit
    // lists. With 13 targets the files drop from 5 to 4, with 20 both lists shrink, and with 121
    // they are left out.
    const std::vector<std::tuple<std::size_t, std::optional<std::size_t>, std::optional<std::size_t>>> cases = {
        {1, 5, 8}, {13, 4, 8}, {20, 3, 6}, {121, std::nullopt, std::nullopt}};
    for (const auto& [count, files, commits] : cases) {
        // The same target is repeated, so the rows differ in nothing but the number of targets.
        // The last report is looked at to show that the limit holds to the end.
        const std::vector<GitDeleteReport> reports = inspect(std::vector<GitDeleteTarget>(count, target));
        const GitDeleteReport& last = reports.back();
        // The counts stay exact whatever becomes of the lists, so the user still learns how much
        // there is.
        EXPECT_EQ(last.uncommitted, 6) << count;
        EXPECT_EQ(last.unmerged, 9) << count;
        EXPECT_EQ(last.files ? std::optional<std::size_t>(last.files->size()) : std::nullopt, files) << count;
        EXPECT_EQ(last.commits ? std::optional<std::size_t>(last.commits->size()) : std::nullopt, commits) << count;
    }
}

TEST_F(GitDeletionLimitsTest, ALargeReviewIsCompactedAndTooManyTargetsAreRefused) {
    // A worktree so deep that the refusal naming it is close to the 1,000-byte cut.
    QString deep = QStringLiteral("deep");
    // Each round adds 61 characters, so the name grows from 4 to 919 in 15 rounds. Splitting it
    // into folders keeps each component well below the usual limit of 255 bytes.
    while (deep.size() < 900) {
        deep += QStringLiteral("/") + QString(60, QLatin1Char('d'));
    }
    addWorktree(deep, QStringLiteral("deep-branch"));
    const GitDeleteTarget target = branchTarget(QStringLiteral("deep-branch"));
    GitDeleteTarget headless = target;
    // Without a head the target gets a short refusal, so 500 reports remain small and the test is
    // about the number of targets alone.
    headless.head.reset();

    // The two requests with 501 and 500 targets mark both sides of the limit. An empty selection
    // gets the same sentence as one that is too long.
    EXPECT_EQ(call(inspectRequest(std::vector<GitDeleteTarget>(501, headless))).error, QStringLiteral("Choose items to delete."));
    EXPECT_EQ(call(deleteRequest({}, false)).error, QStringLiteral("Choose items to delete."));
    const GitWire most = call(inspectRequest(std::vector<GitDeleteTarget>(500, headless)));
    EXPECT_EQ(most.deleteReports.value_or(std::vector<GitDeleteReport>{}).size(), 500u);

    // 120 refusals of about 1,000 bytes each are more than the reply may carry in full.
    const GitWire reply = call(inspectRequest(std::vector<GitDeleteTarget>(120, target)));
    // The text after the assertion is evaluated only when it fails, so reading the absent error
    // does no harm in the good case.
    ASSERT_FALSE(reply.error) << reply.error->toStdString();
    ASSERT_EQ(reply.deleteReports->size(), 120u);
    const QString blocked = reply.deleteReports->front().blocked.value_or(QString());
    EXPECT_TRUE(blocked.startsWith(QStringLiteral("This branch is checked out in a worktree.")));
    EXPECT_TRUE(blocked.endsWith(QStringLiteral("\u2026")));
    // Compacted refusals keep at most 100 bytes of text, and the ellipsis adds its 3 bytes on top.
    EXPECT_LE(blocked.toUtf8().size(), 100 + 3);
    // 20 refusals of this size come to about 20,000 bytes, well under the 100,000 at which reports
    // are compacted.
    const GitWire few = call(inspectRequest(std::vector<GitDeleteTarget>(20, target)));
    EXPECT_GT(few.deleteReports->front().blocked.value_or(QString()).toUtf8().size(), 900) << "small replies stay whole";
}

TEST_F(GitDeletionTest, TheUnreviewedDeletionOnlyRemovesMergedWork) {
    // The merged branch has no commit beyond main and passes as an ancestor of HEAD, while the
    // open one has one commit of its own and does not.
    const QString merged = addWorktree(QStringLiteral("merged"), QStringLiteral("merged-branch"));
    const QString open = addWorktree(QStringLiteral("open"), QStringLiteral("open-branch"));
    commitFile(open, QStringLiteral("o"), "o\n", QStringLiteral("Open work"));
    // Registers the worktree as a repository, so its removal must also take it off the saved list.
    add(merged);
    ASSERT_TRUE(GitSandbox::readFile(registry()).contains("merged"));

    const auto deleteWorktree = [&](const std::optional<QString>& branch, const std::optional<QString>& path) {
        // This older kind of request carries neither head nor state, so the deletion has to rely
        // on git's merge rules.
        GitWire request = GitWire::make(QStringLiteral("deleteWorktree"));
        request.repositoryID = id;
        request.branch = branch;
        request.path = path;
        return call(request);
    };
    EXPECT_EQ(deleteWorktree(QStringLiteral("open-branch"), std::nullopt).error,
              QStringLiteral("Choose a worktree to delete."));
    // Here a refusal is the error of the whole request. It comes before the removal, so the folder
    // must still be there.
    EXPECT_EQ(deleteWorktree(QStringLiteral("open-branch"), open).error,
              QStringLiteral("The worktree branch is not fully merged. Merge it before deleting its worktree and branch."));
    EXPECT_TRUE(QFileInfo::exists(open));

    const GitWire done = deleteWorktree(QStringLiteral("merged-branch"), merged);
    ASSERT_FALSE(done.error) << done.error->toStdString();
    EXPECT_FALSE(QFileInfo::exists(merged));
    EXPECT_FALSE(hasBranch(QStringLiteral("merged-branch")));
    ASSERT_TRUE(done.repositories);
    // The clone added by the fixture is the one left. The reply and the saved file are both
    // checked, as they are updated in separate steps.
    EXPECT_EQ(done.repositories->size(), 1u) << "the removed worktree left the list";
    EXPECT_FALSE(GitSandbox::readFile(registry()).contains("merged"));
    EXPECT_TRUE(done.snapshot);
}

TEST_F(GitDeletionTest, AStateThatCannotBeReadIsRemovedWithForce) {
    const QString broken = addWorktree(QStringLiteral("broken"), QStringLiteral("broken-branch"));
    // Git may answer with a relative path, so it is resolved against `work`; absoluteFilePath
    // leaves an absolute one as it is.
    const QString admin = git(work, {QStringLiteral("rev-parse"), QStringLiteral("--git-common-dir")});
    // A worktree's index lies in the shared Git directory. Junk in it makes git unable to read the
    // status, while HEAD can still be resolved for the target.
    GitSandbox::writeFile(QDir(work).absoluteFilePath(admin) + QStringLiteral("/worktrees/broken/index"), "junk");
    const GitDeleteTarget target = worktreeTarget(broken, QStringLiteral("broken-branch"), false);
    const std::vector<GitDeleteReport> reports = inspect({target});
    EXPECT_EQ(reports[0].state, QStringLiteral("unknown"));
    EXPECT_FALSE(reports[0].uncommitted);
    // The state is "unknown" in the review and again at deletion, so the two match. The request's
    // force flag is off: it is the unreadable state that leads to the forced removal.
    EXPECT_EQ(joined(deleteSelected(asReviewed({target}, reports))), std::string());
    EXPECT_FALSE(QFileInfo::exists(broken));
}

TEST_F(GitDeletionTest, ACancelledReviewAndAnEndedSessionStopInsideGit) {
    // The fixture registered the clone through the previous service. The new one reads the same
    // registry, so `id` can still be used.
    useExecutable(holding.executable());
    git(work, {QStringLiteral("branch"), QStringLiteral("topic")});
    CancellationSource cancel;
    std::optional<GitWire> reply;
    const GitWire request = inspectRequest({branchTarget(QStringLiteral("topic"))});
    holding.hold("show-ref");
    // The request runs on its own while the test waits. `reply` is filled through a reference, so
    // the test must not end before it has a value.
    launch(requestInto(*service, request, {}, cancel.token(), reply), [](std::exception_ptr) {});
    ASSERT_TRUE(testing::waitUntil([&] { return holding.held(); }, std::chrono::seconds(60)));
    cancel.cancel();
    ASSERT_TRUE(testing::waitUntil([&] { return reply.has_value(); }, std::chrono::seconds(60)));
    EXPECT_EQ(reply->error, QStringLiteral("The review was cancelled."));

    // A session that ends while the first of two targets is being removed: the second stays.
    const QString first = addWorktree(QStringLiteral("first-longer"), QStringLiteral("first"));
    const QString second = addWorktree(QStringLiteral("second"), QStringLiteral("second-branch"));
    const std::vector<GitDeleteTarget> targets{worktreeTarget(first, QStringLiteral("first"), false),
                                               worktreeTarget(second, QStringLiteral("second-branch"), false)};
    const auto session = GitRequestScope::make();
    // The review is done before the hold is set, so the first run to stop at "remove" is that of
    // the deletion.
    const std::vector<GitDeleteTarget> reviewed = asReviewed(targets, inspect(targets));
    holding.hold("remove");
    std::optional<GitWire> ended;
    launch(requestInto(*service, deleteRequest(reviewed, false), session, {}, ended), [](std::exception_ptr) {});
    ASSERT_TRUE(testing::waitUntil([&] { return holding.held(); }, std::chrono::seconds(60)));
    session->end();
    ASSERT_TRUE(testing::waitUntil([&] { return ended.has_value(); }, std::chrono::seconds(60)));
    // The ended session shows as the error of the whole request. Had it been noted as one target's
    // failure, the loop would have gone on to the second worktree.
    EXPECT_EQ(ended->error, QStringLiteral("The remote session ended. Reconnect and refresh."));
    EXPECT_TRUE(QFileInfo::exists(second + QStringLiteral("/README")));
}

TEST(GitDeletionText, TruncationKeepsWholeCharacters) {
    const QString flag = QStringLiteral("\U0001F1EF\U0001F1F5");  // 8 bytes, one character
    // With a limit of 100, the two accented letters after 98 bytes make 102, so one stays. The
    // flag after 95 bytes makes 103 and goes whole, although half of it would fit; after 92 it
    // makes exactly 100 and nothing is cut.
    const std::vector<std::tuple<QString, qsizetype, QString>> cases = {
        {QString(100, QLatin1Char('a')), 100, QString(100, QLatin1Char('a'))},
        {QString(101, QLatin1Char('a')), 100, QString(100, QLatin1Char('a')) + QStringLiteral("\u2026")},
        {QString(98, QLatin1Char('a')) + QStringLiteral("\u00e9\u00e9"), 100,
         QString(98, QLatin1Char('a')) + QStringLiteral("\u00e9\u2026")},
        {QString(95, QLatin1Char('a')) + flag, 100, QString(95, QLatin1Char('a')) + QStringLiteral("\u2026")},
        {QString(92, QLatin1Char('a')) + flag, 100, QString(92, QLatin1Char('a')) + flag},
        {QString(), 100, QString()},
    };
    for (const auto& [text, limit, expected] : cases) {
        EXPECT_EQ(git_deletion::truncatedUTF8(text, limit), expected) << text.toStdString();
    }

    // Compacting drops the file and commit lists and keeps the first of the nested repositories,
    // while the count of uncommitted files stays as it was.
    GitDeleteReport full;
    full.files = std::vector<QString>{QStringLiteral("?? a")};
    full.commits = std::vector<QString>{QStringLiteral("abc one")};
    full.repositories = std::vector<QString>{QStringLiteral("x/"), QStringLiteral("y/")};
    full.uncommitted = 1;
    GitDeleteReport blocked;
    // 300 letters are cut to 100 and get an ellipsis, by the same rule as in the cases above.
    blocked.blocked = QString(300, QLatin1Char('b'));
    const auto compact = git_deletion::compactDeleteReports({full, blocked});
    EXPECT_FALSE(compact[0].files);
    EXPECT_FALSE(compact[0].commits);
    EXPECT_EQ(compact[0].repositories, std::vector<QString>{QStringLiteral("x/")});
    EXPECT_EQ(compact[0].uncommitted, 1);
    EXPECT_EQ(compact[1].blocked, QString(100, QLatin1Char('b')) + QStringLiteral("\u2026"));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

TEST_F(GitDeletionTest, BranchesNamedLikeOptionsOrHeadAreReviewedAndDeleted) {
    std::vector<GitDeleteTarget> targets;
    for (const char* name : {"-x", "--force", "HEAD"}) {
        // git branch refuses to create such names, so the refs are written directly. They point at
        // main's commit, and deleting them loses nothing.
        git(work, {QStringLiteral("update-ref"), QStringLiteral("refs/heads/") + QLatin1String(name),
                   QStringLiteral("HEAD")});
        targets.push_back(branchTarget(QLatin1String(name)));
    }
    const std::vector<GitDeleteReport> reports = inspect(targets);
    for (const GitDeleteReport& report : reports) {
        EXPECT_FALSE(report.blocked) << report.blocked->toStdString();
    }
    // The names pass through several git commands on the way. One that took --force or HEAD for
    // something other than a branch name would fail or act on the wrong ref.
    EXPECT_EQ(joined(deleteSelected(asReviewed(targets, reports))), std::string());
    for (const char* name : {"-x", "--force", "HEAD"}) {
        EXPECT_FALSE(hasBranch(QLatin1String(name))) << name;
    }
    // Deleting the branch called HEAD must not reach the branch that the real HEAD stands on.
    EXPECT_TRUE(hasBranch(QStringLiteral("main")));
}

}  // namespace
}  // namespace brimvale
