/*
 * Deletes one worktree, one local branch, or a worktree together with its branch, by running git
 * commands. deleteTarget makes its checks first (name, tip, worktree list, commits that would be
 * lost) and then changes things in a fixed order: worktree, registered list, branch. A reviewed
 * deletion compares the present state with what the target carries from the review; an unreviewed
 * one lets go only of work that is merged or held by another ref. When git refuses a removal, the
 * worktree list is read again to tell a real refusal from a removal that got partly done.
 */
#include "git/service/git_branch_safety.h"
#include "git/service/git_deletion.h"
#include "git/service/git_deletion_base.h"
#include "git/service/git_failure.h"
#include "git/service/git_paths.h"
#include "git/service/git_repository_readers.h"
#include "git/service/git_request_handler.h"
#include "git/service/git_worktree_state.h"

#include <QtGlobal>

#include <algorithm>
#include <optional>

namespace brimvale::git_deletion {
namespace {

const QString kChangedAfterReview = QStringLiteral(
    QT_TRANSLATE_NOOP("Localizable", "The worktree changed after the review. Review the deletion again."));

// Never more lost than the review showed; nothing at all when it showed nothing.
void checkLoss(const GitRunContext& context, const QString& repository, const std::vector<QString>& commits,
               const std::set<QString>& excluded, const std::optional<std::int64_t>& reviewed) {
    // The excluded branches are the ones about to go; if they still counted, their own refs would
    // keep the commits reachable and the loss would come out as 0. A target reviewed with 3 lost
    // commits may go with 3 or 2 but not with 4. With an absent or zero count, a single lost
    // commit refuses it.
    const auto found = static_cast<std::int64_t>(lostCommits(context, repository, commits, excluded).size());
    const bool allowed = (!reviewed || *reviewed < 1) ? found == 0 : found <= *reviewed;
    if (!allowed) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "More commits would be lost than the review showed. Review the deletion again.")));
    }
}

bool runSucceeds(const GitRunContext& context, const QString& repository, const QStringList& arguments,
                 QString* output = nullptr) {
    // A failing git run is an answer here: the non-zero exit of merge-base --is-ancestor becomes
    // false. `output` is set, trimmed, only on success, so after false the caller's text is as it
    // was.
    try {
        const QString text = runGitProcess(context, repository, arguments);
        if (output != nullptr) {
            *output = text.trimmed();
        }
        return true;
    } catch (const GitFailure&) {
        // A run can also fail because the request has ended. Without this check that would pass
        // for a plain "no".
        checkCancelled(context);
        return false;
    }
}

// Deletes the branch only while it still points at `tip`.
void deleteBranchRef(GitRequestContext& context, const QString& name, const QString& tip, const QString& repository) {
    const GitRunContext& run = context.run;
    // The worktrees are listed anew because the caller may just have removed one. update-ref does
    // not mind deleting a branch that is checked out somewhere, so this method has to refuse it.
    const QString common = git_readers::commonGitDirectory(run, repository);
    const std::vector<GitWorktree> worktrees = git_operations::repositoryWorktrees(context, repository, common);
    if (std::any_of(worktrees.begin(), worktrees.end(), [&](const GitWorktree& w) { return w.branch == name; })) {
        throw GitFailure(kTargetChanged);
    }
    // A rebase detaches HEAD, so the branch being rebased does not show as checked out in the list
    // above.
    if (busyBranches(common).count(name) != 0) {
        throw GitFailure(kBusyBranch);
    }
    checkNoAlias(run, repository, name);
    try {
        // Git compares the ref with `tip` and deletes it in one step, so a commit added after the
        // checks makes this fail instead of being dropped. With --no-deref the named ref itself
        // goes, not one it points to.
        runGitProcess(run, repository,
                      {QStringLiteral("update-ref"), QStringLiteral("--no-deref"), QStringLiteral("-d"),
                       QStringLiteral("refs/heads/") + name, tip});
    } catch (const GitFailure& failure) {
        checkCancelled(run);
        throw GitFailure(kTargetChanged + QLatin1Char('\n') + failure.message());
    }
    // update-ref leaves the branch's configuration section behind. A branch without a section
    // makes this command fail, and the ref is gone by now, so the answer is ignored.
    runSucceeds(run, repository, {QStringLiteral("config"), QStringLiteral("--remove-section"), QStringLiteral("branch.") + name});
}

void forceRemove(const GitRunContext& context, const GitWorktree& worktree, const QString& repository) {
    // --force makes git discard changed and untracked files too, so callers must have matched the
    // fingerprint first. The "--" keeps a path with a leading dash from being read as an option.
    runGitProcess(context, repository,
                  {QStringLiteral("worktree"), QStringLiteral("remove"), QStringLiteral("--force"), QStringLiteral("--"),
                   worktree.path});
}

