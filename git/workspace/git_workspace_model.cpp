/*
 * Holds the state behind a Git workspace view and turns user actions into Git requests. Every
 * request goes through send(), which picks the local service or the remote client; the reply is
 * then stored by setters that emit change signals. The model can change or be destroyed while a
 * coroutine waits, so code that touches it afterwards checks a QPointer and compares markers:
 * generation_ is renewed with the computer, revision_ with an operation or repository switch,
 * preview_ with the selection. Outdated replies are dropped or lead to another refresh. While
 * busy_ is set, new operations and selections return at once, and concurrent refreshes share a
 * single loop.
 */
#include "git/workspace/git_workspace_model.h"
#include "foundation/account_data/own_data_folder.h"
#include "git/workspace/git_file_editor_model.h"

#include "core/error.h"
#include "core/launch.h"
#include "core/sentence_format.h"
#include "git/client/git_remote_client.h"
#include "git/service/git_failure.h"
#include "git/service/git_one_shot.h"
#include "git/service/git_repository_service.h"
#include "git/workspace/git_authentication_model.h"
#include "git/workspace/git_workspace_remote.h"
#include "platform/dispatch/main_thread.h"

#include <algorithm>
#include <exception>

namespace brimvale {
namespace {

// Decides whether send() attaches a prompt callback. Any other operation is sent with an empty
// callback, so it has no way to ask the user for a login.
bool usesCredentials(const QString& op) {
    static const QStringList ops{QStringLiteral("clone"), QStringLiteral("fetch"), QStringLiteral("pull"),
                                 QStringLiteral("push"), QStringLiteral("commit")};
    return ops.contains(op);
}

// An exception_ptr can be inspected only by rethrowing it, hence the throw inside the try. The
// text comes back untranslated, including the last-resort sentence, because errorText() translates
// when it is shown.
QString describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The Git operation failed."));
    }
}

// Takes the repository ID as an argument instead of reading repository_, so a refresh keeps
// addressing the repository it captured at its start even if the selection has moved on.
GitWire requestFor(const char* op, const std::optional<QString>& repositoryID) {
    GitWire request = GitWire::make(QLatin1String(op));
    request.repositoryID = repositoryID;
    return request;
}

}  // namespace

GitWorkspaceModel::GitWorkspaceModel(GitWorkspaceRemote* remote, GitRepositoryService& local, bool remoteOnly,
                                     QString hostName, QObject* parent)
    : QObject(parent),
      client_(remote),
      local_(local),
      remoteOnly_(remoteOnly),
      hostName_(std::move(hostName)),
      authentication_(std::make_unique<GitAuthenticationModel>()) {
    // A remote-only model starts on the remote side and stays there: setRemote() refuses to switch
    // it to local.
    remote_ = remoteOnly_;
    if (client_) {
        // Queued: the handler runs as a task of its own, after the change that fired it.
        connect(
            client_, &GitWorkspaceRemote::availabilityChanged, this,
            [this] {
                // Checked again here because the connection may have come back between the signal
                // and this queued call.
                if (!remoteAvailable()) {
                    launch(handleRemoteAvailability(), [](std::exception_ptr) {});
                }
            },
            Qt::QueuedConnection);
    }
    // A remote that is already unavailable at construction may send no change signal, so the same
    // handling is posted once by hand. Queuing it lets construction finish first. On a model that
    // starts on the local side the handler finds remote_ false and does nothing.
    if (!remoteAvailable()) {
        QPointer<GitWorkspaceModel> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && !self->remoteAvailable()) {
                    launch(self->handleRemoteAvailability(), [](std::exception_ptr) {});
                }
            },
            Qt::QueuedConnection);
    }
}

// Callers suspended in refresh() would otherwise wait forever. They can be resumed here because
// refresh() touches no member after its await, and its callers check their QPointer before going
// on.
GitWorkspaceModel::~GitWorkspaceModel() {
    for (const auto& waiter : std::exchange(refreshWaiters_, {})) {
        waiter->resolve(false);
    }
}

// ---- Derived values ----

QString GitWorkspaceModel::scopeKey() const {
    // Callers keep this key and hand it back to discard() or sendFileRequest(). A mismatch there
    // means the computer or the repository has changed since. With no repository the key ends in
    // the slash.
    return generation_.toString(QUuid::WithoutBraces) + QLatin1Char('/') +
           (repository_ ? repository_->id : QString());
}

// Creates the editor on first use, with this model as its QObject parent and owner. The
// connections are made here too, so signals emitted before the first call do not reach it.
GitFileEditorModel& GitWorkspaceModel::fileEditor() {
    if (fileEditor_ == nullptr) {
        fileEditor_ = new GitFileEditorModel(*this, this);
        connect(this, &GitWorkspaceModel::fileEditorResetRequested, fileEditor_, &GitFileEditorModel::reset);
        connect(this, &GitWorkspaceModel::worktreeChanged, fileEditor_, &GitFileEditorModel::headChanged);
        connect(this, &GitWorkspaceModel::folderMissingChanged, fileEditor_,
                [this] { fileEditor_->folderGone(folderMissing_); });
    }
    return *fileEditor_;
}

// Unlike scopeKey(), this leaves out generation_, so a draft is still found after switching
// computers and back. The prefix keeps equal IDs on the two sides apart: repository "a" gives
// "false/a" locally and "true/a" remotely.
QString GitWorkspaceModel::draftKey() const {
    return (remote_ ? QStringLiteral("true/") : QStringLiteral("false/")) +
           (repository_ ? repository_->id : QString());
}

// With the remote side chosen but no client, the name is empty instead of falling back to the
// local one.
QString GitWorkspaceModel::computerName() const {
    if (remote_) {
        return client_ ? client_->computerName() : QString();
    }
    return hostName_.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "This Mac")) : hostName_;
}

