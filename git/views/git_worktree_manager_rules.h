#pragma once

#include "git/workspace/git_workspace_model.h"
#include "link/wire/git_values.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brimvale {

// The pure rules behind the worktree manager, apart from its widgets so tests can state them.

// A byte count of the storage display: the size, else "Calculating…" while the storage is still
// being measured, else "Unavailable", in the locale's texts.
QString gitStorageSizeText(std::optional<std::int64_t> bytes, bool calculating, const QLocale& locale);

// The worktrees of the snapshot's storage record, in the order sent (none without one).
std::vector<GitWorktree> gitManagerWorktrees(const std::optional<GitSnapshot>& snapshot);
// Local branches that are neither current nor the branch of a listed worktree.
std::vector<GitBranch> gitManagerLocalBranches(const std::optional<GitSnapshot>& snapshot);

// Whether the worktree's row can be ticked. Without reviewed deletion the only request that
// removes a worktree also removes its branch, so a worktree without a branch cannot be mapped
// and stays unticked, as does one git no longer finds.
bool gitWorktreeSelectable(const GitWorktree& worktree, bool reviewedDelete);

GitDeleteTarget gitWorktreeTarget(const GitWorktree& worktree);
GitDeleteTarget gitBranchTarget(const GitBranch& branch);

// The targets the user may tick: selectable worktrees in list order, then the local branches.
std::vector<GitDeleteTarget> gitDeletableTargets(const std::optional<GitSnapshot>& snapshot, bool reviewedDelete);

// "Main worktree", "Current worktree", "Locked", "Unavailable" as they apply, joined by " · ";
// empty when none does.
QString gitWorktreeBadges(const GitWorktree& worktree, const QLocale& locale);

// What "Delete selected" hands on: the deletable targets that are ticked, in list order, those
// with a folder and a branch carrying the branch option.
std::vector<GitDeleteTarget> gitDeletionTargets(const std::vector<GitDeleteTarget>& deletable,
                                                const std::vector<GitDeleteTarget>& selected, bool includeBranches);

// The ticks that still name a deletable target after the lists changed (whole targets compared).
std::vector<GitDeleteTarget> gitKeptSelection(const std::vector<GitDeleteTarget>& selected,
                                              const std::vector<GitDeleteTarget>& deletable);

// Whether some ticked target has both a folder and a branch (the branch option applies).
bool gitSelectionHasWorktreeBranch(const std::vector<GitDeleteTarget>& selected);

// The requests a peer without reviewed deletion understands, one per target: a worktree with
// its branch goes as "deleteWorktree", a branch alone as "delete". Targets that map to neither
// (a worktree without its branch) are left out.
std::vector<GitWorkspaceModel::Operation> gitUnreviewedDeleteOperations(const std::vector<GitDeleteTarget>& targets);

}  // namespace brimvale
