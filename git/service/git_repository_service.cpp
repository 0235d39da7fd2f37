/*
 * Runs Git requests one at a time on a serial queue and turns the outcome, a caught error
 * included, into a reply. A request registers itself if it can be cancelled, moves to the queue,
 * is carried out by perform, takes its entry out again and goes back to the main thread if it came
 * from there. Cancelling works from outside the queue, through a map of scopes behind its own
 * lock. Looking up the current branch waits in the same queue, while reading the repository list
 * does not.
 */
#include "git/service/git_repository_service.h"

#include "core/data_folder.h"
#include "git/service/git_failure.h"
#include "git/service/git_request_handler.h"
#include "platform/dispatch/main_thread.h"

namespace brimvale {

GitRepositoryService::GitRepositoryService(Options options)
    : options_(std::move(options)), storageMeter_(options_.storageInterval) {}

GitRepositoryService& GitRepositoryService::shared() {
    // Built on the first call, with the default options, and kept until the process ends.
    static GitRepositoryService service{Options{}};
    return service;
}

QString GitRepositoryService::registryPath() const {
    return options_.registryPath.isEmpty() ? dataPath(u"git-repositories.json") : options_.registryPath;
}

void GitRepositoryService::setPeerChangeConfirmation(std::function<bool(const GitWire&)> confirm) {
    std::scoped_lock lock(confirmLock_);
    confirmPeerChange_ = std::move(confirm);
}

QCoro::Task<GitWire> GitRepositoryService::request(GitWire request, GitRequestScopePtr scope,
                                                   GitAuthenticate authenticate, CancellationToken cancellation) {
    // Counts in a destructor so that the number also falls when the work ends by an exception. A
    // copy would count down twice, hence no copying.
    struct InFlight {
        explicit InFlight(std::atomic<int>& count) : count_(count) { ++count_; }
        ~InFlight() { --count_; }
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;
        std::atomic<int>& count_;
    };
    // Has to be asked before the first suspension: after the hop the coroutine runs on the queue's
    // thread.
    const bool fromMain = isMainThread();
    GitWire reply;
    {
        // Counts only the part that uses the service. The hop back to main below resumes from a
        // posted event, which may run after an owner that saw 0 let the service go.
        const InFlight inFlight(inFlight_);
        GitRequestScopePtr reviewScope;
        CancellationRegistration registration;
        if (git_wire::isCancellableOperation(request.op)) {
            // The review gets a scope of its own, so ending it leaves the caller's session scope
            // and its other requests alone.
            reviewScope = GitRequestScope::make();
            {
                std::scoped_lock lock(cancellableLock_);
                // Entered before the wait for the queue, so cancel also reaches a review that has
                // not started. A reused id replaces the older entry.
                cancellable_[request.requestID] = Cancellable{scope, reviewScope};
            }
            // Captures the scope and not the service, so a late cancellation does not touch the
            // service.
            registration = cancellation.onCancel([reviewScope] { reviewScope->end(); });
        }
        co_await queue_.schedule();
        reply = perform(request, scope, reviewScope, authenticate);
        if (reviewScope) {
            std::scoped_lock lock(cancellableLock_);
            const auto entry = cancellable_.find(request.requestID);
            // A newer request that reused the id keeps its own entry.
            if (entry != cancellable_.end() && entry->second.scope == reviewScope) {
                cancellable_.erase(entry);
            }
        }
    }
    // Nothing past this point may touch the service.
    if (fromMain) {
        co_await onMain();
    }
    co_return reply;
}

void GitRepositoryService::cancel(const QString& requestID, const GitRequestScopePtr& owner) {
    std::scoped_lock lock(cancellableLock_);
    const auto entry = cancellable_.find(requestID);
    // Knowing the id is not enough: the caller must also present the scope the request came with.
    if (entry != cancellable_.end() && entry->second.owner == owner) {
        entry->second.scope->end();
    }
}

GitWire GitRepositoryService::perform(const GitWire& request, const GitRequestScopePtr& scope,
                                      const GitRequestScopePtr& reviewScope, const GitAuthenticate& authenticate) {
    GitRequestContext context;
    context.run.executable = options_.executable;
    context.run.environment = options_.environment;
    context.run.activeScope = scope;
    context.run.requestScope = reviewScope;
    context.run.authentication = authenticate;
    context.run.requestID = request.requestID;
    context.run.localDeadline = options_.localDeadline;
    context.run.longDeadline = options_.longDeadline;
    context.storageMeter = &storageMeter_;
    {
        std::scoped_lock lock(confirmLock_);
        // Copied under the lock, so the callback itself can run without holding it.
        context.confirmPeerChange = confirmPeerChange_;
    }
    try {
        context.registryPath = registryPath();
        // The session may have ended while the request waited its turn; it is then answered before
        // git starts.
        checkCancelled(context.run);
        GitWire reply = git_operations::handleGitRequest(context, request);
        // Measures encoded bytes, not characters. A reply of exactly 110,000 bytes still passes,
        // and the failure thrown here becomes a short reply below.
        if (encodeGitWire(reply).size() > kMaxReplyBytes) {
            throw GitFailure(
                QStringLiteral("The repository output is too large. Use an external Git tool, then try again."));
        }
        return reply;
    } catch (const GitFileConflict& conflict) {
        // The conflict has to be caught before the wider handlers to keep its extra flag.
        return GitWire::failureFor(request.requestID, conflict.message(), true);
    } catch (const Error& error) {
        return GitWire::failureFor(request.requestID, error.message());
    } catch (const std::exception& error) {
        return GitWire::failureFor(request.requestID, QString::fromUtf8(error.what()));
    }
}

QCoro::Task<std::vector<GitRepository>> GitRepositoryService::repositories() {
    GitRequestContext context;
    // No hop here: the file is read on the caller's thread, and errors leave through the task
    // instead of becoming a reply.
    context.registryPath = registryPath();
    // Read beside the queue: the list file is replaced atomically, so a read sees it whole.
    co_return context.loadRepositories();
}

QCoro::Task<std::optional<QString>> GitRepositoryService::currentBranch(QString folder) {
    const bool fromMain = isMainThread();
    co_await queue_.schedule();
    std::optional<QString> branch;
    try {
        GitRunContext run;
        run.executable = options_.executable;
        run.environment = options_.environment;
        run.localDeadline = options_.localDeadline;
        // On a detached HEAD symbolic-ref fails, quietly because of --quiet. With --short,
        // "refs/heads/main" is printed as "main".
        const QString output = runGitProcess(
            run, folder, {QStringLiteral("symbolic-ref"), QStringLiteral("--quiet"), QStringLiteral("--short"), QStringLiteral("HEAD")});
        if (!output.trimmed().isEmpty()) {
            branch = output.trimmed();
        }
    } catch (const std::exception&) {
        // A failed run, as in a folder that is no repository, means the same to the caller as
        // having no branch.
        branch.reset();
    }
    if (fromMain) {
        co_await onMain();
    }
    co_return branch;
}

}  // namespace brimvale