QString GitWorkspaceModel::scopeTitle() const {
    return (remote_ ? QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Remote computer"))
                    : QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "This computer"))) +
           QStringLiteral(" \u00b7 ") + computerName();
}

// Evaluated afresh on each call, so code that has awaited something must ask again instead of
// reusing an earlier answer.
bool GitWorkspaceModel::remoteAvailable() const {
    return client_ && client_->connected() && client_->supportsGit();
}

// The local side has every optional feature. The remote side needs a live connection and its own
// flag for the feature, so the answer can change when the connection does. The three checks below
// follow the same pattern.
bool GitWorkspaceModel::supportsClone() const {
    return !remote_ || (remoteAvailable() && client_->supportsGitClone());
}
bool GitWorkspaceModel::supportsDiscard() const {
    return !remote_ || (remoteAvailable() && client_->supportsGitDiscard());
}
bool GitWorkspaceModel::supportsReviewedDelete() const {
    return !remote_ || (remoteAvailable() && client_->supportsGitReviewedDelete());
}
bool GitWorkspaceModel::supportsWorktreeFiles() const {
    return !remote_ || (remoteAvailable() && client_->supportsGitFiles());
}

// ---- Setters that notify only on change ----

void GitWorkspaceModel::setMessage(const QString& message) {
    if (message_ != message) {
        message_ = message;
        Q_EMIT messageChanged();
    }
}
void GitWorkspaceModel::setTab(const QString& tab) {
    if (tab_ != tab) {
        tab_ = tab;
        Q_EMIT tabChanged();
    }
}
void GitWorkspaceModel::setHistoryAllBranches(bool all) {
    if (historyAllBranches_ != all) {
        historyAllBranches_ = all;
        Q_EMIT historyAllBranchesChanged();
    }
}
void GitWorkspaceModel::setBusy(bool busy) {
    if (busy_ != busy) {
        busy_ = busy;
        Q_EMIT busyChanged();
    }
}
// Also notifies when the text is equal but a failure list is being dropped, because errorText()
// words a list differently from a plain error.
void GitWorkspaceModel::setError(std::optional<QString> error) {
    if (error_ != error || !errorFailures_.empty()) {
        error_ = std::move(error);
        errorFailures_.clear();
        Q_EMIT errorChanged();
    }
}
void GitWorkspaceModel::setFailures(std::vector<QString> failures) {
    // The text kept for error() is the list untranslated; errorText() words it as it is shown.
    std::optional<QString> error = failureText(failures, {});
    // Both parts are compared because different lists can join to the same text: {"a", "b"} and
    // the single entry "a\n\nb" both give "a\n\nb", yet they are translated differently.
    if (error_ != error || errorFailures_ != failures) {
        error_ = std::move(error);
        errorFailures_ = std::move(failures);
        Q_EMIT errorChanged();
    }
}
// A plain error is translated line by line, while a failure list keeps the first line of each
// entry as it is.
QString GitWorkspaceModel::errorText(const Translate& translate) const {
    if (!error_) {
        return {};
    }
    return errorFailures_.empty() ? localizedMessage(*error_, translate)
                                  : failureText(errorFailures_, translate);
}
void GitWorkspaceModel::setDiff(const QString& text) {
    if (diff_ != text) {
        diff_ = text;
        Q_EMIT diffChanged();
    }
}
void GitWorkspaceModel::setSelectedPath(std::optional<QString> path) {
    if (selectedPath_ != path) {
        selectedPath_ = std::move(path);
        Q_EMIT selectedPathChanged();
    }
}
void GitWorkspaceModel::setSelectedStaged(bool staged) {
    if (selectedStaged_ != staged) {
        selectedStaged_ = staged;
        Q_EMIT selectedStagedChanged();
    }
}
void GitWorkspaceModel::setHistory(std::vector<GitCommit> history) {
    // historyLoaded_ tells "loaded and empty" from "not loaded yet". The first empty reply
    // therefore still emits the signal, although the vector did not change.
    if (history_ != history || !historyLoaded_) {
        history_ = std::move(history);
        historyLoaded_ = true;
        Q_EMIT historyChanged();
    }
}

// Goes back to the "not loaded" state, not to an empty history.
void GitWorkspaceModel::clearHistory() {
    if (!history_.empty() || historyLoaded_) {
        history_.clear();
        historyLoaded_ = false;
        Q_EMIT historyChanged();
    }
}
void GitWorkspaceModel::setRepositories(std::vector<GitRepository> repositories) {
    if (repositories_ != repositories) {
        repositories_ = std::move(repositories);
        Q_EMIT repositoriesChanged();
    }
}
void GitWorkspaceModel::setRepository(std::optional<GitRepository> repository) {
    if (repository_ != repository) {
        repository_ = std::move(repository);
        // The flag described the previous repository. It is cleared before repositoryChanged so
        // that listeners do not see the new repository marked as missing.
        setFolderMissing(false);
        Q_EMIT repositoryChanged();
    }
}

void GitWorkspaceModel::setFolderMissing(bool missing) {
    if (folderMissing_ != missing) {
        folderMissing_ = missing;
        Q_EMIT folderMissingChanged();
    }
}

// Recognises a missing folder by comparing the whole sentence, so it needs the untranslated
// failure text. Everything read from that folder is then dropped, while the repository itself
// stays selected.
void GitWorkspaceModel::noteFailure(const QString& text) {
    if (!repository_ || text != gitFolderMissingSentence()) {
        return;
    }
    setFolderMissing(true);
    // Makes the reply to a diff request still under way outdated, so it cannot fill the preview
    // again.
    preview_ = QUuid::createUuid();
    setSelectedPath(std::nullopt);
    selectedWorktreeHead_.reset();
    clearHistory();
    setSnapshot(std::nullopt);
    // Nothing to preview: the banner says why.
    setDiff(QString());
}
void GitWorkspaceModel::setSnapshot(std::optional<GitSnapshot> snapshot) {
    if (snapshot_ != snapshot) {
        snapshot_ = std::move(snapshot);
        Q_EMIT snapshotChanged();
    }
}

