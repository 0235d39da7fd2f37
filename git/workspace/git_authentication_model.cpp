/*
 * Holds a single credential prompt and ties it to a suspended coroutine. `ask` stores the prompt
 * and waits on a shared one-shot, which `finish`, a cancellation or the destructor resolves;
 * `promptChanged` tells views when the prompt appears or goes.
 */
#include "git/workspace/git_authentication_model.h"

#include "git/service/git_one_shot.h"
#include "platform/dispatch/main_thread.h"

namespace brimvale {

bool GitAuthenticationModel::isUsernamePrompt() const {
    return prompt_ && prompt_->prompt && prompt_->prompt->startsWith(QLatin1String("Username for "), Qt::CaseSensitive);
}

GitAuthenticationModel::~GitAuthenticationModel() {
    *alive_ = false;
    if (waiting_) {
        waiting_->resolve(std::nullopt);
    }
}

QCoro::Task<std::optional<QString>> GitAuthenticationModel::ask(GitWire prompt, CancellationToken cancel) {
    if (cancel.isCancelled() || prompt_) {
        co_return std::nullopt;
    }
    auto waiting = GitOneShot<std::optional<QString>>::make();
    // This copy of the flag outlives the model, so the code after the waits can tell whether
    // members may still be touched.
    const std::shared_ptr<bool> alive = alive_;
    prompt_ = std::move(prompt);
    waiting_ = waiting;
    Q_EMIT promptChanged();
    // Cancellation may come from any thread; the prompt is cleared on the main thread.
    const CancellationRegistration registration = cancel.onCancel([waiting] { waiting->resolve(std::nullopt); });
    std::optional<QString> answer = co_await *waiting;
    co_await onMain();
    if (*alive && waiting_ == waiting) {
        // Cancelled while shown: the prompt goes away with its request.
        prompt_.reset();
        waiting_.reset();
        Q_EMIT promptChanged();
    }
    co_return answer;
}

void GitAuthenticationModel::finish(std::optional<QString> answer, const std::optional<QString>& promptID) {
    if (!prompt_ || (promptID && prompt_->promptID != promptID)) {
        return;
    }
    // Both members are cleared before the one-shot is resolved, so the resumed `ask` finds no
    // match with `waiting_` and leaves a newer prompt alone.
    prompt_.reset();
    const auto waiting = std::exchange(waiting_, nullptr);
    Q_EMIT promptChanged();
    if (waiting) {
        waiting->resolve(std::move(answer));
    }
}

}  // namespace brimvale
