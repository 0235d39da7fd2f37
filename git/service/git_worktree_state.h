#pragma once

#include "git/service/git_process_runner.h"
#include "link/wire/git_values.h"

#include <QString>

#include <optional>
#include <vector>

// What deleting a linked worktree would destroy, condensed so that the deletion can prove it is
// still what the user reviewed; and the readers of a worktree's administrative folder.
namespace brimvale::git_deletion {

struct WorktreeState {
    // 32 lowercase hex digits; "missing" for a gone folder without submodule data; "unknown".
    QString fingerprint = QStringLiteral("unknown");
    bool known = false;
    bool missing = false;
    // Top-level status entries: the two status letters, a space, the path.
    std::vector<QString> entries;
    std::int64_t submodules = 0;
    // Nested repositories, relative to the worktree, ending in "/", sorted.
    std::vector<QString> repositories;

    friend bool operator==(const WorktreeState&, const WorktreeState&) = default;
};

// Never throws: anything that cannot be read gives the unknown state. Runs git in the worktree
// and its nested repositories under `context`'s scopes.
WorktreeState worktreeState(const GitRunContext& context, const GitWorktree& worktree, const QString& commonDirectory);

// The folder below "<common>/worktrees" whose "gitdir" names the worktree's ".git".
std::optional<QString> worktreeAdminDirectory(const GitWorktree& worktree, const QString& commonDirectory);
// The old and new commits of the worktree's HEAD reflog, first occurrence first.
std::vector<QString> headReflogCommits(const GitWorktree& worktree, const QString& commonDirectory);
// Module Git directories below `folder` (a "modules" folder), in name order, depth first.
std::vector<QString> moduleGitDirectories(const QString& folder);
// Every nested ".git" folder below `folder`, as the relative path of its repository ("a/b/"),
// sorted; the walk stops early (with what it found) when a scope of `context` ends.
std::vector<QString> nestedRepositories(const GitRunContext& context, const QString& folder);

}  // namespace brimvale::git_deletion