// Files the message under the current computer and repository, so it must run before remote_ or
// repository_ changes. Otherwise the text would land under the new key.
void GitWorkspaceModel::storeDraft() {
    drafts_[draftKey()] = message_;
}

std::optional<QString> GitWorkspaceModel::repositoryID() const {
    return repository_ ? std::optional<QString>(repository_->id) : std::nullopt;
}

// Taken before a refresh sends anything and passed to isCurrent() after each reply.
GitWorkspaceModel::Captured GitWorkspaceModel::capture() const {
    return Captured{generation_, revision_, repositoryID()};
}

// busy_ counts as outdated because a running operation may be changing what the reply describes.
// Once it ends, revision_ still gives the reply away: captured at 4 and raised to 5 by perform(),
// it no longer matches. preview_ is not part of this and is compared separately.
bool GitWorkspaceModel::isCurrent(const Captured& captured) const {
    return captured.generation == generation_ && captured.revision == revision_ &&
           captured.repositoryID == repositoryID() && !busy_;
}

// ---- Transport ----

QCoro::Task<GitWire> GitWorkspaceModel::send(GitWire request, CancellationToken cancel) {
    // Fails instead of falling back to the local service, which would run the request on the wrong
    // computer. As this is a coroutine, the exception reaches the caller at its co_await.
    if (remote_ && !remoteAvailable()) {
        throw Error(kRemoteDisconnected);
    }
    GitAuthenticate authenticate;
    if (usesCredentials(request.op)) {
        // The callback is handed to the service and may be called after the model is gone, so it
        // holds a weak pointer.
        QPointer<GitWorkspaceModel> weak(this);
        authenticate = [weak](GitWire prompt, CancellationToken withdrawn) {
            return askOnMain(weak, std::move(prompt), std::move(withdrawn));
        };
    }
    const GitRequestScopePtr noScope;
    QCoro::Task<GitWire> pending =
        remote_ ? client_->git().request(std::move(request), std::move(authenticate), std::move(cancel))
                : local_.request(std::move(request), noScope, std::move(authenticate), std::move(cancel));
    GitWire reply = co_await std::move(pending);
    // Tested before the general error, so a reply carrying both arrives as GitFileConflict and
    // callers can tell a conflict from other failures.
    if (reply.fileIssue == QLatin1String("conflict")) {
        throw GitFileConflict();
    }
    // Turns an error inside the reply into an exception, so a reply that is returned carries none.
    if (reply.error) {
        throw Error(*reply.error);
    }
    co_return reply;
}

// Wraps send() for callers that want a value instead of an exception: on success reply is set, on
// failure it stays empty and failure holds the text. Cancellation and file conflicts also end up
// as plain text here, which is why inspectDelete() and sendFileRequest() call send() directly.
QCoro::Task<GitWorkspaceModel::Outcome> GitWorkspaceModel::trySend(GitWire request) {
    Outcome outcome;
    QCoro::Task<GitWire> pending = send(std::move(request));
    try {
        outcome.reply = co_await std::move(pending);
    } catch (...) {
        outcome.failure = describe(std::current_exception());
    }
    co_return outcome;
}

QCoro::Task<std::optional<QString>> GitWorkspaceModel::askOnMain(QPointer<GitWorkspaceModel> weak,
                                                                 GitWire prompt, CancellationToken cancel) {
    // The service asks from inside the job that runs git, and a hop to the main thread made from a
    // job waits for the job to end: the prompt is posted at once instead, and its answer comes
    // back through a one-shot that the job's thread awaits.
    auto answered = GitOneShot<std::optional<QString>>::make();
    runOnMain([weak, prompt = std::move(prompt), cancel, answered]() mutable {
        // The model may have been destroyed before this ran. The one-shot must be resolved all the
        // same, or the job's thread would keep waiting.
        if (!weak) {
            answered->resolve(std::nullopt);
            return;
        }
        // The inner coroutine receives its values as parameters because those are copied into its
        // frame, while captures would die with the temporary lambda at its first suspension. The
        // error handler answers with no value, so a failed prompt ends the wait as well.
        launch(
            [](QPointer<GitWorkspaceModel> model, GitWire asked, CancellationToken withdrawn,
               std::shared_ptr<GitOneShot<std::optional<QString>>> reply) -> QCoro::Task<> {
                QCoro::Task<std::optional<QString>> asking =
                    model->authentication().ask(std::move(asked), withdrawn);
                std::optional<QString> answer = co_await std::move(asking);
                reply->resolve(std::move(answer));
            }(weak, std::move(prompt), cancel, answered),
            [answered](std::exception_ptr) { answered->resolve(std::nullopt); });
    });
    std::optional<QString> answer = co_await *answered;
    co_return answer;
}

// Asks directly, without the thread hop of askOnMain(), so it is meant for callers already on the
// model's thread.
QCoro::Task<std::optional<QString>> GitWorkspaceModel::authenticate(GitWire prompt) {
    QCoro::Task<std::optional<QString>> asking = authentication_->ask(std::move(prompt));
    std::optional<QString> answer = co_await std::move(asking);
    co_return answer;
}

// ---- Scope ----

