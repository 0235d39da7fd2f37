/*
 * Reports, for each item the user wants to delete, either why it is blocked or what would be lost
 * with it. A first pass over the targets applies the refusals, describes worktrees and collects
 * both the commits at stake and the branches that are to go. Only when it is complete does a
 * second pass count lost commits and compare with the base, because the loss for one target
 * depends on the branches deleted with the others. A failure turns the report of its own target
 * into a blocked one and the rest go on, while cancellation ends the whole inspection.
 */
#include "git/service/git_branch_safety.h"
#include "git/service/git_deletion.h"
#include "git/service/git_deletion_base.h"
#include "git/service/git_failure.h"
#include "git/service/git_paths.h"
#include "git/service/git_repository_readers.h"
#include "git/service/git_request_handler.h"
#include "git/service/git_worktree_state.h"

#include <QTextBoundaryFinder>
#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <set>

namespace brimvale::git_deletion {
namespace {

// These two limits count UTF-8 bytes before the ellipsis that truncatedUTF8 appends, so a
// shortened text is up to 3 bytes longer.
constexpr qsizetype kBlockedLimit = 1000;
constexpr qsizetype kListTextLimit = 100;
// The same number as "--max-count" in the log command of the second pass.
constexpr int kListedCommitsLimit = 2000;

struct ListLimits {
    int files = 5;
    int commits = 8;
};

// Shrinks the lists per target so that together they stay within 60 files and 120 commits. With 15
// targets each gets 4 and 8, with 20 it gets 3 and 6, and with 61 it gets 0 files and 1 commit.
// The division is reached only from 16 targets on, so the count is never zero there.
ListLimits listLimits(std::size_t targets) {
    const int n = static_cast<int>(targets);
    if (n <= 12) {
        return {5, 8};
    }
    if (n <= 15) {
        return {4, 8};
    }
    return {60 / n, 120 / n};
}

// Gives none, not an empty list, when there is nothing to show or the limit has shrunk to 0.
std::optional<std::vector<QString>> firstTexts(const std::vector<QString>& texts, int limit) {
    if (limit <= 0 || texts.empty()) {
        return std::nullopt;
    }
    std::vector<QString> first;
    for (const QString& text : texts) {
        if (static_cast<int>(first.size()) == limit) {
            break;
        }
        first.push_back(truncatedUTF8(text, kListTextLimit));
    }
    return first;
}

// Starts from an empty report, so details gathered before the failure do not appear beside the
// refusal.
GitDeleteReport blockedReport(const QString& message) {
    GitDeleteReport report;
    report.blocked = truncatedUTF8(message, kBlockedLimit);
    return report;
}

// In the refusals a line break separates the sentence from the path, so one inside the path is
// shown as the two characters "\n" or "\r".
QString escapedLineBreaks(QString text) {
    return text.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// What the review keeps for one request.
struct Review {
    // Both references belong to the caller, so a Review must not outlive the call that made it.
    GitRequestContext& context;
    const QString& repository;
    QString common;
    std::vector<GitWorktree> worktrees;
    std::set<QString> busy;
    BranchAliases aliases;
    ListLimits limits;
    // Short names of the branches that go. The first pass adds one only after its target has
    // passed the refusals; the second pass relies on the set being complete.
    std::set<QString> deletionSet;

    // Kept apart from base because having no base is a valid outcome, which must not start the
    // search again for the next target.
    bool baseChosen = false;
    std::optional<DeletionBase> base;
    std::optional<QString> baseTree;
    // None means that the trial merge is skipped and the content counts as not in the base.
    std::optional<QStringList> mergeOptions;

    const GitRunContext& run() const { return context.run; }

    // The first pass: refusals, the worktree state and the candidates whose loss is counted.
    std::vector<QString> firstPass(const GitDeleteTarget& target, GitDeleteReport& report) {
        // The head is the commit the request was made for; without it a later move could not be
        // noticed.
        if (!target.head) {
            throw GitFailure(kTargetChanged);
        }
        if (target.branch) {
            validateBranchName(run(), repository, *target.branch);
        }
        if (target.path) {
            // The head must match too, and a worktree marked prunable is let through, since it
            // gets a report of its own kind below.
            const GitWorktree worktree =
                checkWorktreeDeletable(target, *target.path, worktrees, common, true, true);
            // Rebase, bisect and aliases matter only if the branch goes along with its worktree.
            if (target.deleteBranch && worktree.branch) {
                if (busy.count(*worktree.branch) != 0) {
                    throw GitFailure(kBusyBranch);
                }
                checkNoAlias(run(), repository, *worktree.branch, aliases);
            }
            const WorktreeState state = worktreeState(run(), worktree, common);
            report.state = state.fingerprint;
            // No file counts are reported for a prunable worktree; the report marks it as missing
            // instead.
            if (worktree.prunable) {
                report.missing = true;
                if (state.submodules >= 1) {
                    report.submodules = state.submodules;
                }
            } else if (state.known) {
                report.uncommitted = static_cast<std::int64_t>(state.entries.size());
                report.files = firstTexts(state.entries, limits.files);
                report.submodules = state.submodules;
                if (!state.repositories.empty()) {
                    // Names at most 5 repositories, while repositoryCount below keeps the full
                    // number: 9 found give 5 names and a count of 9.
                    report.repositories = firstTexts(
                        std::vector<QString>(state.repositories.begin(),
                                             state.repositories.begin() + std::min<std::size_t>(5, state.repositories.size())),
                        5);
                }
                report.repositoryCount = static_cast<std::int64_t>(state.repositories.size());
            }
            if (!worktree.branch) {
                // A detached HEAD has no branch to hold its commits, and those in its reflog may
                // be reachable from nowhere else. The head has to come first, because the second
                // pass takes the front candidate as the head.
                std::vector<QString> candidates{*target.head};
                for (const QString& commit : headReflogCommits(worktree, common)) {
                    candidates.push_back(commit);
                }
                return candidates;
            }
            if (target.deleteBranch) {
                deletionSet.insert(*worktree.branch);
                return {*target.head};
            }
            // The branch stays and keeps its commits. With no candidates the second pass skips
            // this target.
            return {};
        }
        if (target.branch) {
            const QString& branch = *target.branch;
            // Read anew instead of trusting the request, as the branch may have moved since the
            // user saw it.
            const QString tip = runGitProcess(run(), repository,
                                              {QStringLiteral("show-ref"), QStringLiteral("--hash"), QStringLiteral("--verify"),
                                               QStringLiteral("refs/heads/") + branch})
                                    .trimmed();
            if (tip != *target.head) {
                throw GitFailure(kTargetChanged);
            }
            // Git refuses to delete a branch that is checked out, so the user is pointed to the
            // worktree, whose path follows on the second line.
            for (const GitWorktree& worktree : worktrees) {
                if (worktree.branch == branch) {
                    throw GitFailure(
                        QStringLiteral(QT_TRANSLATE_NOOP(
                            "Localizable",
                            "This branch is checked out in a worktree. Delete the worktree instead.")) +
                        u'\n' + escapedLineBreaks(worktree.path));
                }
            }
            if (busy.count(branch) != 0) {
                throw GitFailure(kBusyBranch);
            }
            checkNoAlias(run(), repository, branch, aliases);
            deletionSet.insert(branch);
            return {*target.head};
        }
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Choose items to delete.")));
    }

    void chooseBase() {
        baseChosen = true;
        // Runs at the first need in the second pass, when the deletion set is final.
        base = chooseDeletionBase(run(), repository, worktrees, deletionSet);
        if (!base) {
            return;
        }
        try {
            // The tree id stands for the whole content of the base and is what the trial merge is
            // compared with. If it cannot be read, no target counts as contained in the base.
            baseTree = runGitProcess(run(), repository,
                                     {QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("--quiet"),
                                      base->ref + QStringLiteral("^{tree}")})
                           .trimmed();
        } catch (const GitFailure&) {
            checkCancelled(run());
            baseTree.reset();
        }
        mergeOptions = mergeDriverOverrides(run(), repository);
    }

    // The second pass: what is lost, and how the target stands against the base.
    void secondPass(const std::vector<QString>& candidates, GitDeleteReport& report) {
        // A commit held only by two branches that are both to be deleted is lost for each of them,
        // since neither can keep it for the other.
        const std::set<QString> lost = lostCommits(run(), repository, candidates, deletionSet);
        report.onlyHere = static_cast<std::int64_t>(lost.size());
        if (!baseChosen) {
            chooseBase();
        }
        // Without a base the report ends with the number of lost commits.
        if (!base) {
            return;
        }
        report.base = base->name;
        const QString& first = candidates.front();
        // The three dots select the commits that only one side has: left those of the base, right
        // those of the target.
        const QString range = base->ref + QStringLiteral("...") + first;

        bool contentMatches = false;
        if (mergeOptions) {
            try {
                // Merges the target into the base without touching index or working tree, and
                // prints the id of the resulting tree first. If that is the base's own tree,
                // merging would add nothing, which also recognises work that was squashed into the
                // base. The merge options stand before the subcommand because they are options of
                // git itself.
                const QString output = runGitProcess(run(), repository,
                                                     *mergeOptions + QStringList{QStringLiteral("merge-tree"),
                                                                                 QStringLiteral("--write-tree"),
                                                                                 QStringLiteral("--no-messages"),
                                                                                 base->ref, first});
                const QStringList lines = output.split(QLatin1Char('\n'));
                contentMatches = !output.isEmpty() && baseTree && lines.front() == *baseTree;
            } catch (const GitFailure&) {
                // Conflicts included: the content is not in the base.
                checkCancelled(run());
                contentMatches = false;
            }
        }
        // With several candidates (a detached worktree's reflog), the head alone must account for
        // everything that would be lost.
        report.contentInBase = contentMatches && (candidates.size() < 2 ||
                                                  lostCommits(run(), repository, {first}, deletionSet) == lost);

        // With "--cherry-pick" git leaves out commits whose patch the base also has, which means
        // comparing patches of both sides. That is done only when the content matches and the base
        // is at most 2000 commits ahead; at 2001, or if the count cannot be read, the plain list
        // is used.
        QStringList added;
        if (contentMatches) {
            const QString count = runGitProcess(run(), repository,
                                                {QStringLiteral("rev-list"), QStringLiteral("--count"),
                                                 QStringLiteral("--left-only"), range, QStringLiteral("--")})
                                      .trimmed();
            bool ok = false;
            const qlonglong behind = count.toLongLong(&ok);
            if (ok && behind <= kListedCommitsLimit) {
                added << QStringLiteral("--cherry-pick") << QStringLiteral("--no-merges");
            }
        }
        // The format pads subjects to 100 columns, hence the trimming below. The listing stops at
        // 2000, so unmerged reaches no higher than that.
        const QString listing = runGitProcess(run(), repository,
                                              QStringList{QStringLiteral("log"), QStringLiteral("--max-count=2000"),
                                                          QStringLiteral("--format=%h %<(100,trunc)%s"),
                                                          QStringLiteral("--right-only")} +
                                                  added + QStringList{range, QStringLiteral("--")});
        std::vector<QString> lines;
        for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            lines.push_back(line);
        }
        report.unmerged = static_cast<std::int64_t>(lines.size());
        std::vector<QString> shown;
        for (const QString& line : lines) {
            // A limit of 0 stops at once and leaves commits unset, while unmerged still has its
            // count.
            if (static_cast<int>(shown.size()) == limits.commits) {
                break;
            }
            QString text = line;
            while (!text.isEmpty() && (text.front() == QLatin1Char(' ') || text.front() == QLatin1Char('\t'))) {
                text.remove(0, 1);
            }
            while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t'))) {
                text.chop(1);
            }
            shown.push_back(truncatedUTF8(text, kListTextLimit));
        }
        if (!shown.empty()) {
            report.commits = std::move(shown);
        }
    }
};

}  // namespace

