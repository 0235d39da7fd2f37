/*
 * Turns the remote client's live state into answers for the Git workspace. The supports methods
 * all go through announced(), which looks the client up again on each call. Only the session flag
 * and the Git flag are remembered, as the baseline that update() compares with before it emits.
 */
#include "app/lifetime/git_workspace_remote_link.h"

#include "link/wire/tolm_message.h"
#include "remote/client/remote_client.h"

#include <utility>

namespace brimvale {

// Taking the baseline here keeps a first update() silent when nothing has changed since
// construction.
GitWorkspaceRemoteLink::GitWorkspaceRemoteLink(std::function<RemoteClient*()> client, GitRemoteClient& git,
                                               QObject* parent)
    : GitWorkspaceRemote(parent), client_(std::move(client)), git_(git) {
    lastConnected_ = connected();
    lastSupportsGit_ = supportsGit();
}

bool GitWorkspaceRemoteLink::connected() const {
    const RemoteClient* client = client_ ? client_() : nullptr;
    return client != nullptr && client->connected();
}

// A host announcing only gitCloneV1 gets false for clone, because gitRepositoriesV1 must be in the
// list too.
bool GitWorkspaceRemoteLink::announced(QLatin1String capability) const {
    const RemoteClient* client = client_ ? client_() : nullptr;
    if (client == nullptr || !client->connected()) {
        return false;
    }
    const QStringList& capabilities = client->hostCapabilities();
    return capabilities.contains(tolm_capabilities::kGitRepositoriesV1) && capabilities.contains(capability);
}

bool GitWorkspaceRemoteLink::supportsGit() const {
    return announced(tolm_capabilities::kGitRepositoriesV1);
}

bool GitWorkspaceRemoteLink::supportsGitClone() const {
    return announced(tolm_capabilities::kGitCloneV1);
}

bool GitWorkspaceRemoteLink::supportsGitFiles() const {
    return announced(tolm_capabilities::kGitWorktreeFilesV1);
}

bool GitWorkspaceRemoteLink::supportsGitReviewedDelete() const {
    return announced(tolm_capabilities::kGitReviewedDeleteV1);
}

bool GitWorkspaceRemoteLink::supportsGitDiscard() const {
    return announced(tolm_capabilities::kGitDiscardV1);
}

// Unlike the feature checks, this asks the client even when no session is open.
QString GitWorkspaceRemoteLink::computerName() const {
    const RemoteClient* client = client_ ? client_() : nullptr;
    return client != nullptr ? client->computerName() : QString();
}

void GitWorkspaceRemoteLink::update() {
    const bool nowConnected = connected();
    const bool nowGit = supportsGit();
    if (nowConnected == lastConnected_ && nowGit == lastSupportsGit_) {
        return;
    }
    // Stored before the signal, so a slot that calls update() again finds no change.
    lastConnected_ = nowConnected;
    lastSupportsGit_ = nowGit;
    Q_EMIT availabilityChanged();
}

}  // namespace brimvale