QCoro::Task<> GitWorkspaceModel::handleRemoteAvailability() {
    // A remote-only model has no local side to fall back to, so it is emptied and waits for the
    // remote to return.
    if (remoteOnly_) {
        if (remoteAvailable()) {
            co_return;
        }
        // Ends an open prompt without an answer, since the request behind it no longer matters.
        authentication_->finish(std::nullopt);
        // An operation waiting for a reply compares generation_ and then leaves without touching
        // the state. That is also why busy_ has to be cleared below: the operation will not do it.
        generation_ = QUuid::createUuid();
        preview_ = QUuid::createUuid();
        ++revision_;
        setRepositories({});
        setRepository(std::nullopt);
        setSnapshot(std::nullopt);
        setSelectedPath(std::nullopt);
        selectedWorktreeHead_.reset();
        setError(std::nullopt);
        clearHistory();
        setMessage(QString());
        // Drafts are discarded here, whereas setRemote() stores the current one and keeps the
        // rest.
        drafts_.clear();
        setBusy(false);
        setDiff(kSelectFile);
        refreshQueued_ = false;
        co_return;
    }
    if (remote_) {
        // Forced, because an operation on the lost remote may still have busy_ set.
        co_await setRemote(false, true);
    }
}

// Switches sides, or with force resets the current side as if it had been switched. Asking for the
// side already in use without force is just a refresh.
QCoro::Task<> GitWorkspaceModel::setRemote(bool remote, bool force) {
    if (remoteOnly_ && !remote) {
        co_return;
    }
    if (busy_ && !force) {
        co_return;
    }
    if (remote && !remoteAvailable()) {
        co_return;
    }
    bool leavingRemote = false;
    if (remote_ == remote) {
        if (!force) {
            co_await refresh();
            co_return;
        }
    } else {
        // Worked out before remote_ is overwritten; the editor's reset signal carries it further
        // down.
        leavingRemote = remote_ && !remote;
    }
    authentication_->finish(std::nullopt);
    // Must come before remote_ and repository_ change, as both are part of the draft's key.
    storeDraft();
    generation_ = QUuid::createUuid();
    preview_ = QUuid::createUuid();
    ++revision_;
    if (remote_ != remote) {
        remote_ = remote;
        Q_EMIT remoteChanged();
    }
    // With no repository left, loadRepositories() cannot find the old one in the new list and
    // selects the first entry instead. select() then restores that repository's draft.
    setRepository(std::nullopt);
    setRepositories({});
    setSnapshot(std::nullopt);
    setSelectedPath(std::nullopt);
    selectedWorktreeHead_.reset();
    setMessage(QString());
    clearHistory();
    setDiff(kSelectFile);
    Q_EMIT fileEditorResetRequested(leavingRemote);
    // loadRepositories() returns at once while busy_ is set, and an operation overtaken by the new
    // generation_ does not clear it.
    setBusy(false);
    co_await loadRepositories();
}

QCoro::Task<> GitWorkspaceModel::loadRepositories() {
    if (remoteOnly_ && !remoteAvailable()) {
        co_await handleRemoteAvailability();
        co_return;
    }
    if (busy_) {
        co_return;
    }
    QPointer<GitWorkspaceModel> self(this);
    setBusy(true);
    setError(std::nullopt);
    const QUuid generation = generation_;
    QCoro::Task<Outcome> pending = trySend(GitWire::make(QStringLiteral("list")));
    const Outcome outcome = co_await std::move(pending);
    // busy_ is left alone on purpose: whoever renewed generation_ has already cleared it and may
    // have started work of its own.
    if (!self || generation_ != generation) {
        co_return;
    }
    if (!outcome.reply) {
        setError(outcome.failure);
        setBusy(false);
        co_return;
    }
    setRepositories(outcome.reply->repositories.value_or(std::vector<GitRepository>{}));
    const bool stillListed = repository_ && std::find(repositories_.begin(), repositories_.end(),
                                                      *repository_) != repositories_.end();
    // Cleared before going on, because both refresh() and select() give up while the model is
    // busy.
    setBusy(false);
    if (stillListed) {
        co_await refresh();
    } else {
        // An empty list leads to select() with no repository, which clears the current choice.
        const std::optional<GitRepository> first =
            repositories_.empty() ? std::nullopt : std::optional<GitRepository>(repositories_.front());
        QCoro::Task<> choosing = select(first);
        co_await std::move(choosing);
    }
}

QCoro::Task<> GitWorkspaceModel::select(std::optional<GitRepository> repository) {
    if (busy_) {
        co_return;
    }
    if (repository == repository_) {
        co_await refresh();
        co_return;
    }
    // The old draft is stored before the repository changes and the new one is looked up after.
    // Typing "fix" in repository a, moving to b and coming back shows an empty or saved message in
    // b and "fix" again in a.
    storeDraft();
    // Makes a refresh of the previous repository outdated.
    ++revision_;
    setRepository(std::move(repository));
    setSnapshot(std::nullopt);
    preview_ = QUuid::createUuid();
    setSelectedPath(std::nullopt);
    selectedWorktreeHead_.reset();
    Q_EMIT fileEditorResetRequested(false);
    const auto draft = drafts_.find(draftKey());
    setMessage(draft == drafts_.end() ? QString() : draft->second);
    setDiff(kSelectFile);
    clearHistory();
    if (repository_) {
        co_await refresh();
    }
}

// ---- Refresh ----

QCoro::Task<> GitWorkspaceModel::refresh() {
    if (!repository_) {
        co_return;
    }
    // Set before the checks below, so the wish survives even when this call cannot run it. Three
    // calls during one pass lead to one further pass, not three.
    refreshQueued_ = true;
    if (refreshRunning_) {
        auto waiter = GitOneShot<bool>::make();
        refreshWaiters_.push_back(waiter);
        co_await *waiter;
        co_return;
    }
    // The flag stays set, and perform() runs the refresh once its operation has ended.
    if (busy_) {
        co_return;
    }
    refreshRunning_ = true;
    auto waiter = GitOneShot<bool>::make();
    // Registered before the loop is launched, so the loop cannot finish without resolving it.
    refreshWaiters_.push_back(waiter);
    launch(runRefreshLoop(), [](std::exception_ptr) {});
    co_await *waiter;
}