// Measures in UTF-8 bytes but cuts between graphemes, so a combined emoji or accented letter is
// kept whole or dropped whole. With a limit of 100, 60 two-byte letters (120 bytes) become the
// first 50 and an ellipsis. Text within the limit comes back unchanged.
QString truncatedUTF8(const QString& text, qsizetype limit) {
    if (text.toUtf8().size() <= limit) {
        return text;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    while (true) {
        // The finder starts at 0, so its first answer is the end of the first grapheme; at the end
        // of the text it returns -1.
        const qsizetype end = finder.toNextBoundary();
        if (end < 0) {
            break;
        }
        const qsizetype size = text.mid(start, end - start).toUtf8().size();
        if (bytes + size > limit) {
            break;
        }
        bytes += size;
        kept = end;
        start = end;
    }
    return text.left(kept) + QStringLiteral("\u2026");
}

// Makes reports smaller by dropping lists but keeping the counts, so the extent of the loss can
// still be told.
std::vector<GitDeleteReport> compactDeleteReports(std::vector<GitDeleteReport> reports) {
    for (GitDeleteReport& report : reports) {
        report.commits.reset();
        report.files.reset();
        if (report.repositories && report.repositories->size() >= 2) {
            // The first repository stays as an example; repositoryCount still holds the total.
            report.repositories->resize(1);
        }
        if (report.blocked) {
            report.blocked = truncatedUTF8(*report.blocked, 100);
        }
    }
    return reports;
}

// Throws unless the worktree may be deleted, and returns a copy of its entry. The two flags let
// callers leave out the head comparison or accept a prunable worktree; the other checks always
// apply.
GitWorktree checkWorktreeDeletable(const GitDeleteTarget& target, const QString& targetPath,
                                   const std::vector<GitWorktree>& worktrees, const QString& commonDirectory,
                                   bool checkHead, bool allowPrunable) {
    // The path must match exactly and the branch must be the same, including both having none: a
    // worktree that has since switched or detached counts as changed.
    const auto found = std::find_if(worktrees.begin(), worktrees.end(),
                                    [&](const GitWorktree& w) { return w.path == targetPath; });
    if (found == worktrees.end() || found->branch != target.branch || (checkHead && found->head != target.head)) {
        throw GitFailure(kTargetChanged);
    }
    if (found->main || found->current) {
        throw GitFailure(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable",
            "The main or currently selected worktree cannot be deleted. Select another worktree first.")));
    }
    if (found->prunable && !allowPrunable) {
        throw GitFailure(kTargetChanged);
    }
    if (found->locked) {
        throw GitFailure(QStringLiteral("The worktree is locked."));
    }
    // Paths are resolved so that a symbolic link cannot hide that one folder lies in another. The
    // added slash keeps "/w/a" from matching its neighbour "/w/ab".
    const QString resolved = git_paths::resolvedOrSame(targetPath);
    const QString inside = resolved + QLatin1Char('/');
    const QString contains = QStringLiteral(QT_TRANSLATE_NOOP(
        "Localizable", "This folder contains another worktree or the shared Git directory."));
    for (auto other = worktrees.begin(); other != worktrees.end(); ++other) {
        if (other != found && git_paths::resolvedOrSame(other->path).startsWith(inside)) {
            throw GitFailure(contains);
        }
    }
    // Deleting a folder that is or holds the common directory would take the repository's own data
    // with it.
    if (commonDirectory == resolved || commonDirectory.startsWith(inside)) {
        throw GitFailure(contains);
    }
    return *found;
}

