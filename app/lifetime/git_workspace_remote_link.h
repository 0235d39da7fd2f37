#pragma once

#include "git/workspace/git_workspace_remote.h"

#include <QString>

#include <functional>

namespace brimvale {

class GitRemoteClient;
class RemoteClient;

// The Git workspace's view of the app's remote client: whether a session is open, which Git
// features its host announced in "welcome", the host's name and the session's Git channel. The
// client may be made after the workspace (it starts once the account is attached), so it is
// looked up on each read; `update()` re-reads it and tells the workspace only of real changes.
class GitWorkspaceRemoteLink : public GitWorkspaceRemote {
    Q_OBJECT

public:
    GitWorkspaceRemoteLink(std::function<RemoteClient*()> client, GitRemoteClient& git, QObject* parent = nullptr);

    bool connected() const override;
    bool supportsGit() const override;
    bool supportsGitClone() const override;
    bool supportsGitFiles() const override;
    bool supportsGitReviewedDelete() const override;
    bool supportsGitDiscard() const override;
    QString computerName() const override;
    GitRemoteClient& git() override { return git_; }

    // Called for every change the client reports; emits availabilityChanged when the session or
    // its Git support came or went.
    void update();

private:
    // The host announced `capability` together with Git itself on an open session.
    bool announced(QLatin1String capability) const;

    std::function<RemoteClient*()> client_;
    GitRemoteClient& git_;
    bool lastConnected_ = false;
    bool lastSupportsGit_ = false;
};

}  // namespace brimvale
