#pragma once

#include "git/service/git_authentication_relay.h"
#include "git/service/git_repository_service.h"
#include "link/wire/tolm_message.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace brimvale {

// The host's side of "git" messages, one per host for its owner to keep: every connected computer
// that may use Git gets a session scope, ended when it leaves; its requests go to the repository
// service with that scope, its credential answers to the relay, its cancellations to the service.
// Credential prompts are relayed only for requests that said their sender answers them.
// Main thread only; `send` may be called from any thread.
class GitHostRouter {
public:
    using Send = std::function<void(const TolmMessage& message)>;

    explicit GitHostRouter(GitRepositoryService& service);
    ~GitHostRouter();
    GitHostRouter(const GitHostRouter&) = delete;
    GitHostRouter& operator=(const GitHostRouter&) = delete;

    // A computer connected; its "welcome" gave `platform` and `capabilities`. A computer that does
    // not support Git gets no scope, and its "git" messages are dropped.
    void attach(const QString& connectionID, const std::optional<QString>& platform,
                const std::optional<QStringList>& capabilities, Send send);
    // The computer left: its scope ends, so its running request stops and queued ones are refused.
    void detach(const QString& connectionID);
    // A "git" message of that computer.
    void receive(const QString& connectionID, const GitWire& wire);

    GitAuthenticationRelay& relay() { return *relay_; }

private:
    struct Session;

    QCoro::Task<> serve(std::shared_ptr<Session> session, GitWire request);

    GitRepositoryService& service_;
    std::shared_ptr<GitAuthenticationRelay> relay_;
    std::map<QString, std::shared_ptr<Session>> sessions_;
};

}  // namespace brimvale
