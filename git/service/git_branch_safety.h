#pragma once

#include "git/service/git_process_runner.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

// The rules that keep a local branch from being deleted while something depends on it.
namespace brimvale::git_deletion {

inline const QString kBusyBranch =
    QStringLiteral("This branch is being rebased or bisected in a worktree. Finish or abort that first.");

// Branch name -> full names of the symbolic refs that point at it, in git's order.
using BranchAliases = std::map<QString, std::vector<QString>>;

// Our own checks ("Invalid branch name."), then git's "check-ref-format refs/heads/<name>"; a name
// beginning with "-" must also be an existing branch.
void validateBranchName(const GitRunContext& context, const QString& repository, const QString& name);
// Throws the runner's failure.
BranchAliases branchAliases(const GitRunContext& context, const QString& repository);
// "Another branch is an alias of this branch. Delete the alias first.\n" and the aliases.
void checkNoAlias(const GitRunContext& context, const QString& repository, const QString& name,
                  const std::optional<BranchAliases>& aliases = std::nullopt);
// The branches a rebase or bisect in any worktree works on; never throws.
std::set<QString> busyBranches(const QString& commonDirectory);

}  // namespace brimvale::git_deletion
