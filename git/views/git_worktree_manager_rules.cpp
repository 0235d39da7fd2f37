/*
 * Turns a Git snapshot into the rows, badges and delete requests of the worktree manager, with
 * free functions that keep no state. The snapshot yields worktrees and local branches, these
 * become deletable targets, the user's ticks are matched against those targets, and what matches
 * is handed on for deletion. Ticks are matched by comparing targets as values, so they need no
 * stable row index. gitDeletionTargets has to run before gitUnreviewedDeleteOperations, which
 * reads the deleteBranch flag set there.
 */
#include "git/views/git_worktree_manager_rules.h"

#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"

#include <QStringList>

#include <algorithm>

namespace brimvale {

QString gitStorageSizeText(std::optional<std::int64_t> bytes, bool calculating, const QLocale& locale) {
    // A known size wins over the calculating flag, so a value already at hand stays on screen
    // during a new measurement. Zero counts as known, since the optional is tested and not the
    // number.
    if (bytes) {
        return formatStorageSize(*bytes, locale.name());
    }
    return calculating ? localizedStringForLocale(
                             QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Calculating\u2026")), locale)
                       : localizedStringForLocale(
                             QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Unavailable")), locale);
}

std::vector<GitWorktree> gitManagerWorktrees(const std::optional<GitSnapshot>& snapshot) {
    if (!snapshot || !snapshot->storage) {
        return {};
    }
    return snapshot->storage->worktrees;
}

std::vector<GitBranch> gitManagerLocalBranches(const std::optional<GitSnapshot>& snapshot) {
    std::vector<GitBranch> branches;
    if (!snapshot) {
        return branches;
    }
    const std::vector<GitWorktree> worktrees = gitManagerWorktrees(snapshot);
    for (const GitBranch& branch : snapshot->branches) {
        if (branch.remote || branch.current) {
            continue;
        }
        // A worktree's branch is already offered through the worktree's own row, so listing it
        // here too would give one branch two targets. A worktree without a branch matches nothing.
        const bool inWorktree =
            std::any_of(worktrees.begin(), worktrees.end(), [&](const GitWorktree& worktree) {
                return worktree.branch && worktree.branch->toUtf8() == branch.name.toUtf8();
            });
        if (!inWorktree) {
            branches.push_back(branch);
        }
    }
    return branches;
}

bool gitWorktreeSelectable(const GitWorktree& worktree, bool reviewedDelete) {
    // Refused before reviewedDelete is looked at, so even a review cannot make these rows
    // selectable.
    if (worktree.main || worktree.current || worktree.locked) {
        return false;
    }
    if (reviewedDelete) {
        return true;
    }
    return !worktree.prunable && worktree.branch.has_value();
}

// The head goes into the target so that a tick stops matching once the worktree has moved to
// another commit. The deleteBranch flag is left alone here; gitDeletionTargets decides it.
GitDeleteTarget gitWorktreeTarget(const GitWorktree& worktree) {
    GitDeleteTarget target;
    target.branch = worktree.branch;
    target.path = worktree.path;
    target.head = worktree.head;
    return target;
}

// The path stays unset, and that absence is how the later steps tell a lone branch from a
// worktree.
GitDeleteTarget gitBranchTarget(const GitBranch& branch) {
    GitDeleteTarget target;
    target.branch = branch.name;
    target.head = branch.tip;
    return target;
}

std::vector<GitDeleteTarget> gitDeletableTargets(const std::optional<GitSnapshot>& snapshot,
                                                 bool reviewedDelete) {
    std::vector<GitDeleteTarget> targets;
    for (const GitWorktree& worktree : gitManagerWorktrees(snapshot)) {
        if (gitWorktreeSelectable(worktree, reviewedDelete)) {
            targets.push_back(gitWorktreeTarget(worktree));
        }
    }
    for (const GitBranch& branch : gitManagerLocalBranches(snapshot)) {
        targets.push_back(gitBranchTarget(branch));
    }
    return targets;
}

QString gitWorktreeBadges(const GitWorktree& worktree, const QLocale& locale) {
    QStringList badges;
    // QT_TRANSLATE_NOOP only marks the key for extraction and returns it unchanged, so the lookup
    // in the wanted locale happens here.
    const auto add = [&](bool applies, const char* key) {
        if (applies) {
            badges << localizedStringForLocale(QString::fromUtf8(key), locale);
        }
    };
    add(worktree.main, QT_TRANSLATE_NOOP("Localizable", "Main worktree"));
    add(worktree.current, QT_TRANSLATE_NOOP("Localizable", "Current worktree"));
    // A known reason replaces the plain badge, so one lock never yields two badges. A reason on an
    // unlocked worktree falls to the other path and adds nothing.
    if (worktree.locked && worktree.lockReason) {
        badges << formatLocalized(
            localizedStringForLocale(QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Locked: %@")), locale),
            {LocalizedArgument(*worktree.lockReason)});
    } else {
        add(worktree.locked, QT_TRANSLATE_NOOP("Localizable", "Locked"));
    }
    add(worktree.prunable, QT_TRANSLATE_NOOP("Localizable", "Unavailable"));
    return badges.join(QStringLiteral(" \u00b7 "));
}

namespace {

bool containsTarget(const std::vector<GitDeleteTarget>& targets, const GitDeleteTarget& target) {
    return std::find(targets.begin(), targets.end(), target) != targets.end();
}

}  // namespace

std::vector<GitDeleteTarget> gitDeletionTargets(const std::vector<GitDeleteTarget>& deletable,
                                                const std::vector<GitDeleteTarget>& selected,
                                                bool includeBranches) {
    std::vector<GitDeleteTarget> targets;
    // Taken by copy, since the flag is changed below. The match comes first because ticks are
    // compared as whole targets, before the option is applied.
    for (GitDeleteTarget target : deletable) {
        if (!containsTarget(selected, target)) {
            continue;
        }
        target.deleteBranch = target.path && target.branch && includeBranches;
        targets.push_back(std::move(target));
    }
    return targets;
}

std::vector<GitDeleteTarget> gitKeptSelection(const std::vector<GitDeleteTarget>& selected,
                                              const std::vector<GitDeleteTarget>& deletable) {
    std::vector<GitDeleteTarget> kept;
    // Walks the ticks and not the list, so the order of ticking is kept, unlike in
    // gitDeletionTargets.
    for (const GitDeleteTarget& target : selected) {
        if (containsTarget(deletable, target)) {
            kept.push_back(target);
        }
    }
    return kept;
}

bool gitSelectionHasWorktreeBranch(const std::vector<GitDeleteTarget>& selected) {
    return std::any_of(selected.begin(), selected.end(),
                       [](const GitDeleteTarget& target) { return target.path && target.branch; });
}

std::vector<GitWorkspaceModel::Operation> gitUnreviewedDeleteOperations(
    const std::vector<GitDeleteTarget>& targets) {
    std::vector<GitWorkspaceModel::Operation> operations;
    for (const GitDeleteTarget& target : targets) {
        if (!target.branch) {
            continue;
        }
        if (target.path) {
            // "deleteWorktree" takes the branch along, so sending it without the option would
            // remove a branch the user meant to keep.
            if (!target.deleteBranch) {
                continue;
            }
            GitWorkspaceModel::Operation operation{QStringLiteral("deleteWorktree")};
            operation.branch = target.branch;
            operation.path = target.path;
            operations.push_back(std::move(operation));
        } else {
            GitWorkspaceModel::Operation operation{QStringLiteral("delete")};
            operation.branch = target.branch;
            operations.push_back(std::move(operation));
        }
    }
    return operations;
}

}  // namespace brimvale
