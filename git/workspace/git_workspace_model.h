#pragma once

#include "core/cancellation_token.h"
#include "link/wire/git_wire.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Kept out of this header: moc cannot read <coroutine>.
template <typename T>
class GitOneShot;

class GitAuthenticationModel;
class GitFileEditorModel;
class GitRepositoryService;
class GitWorkspaceRemote;

// The one model behind the Git workspace: which computer's repositories are shown, the list, the
// selected repository with its latest snapshot, the selected change and its diff, the history,
// the commit message and the error line. Every operation is one Git request, to this computer's
// service or through the remote client to the peer's; replies that belong to an older scope,
// revision, repository or preview are dropped. Main thread only. Texts it shows (placeholders,
// failures) are the app's string keys; views translate them.
class GitWorkspaceModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool remote READ remote NOTIFY remoteChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString diff READ diff NOTIFY diffChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool historyAllBranches READ historyAllBranches WRITE setHistoryAllBranches NOTIFY
                   historyAllBranchesChanged)

public:
    static inline const QString kSelectFile =
        QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Select a file to view changes"));
    static inline const QString kLoadingChanges =
        QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Loading changes\u2026"));
    static inline const QString kWorkingTreeClean =
        QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Working tree clean. No uncommitted changes."));
    static inline const QString kNoTextDiff = QStringLiteral(
        "No text diff available. The file may be renamed, have changed permissions, or contain binary data.");
    static inline const QString kRemoteDisconnected =
        QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The remote computer disconnected."));

    // One line of a failure in the app language (the line itself when it has no translation).
    using Translate = std::function<QString(const QString& line)>;

    // The arguments of one operation; all but the op are optional.
    struct Operation {
        QString op;
        std::optional<QString> branch;
        std::optional<std::vector<QString>> files;
        std::optional<QString> path;
        std::optional<QString> remoteURL;
        std::optional<QString> directoryName;
        std::optional<QString> worktreeHead;
        std::optional<std::vector<GitDeleteTarget>> targets;
        std::optional<bool> force;
    };

    // `remote` may be absent (no remote client in this process); `hostName` is this computer's name
    // as the system gives it (empty: "This Mac" is shown).
    GitWorkspaceModel(GitWorkspaceRemote* remote, GitRepositoryService& local, bool remoteOnly = false,
                      QString hostName = {}, QObject* parent = nullptr);

    // Each line of `text` looked up on its own, so that data lines (paths, names) pass unchanged.
    static QString localizedMessage(const QString& text, const Translate& translate);
    // The error line for a reply's failures: each entry's first line (what failed) as sent, the
    // rest translated; entries separated by a blank line.
    static QString failureText(const std::vector<QString>& failures, const Translate& translate);
    ~GitWorkspaceModel() override;

    // ---- Published state ----
    bool remote() const { return remote_; }
    const std::vector<GitRepository>& repositories() const { return repositories_; }
    const std::optional<GitRepository>& repository() const { return repository_; }
    const std::optional<GitSnapshot>& snapshot() const { return snapshot_; }
    bool busy() const { return busy_; }
    const QString& diff() const { return diff_; }
    const std::optional<QString>& selectedPath() const { return selectedPath_; }
    bool selectedStaged() const { return selectedStaged_; }
    // Kept as sent: each line is a key the pages look up as they show it.
    const std::optional<QString>& error() const { return error_; }
    // The error as a page shows it (empty when there is none), looked up with `translate` at the
    // moment, so a live switch of language re-words it; a failure list's entries (what failed, a
    // path or a branch) pass as sent.
    QString errorText(const Translate& translate) const;
    // The sheets clear the error line when the user edits what failed.
    void clearError() { setError(std::nullopt); }
    const QString& message() const { return message_; }
    void setMessage(const QString& message);
    const QString& tab() const { return tab_; }
    void setTab(const QString& tab);
    const std::vector<GitCommit>& history() const { return history_; }
    // False from a change of repository or scope until a reply brought the history: an empty
    // history then means "not loaded yet", not "no commits".
    bool historyLoaded() const { return historyLoaded_; }
    bool historyAllBranches() const { return historyAllBranches_; }
    void setHistoryAllBranches(bool all);
    // The selected repository's folder is gone: its last request was refused for it. The snapshot,
    // history and preview shown before are dropped then (none of their counts hold any more)
    // until a request finds the folder again or another repository is chosen.
    bool folderMissing() const { return folderMissing_; }
    GitAuthenticationModel& authentication() { return *authentication_; }
    // The working-tree file editor, made on first use and kept as long as this model.
    GitFileEditorModel& fileEditor();

    // ---- Derived values ----
    QString scopeKey() const;
    QString draftKey() const;
    QString computerName() const;
    QString scopeTitle() const;
    bool remoteAvailable() const;
    bool supportsClone() const;
    bool supportsDiscard() const;
    bool supportsReviewedDelete() const;
    bool supportsWorktreeFiles() const;

    // ---- Operations ----
    // The transport: the reply, or an Error with the reply's failure (GitFileConflict for a
    // conflict), or the remote client's failure.
    QCoro::Task<GitWire> send(GitWire request, CancellationToken cancel = {});
    QCoro::Task<> setRemote(bool remote, bool force = false);
    QCoro::Task<> handleRemoteAvailability();
    QCoro::Task<> loadRepositories();
    QCoro::Task<> select(std::optional<GitRepository> repository);
    // Coalescing: at most one refresh loop runs; calls while it runs queue one more pass.
    QCoro::Task<> refresh();
    QCoro::Task<> select(QString path, bool staged, std::optional<QString> worktreeHead = std::nullopt);
    void applySnapshot(const GitSnapshot& snapshot);
    void resetPreview();
    void applyDiff(const GitWire& reply, bool worktreeFile);
    QCoro::Task<std::optional<QString>> authenticate(GitWire prompt);

    // The one routine of every user operation: refused (false) while another runs; true when the
    // reply was applied and listed no failures.
    QCoro::Task<bool> perform(Operation operation);
    // Discards one file's unstaged changes (or all of them without a path), only while the scope
    // and the working tree are still the ones the user confirmed.
    QCoro::Task<> discard(std::optional<QString> path, QString expectedHead, QString scope);
    QCoro::Task<> refreshStorage();

    static inline const QString kUpdateForReview = QStringLiteral(QT_TRANSLATE_NOOP(
        "Localizable", "Update Brimvale on the remote computer to delete unmerged branches."));
    // One report per target, in target order; none when the review cannot be shown (its reason in
    // `error`, except for a changed scope or a cancelled review).
    QCoro::Task<std::optional<std::vector<GitDeleteReport>>> inspectDelete(
        std::vector<GitDeleteTarget> targets, CancellationToken cancel = {});
    // Deletes the reviewed targets that were not blocked, each carrying its reviewed state and
    // lost count; false when nothing was sent or something failed.
    QCoro::Task<bool> deleteSelected(std::vector<std::pair<GitDeleteTarget, GitDeleteReport>> reviewed);
    // A request of the file editor, bound to the scope it captured: GitFileConflict once the scope
    // changed (before or after the reply) or the peer cannot serve files.
    QCoro::Task<GitWire> sendFileRequest(GitWire request, QString scope);
    // The folder listing of `path` (none: the service's starting folder).
    QCoro::Task<GitWire> browse(std::optional<QString> path);

    // Number of refresh passes run so far (for tests of the coalescing).
    int refreshPasses() const { return refreshPasses_; }

