#pragma once

#include "git/service/git_porcelain_parsers.h"
#include "git/service/git_process_runner.h"
#include "link/wire/git_values.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Readers of git's output for the status snapshot and the operations: each runs git through the
// runner on the repository folder and turns what it prints into the shared Git records.
namespace brimvale::git_readers {

// The resolved absolute common Git directory ("rev-parse --git-common-dir"); GitFailure "The Git
// metadata directory is no longer available." for output that is not an absolute path and a newline.
QString commonGitDirectory(const GitRunContext& context, const QString& repository);

// "status --porcelain=v1 -z --untracked-files=all [-- path]" in git's order; renames and copies
// carry their source.
std::vector<GitChange> readChanges(const GitRunContext& context, const QString& repository,
                                   const std::optional<QString>& path = std::nullopt);
// The command line of readChanges, for a run started ahead (GitPendingRun) and parsed with
// parsePorcelainStatus.
QStringList changesArguments(const std::optional<QString>& path = std::nullopt);

// "worktree list --porcelain -z": bare entries left out, the first record the main worktree, the
// record whose folder resolves to the repository's the current one. With the common directory
// given, a main worktree that git lists at its Git directory (a submodule's, whose Git directory
// lies in the parent's) gets its folder back: the repository itself or the first registered folder
// whose Git directory is that one. `registeredFolders` may throw (a damaged list), and that fails
// the listing.
std::vector<GitWorktree> listWorktrees(const GitRunContext& context, const QString& repository,
                                       const QString& commonDirectory = {},
                                       const std::function<std::vector<QString>()>& registeredFolders = {});


// The symbolic HEAD ("refs/heads/<name>", also unborn), else the commit HEAD points at.
QString headReference(const GitRunContext& context, const QString& repository);

// How the current branch stands against its upstream; `published` tells whether origin's copy of
// the branch is listed.
GitSync upstreamSync(const GitRunContext& context, const QString& repository, bool published);

}  // namespace brimvale::git_readers