QCoro::Task<> GitWorkspaceModel::runRefreshLoop() {
    QPointer<GitWorkspaceModel> self(this);
    // Stops when an operation starts midway and leaves refreshQueued_ set for perform() to pick
    // up.
    while (self && refreshQueued_ && !busy_ && repository_) {
        // Cleared before the pass, so a request made during it sets the flag again and gets
        // another round.
        refreshQueued_ = false;
        ++refreshPasses_;
        co_await refreshOnce();
    }
    if (!self) {
        co_return;
    }
    // Reset before the waiters resume, so that one of them can start a new loop. They are resolved
    // even if the loop stopped because of an operation.
    refreshRunning_ = false;
    for (const auto& waiter : std::exchange(refreshWaiters_, {})) {
        waiter->resolve(true);
    }
}

// A failure that belongs to an outdated state is not shown; it asks for another pass.
void GitWorkspaceModel::refreshFailed(const Captured& captured, const QString& text) {
    if (!isCurrent(captured)) {
        refreshQueued_ = true;
        return;
    }
    // Replaces only an empty error or the one left by an earlier refresh. If a push has just
    // failed, its message stays on screen although the refresh after it fails too.
    if (!error_ || error_ == refreshError_) {
        setError(text);
    }
    refreshError_ = text;
    noteFailure(text);
}

QCoro::Task<> GitWorkspaceModel::refreshOnce() {
    QPointer<GitWorkspaceModel> self(this);
    // The selection, tab and history filter are copied along with the markers, because the user
    // can change any of them while the requests below are waiting.
    const Captured captured = capture();
    const std::optional<QString> path = selectedPath_;
    const bool staged = selectedStaged_;
    const QUuid preview = preview_;
    const std::optional<QString> worktreeHead = selectedWorktreeHead_;
    const bool historyVisible = tab_ == QLatin1String("history");
    const bool allBranches = historyAllBranches_;

    QCoro::Task<Outcome> statusRequest = trySend(requestFor("status", captured.repositoryID));
    const Outcome statusOutcome = co_await std::move(statusRequest);
    if (!self) {
        co_return;
    }
    if (!statusOutcome.reply) {
        refreshFailed(captured, statusOutcome.failure);
        co_return;
    }
    const GitWire& status = *statusOutcome.reply;
    if (!isCurrent(captured)) {
        refreshQueued_ = true;
        co_return;
    }
    if (status.snapshot) {
        // May clear the selection and renew preview_ when the tree differs, which makes the
        // preview steps at the end skip themselves.
        applySnapshot(*status.snapshot);
    }
    // Success removes only an error that a refresh itself reported. The failure of an operation
    // stays until something else replaces it.
    if (refreshError_ && error_ == refreshError_) {
        setError(std::nullopt);
    }
    refreshError_.reset();

    if (historyVisible) {
        GitWire request = requestFor("history", captured.repositoryID);
        request.graph = true;
        request.allBranches = allBranches;
        QCoro::Task<Outcome> historyRequest = trySend(std::move(request));
        const Outcome historyOutcome = co_await std::move(historyRequest);
        if (!self) {
            co_return;
        }
        if (!historyOutcome.reply) {
            refreshFailed(captured, historyOutcome.failure);
            co_return;
        }
        const GitWire& reply = *historyOutcome.reply;
        // Switching tab or changing the branch filter meanwhile makes this history the wrong one,
        // so it is thrown away and another pass is queued.
        if (!isCurrent(captured) || tab_ != QLatin1String("history") || historyAllBranches_ != allBranches) {
            refreshQueued_ = true;
            co_return;
        }
        if (reply.snapshot) {
            applySnapshot(*reply.snapshot);
        }
        setHistory(git_wire::historyCommits(reply));
    }

    // Reloads only if the selection is still the one seen at the start. A file picked during the
    // pass has renewed preview_ and loads its own diff.
    if (path && selectedPath_ == path && preview_ == preview) {
        if (worktreeHead.has_value() || showsSelectedSide()) {
            QCoro::Task<> reloading = reloadPreview(captured, *path, staged, worktreeHead, preview);
            co_await std::move(reloading);
            co_return;
        }
    }
    // Reached when the selected side no longer has changes, or when nothing is selected on the
    // changes tab. In the second case the text still has to follow the snapshot, for example from
    // the select hint to the clean message after the last change disappears.
    if (preview_ == preview && (selectedPath_ || tab_ == QLatin1String("changes"))) {
        resetPreview();
    }
}

// Unlike selecting a file, this neither shows the loading text nor renews preview_, so the old
// diff stays visible until the new one replaces it.
QCoro::Task<> GitWorkspaceModel::reloadPreview(Captured captured, QString path, bool staged,
                                               std::optional<QString> worktreeHead, QUuid preview) {
    QPointer<GitWorkspaceModel> self(this);
    GitWire request = requestFor(worktreeHead ? "fileStatus" : "diff", captured.repositoryID);
    request.path = path;
    request.staged = staged;
    if (worktreeHead) {
        request.worktreeHead = worktreeHead;
    }
    QCoro::Task<Outcome> pending = trySend(std::move(request));
    const Outcome outcome = co_await std::move(pending);
    if (!self) {
        co_return;
    }
    if (!outcome.reply) {
        refreshFailed(captured, outcome.failure);
    } else if (isCurrent(captured) && preview_ == preview && selectedPath_ == path) {
        applyDiff(*outcome.reply, worktreeHead.has_value());
    }
}

