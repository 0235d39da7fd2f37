#pragma once

#include "link/wire/git_values.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Readers of git's machine-readable output, pure: nothing here runs git. Unusable records are
// skipped; invalid UTF-8 is replaced.
namespace brimvale::git_readers {

// "status --porcelain=v1 -z": two status bytes, a space and the path per record; a rename or copy
// is followed by its source.
std::vector<GitChange> parsePorcelainStatus(const QByteArray& output);
// "worktree list --porcelain -z": bare entries left out, the first record the main worktree, the
// record whose folder resolves to `repository`'s the current one.
std::vector<GitWorktree> parseWorktreeList(const QString& output, const QString& repository);
// One line of for-each-ref with "%(refname)%09%(HEAD)%09%(upstream:short)%09%(upstream:track)%09%(objectname)".
std::optional<GitBranch> parseBranchLine(const QString& line, const std::vector<GitWorktree>& worktrees);

}  // namespace brimvale::git_readers
