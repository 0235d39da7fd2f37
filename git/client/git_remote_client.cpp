/*
 * Runs Git requests over whichever link is attached and pairs each answer with its caller by
 * request id. request() parks a one-shot reply in pending_, sends the wire and suspends; a reply,
 * a time-out, a cancel or a reset takes the entry out of the map before settling the one-shot, so
 * a request gets a single outcome. Credential prompts for a waiting request run through
 * answerPrompt(), with prompts_ holding the one that is open. Coroutines and callbacks reach the
 * client through a weak reference to self_, because it can be destroyed while they wait.
 */
#include "git/client/git_remote_client.h"

#include "core/error.h"
#include "core/launch.h"
#include "link/wire/tolm_error.h"
#include "platform/dispatch/main_thread.h"

#include <QPointer>
#include <QTimer>

namespace brimvale {
namespace {

// A handler alone earns the long limit: "status" waits 100 s without one and 610 s with one.
bool usesLongTimeout(const GitWire& request, bool hasHandler) {
    static const QStringList longOps{QStringLiteral("clone"), QStringLiteral("deleteSelected"),
                                     QStringLiteral("deleteWorktree"), QStringLiteral("inspectDelete")};
    return hasHandler || longOps.contains(request.op);
}

}  // namespace

GitRemoteClient::GitRemoteClient(StartTimer startTimer)
    : startTimer_(std::move(startTimer)), self_(std::make_shared<GitRemoteClient*>(this)) {
    if (!startTimer_) {
        startTimer_ = [this](std::chrono::milliseconds delay,
                             std::function<void()> fire) -> std::function<void()> {
            // Parented to timerContext_, so timers still running are destroyed with the client.
            auto* timer = new QTimer(&timerContext_);
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, timer, [timer, fire = std::move(fire)] {
                timer->deleteLater();
                fire();
            });
            timer->start(delay);
            // The QPointer turns null once the timer is deleted, so stopping after it has fired
            // does nothing.
            return [timer = QPointer<QTimer>(timer)] {
                if (timer) {
                    timer->stop();
                    timer->deleteLater();
                }
            };
        };
    }
}

// The shared pointer is nulled before reset(), so a request that resumes during teardown skips its
// cleanup and only rethrows the error.
GitRemoteClient::~GitRemoteClient() {
    *self_ = nullptr;
    reset();
}

void GitRemoteClient::attach(Send send) {
    reset();
    send_ = std::move(send);
}

// Both maps are swapped for empty ones before their entries are settled, since cancelling or
// failing can run code that looks into them or changes them. attach() passes through here too, so
// repositoriesReceived must be set after attaching.
void GitRemoteClient::reset() {
    send_.reset();
    authentication_.clear();
    for (auto& [id, prompt] : std::exchange(prompts_, {})) {
        prompt.cancel();
    }
    repositoriesReceived = nullptr;
    for (auto& [id, reply] : std::exchange(pending_, {})) {
        reply->fail(std::make_exception_ptr(TolmError(kDisconnected)));
    }
}

