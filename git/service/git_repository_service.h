#pragma once

#include "core/cancellation_token.h"
#include "git/service/git_authenticate.h"
#include "git/service/git_request_scope.h"
#include "git/service/git_storage_meter.h"
#include "link/wire/git_wire.h"
#include "platform/dispatch/serial_queue.h"

#include <QProcessEnvironment>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// The one object of the process that runs git on this computer's repositories: it keeps the
// repository list ("git-repositories.json" in the data folder) and answers every Git request, of
// the local Git workspace and of connected computers, with exactly one reply. Requests run one at a
// time, in order, on the queue "Brimvale.git".
class GitRepositoryService {
public:
    struct Options {
        // Empty: "git-repositories.json" in the data folder, looked up at each request.
        QString registryPath;
        QString executable = QStringLiteral("/usr/bin/git");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        std::chrono::milliseconds localDeadline{std::chrono::seconds(90)};
        std::chrono::milliseconds longDeadline{std::chrono::seconds(600)};
        std::chrono::milliseconds storageInterval{std::chrono::seconds(60)};
    };

    static constexpr qsizetype kMaxReplyBytes = 110'000;

    explicit GitRepositoryService(Options options);
    GitRepositoryService(const GitRepositoryService&) = delete;
    GitRepositoryService& operator=(const GitRepositoryService&) = delete;

    static GitRepositoryService& shared();

    // Never fails: every failure is a reply with "error". `scope` is the caller's session scope (a
    // peer's request has one, a local one none); `authenticate` answers credential prompts.
    // Cancelling `cancellation` stops only an "inspectDelete". Completes on the main thread when
    // called from it.
    QCoro::Task<GitWire> request(GitWire request, GitRequestScopePtr scope = {}, GitAuthenticate authenticate = {},
                                 CancellationToken cancellation = {});
    // Ends the review registered under `requestID` when `owner` is the scope it was made for (both
    // absent counts as the same). Any thread.
    void cancel(const QString& requestID, const GitRequestScopePtr& owner);

    // The current list; read and decode errors are thrown.
    QCoro::Task<std::vector<GitRepository>> repositories();
    // The short name of the branch checked out in `folder`, or nothing.
    QCoro::Task<std::optional<QString>> currentBranch(QString folder);

    // Requests whose work on the service has not ended; the hop back to the main thread comes
    // after and no longer touches the service. The service must outlive them: tests wait for 0
    // before they let it go. Any thread.
    int requestsInFlight() const { return inFlight_.load(); }

    // Asked before a peer's "add" or "clone"; absent refuses them. Set by the host's owner.
    void setPeerChangeConfirmation(std::function<bool(const GitWire& request)> confirm);

private:
    struct Cancellable {
        GitRequestScopePtr owner;
        GitRequestScopePtr scope;
    };

    GitWire perform(const GitWire& request, const GitRequestScopePtr& scope, const GitRequestScopePtr& reviewScope,
                    const GitAuthenticate& authenticate);
    QString registryPath() const;

    Options options_;
    SerialQueue queue_{QStringLiteral("Brimvale.git")};
    GitStorageMeter storageMeter_;
    std::mutex cancellableLock_;
    std::map<QString, Cancellable> cancellable_;
    std::mutex confirmLock_;
    std::function<bool(const GitWire&)> confirmPeerChange_;
    std::atomic<int> inFlight_{0};
};

}  // namespace brimvale