Q_SIGNALS:
    void remoteChanged();
    void repositoriesChanged();
    void repositoryChanged();
    void snapshotChanged();
    void busyChanged();
    void diffChanged();
    void selectedPathChanged();
    void selectedStagedChanged();
    void errorChanged();
    void messageChanged();
    void tabChanged();
    void historyChanged();
    void historyAllBranchesChanged();
    void folderMissingChanged();
    // The file editor closes its document for a change of repository or scope; unsaved text is
    // kept as a recovered draft, marked as left on a disconnected computer when asked.
    void fileEditorResetRequested(bool disconnected);
    // The shown working tree changed identity (another branch or HEAD).
    void worktreeChanged();

private:
    struct Outcome {
        std::optional<GitWire> reply;
        QString failure;
    };
    // send() with its failure caught and described.
    QCoro::Task<Outcome> trySend(GitWire request);
    static QCoro::Task<std::optional<QString>> askOnMain(QPointer<GitWorkspaceModel> weak, GitWire prompt,
                                                         CancellationToken cancel);

    struct Captured {
        QUuid generation;
        std::int64_t revision = 0;
        std::optional<QString> repositoryID;
    };

    Captured capture() const;
    bool isCurrent(const Captured& captured) const;
    std::optional<QString> repositoryID() const;
    void setBusy(bool busy);
    void setError(std::optional<QString> error);
    void setFailures(std::vector<QString> failures);
    void setDiff(const QString& text);
    void setSelectedPath(std::optional<QString> path);
    void setSelectedStaged(bool staged);
    void setHistory(std::vector<GitCommit> history);
    void clearHistory();
    void setRepositories(std::vector<GitRepository> repositories);
    void setRepository(std::optional<GitRepository> repository);
    void setSnapshot(std::optional<GitSnapshot> snapshot);
    void storeDraft();
    QCoro::Task<> runRefreshLoop();
    bool showsSelectedSide() const;
    QCoro::Task<> refreshOnce();
    QCoro::Task<> reloadPreview(Captured captured, QString path, bool staged,
                                std::optional<QString> worktreeHead, QUuid preview);
    void refreshFailed(const Captured& captured, const QString& text);
    // A failure that says the folder is missing turns the repository's shown state off.
    void noteFailure(const QString& text);
    void setFolderMissing(bool missing);

    QPointer<GitWorkspaceRemote> client_;
    GitRepositoryService& local_;
    bool remoteOnly_;
    QString hostName_;
    std::unique_ptr<GitAuthenticationModel> authentication_;
    GitFileEditorModel* fileEditor_ = nullptr;

    bool remote_ = false;
    std::vector<GitRepository> repositories_;
    std::optional<GitRepository> repository_;
    std::optional<GitSnapshot> snapshot_;
    bool busy_ = false;
    QString diff_ = kSelectFile;
    std::optional<QString> selectedPath_;
    bool selectedStaged_ = false;
    std::optional<QString> error_;
    // The reply's failures error_ was made from, if it was.
    std::vector<QString> errorFailures_;
    QString message_;
    QString tab_ = QStringLiteral("changes");
    std::vector<GitCommit> history_;
    bool historyLoaded_ = false;
    bool historyAllBranches_ = true;
    bool folderMissing_ = false;

    QUuid generation_ = QUuid::createUuid();
    QUuid preview_ = QUuid::createUuid();
    std::optional<QString> selectedWorktreeHead_;
    std::map<QString, QString> drafts_;
    bool refreshRunning_ = false;
    std::vector<std::shared_ptr<GitOneShot<bool>>> refreshWaiters_;
    bool refreshQueued_ = false;
    std::int64_t revision_ = 0;
    std::optional<QString> refreshError_;
    int refreshPasses_ = 0;
};

}  // namespace brimvale