QCoro::Task<GitWire> GitRemoteClient::request(GitWire request, GitAuthenticate authenticate,
                                              CancellationToken cancel) {
    if (!send_) {
        throw TolmError(kUnsupported);
    }
    const QString id = request.requestID;
    request.authentication = static_cast<bool>(authenticate);
    if (authenticate) {
        authentication_[id] = authenticate;
    } else {
        authentication_.erase(id);
    }
    const bool cancellable = git_wire::isCancellableOperation(request.op);
    const auto reply = std::make_shared<Reply>();
    // Registered before the send, so an answer delivered from within the send still finds its
    // entry.
    pending_[id] = reply;
    (*send_)(request);

    std::weak_ptr<GitRemoteClient*> weak = self_;
    const auto timeout = usesLongTimeout(request, static_cast<bool>(authenticate))
                             ? std::chrono::milliseconds(kLongTimeout)
                             : std::chrono::milliseconds(kShortTimeout);
    const std::function<void()> stopTimer = startTimer_(timeout, [weak, id, reply] {
        if (auto strong = weak.lock(); strong && *strong) {
            (*strong)->timeOut(id, reply);
        }
    });
    CancellationRegistration registration;
    // For other operations the token is ignored and the request keeps waiting.
    if (cancellable) {
        registration = cancel.onCancel([weak, id, reply] {
            // The maps belong to the main thread, while a token may fire elsewhere.
            runOnMain([weak, id, reply] {
                if (auto strong = weak.lock(); strong && *strong) {
                    (*strong)->cancelRequest(id, reply);
                }
            });
        });
    }

    std::optional<GitWire> answer;
    std::exception_ptr error;
    try {
        answer = co_await *reply;
    } catch (...) {
        // Held back so that the cleanup below runs for a failure as well as for an answer.
        error = std::current_exception();
    }
    if (auto strong = weak.lock(); strong && *strong) {
        GitRemoteClient* client = *strong;
        if (stopTimer) {
            stopTimer();
        }
        client->authentication_.erase(id);
        if (auto prompt = client->prompts_.find(id); prompt != client->prompts_.end()) {
            prompt->second.cancel();
            client->prompts_.erase(prompt);
        }
        // Runs before the caller gets its answer. A list inside a failed reply is not reported.
        if (answer && !answer->error && answer->repositories && client->repositoriesReceived) {
            client->repositoriesReceived(*answer->repositories);
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
    co_return std::move(*answer);
}

// The pointer is compared as well as the id, so a late timer cannot fail a newer request that
// reuses the id.
void GitRemoteClient::timeOut(const QString& requestID, const std::shared_ptr<Reply>& reply) {
    const auto found = pending_.find(requestID);
    if (found == pending_.end() || found->second != reply) {
        return;
    }
    pending_.erase(found);
    reply->fail(std::make_exception_ptr(TolmError(kTimedOut)));
}

// The entry goes first, so a reply the host sends despite the cancel finds nothing and is dropped.
void GitRemoteClient::cancelRequest(const QString& requestID, const std::shared_ptr<Reply>& reply) {
    const auto found = pending_.find(requestID);
    if (found == pending_.end() || found->second != reply) {
        return;
    }
    pending_.erase(found);
    if (send_) {
        GitWire cancel;
        cancel.op = QLatin1String(git_wire::kCancel);
        cancel.requestID = requestID;
        (*send_)(cancel);
    }
    reply->fail(std::make_exception_ptr(CancellationError()));
}

void GitRemoteClient::receive(const GitWire& wire) {
    if (wire.op == QLatin1String(git_wire::kAuthResponse)) {
        return;
    }
    // Any op other than a prompt counts as the final answer, which also ends a prompt still open
    // for that request.
    if (wire.op != QLatin1String(git_wire::kAuthPrompt)) {
        if (auto prompt = prompts_.find(wire.requestID); prompt != prompts_.end()) {
            prompt->second.cancel();
            prompts_.erase(prompt);
        }
        const auto found = pending_.find(wire.requestID);
        if (found == pending_.end()) {
            return;
        }
        const std::shared_ptr<Reply> reply = found->second;
        pending_.erase(found);
        reply->resolve(wire);
        return;
    }
    const auto handler = authentication_.find(wire.requestID);
    // Dropped without an answer unless the request still waits, has a handler and has no other
    // prompt open.
    if (!pending_.contains(wire.requestID) || handler == authentication_.end() || !wire.promptID ||
        prompts_.contains(wire.requestID)) {
        return;
    }
    CancellationSource source;
    // Stored before the launch: answerPrompt() erases this entry, and one added after a quick
    // answer would block later prompts.
    prompts_[wire.requestID] = source;
    launch(answerPrompt(wire.requestID, handler->second, wire, source.token(), send_.value_or(Send{})),
           [](std::exception_ptr) {});
}

QCoro::Task<> GitRemoteClient::answerPrompt(QString requestID, GitAuthenticate handler, GitWire prompt,
                                            CancellationToken cancel, Send send) {
    std::weak_ptr<GitRemoteClient*> weak = self_;
    // Read now, because the prompt is moved into the handler below.
    const QString promptID = prompt.promptID.value_or(QString());
    std::optional<QString> answer;
    try {
        answer = co_await handler(std::move(prompt), cancel);
    } catch (...) {
        // A handler that throws is treated like one that gave no answer: the host gets cancelled =
        // true.
        answer.reset();
    }
    co_await onMain();
    // Checked after the hop, as the request may have ended or the client gone while the handler
    // ran.
    const auto strong = weak.lock();
    if (cancel.isCancelled() || !strong || !*strong || !(*strong)->pending_.contains(requestID)) {
        co_return;
    }
    (*strong)->prompts_.erase(requestID);
    GitWire response;
    response.op = QLatin1String(git_wire::kAuthResponse);
    response.requestID = requestID;
    response.promptID = promptID;
    response.secret = answer;
    // An empty string is still an answer; only a missing one cancels.
    response.cancelled = !answer.has_value();
    if (send) {
        send(response);
    }
}

}  // namespace brimvale
