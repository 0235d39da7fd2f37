#pragma once

#include "link/wire/git_values.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// What the branch popover lists and sends, apart from its widgets.

// The snapshot's local (`remote` false) or origin branches whose name holds `search`, ignoring
// case; the search is used as typed (not trimmed); the snapshot's order is kept.
std::vector<GitBranch> gitPopoverBranches(const std::optional<GitSnapshot>& snapshot, bool remote, const QString& search);
// The worktrees on a detached HEAD whose path holds `search`; none without storage data.
std::vector<GitWorktree> gitDetachedWorktrees(const std::optional<GitSnapshot>& snapshot, const QString& search);
// Whether the snapshot carries storage data (an empty list of worktrees counts).
bool gitSnapshotHasStorage(const std::optional<GitSnapshot>& snapshot);

// The deletion target of a local branch (with its worktree, when it has one) and of a detached
// worktree.
GitDeleteTarget gitBranchDeleteTarget(const GitBranch& branch);
GitDeleteTarget gitWorktreeDeleteTarget(const GitWorktree& worktree);

// The first worktree of the storage at `path`.
std::optional<GitWorktree> gitWorktreeAt(const std::optional<GitSnapshot>& snapshot, const QString& path);
// A worktree's size: its byte count, else "Calculating…" while measuring, else "Unavailable".
QString gitWorktreeSizeText(const std::optional<std::int64_t>& bytes, bool calculating, const QLocale& locale);
// "Main worktree · <path>" or "Worktree · <path>".
QString gitWorktreeLine(bool main, const QString& path, const QLocale& locale);
// "Detached HEAD · " and the first 7 characters of the head.
QString gitDetachedTitle(const std::optional<QString>& head, const QLocale& locale);

// The help texts of a branch row's buttons.
QString gitSwitchHelp(const GitBranch& branch, const QLocale& locale);
QString gitBranchTrashHelp(const GitBranch& branch, const QLocale& locale);
// What a screen reader hears for a row's Switch (Check out) and trash buttons: the action with
// the branch it acts on, as every row has the same two ("Switch to release").
QString gitSwitchName(const GitBranch& branch, const QLocale& locale);
QString gitBranchTrashName(const GitBranch& branch, const QLocale& locale);

}  // namespace brimvale