// Tells whether the selected file still has something to show on the chosen side, staged or
// unstaged.
bool GitWorkspaceModel::showsSelectedSide() const {
    if (!selectedPath_ || !snapshot_) {
        return false;
    }
    return std::any_of(snapshot_->changes.begin(), snapshot_->changes.end(), [&](const GitChange& change) {
        if (change.path != *selectedPath_) {
            return false;
        }
        return selectedStaged_ ? (change.index != QLatin1String(" ") && change.index != QLatin1String("?"))
                               : change.worktree != QLatin1String(" ");
    });
}

// ---- Operations ----

QString GitWorkspaceModel::localizedMessage(const QString& text, const Translate& translate) {
    if (!translate) {
        return text;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // A sentence of the service's that names something is looked up by its format.
        const std::optional<MatchedSentence> filled = matchSentence(line, gitFilledFailureSentences());
        // The format is translated first and the values are put in afterwards, so names and paths
        // stay as they are. A line that matches no format is its own translation key.
        line = filled ? fillSentence(translate(filled->format), filled->values) : translate(line);
    }
    return lines.join(QLatin1Char('\n'));
}

QString GitWorkspaceModel::failureText(const std::vector<QString>& failures, const Translate& translate) {
    QStringList entries;
    for (const QString& failure : failures) {
        // The first line of an entry is kept untranslated and the lines after it are translated.
        // In "main\nThe Git operation failed." the word "main" stays and the sentence is looked
        // up. An entry of one line is kept whole.
        const qsizetype lineEnd = failure.indexOf(QLatin1Char('\n'));
        entries << (lineEnd < 0
                        ? failure
                        : failure.left(lineEnd + 1) + localizedMessage(failure.mid(lineEnd + 1), translate));
    }
    return entries.join(QStringLiteral("\n\n"));
}

// Runs one operation and the follow-up work that brings the view up to date. The result is false
// if it was refused, failed, was overtaken by a change of computer, or succeeded only in part.
QCoro::Task<bool> GitWorkspaceModel::perform(Operation operation) {
    if (busy_) {
        co_return false;
    }
    if (operation.op == QLatin1String("clone") && !supportsClone()) {
        setError(QStringLiteral(QT_TRANSLATE_NOOP(
            "Localizable", "Update Brimvale on the remote computer to clone repositories.")));
        co_return false;
    }
    // Applies to the local side only, since a path on the remote computer says nothing about this
    // one's data folder.
    if ((operation.op == QLatin1String("add") || operation.op == QLatin1String("clone")) && !remote_ &&
        operation.path && isInOwnDataFolder(*operation.path)) {
        setError(QString::fromUtf8(kOwnDataFolderRefusal));
        co_return false;
    }
    QPointer<GitWorkspaceModel> self(this);
    setBusy(true);
    // Makes a refresh already under way outdated, so its older snapshot cannot overwrite the
    // result of this operation.
    ++revision_;
    setError(std::nullopt);
    // Forgets the earlier refresh error, so that it is not mistaken for an error this operation
    // sets.
    refreshError_.reset();
    // A diff requested before the operation must not appear after it.
    preview_ = QUuid::createUuid();
    const QUuid generation = generation_;

    GitWire request = GitWire::make(operation.op);
    request.repositoryID = repositoryID();
    request.branch = operation.branch;
    request.files = operation.files;
    request.path = operation.path;
    request.remoteURL = operation.remoteURL;
    request.directoryName = operation.directoryName;
    request.worktreeHead = operation.worktreeHead;
    request.targets = operation.targets;
    request.force = operation.force;
    const bool history = operation.op == QLatin1String("history");
    if (operation.op == QLatin1String("commit")) {
        request.text = message_;
    }
    if (history) {
        request.graph = true;
        request.allBranches = historyAllBranches_;
    }
    QCoro::Task<Outcome> pending = trySend(std::move(request));
    const Outcome outcome = co_await std::move(pending);
    // busy_ is not cleared here: the change of computer has already done so, and newer work may
    // have set it again.
    if (!self || generation_ != generation) {
        co_return false;
    }
    if (!outcome.reply) {
        // Kept as sent, each line a key the pages look up as they show it: a live switch of
        // language re-words it.
        setError(outcome.failure);
        noteFailure(outcome.failure);
        setBusy(false);
        // Launched instead of awaited, so the caller learns of the failure without waiting for the
        // refresh. busy_ has to be clear by now or the refresh would not start.
        launch(refresh(), [](std::exception_ptr) {});
        co_return false;
    }
    const GitWire& reply = *outcome.reply;
    if (reply.snapshot) {
        applySnapshot(*reply.snapshot);
    }
    if (operation.op == QLatin1String("commit")) {
        setMessage(QString());
        // Without this the committed message would come back from the drafts when the repository
        // is selected again.
        drafts_[draftKey()] = QString();
    }
    if (reply.repositories) {
        // Stored before the follow-up below, which searches this list for the added repository or
        // takes its first entry.
        setRepositories(*reply.repositories);
    }
    if (history) {
        setHistory(git_wire::historyCommits(reply));
    }
    // The follow-up steps call select(), refresh() or perform() again, and each of those gives up
    // while busy_ is set.
    setBusy(false);

    if (operation.op == QLatin1String("add") || operation.op == QLatin1String("clone")) {
        std::optional<GitRepository> added;
        // If the reply names no repository, or one that is not in the list, added stays empty and
        // the selection is cleared.
        for (const GitRepository& candidate : repositories_) {
            if (reply.repositoryID && candidate.id == *reply.repositoryID) {
                added = candidate;
                break;
            }
        }
        QCoro::Task<> choosing = select(added);
        co_await std::move(choosing);
    } else if (operation.op == QLatin1String("remove")) {
        const std::optional<GitRepository> first =
            repositories_.empty() ? std::nullopt : std::optional<GitRepository>(repositories_.front());
        QCoro::Task<> choosing = select(first);
        co_await std::move(choosing);
    } else if (!history) {
        // The preview was invalidated at the start, so it is requested again if the file still has
        // something to show and reset otherwise.
        if (selectedPath_ && (selectedWorktreeHead_ || showsSelectedSide())) {
            const QString path = *selectedPath_;
            const std::optional<QString> head = selectedWorktreeHead_;
            QCoro::Task<> reloading = select(path, selectedStaged_, head);
            co_await std::move(reloading);
        } else {
            resetPreview();
        }
        // The operation may have changed the log, so a visible history is loaded again. The nested
        // call goes one level deep, because "history" itself does not enter this branch.
        if (self && tab_ == QLatin1String("history") && operation.op != QLatin1String("status")) {
            QCoro::Task<bool> following = perform(Operation{QStringLiteral("history")});
            co_await std::move(following);
        }
    }
    if (!self) {
        co_return false;
    }
    // Serves a refresh that was asked for while the operation held busy_.
    if (refreshQueued_) {
        co_await refresh();
    }
    if (!self || generation_ != generation) {
        co_return false;
    }
    // Partial failures are set last because the nested history call clears the error and would
    // wipe them.
    if (reply.failures && !reply.failures->empty()) {
        setFailures(*reply.failures);
        co_return false;
    }
    co_return true;
}

