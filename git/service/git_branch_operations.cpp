/*
 * Turns a branch request (pull, fetch, push, create, checkout, switch or delete) into git commands
 * run in the repository. Requests that name a branch have the name checked first, then a snapshot
 * is taken and the request is judged against it, and only then does git change something. Each
 * refusal and each failed command leaves as an exception, so a reply is built only after success.
 * The reply carries a second snapshot, taken after the change.
 */
#include "git/service/git_deletion_base.h"
#include "git/service/git_failure.h"
#include "git/service/git_request_handler.h"

#include <algorithm>

namespace brimvale::git_operations {
namespace {

// The result points into snapshot.branches, so it must not outlive the snapshot. The remote flag
// is part of the match because a local branch may itself be named "origin/x", the same text as a
// remote-tracking one.
const GitBranch* findBranch(const GitSnapshot& snapshot, const QString& name, bool remote) {
    const auto found = std::find_if(snapshot.branches.begin(), snapshot.branches.end(),
                                    [&](const GitBranch& b) { return b.remote == remote && b.name == name; });
    return found == snapshot.branches.end() ? nullptr : &*found;
}

// An existing branch may bear a name `git branch` would refuse ("-x" pushed by someone else,
// "HEAD" made with update-ref): it only has to be a valid ref under refs/heads.
void validateExistingBranchName(GitRequestContext& context, const QString& repository,
                                const std::optional<QString>& name) {
    // The limit counts UTF-8 bytes, not characters: 600 two-byte letters make 1200 bytes and are
    // refused. The test for a missing name has to stay first, as the others dereference it.
    if (!name || name->isEmpty() || name->toUtf8().size() > 1024 || name->contains(QChar(0))) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Invalid branch name.")));
    }
    // With the prefix, "-x" reaches git as "refs/heads/-x" and cannot be read as an option.
    runGitProcess(context.run, repository,
                  {QStringLiteral("check-ref-format"), QStringLiteral("refs/heads/") + *name});
}

// Leaving a detached HEAD whose commits no branch, tag or remote-tracking ref holds would drop
// them from every view: refuse, and say how to keep them.
void refuseLeavingCommitsBehind(GitRequestContext& context, const QString& repository,
                                const GitSnapshot& snapshot) {
    // A value under "refs/" means HEAD is on a branch, which goes on holding its commits after the
    // switch. Anything else is the commit id of a detached HEAD.
    if (!snapshot.worktreeHead || snapshot.worktreeHead->startsWith(QLatin1String("refs/"))) {
        return;
    }
    // The last argument is empty because a switch deletes no branch; the delete review passes its
    // deletion set there.
    const qsizetype count = static_cast<qsizetype>(
        git_deletion::lostCommits(context.run, repository, {*snapshot.worktreeHead}, {}).size());
    if (count == 0) {
        return;
    }
    // Index 3 depends on the order of the shared sentence list, so reordering that list changes
    // this message.
    throw GitFailure(count == 1 ? QStringLiteral(QT_TRANSLATE_NOOP(
                                      "Localizable", "Switching would leave 1 commit of the detached HEAD on no "
                                                     "branch. Use New branch first to keep it on a branch."))
                                : gitFilledFailure(gitFilledFailureSentences()[3], QString::number(count)));
}

// The commit a new branch starts from, by its id: while a branch is named "HEAD", git finds the
// name HEAD ambiguous and refuses to start from it. None in a repository without commits.
std::optional<QString> startCommit(GitRequestContext& context, const QString& repository,
                                   const GitSnapshot& snapshot) {
    if (!snapshot.worktreeHead) {
        return std::nullopt;
    }
    if (!snapshot.worktreeHead->startsWith(QLatin1String("refs/"))) {
        return snapshot.worktreeHead;  // detached: the id itself
    }
    try {
        // The suffix "^{commit}" makes git resolve the ref to a commit id, and "--verify" makes it
        // fail if there is none.
        return runGitProcess(
                   context.run, repository,
                   {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("--quiet"),
                    *snapshot.worktreeHead + QStringLiteral("^{commit}")})
            .trimmed();
    } catch (const GitFailure&) {
        // A cancelled run can end up in this handler too, so that is checked before the failure is
        // read as a missing commit.
        checkCancelled(context.run);
        return std::nullopt;  // an unborn branch
    }
}

}  // namespace

// Stricter than the check for existing branches: a leading "-" is refused, since the name is
// handed to git here as a bare argument.
void validateBranchName(GitRequestContext& context, const QString& repository,
                        const std::optional<QString>& name) {
    if (!name || name->isEmpty() || name->toUtf8().size() > 1024 || name->startsWith(QLatin1Char('-')) ||
        name->contains(QChar(0))) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Invalid branch name.")));
    }
    runGitProcess(context.run, repository,
                  {QStringLiteral("check-ref-format"), QStringLiteral("--branch"), *name});
}

