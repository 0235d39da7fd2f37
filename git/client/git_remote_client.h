#pragma once

#include "core/cancellation_token.h"
#include "git/service/git_authenticate.h"
#include "git/service/git_one_shot.h"
#include "link/wire/git_wire.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// A controller's proxy for the Git service of the connected host: sends each request, waits for
// the reply with the same request id, relays the host's credential prompts for that request to the
// caller's handler and sends the answer back, and fails waiting requests when the link goes or the
// host stays silent too long. Main thread only.
class GitRemoteClient {
public:
    using Send = std::function<void(const GitWire& wire)>;
    // Calls `fire` once after `delay`, on the main thread, unless the client is gone or the
    // returned function was called first (a reply came). Tests pass their own clock.
    using StartTimer =
        std::function<std::function<void()>(std::chrono::milliseconds delay, std::function<void()> fire)>;

    static constexpr std::chrono::seconds kShortTimeout{100};
    static constexpr std::chrono::seconds kLongTimeout{610};

    static inline const QString kUnsupported = QStringLiteral(
        "The remote computer is disconnected or does not support Git. Update Brimvale on both computers.");
    static inline const QString kTimedOut = QStringLiteral(QT_TRANSLATE_NOOP(
        "Localizable", "The request timed out. Refresh the repository to confirm the result."));
    static inline const QString kDisconnected = QStringLiteral(QT_TRANSLATE_NOOP(
        "Localizable",
        "The remote computer disconnected. Reconnect and refresh to confirm the operation result."));

    explicit GitRemoteClient(StartTimer startTimer = {});
    ~GitRemoteClient();
    GitRemoteClient(const GitRemoteClient&) = delete;
    GitRemoteClient& operator=(const GitRemoteClient&) = delete;

    // Resets, then sends through `send` (which wraps the wire in a "git" message of the session).
    void attach(Send send);
    // Detaches and fails every waiting request with the disconnect error.
    void reset();

    // The host's reply. Throws TolmError (unsupported, timed out, disconnected), or CancellationError
    // when `cancel` fires while an "inspectDelete" waits (the host is then sent "cancel").
    QCoro::Task<GitWire> request(GitWire request, GitAuthenticate authenticate = {}, CancellationToken cancel = {});
    // A "git" payload from the host.
    void receive(const GitWire& wire);

    // Told when a successful reply carries the host's list ("list", "add", "clone", "remove", the
    // deletions). Cleared by reset().
    std::function<void(const std::vector<GitRepository>&)> repositoriesReceived;

private:
    using Reply = GitOneShot<GitWire>;

    QCoro::Task<> answerPrompt(QString requestID, GitAuthenticate handler, GitWire prompt, CancellationToken cancel,
                               Send send);
    void timeOut(const QString& requestID, const std::shared_ptr<Reply>& reply);
    void cancelRequest(const QString& requestID, const std::shared_ptr<Reply>& reply);

    StartTimer startTimer_;
    QObject timerContext_;
    std::shared_ptr<GitRemoteClient*> self_;
    std::optional<Send> send_;
    std::map<QString, GitAuthenticate> authentication_;
    std::map<QString, CancellationSource> prompts_;
    std::map<QString, std::shared_ptr<Reply>> pending_;
};

}  // namespace brimvale