void removeWorktree(GitRequestContext& context, const GitWorktree& worktree, const GitDeleteTarget& target, bool reviewed,
                    const QString& common, const QString& repository) {
    const GitRunContext& run = context.run;
    const QStringList plain{QStringLiteral("worktree"), QStringLiteral("remove"), QStringLiteral("--"), worktree.path};
    // Without a review nothing permits the loss of files: git's own refusal of a dirty worktree is
    // the check here, and it goes up to the caller.
    if (!reviewed) {
        runGitProcess(run, repository, plain);
        return;
    }
    // Read right before the removal, to keep short the time in which an edit could slip in. A
    // target without a state is refused as changed.
    const WorktreeState state = worktreeState(run, worktree, common);
    if (!target.state || state.fingerprint != *target.state) {
        throw GitFailure(kChangedAfterReview);
    }
    // These are states a plain removal may refuse. The fingerprint matched, so the review had the
    // same state, and force is used at once. Only a worktree that looks clean takes the plain way
    // below.
    if (!state.known || state.missing || !state.entries.empty() || state.submodules > 0 || !state.repositories.empty()) {
        forceRemove(run, worktree, repository);
        return;
    }
    try {
        runGitProcess(run, repository, plain);
    } catch (const GitFailure&) {
        checkCancelled(run);
        std::vector<GitWorktree> again;
        try {
            // A failed removal may still have taken the worktree off git's list, so the list
            // decides whether a forced second try makes sense.
            again = git_operations::repositoryWorktrees(context, repository, common);
        } catch (const Error&) {
            checkCancelled(run);
            // Passes on the listing failure, the exception handled innermost. The bare throw
            // further down, outside this handler, passes on the removal failure instead.
            throw;
        }
        const auto listed = std::find_if(again.begin(), again.end(),
                                         [&](const GitWorktree& w) { return w.path == worktree.path; });
        if (listed == again.end()) {
            throw;
        }
        // Git refused what the review saw as clean (an ignored file, say): the reviewed state
        // still stands, so nothing unseen is destroyed.
        if (worktreeState(run, *listed, common).fingerprint != *target.state) {
            throw GitFailure(kChangedAfterReview);
        }
        forceRemove(run, *listed, repository);
    }
}

}  // namespace

