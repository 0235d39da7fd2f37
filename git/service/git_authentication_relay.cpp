/*
 * Matches credential prompts sent out as messages with the responses that come back separately.
 * ask() files a one-shot under the prompt's ID, sends the prompt and waits. A response and a
 * cancellation both end in resume(), which removes the entry under the lock, so the first one
 * decides and a later one finds nothing.
 */
#include "git/service/git_authentication_relay.h"

#include "git/service/git_ask_pass.h"

namespace brimvale {

QCoro::Task<std::optional<QString>> GitAuthenticationRelay::ask(GitWire prompt,
                                                                std::function<void(const GitWire&)> send,
                                                                CancellationToken cancel) {
    if (!prompt.promptID || cancel.isCancelled()) {
        co_return std::nullopt;
    }
    const QString promptID = *prompt.promptID;
    const QString requestID = prompt.requestID;
    auto answer = GitOneShot<std::optional<QString>>::make();
    {
        std::scoped_lock lock(mutex_);
        // Filed before the cancel hook and the send, since either may lead to resume() at once and
        // must find the entry.
        pending_[promptID] = Pending{requestID, answer};
    }
    const CancellationRegistration registration =
        cancel.onCancel([this, promptID, requestID] { resume(promptID, requestID, std::nullopt); });
    if (send) {
        send(prompt);
    }
    std::optional<QString> result = co_await *answer;
    co_return result;
}

void GitAuthenticationRelay::receive(const GitWire& response) {
    if (response.op != QLatin1String(git_wire::kAuthResponse) || !response.promptID) {
        return;
    }
    // A response without a secret counts as declined, even if it is not marked cancelled.
    std::optional<QString> answer = response.cancelled == true ? std::nullopt : response.secret;
    // git cannot take such an answer: it ends the prompt at once, so the run stops without waiting.
    if (answer && !GitAskPass::isUsableAnswer(*answer)) {
        answer.reset();
    }
    resume(*response.promptID, response.requestID, std::move(answer));
}

std::size_t GitAuthenticationRelay::pendingCount() const {
    std::scoped_lock lock(mutex_);
    return pending_.size();
}

void GitAuthenticationRelay::resume(const QString& promptID, const QString& requestID,
                                    std::optional<QString> answer) {
    std::shared_ptr<GitOneShot<std::optional<QString>>> shot;
    {
        std::scoped_lock lock(mutex_);
        const auto entry = pending_.find(promptID);
        // Both IDs must match; a response for another request leaves the prompt waiting.
        if (entry == pending_.end() || entry->second.requestID != requestID) {
            return;
        }
        shot = entry->second.answer;
        pending_.erase(entry);
    }
    // Done outside the lock, because the woken waiter may call back into this relay.
    shot->resolve(std::move(answer));
}

}  // namespace brimvale
