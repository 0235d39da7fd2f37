/*
 * Gives each connected computer a session and sorts its incoming messages by operation, passing on
 * only what a host should act on. A request runs as a coroutine that shares ownership of its
 * session, so it may finish after the session has left the map. Leaving therefore does two things:
 * it mutes the session, so that late replies are dropped, and it ends the scope that the service
 * was given.
 */
#include "git/host/git_host_router.h"

#include "core/launch.h"

#include <QLoggingCategory>

#include <atomic>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcGitHost, "brimvale.Git")

TolmMessage gitMessage(const GitWire& wire) {
    TolmMessage message{QLatin1String(tolm_types::kGit)};
    message.git = wire;
    return message;
}

}  // namespace

struct GitHostRouter::Session {
    GitRequestScopePtr scope;
    bool worktreeFiles = false;
    GitHostRouter::Send send;
    // Atomic because it is cleared on the main thread while a prompt may be delivered from another
    // one.
    std::atomic<bool> attached{true};

    // Delivers only while this session is still the computer's.
    void deliver(const GitWire& wire) const {
        if (attached.load() && send) {
            send(gitMessage(wire));
        }
    }
};

GitHostRouter::GitHostRouter(GitRepositoryService& service)
    : service_(service), relay_(std::make_shared<GitAuthenticationRelay>()) {}

GitHostRouter::~GitHostRouter() {
    // Running requests can keep a session alive after the map is gone, so each one is muted and
    // ended explicitly.
    for (auto& [id, session] : sessions_) {
        session->attached = false;
        session->scope->end();
    }
}

void GitHostRouter::attach(const QString& connectionID, const std::optional<QString>& platform,
                           const std::optional<QStringList>& capabilities, Send send) {
    // Runs before the support check, so a computer that attaches again without Git support loses
    // its earlier session too, and a repeated ID never leaves an old scope running.
    detach(connectionID);
    if (!git_wire::supportsGitRepositories(platform, capabilities)) {
        return;
    }
    auto session = std::make_shared<Session>();
    session->scope = GitRequestScope::make();
    session->worktreeFiles = git_wire::supportsGitWorktreeFiles(platform, capabilities);
    session->send = std::move(send);
    sessions_[connectionID] = std::move(session);
}

void GitHostRouter::detach(const QString& connectionID) {
    const auto found = sessions_.find(connectionID);
    if (found == sessions_.end()) {
        return;
    }
    // Muted before the scope ends, so a reply produced by ending it is already dropped.
    found->second->attached = false;
    found->second->scope->end();
    sessions_.erase(found);
}

void GitHostRouter::receive(const QString& connectionID, const GitWire& wire) {
    const auto found = sessions_.find(connectionID);
    if (found == sessions_.end()) {
        // Never the payload: it may hold a secret.
        qCInfo(lcGitHost) << "A Git message of a computer without Git access was dropped.";
        return;
    }
    const std::shared_ptr<Session> session = found->second;
    if (wire.op == QLatin1String(git_wire::kAuthResponse)) {
        relay_->receive(wire);
        return;
    }
    if (wire.op == QLatin1String(git_wire::kCancel)) {
        service_.cancel(wire.requestID, session->scope);
        return;
    }
    // Dropped without a reply; otherwise they would fall through and reach the service as
    // requests.
    if (wire.op == QLatin1String(git_wire::kResult) || wire.op == QLatin1String(git_wire::kAuthPrompt)) {
        return;
    }
    if (git_wire::isWorktreeFileOperation(wire.op) && !session->worktreeFiles) {
        // Answered under the request's own ID, so the sender gets a failure it can match instead
        // of silence.
        session->deliver(GitWire::failureFor(wire.requestID,
                                             QStringLiteral("Update Brimvale on both Macs to edit repository files.")));
        return;
    }
    // The handler leaves the exception unnamed, so its text stays out of the log.
    launch(serve(session, wire), [](std::exception_ptr) {
        qCWarning(lcGitHost) << "A Git request of a remote computer could not be answered.";
    });
}

// Both parameters are taken by value because the coroutine outlives the call to receive that
// started it.
QCoro::Task<> GitHostRouter::serve(std::shared_ptr<Session> session, GitWire request) {
    GitAuthenticate authenticate;
    if (request.authentication == true) {
        // Weak, so a pending prompt does not keep a departed computer's session alive; once it is
        // gone, the prompt is discarded. The relay is held strongly, which frees the callback from
        // needing the router.
        std::weak_ptr<Session> weakSession = session;
        std::shared_ptr<GitAuthenticationRelay> relay = relay_;
        authenticate = [relay, weakSession](GitWire prompt, CancellationToken cancel) {
            auto send = [weakSession](const GitWire& wire) {
                if (auto strong = weakSession.lock()) {
                    strong->deliver(wire);
                }
            };
            return relay->ask(std::move(prompt), std::move(send), std::move(cancel));
        };
    }
    const GitWire reply = co_await service_.request(request, session->scope, std::move(authenticate));
    session->deliver(reply);
}

}  // namespace brimvale