GitWire branchOperation(GitRequestContext& context, const GitWire& request, const QString& repository) {
    const QString& op = request.op;
    const GitRunContext& run = context.run;
    if (op == QLatin1String("pull")) {
        // When the two histories have diverged, "--ff-only" makes the pull fail instead of
        // creating a merge commit.
        runGitProcess(run, repository, {QStringLiteral("pull"), QStringLiteral("--ff-only")});
    } else if (op == QLatin1String("fetch")) {
        // Pruning also removes remote-tracking refs whose branch no longer exists on origin.
        runGitProcess(run, repository,
                      {QStringLiteral("fetch"), QStringLiteral("--prune"), QStringLiteral("origin")});
    } else if (op == QLatin1String("push")) {
        const GitSnapshot snapshot = makeSnapshot(context, repository);
        // With a detached HEAD no branch is current, so there is nothing to push by name.
        const auto current = std::find_if(snapshot.branches.begin(), snapshot.branches.end(),
                                          [](const GitBranch& b) { return b.current; });
        if (current == snapshot.branches.end()) {
            throw GitFailure(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Switch to a local branch first.")));
        }
        // A first push sends HEAD to a branch of the same name on origin and records it as
        // upstream, so that later pushes can take the plain form below.
        if (snapshot.needsPublish() || current->upstream.isEmpty()) {
            runGitProcess(run, repository,
                          {QStringLiteral("push"), QStringLiteral("--set-upstream"), QStringLiteral("origin"),
                           QStringLiteral("HEAD")});
        } else {
            runGitProcess(run, repository, {QStringLiteral("push")});
        }
    } else {
        // Switch and delete must also work on branches with names that could not be created here,
        // so they get the looser check. Create and checkout get the strict one.
        if (op == QLatin1String("switch") || op == QLatin1String("delete")) {
            validateExistingBranchName(context, repository, request.branch);
        } else {
            validateBranchName(context, repository, request.branch);
        }
        // Both validators throw on a missing name, which is what permits this dereference.
        const QString name = *request.branch;
        const GitSnapshot snapshot = makeSnapshot(context, repository);
        if (op == QLatin1String("create")) {
            QStringList arguments{QStringLiteral("switch"), QStringLiteral("-c"), name};
            // Without a start commit the argument is left out and git works from HEAD as it is.
            // Create needs no check for commits left behind: on a detached HEAD the new branch
            // starts at that very commit and keeps it.
            if (const auto start = startCommit(context, repository, snapshot)) {
                arguments << *start;
            }
            runGitProcess(run, repository, arguments);
        } else if (op == QLatin1String("checkout")) {
            if (!name.startsWith(QLatin1String("origin/")) || findBranch(snapshot, name, true) == nullptr) {
                throw GitFailure(
                    QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose a valid origin branch.")));
            }
            // Drops the 7 characters of "origin/": "origin/topic" becomes "topic".
            const QString local = name.mid(7);
            // An existing local branch is reused only if it tracks exactly the chosen remote
            // branch. Otherwise the user would land on other work that merely shares the name.
            if (const GitBranch* existing = findBranch(snapshot, local, false)) {
                if (existing->upstream.isEmpty()) {
                    throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
                        "Localizable",
                        "A local branch with this name has no upstream. Set its upstream first.")));
                }
                if (existing->upstream != name) {
                    throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
                        "Localizable",
                        "A local branch with this name tracks a different branch. Check its "
                        "upstream first.")));
                }
                refuseLeavingCommitsBehind(context, repository, snapshot);
                // The "--" is needed because the prefix is gone: "origin/-x" passes the name
                // check, yet leaves "-x" here.
                runGitProcess(run, repository, {QStringLiteral("switch"), QStringLiteral("--"), local});
            } else {
                refuseLeavingCommitsBehind(context, repository, snapshot);
                // The new branch gets the remote one as its upstream, so checking out the same
                // remote branch again takes the arm above.
                runGitProcess(
                    run, repository,
                    {QStringLiteral("switch"), QStringLiteral("--track"), QStringLiteral("-c"), local, name});
            }
        } else {
            // Switch and delete both need a local branch other than the current one; git could not
            // delete the branch it stands on.
            const GitBranch* branch = findBranch(snapshot, name, false);
            if (branch == nullptr || branch->current) {
                throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
                    "Localizable", "This operation is unavailable for the current branch.")));
            }
            if (op == QLatin1String("switch")) {
                refuseLeavingCommitsBehind(context, repository, snapshot);
                runGitProcess(run, repository, {QStringLiteral("switch"), QStringLiteral("--"), name});
            } else {
                // With "-d", unlike "-D", git itself refuses a branch that is not fully merged.
                runGitProcess(run, repository,
                              {QStringLiteral("branch"), QStringLiteral("-d"), QStringLiteral("--"), name});
            }
        }
    }
    GitWire reply = GitWire::resultFor(request);
    // Taken anew, because the snapshots used for the checks above describe the state before the
    // command.
    reply.snapshot = makeSnapshot(context, repository);
    return reply;
}

}  // namespace brimvale::git_operations
