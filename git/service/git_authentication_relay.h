#pragma once

#include "core/cancellation_token.h"
#include "git/service/git_one_shot.h"
#include "link/wire/git_wire.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <qcoro/qcorotask.h>

namespace brimvale {

// On a host: holds the credential prompts its Git service raised for a connected computer's
// request until that computer answers with "authResponse". Thread-safe; lives as long as the host's
// owner.
class GitAuthenticationRelay {
public:
    // Registers the prompt, has `send` deliver it (not awaited) and returns the peer's answer, or
    // none when the prompt has no id, the peer declined, the answer is unusable, or `cancel` fired.
    QCoro::Task<std::optional<QString>> ask(GitWire prompt, std::function<void(const GitWire&)> send,
                                            CancellationToken cancel);
    // An "authResponse" of the peer. One for an unknown prompt, or for the prompt of another
    // request, changes nothing.
    void receive(const GitWire& response);

    std::size_t pendingCount() const;

private:
    struct Pending {
        QString requestID;
        std::shared_ptr<GitOneShot<std::optional<QString>>> answer;
    };

    void resume(const QString& promptID, const QString& requestID, std::optional<QString> answer);

    mutable std::mutex mutex_;
    std::map<QString, Pending> pending_;
};

}  // namespace brimvale