// Goes ahead only if the view is still the one the user confirmed: same computer and repository by
// the key, same head by the comparison below. Otherwise it returns silently and changes nothing.
QCoro::Task<> GitWorkspaceModel::discard(std::optional<QString> path, QString expectedHead, QString scope) {
    if (scope != scopeKey() || !supportsDiscard()) {
        co_return;
    }
    if (!snapshot_ || !snapshot_->worktreeHead ||
        snapshot_->worktreeHead->toUtf8() != expectedHead.toUtf8()) {
        co_return;
    }
    // Without a path the whole working tree is discarded.
    Operation operation{path ? QStringLiteral("discard") : QStringLiteral("discardAll")};
    operation.path = path;
    // The expected head goes along with the request, so the receiver can see which state was
    // confirmed.
    operation.worktreeHead = expectedHead;
    QCoro::Task<bool> discarding = perform(std::move(operation));
    co_await std::move(discarding);
}

QCoro::Task<> GitWorkspaceModel::refreshStorage() {
    // The storage request is used only when the snapshot already carries storage figures;
    // otherwise a plain refresh is made.
    if (snapshot_ && snapshot_->storage) {
        QCoro::Task<bool> measuring = perform(Operation{QStringLiteral("refreshStorage")});
        co_await std::move(measuring);
    } else {
        co_await refresh();
    }
}

// ---- Review, file requests and browsing ----

QCoro::Task<std::optional<std::vector<GitDeleteReport>>> GitWorkspaceModel::inspectDelete(
    std::vector<GitDeleteTarget> targets, CancellationToken cancel) {
    setError(std::nullopt);
    if (!repository_) {
        // No value means refused, failed, cancelled or outdated, whereas an empty list is the
        // valid answer for no targets. busy_ is not set, so other operations stay possible during
        // the inspection.
        co_return std::nullopt;
    }
    if (!supportsReviewedDelete()) {
        setError(kUpdateForReview);
        co_return std::nullopt;
    }
    if (targets.empty()) {
        co_return std::vector<GitDeleteReport>{};
    }
    QPointer<GitWorkspaceModel> self(this);
    const QString scope = scopeKey();
    // Read now because the targets are moved into the request below.
    const std::size_t count = targets.size();
    GitWire request = GitWire::make(QStringLiteral("inspectDelete"));
    request.repositoryID = repositoryID();
    request.targets = std::move(targets);
    Outcome outcome;
    // Uses send() instead of trySend() so that a cancellation can be told apart from a failure.
    QCoro::Task<GitWire> pending = send(std::move(request), cancel);
    bool cancelled = false;
    try {
        outcome.reply = co_await std::move(pending);
    } catch (const CancellationError&) {
        cancelled = true;
    } catch (...) {
        outcome.failure = describe(std::current_exception());
    }
    // A cancelled inspection ends without an error message, also when the cancellation surfaced as
    // some other failure. A reply that arrived in spite of the cancellation is still used.
    if (!self || scopeKey() != scope || cancelled || (!outcome.reply && cancel.isCancelled())) {
        co_return std::nullopt;
    }
    if (!outcome.reply) {
        setError(outcome.failure);
        co_return std::nullopt;
    }
    // There must be one report per target; with a different count the reports could not be matched
    // to the targets.
    if (!outcome.reply->deleteReports || outcome.reply->deleteReports->size() != count) {
        setError(kUpdateForReview);
        co_return std::nullopt;
    }
    std::vector<GitDeleteReport> reports = *outcome.reply->deleteReports;
    co_return reports;
}

// Deletes what was reviewed, leaving out the blocked entries. The state and the losses come from
// the report, so the request describes what the user saw and not what is there now.
QCoro::Task<bool> GitWorkspaceModel::deleteSelected(
    std::vector<std::pair<GitDeleteTarget, GitDeleteReport>> reviewed) {
    setError(std::nullopt);
    if (!supportsReviewedDelete()) {
        co_return false;
    }
    std::vector<GitDeleteTarget> targets;
    for (const auto& [reviewedTarget, report] : reviewed) {
        if (report.blocked) {
            continue;
        }
        GitDeleteTarget target;
        target.branch = reviewedTarget.branch;
        target.path = reviewedTarget.path;
        target.head = reviewedTarget.head;
        target.deleteBranch = reviewedTarget.deleteBranch;
        target.state = report.state;
        target.lost = report.onlyHere;
        targets.push_back(std::move(target));
    }
    // If everything was blocked, no request is sent.
    if (targets.empty()) {
        co_return false;
    }
    Operation operation{QStringLiteral("deleteSelected")};
    operation.targets = std::move(targets);
    operation.force = true;
    QCoro::Task<bool> deleting = perform(std::move(operation));
    const bool done = co_await std::move(deleting);
    co_return done;
}

