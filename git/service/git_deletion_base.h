#pragma once

#include "git/service/git_process_runner.h"
#include "link/wire/git_values.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <set>
#include <utility>
#include <vector>

// The commits a deletion would make unreachable, and the branch a deleted one is compared with.
namespace brimvale::git_deletion {

struct DeletionBase {
    // "main" or "origin/main".
    QString name;
    // "refs/heads/main" or "refs/remotes/origin/main".
    QString ref;
};

// Commits reachable from `commits` and from no branch (but the excluded ones), remote-tracking
// ref or tag; at most 5000. Throws the runner's failure.
std::set<QString> lostCommits(const GitRunContext& context, const QString& repository,
                              const std::vector<QString>& commits, const std::set<QString>& excludedBranches);
// origin's default branch, main, master, then the main worktree's branch: the first with a local
// or remote-tracking ref; the remote one when it contains the local one. Never throws.
std::optional<DeletionBase> chooseDeletionBase(const GitRunContext& context, const QString& repository,
                                               const std::vector<GitWorktree>& worktrees,
                                               const std::set<QString>& deletedBranches);
bool commitExists(const GitRunContext& context, const QString& repository, const QString& ref);
// The upstream of "<ref>\t<upstream>" when the line is about `ref`.
std::optional<QString> upstreamFromRefLine(const QString& line, const QString& ref);
// "-c" options that turn every configured merge driver (and the union driver) into false and
// renormalisation off; absent when they cannot be read or written safely.
std::optional<QStringList> mergeDriverOverrides(const GitRunContext& context, const QString& repository);

}  // namespace brimvale::git_deletion
