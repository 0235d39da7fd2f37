#pragma once

#include <QObject>
#include <QString>

namespace brimvale {

class GitRemoteClient;

// What the Git workspace needs of the app's remote client: whether a peer session with Git is
// open, which Git features the peer announced, its name and the channel for its Git requests.
// app/ implements it over the remote client controller; tests script it.
class GitWorkspaceRemote : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool connected() const = 0;
    // The peer's "welcome" listed "gitRepositoriesV1"; the four flags below are only ever set
    // together with it.
    virtual bool supportsGit() const = 0;
    virtual bool supportsGitClone() const = 0;
    virtual bool supportsGitFiles() const = 0;
    virtual bool supportsGitReviewedDelete() const = 0;
    virtual bool supportsGitDiscard() const = 0;
    virtual QString computerName() const = 0;
    virtual GitRemoteClient& git() = 0;

Q_SIGNALS:
    // `connected` or `supportsGit` (or both) changed.
    void availabilityChanged();
};

}  // namespace brimvale