std::vector<GitDeleteReport> inspectDeleteTargets(GitRequestContext& context, const std::vector<GitDeleteTarget>& targets,
                                                  const QString& repository) {
    // What is read here once serves the whole request, so the targets are judged against the same
    // worktrees, busy branches and aliases.
    Review review{context, repository};
    review.common = git_readers::commonGitDirectory(context.run, repository);
    review.worktrees = git_operations::repositoryWorktrees(context, repository, review.common);
    review.busy = busyBranches(review.common);
    review.aliases = branchAliases(context.run, repository);
    review.limits = listLimits(targets.size());

    // Both vectors run parallel to targets: index i means the same item in each, and the reports
    // return in the order of the request.
    std::vector<GitDeleteReport> reports(targets.size());
    std::vector<std::vector<QString>> candidates(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        checkCancelled(context.run);
        try {
            candidates[i] = review.firstPass(targets[i], reports[i]);
        } catch (const Error& failure) {
            // Comes before the report is written, so that a cancelled request ends here instead of
            // showing up as a blocked target.
            checkCancelled(context.run);
            reports[i] = blockedReport(failure.message());
            // An empty list makes the second pass skip the target, so its refusal is not
            // overwritten.
            candidates[i].clear();
        }
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (candidates[i].empty()) {
            continue;
        }
        checkCancelled(context.run);
        try {
            review.secondPass(candidates[i], reports[i]);
        } catch (const Error& failure) {
            checkCancelled(context.run);
            // Replaces what both passes had filled in, so a half-finished count is not shown as a
            // result.
            reports[i] = blockedReport(failure.message());
        }
    }
    checkCancelled(context.run);
    return reports;
}

}  // namespace brimvale::git_deletion
