#pragma once

#include "git/service/git_process_runner.h"
#include "git/service/git_storage_meter.h"
#include "link/wire/git_wire.h"

#include <QString>

#include <functional>
#include <vector>

// The dispatcher of the Git service and its operation families. Everything here runs on the
// service's queue inside one request.
namespace brimvale {

struct GitRequestContext {
    GitRunContext run;
    // The repository list file.
    QString registryPath;
    // The service's meter; absent: snapshots carry no storage.
    GitStorageMeter* storageMeter = nullptr;
    // Asked before a peer's "add" or "clone" changes the list; absent refuses them.
    std::function<bool(const GitWire& request)> confirmPeerChange;

    // Throws the read or decode error of a damaged file, which is left as it is.
    std::vector<GitRepository> loadRepositories() const;
    void saveRepositories(const std::vector<GitRepository>& repositories) const;
};

namespace git_operations {

inline const QString kStatusChanged = QStringLiteral("The file status changed. Refresh and try again.");

// The reply to one request, or a GitFailure (or another Error) the service turns into an error reply.
GitWire handleGitRequest(GitRequestContext& context, const GitWire& request);

// The operation families; `repository` is the listed folder the request names.
GitWire listRepositories(GitRequestContext& context, const GitWire& request);
GitWire browseFolders(GitRequestContext& context, const GitWire& request);
GitWire addRepository(GitRequestContext& context, const GitWire& request);
GitWire cloneRepository(GitRequestContext& context, const GitWire& request);
GitWire removeRepository(GitRequestContext& context, const GitWire& request);

GitSnapshot makeSnapshot(GitRequestContext& context, const QString& repository);
GitWire snapshotOperation(GitRequestContext& context, const GitWire& request, const QString& repository);
GitWire diffOperation(GitRequestContext& context, const GitWire& request, const QString& repository);
GitWire changeOperation(GitRequestContext& context, const GitWire& request, const QString& repository);
GitWire branchOperation(GitRequestContext& context, const GitWire& request, const QString& repository);
GitWire workingTreeOperation(GitRequestContext& context, const GitWire& request, const QString& repository);
GitWire discardOperation(GitRequestContext& context, const GitWire& request, const QString& repository);
GitWire historyOperation(GitRequestContext& context, const GitWire& request, const QString& repository);

// The worktree list with the main worktree's folder repaired against the repository list.
std::vector<GitWorktree> repositoryWorktrees(GitRequestContext& context, const QString& repository,
                                             const QString& commonDirectory);
GitWire deletionOperation(GitRequestContext& context, const GitWire& request, const QString& repository);

// Whether a branch name passes our own checks and git's ("check-ref-format --branch").
void validateBranchName(GitRequestContext& context, const QString& repository, const std::optional<QString>& name);

}  // namespace git_operations

}  // namespace brimvale
