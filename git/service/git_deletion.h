#pragma once

#include "git/service/git_process_runner.h"
#include "link/wire/git_values.h"

#include <QString>

#include <vector>

// The reviewed deletion of worktrees and local branches: the review tells what each deletion
// would destroy; the deletion checks every reviewed point again right before it destroys anything.
namespace brimvale {

struct GitRequestContext;

namespace git_deletion {

inline const QString kTargetChanged =
    QStringLiteral("The worktree or branch changed. Refresh the repository and try again.");

// One report per target, in target order. Throws only for what concerns the whole repository
// (metadata, worktree list, aliases) and for cancellation; a target's own refusal is its `blocked`.
std::vector<GitDeleteReport> inspectDeleteTargets(GitRequestContext& context, const std::vector<GitDeleteTarget>& targets,
                                                  const QString& repository);

// The listed worktree the target names, when it may be deleted; GitFailure with the refusal.
GitWorktree checkWorktreeDeletable(const GitDeleteTarget& target, const QString& targetPath,
                                   const std::vector<GitWorktree>& worktrees, const QString& commonDirectory,
                                   bool checkHead, bool allowPrunable);

// Deletes one target. `repositories` is the loaded list; a removed worktree that was registered
// leaves it (the file is saved and the list replaced). Throws GitFailure with the user's sentence.
void deleteTarget(GitRequestContext& context, const GitDeleteTarget& target, const QString& repository,
                  std::vector<GitRepository>& repositories, bool reviewed, bool force);

// Keeps whole characters (grapheme clusters) while the UTF-8 length stays within `limit`, then
// appends "…" when anything was cut.
QString truncatedUTF8(const QString& text, qsizetype limit);
// The reports without their lists (the first nested repository kept) and with short refusals.
std::vector<GitDeleteReport> compactDeleteReports(std::vector<GitDeleteReport> reports);

}  // namespace git_deletion
}  // namespace brimvale