void deleteTarget(GitRequestContext& context, const GitDeleteTarget& target, const QString& repository,
                  std::vector<GitRepository>& repositories, bool reviewed, bool force) {
    const GitRunContext& run = context.run;
    // A forced deletion must name the commit it is meant for; without one it would take whatever
    // the branch or worktree points to now.
    if (force && !target.head) {
        throw GitFailure(kTargetChanged);
    }
    if (target.branch) {
        validateBranchName(run, repository, *target.branch);
    }
    if (target.branch && !target.path) {
        const QString& branch = *target.branch;
        // The full ref name keeps a tag of the same name, or a branch called --force, from being
        // misread. If the branch does not exist, show-ref fails and that failure goes to the
        // caller.
        const QString tip = runGitProcess(run, repository,
                                          {QStringLiteral("show-ref"), QStringLiteral("--hash"), QStringLiteral("--verify"),
                                           QStringLiteral("refs/heads/") + branch})
                                .trimmed();
        if (target.head && tip != *target.head) {
            throw GitFailure(kTargetChanged);
        }
        checkNoAlias(run, repository, branch);
        // git branch -d refuses unmerged work by itself, so this way needs no loss check.
        if (!reviewed) {
            runGitProcess(run, repository, {QStringLiteral("branch"), QStringLiteral("-d"), QStringLiteral("--"), branch});
            return;
        }
        // The same `tip` is used for the count and for the delete, so what goes is what was
        // counted.
        checkLoss(run, repository, {tip}, {branch}, target.lost);
        deleteBranchRef(context, branch, tip, repository);
        return;
    }
    if (!target.path) {
        throw GitFailure(kTargetChanged);
    }

    const QString& path = *target.path;
    const QString common = git_readers::commonGitDirectory(run, repository);
    const std::vector<GitWorktree> worktrees = git_operations::repositoryWorktrees(context, repository, common);
    // The head is compared for reviewed and for forced deletions, while only force lets a worktree
    // through whose folder is missing.
    const GitWorktree worktree = checkWorktreeDeletable(target, path, worktrees, common, reviewed || force, force);
    const bool withBranch = target.branch && target.deleteBranch;
    if (withBranch) {
        // Just one worktree may hold the branch. With none, it was switched away since the list
        // was shown; with two, it would still be in use after this removal. A detached worktree
        // has no branch and does not match.
        const auto holders = std::count_if(worktrees.begin(), worktrees.end(),
                                           [&](const GitWorktree& w) { return w.branch == target.branch; });
        if (holders != 1) {
            throw GitFailure(kTargetChanged);
        }
        checkNoAlias(run, repository, *target.branch);
    }

    if (reviewed) {
        // A branch that goes too is counted without its own ref. A branch that stays keeps its
        // commits, so nothing is counted. A detached HEAD is counted along with its reflog,
        // because commits it once stood on may be held by nothing else.
        if (worktree.head) {
            if (worktree.branch && target.deleteBranch) {
                checkLoss(run, repository, {*worktree.head}, {*worktree.branch}, target.lost);
            } else if (!worktree.branch) {
                std::vector<QString> commits{*worktree.head};
                for (const QString& commit : headReflogCommits(worktree, common)) {
                    commits.push_back(commit);
                }
                checkLoss(run, repository, commits, {}, target.lost);
            }
        }
    } else if (withBranch) {
        QString upstream;
        // As with git branch -d, the branch must be contained in its upstream or, lacking one, in
        // the repository's HEAD. This is asked before the removal, since a refusal afterwards
        // would come when the worktree is already gone.
        if (!runSucceeds(run, repository,
                         {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("--quiet"),
                          QStringLiteral("refs/heads/") + *target.branch + QStringLiteral("@{upstream}")},
                         &upstream) ||
            upstream.isEmpty()) {
            upstream = QStringLiteral("HEAD");
        }
        if (!runSucceeds(run, repository,
                         {QStringLiteral("merge-base"), QStringLiteral("--is-ancestor"),
                          QStringLiteral("refs/heads/") + *target.branch, upstream})) {
            throw GitFailure(
                QStringLiteral(QT_TRANSLATE_NOOP("Localizable",
                                                 "The worktree branch is not fully merged. Merge it before "
                                                 "deleting its worktree and branch.")));
        }
    } else if (!worktree.branch) {
        if (!worktree.head) {
            throw GitFailure(kTargetChanged);
        }
        // One ref containing the commit is enough, hence --count=1. HEAD is asked separately
        // because it may be detached itself and then belongs to none of these three groups.
        const QString containing = runGitProcess(run, repository,
                                                 {QStringLiteral("for-each-ref"), QStringLiteral("--count=1"),
                                                  QStringLiteral("--contains"), *worktree.head,
                                                  QStringLiteral("--format=%(refname)"), QStringLiteral("refs/heads"),
                                                  QStringLiteral("refs/remotes"), QStringLiteral("refs/tags")});
        if (containing.trimmed().isEmpty() &&
            !runSucceeds(run, repository,
                         {QStringLiteral("merge-base"), QStringLiteral("--is-ancestor"), *worktree.head, QStringLiteral("HEAD")})) {
            throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
                "Localizable", "Create a branch for this detached commit before removing its worktree.")));
        }
    }

    // The list without the removed worktree, worked out before anything is touched.
    const QString resolvedTarget = git_paths::resolvedOrSame(path);
    std::vector<GitRepository> remaining;
    for (const GitRepository& entry : repositories) {
        if (git_paths::resolvedOrSame(entry.path) != resolvedTarget) {
            remaining.push_back(entry);
        }
    }

    // Set when git reports a failure although the worktree has left its list. The list and branch
    // steps still run then, and the message is thrown at the very end.
    std::optional<QString> partial;
    try {
        removeWorktree(context, worktree, target, reviewed, common, repository);
    } catch (const GitFailure& failure) {
        checkCancelled(run);
        std::vector<GitWorktree> after;
        try {
            after = git_operations::repositoryWorktrees(context, repository, common);
        } catch (const Error&) {
            checkCancelled(run);
            // A bare throw would pass on the listing failure here, so the removal failure is
            // thrown by name.
            throw failure;
        }
        if (std::any_of(after.begin(), after.end(), [&](const GitWorktree& w) { return w.path == path; })) {
            throw;
        }
        partial = failure.message();
    }

    // A worktree that was not registered leaves the lists equal and nothing is written. The
    // caller's list is replaced only after the save has succeeded, so the two stay in step.
    if (remaining != repositories) {
        try {
            context.saveRepositories(remaining);
        } catch (const Error& failure) {
            throw GitFailure(
                QStringLiteral(QT_TRANSLATE_NOOP(
                    "Localizable", "Removed the worktree, but could not update the repository list.")) +
                u'\n' + failure.message());
        }
        repositories = remaining;
    }

    if (withBranch) {
        try {
            // The branch has to wait for the worktree, as a checked-out branch is refused. The
            // loss is counted a second time because another ref that held the commits may have
            // gone meanwhile. Without a known head, git's own merged check decides.
            if (reviewed && worktree.head) {
                checkLoss(run, repository, {*worktree.head}, {*target.branch}, target.lost);
                deleteBranchRef(context, *target.branch, *worktree.head, repository);
            } else {
                runGitProcess(run, repository,
                              {QStringLiteral("branch"), QStringLiteral("-d"), QStringLiteral("--"), *target.branch});
            }
        } catch (const Error& failure) {
            checkCancelled(run);
            throw GitFailure(
                QStringLiteral(QT_TRANSLATE_NOOP(
                    "Localizable",
                    "Removed the worktree, but kept its branch because it could not be deleted.")) +
                u'\n' + failure.message());
        }
    }
    if (partial) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
                             "Localizable",
                             "Removed the worktree from Git, but some of its files could not be deleted. "
                             "Remove the folder in your file manager.")) +
                         u'\n' + *partial);
    }
}

}  // namespace brimvale::git_deletion