QCoro::Task<GitWire> GitWorkspaceModel::sendFileRequest(GitWire request, QString scope) {
    // The same conditions are tested again after the reply. A late answer from another computer or
    // repository thus reaches the caller as a conflict and not as file content. Errors from send()
    // pass through as exceptions.
    if (scope != scopeKey() || !supportsWorktreeFiles() || !repository_) {
        throw GitFileConflict();
    }
    QPointer<GitWorkspaceModel> self(this);
    request.repositoryID = repositoryID();
    QCoro::Task<GitWire> pending = send(std::move(request));
    GitWire reply = co_await std::move(pending);
    if (!self || scope != scopeKey() || !supportsWorktreeFiles()) {
        throw GitFileConflict();
    }
    co_return reply;
}

// Carries no repository ID and does not look at busy_, so folders can be browsed before a
// repository is chosen. Failures reach the caller as exceptions.
QCoro::Task<GitWire> GitWorkspaceModel::browse(std::optional<QString> path) {
    GitWire request = GitWire::make(QStringLiteral("browse"));
    request.path = std::move(path);
    QCoro::Task<GitWire> pending = send(std::move(request));
    GitWire reply = co_await std::move(pending);
    co_return reply;
}

// ---- Preview ----

QCoro::Task<> GitWorkspaceModel::select(QString path, bool staged, std::optional<QString> worktreeHead) {
    if (busy_) {
        co_return;
    }
    QPointer<GitWorkspaceModel> self(this);
    // Launched instead of awaited, so the diff below does not have to wait for the status reply.
    launch(refresh(), [](std::exception_ptr) {});
    if (!self) {
        co_return;
    }
    setSelectedPath(path);
    setSelectedStaged(staged);
    selectedWorktreeHead_ = worktreeHead;
    setDiff(kLoadingChanges);
    // Ties the reply to this selection. After quick clicks on a and then b, the reply for a finds
    // a newer preview_ and is dropped.
    preview_ = QUuid::createUuid();
    const QUuid preview = preview_;
    const QUuid generation = generation_;
    const std::optional<QString> id = repositoryID();

    GitWire request = requestFor(worktreeHead ? "fileStatus" : "diff", id);
    request.path = path;
    request.staged = staged;
    if (worktreeHead) {
        request.worktreeHead = worktreeHead;
    }
    QCoro::Task<Outcome> pending = trySend(std::move(request));
    const Outcome outcome = co_await std::move(pending);
    if (!self || generation_ != generation || preview_ != preview) {
        co_return;
    }
    if (!outcome.reply) {
        // The failure is shown in place of the diff, and error_ is left alone.
        setDiff(outcome.failure);
    } else if (repositoryID() == id) {
        applyDiff(*outcome.reply, worktreeHead.has_value());
    }
}

// Stores a new snapshot and, if it describes a different tree than the last one, drops what was
// shown for the old tree. The first snapshot has nothing to compare with and is just stored.
void GitWorkspaceModel::applySnapshot(const GitSnapshot& snapshot) {
    // A snapshot came from the folder: it is there again.
    setFolderMissing(false);
    if (snapshot_) {
        // Heads decide when both snapshots have one; otherwise the branch names do. Without heads,
        // going from "main" to "dev" counts as another tree.
        const bool sameTree = (snapshot_->worktreeHead && snapshot.worktreeHead)
                                  ? snapshot_->worktreeHead->toUtf8() == snapshot.worktreeHead->toUtf8()
                                  : snapshot_->branch == snapshot.branch;
        if (!sameTree) {
            preview_ = QUuid::createUuid();
            setSelectedPath(std::nullopt);
            selectedWorktreeHead_.reset();
            clearHistory();
            setDiff(kSelectFile);
            // Stored before the signal, so listeners of worktreeChanged already read the new
            // state.
            setSnapshot(snapshot);
            Q_EMIT worktreeChanged();
            return;
        }
    }
    setSnapshot(snapshot);
}

void GitWorkspaceModel::resetPreview() {
    // With nothing selected preview_ can stay, and only the text below is updated.
    if (selectedPath_) {
        preview_ = QUuid::createUuid();
        setSelectedPath(std::nullopt);
    }
    selectedWorktreeHead_.reset();
    // "Clean" needs a snapshot without changes. With no snapshot nothing is known yet, so the
    // select hint is shown.
    setDiff(snapshot_ && snapshot_->changes.empty() ? kWorkingTreeClean : kSelectFile);
}

void GitWorkspaceModel::applyDiff(const GitWire& reply, bool worktreeFile) {
    if (worktreeFile) {
        // The file no longer has a change in that worktree, so the selection is dropped.
        if (!reply.fileChange) {
            resetPreview();
            return;
        }
        // The reply may find the file on the other side, for example staged since it was selected,
        // and the flag follows it.
        if (reply.staged && *reply.staged != selectedStaged_) {
            setSelectedStaged(*reply.staged);
        }
    }
    // A missing text and an empty one both show the fixed notice, so the preview is not left
    // blank.
    setDiff(reply.text && !reply.text->isEmpty() ? *reply.text : kNoTextDiff);
}

}  // namespace brimvale
