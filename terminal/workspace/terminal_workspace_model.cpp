/*
 * Holds the layout of the current owner and the live sessions of its panes, and ties the two
 * together. setOwner() stops the old sessions and loads the other layout; refresh() then creates
 * sessions for the selected tab, while stopSessions() moves them to a second map until their
 * shutdown has ended. Loading decides whether saving is allowed at all, and a failed save is
 * handed on to be tried again. Work that waits checks afterwards that the model, and for a branch
 * also the owner and the project, are still the ones it began with.
 */
#include "terminal/workspace/terminal_workspace_model.h"

#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/error.h"
#include "core/launch.h"
#include "core/store_file.h"
#include "foundation/localization/file_error_sentence.h"
#include "foundation/localization/localized_text.h"
#include "foundation/stores/unwritten_stores.h"
#include "platform/files/write_failure_cause.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace brimvale {

namespace {

Q_LOGGING_CATEGORY(lcTerminalWorkspace, "brimvale.TerminalWorkspace")

constexpr qint64 kLargestLayoutFile = 16 * 1024 * 1024;

// One wait for the stops to end: it is told once and then goes, so no later report can reach
// an awaiter that has already moved on.
class StopWaiter : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void allStopped();
};

}  // namespace

TerminalWorkspaceModel::TerminalWorkspaceModel(Dependencies dependencies, QObject* parent)
    : QObject(parent), dependencies_(std::move(dependencies)) {
    if (dependencies_.homeDirectory.isEmpty()) {
        dependencies_.homeDirectory = QDir::homePath();
    }
}

// The hold goes first, so that no retry is left for a model that is going away. A session is in
// one of the two maps at a time, so both are walked and none is deleted twice.
TerminalWorkspaceModel::~TerminalWorkspaceModel() {
    UnwrittenStores::shared().release(this);
    for (auto& [pane, session] : sessions_) {
        delete session;
    }
    for (auto& [token, session] : stopping_) {
        delete session;
    }
}

QString TerminalWorkspaceModel::normalizedFolder(const QString& folder) {
    // The canonical path resolves links but is empty for a folder that does not exist. The
    // absolute path then stands in, so a project whose folder is gone still has a stable path: a
    // missing “/srv/gone/../new” becomes “/srv/new”.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? QDir(folder).absolutePath() : canonical);
}

QString TerminalWorkspaceModel::storageDirectory() const {
    // Looked up at each use, so a model made before the data folder is known still finds it.
    return dependencies_.storageDirectory.isEmpty() ? dataPath(u"Terminal") : dependencies_.storageDirectory;
}

// Why the layout could not be saved, where the folder can say it; the failure's own words otherwise.
LocalizedText TerminalWorkspaceModel::saveFailureSentence(std::exception_ptr failure,
                                                          const LocalizedText& words) const {
    const QString folder = storageDirectory();
    switch (writeFailureCause(failureErrno(failure), folder)) {
        case WriteFailureCause::readOnly:
            return LocalizedText::tr(
                "The folder “%@” is on a read-only file system. Your projects, tabs and panes work as usual, "
                "but "
                "the next start will not find them.",
                folder);
        case WriteFailureCause::notPermitted:
            return LocalizedText::tr(
                "Brimvale is not allowed to write in the folder “%@”. Your projects, tabs and panes work as "
                "usual, "
                "but the next start will not find them.",
                folder);
        case WriteFailureCause::full:
            return LocalizedText::tr(
                "The disk that holds the folder “%@” is full. Your projects, tabs and panes work as usual, "
                "but the "
                "next start will not find them.",
                folder);
        case WriteFailureCause::other:
            break;
    }
    return words;
}

QString TerminalWorkspaceModel::homeFolder() const {
    return normalizedFolder(dependencies_.homeDirectory);
}

// Normalizes the project's path again, so a project stored under a link to the home folder counts
// as well.
bool TerminalWorkspaceModel::isHomeProject(const TerminalProject& project) const {
    return normalizedFolder(project.path()) == homeFolder();
}

// The hash gives 64 hexadecimal characters whatever the owner's id contains, so an id with a slash
// or of great length still makes a usable file name. Without an owner there is no key, and loading
// and saving do nothing.
std::optional<QString> TerminalWorkspaceModel::storageKey() const {
    if (!ownerID_) {
        return std::nullopt;
    }
    return QString::fromLatin1(QCryptographicHash::hash(ownerID_->toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Empty without an owner; loadLayout() and saveLayout() test the key before they use the path.
QString TerminalWorkspaceModel::layoutFilePath() const {
    const auto key = storageKey();
    return key ? storageDirectory() + u'/' + *key + QStringLiteral(".json") : QString();
}

std::optional<QString> TerminalWorkspaceModel::historyFilePath() const {
    const auto key = storageKey();
    if (!key) {
        return std::nullopt;
    }
    // Finding the data folder can throw. The history is then left without a file, just as it is
    // without an owner.
    try {
        return storageDirectory() + QStringLiteral("/History/") + *key + QStringLiteral(".json");
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<QString> TerminalWorkspaceModel::storageError() const {
    return storageError_ ? std::optional(storageError_->text()) : std::nullopt;
}

// Without an error the kind and the copy are dropped too, whatever the caller passed, so the three
// fields are set or cleared together. The signal is sent only if one of them differs.
void TerminalWorkspaceModel::setStorageError(const std::optional<LocalizedText>& error,
                                             StorageFailure failure, const std::optional<QString>& copy) {
    const std::optional<StorageFailure> kind = error ? std::optional(failure) : std::nullopt;
    const std::optional<QString> named = error ? copy : std::nullopt;
    if (error == storageError_ && kind == storageFailure_ && named == storageCopy_) {
        return;
    }
    storageError_ = error;
    storageFailure_ = kind;
    storageCopy_ = named;
    Q_EMIT storageErrorChanged();
}

void TerminalWorkspaceModel::clearStorageError() {
    setStorageError(std::nullopt, StorageFailure::loading);
}

// Expects storageReadable_ and the storage error to have been reset beforehand, as it only ever
// changes them for the worse.
TerminalWorkspaceState TerminalWorkspaceModel::loadLayout() {
    if (!storageKey()) {
        return {};
    }
    try {
        LoadedStore<TerminalWorkspaceState> loaded = loadStoreFile<TerminalWorkspaceState>(
            layoutFilePath(), kLargestLayoutFile, &decodeTerminalLayoutFile);
        if (loaded.setAside) {
            // The damaged file is kept under another name, so this account's layout is saved again
            // from now on, into a fresh file.
            setStorageError(LocalizedText::tr(
                                "The terminal layout could not be read and was set aside as “%@”. The "
                                "terminal starts with its default layout, and your changes are saved again.",
                                *loaded.setAside),
                            StorageFailure::loading, *loaded.setAside);
        }
        return std::move(loaded.value);
    } catch (const Error& error) {
        // Not readable at all, or not movable: the file stays as it is, and nothing is written
        // for this account until it changes.
        storageReadable_ = false;
        setStorageError(fileErrorText(error), StorageFailure::loading);
        return {};
    }
}

bool TerminalWorkspaceModel::saveLayout() {
    // True means that nothing is waiting to be written, not that a file was written. An unreadable
    // file is left untouched this way, and no retry is started for it.
    if (!storageReadable_ || !storageKey()) {
        return true;
    }
    try {
        ensureFolder(storageDirectory());
        AtomicFile::write(layoutFilePath(), encodeTerminalLayoutFile(state_), AtomicFile::kOwnerOnly);
    } catch (const Error& error) {
        // The layout stays in memory and is written again every few seconds and at the quit,
        // which asks about it while it still cannot be.
        const QPointer<TerminalWorkspaceModel> self(this);
        // The retry calls this function again, and its answer says whether the work is done. If
        // the model is gone there is nothing left to save, so that counts as done.
        UnwrittenStores::shared().hold(this, LocalizedText::tr("Terminal"),
                                       [self] { return self.isNull() || self->saveLayout(); });
        // Said once for a run of failures, as each retry that fails comes through here again.
        // std::current_exception() has a value only inside this handler.
        if (!saveFailureSaid_) {
            saveFailureSaid_ = true;
            setStorageError(saveFailureSentence(std::current_exception(), fileErrorText(error)),
                            StorageFailure::saving);
        }
        return false;
    }
    UnwrittenStores::shared().release(this);
    if (saveFailureSaid_) {
        // Written after all: the page's sentence is no longer true, and a later failure is said again.
        saveFailureSaid_ = false;
        // Only the sentence about saving is withdrawn; one about loading stays on show.
        if (storageFailure_ == StorageFailure::saving) {
            clearStorageError();
        }
    }
    return true;
}

// Slots connected directly run before this returns: they see the new state, but the caller's
// refresh and save have yet to come.
void TerminalWorkspaceModel::setState(TerminalWorkspaceState state) {
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

void TerminalWorkspaceModel::setOwner(const std::optional<QString>& ownerID) {
    if (ownerID == ownerID_) {
        return;
    }
    // The ids are collected first, because stopSessions() erases from the map that is walked here.
    std::vector<QUuid> all;
    for (const auto& [pane, session] : sessions_) {
        all.push_back(pane);
    }
    stopSessions(all);
    // The previous account's layout that could not be written is left with its folder.
    UnwrittenStores::shared().release(this);
    // From here the order matters. The file names come from the owner's id, so it is set before
    // the layout and the history are loaded; the error and both flags are reset before
    // loadLayout(), which may set them anew. The refresh comes last, when the state belongs to the
    // new owner.
    ownerID_ = ownerID;
    branches_.clear();
    unavailable_.clear();
    setStorageError(std::nullopt, StorageFailure::loading);
    storageReadable_ = true;
    saveFailureSaid_ = false;
    setState(loadLayout());
    history_.useStorage(historyFilePath());
    Q_EMIT branchesChanged();
    Q_EMIT unavailableProjectsChanged();
    Q_EMIT ownerIDChanged();
    if (visible_) {
        refresh(true);
    }
}

// Does nothing while there is at least one project. It starts no session itself; refresh() calls
// it and then goes on to the panes.
void TerminalWorkspaceModel::ensureDefaultProject() {
    if (!state_.projects.empty()) {
        return;
    }
    TerminalProject project;
    project.id = QUuid::createUuid();
    project.directory = QUrl::fromLocalFile(homeFolder() + u'/');
    project.tabs.push_back(TerminalTab::make());
    project.selectedTabID = project.tabs.front().id;
    TerminalWorkspaceState state;
    // The id is read before the project is moved into the list on the next line.
    state.selectedProjectID = project.id;
    state.projects.push_back(std::move(project));
    setState(std::move(state));
    saveLayout();
}

// Brings the sessions in line with the selected tab. Nothing is started while the terminal is not
// visible, and panes of other tabs wait until their tab is selected. Sessions that exist are kept,
// so repeated calls are harmless to running shells.
void TerminalWorkspaceModel::refresh(bool lookUp) {
    if (!visible_ || !ownerID_) {
        return;
    }
    ensureDefaultProject();
    // Taken after ensureDefaultProject(), which may have replaced the state.
    const TerminalProject* project = state_.selectedProject();
    if (project == nullptr) {
        return;
    }
    if (!QFileInfo(project->path()).isDir()) {
        // The insertion reports whether the project was new in the set, so the signal goes out
        // when a folder disappears and not at each refresh after that.
        if (unavailable_.insert(project->id).second) {
            Q_EMIT unavailableProjectsChanged();
        }
        return;
    }
    if (unavailable_.erase(project->id) > 0) {
        Q_EMIT unavailableProjectsChanged();
    }
    bool made = false;
    if (const TerminalTab* tab = project->selectedTab()) {
        for (const QUuid& pane : tab->layout.paneIDs()) {
            if (!sessions_.contains(pane)) {
                TerminalSession::Options options;
                options.shell = dependencies_.shell;
                // All sessions point to the model's one history, so it has to outlive them.
                options.history = &history_;
                try {
                    options.integrationFolder = storageDirectory() + QStringLiteral("/ShellIntegration");
                } catch (const Error&) {
                    // Without a data folder the shell runs without reports.
                }
                // Created without a parent: the map holds the session until stopSessions() takes
                // it over or the destructor deletes it.
                sessions_[pane] = new TerminalSession(normalizedFolder(project->path()), options);
                made = true;
            }
        }
    }
    if (made) {
        // One signal after the loop, when all panes of the tab have their session.
        Q_EMIT sessionsChanged();
    }
    if (lookUp) {
        lookUpBranch(*project);
    }
}

// Starts the lookup and returns at once. The id, the folder and the owner are copied, because the
// project passed in may be gone from the state by the time the answer arrives.
void TerminalWorkspaceModel::lookUpBranch(const TerminalProject& project) {
    if (!dependencies_.currentBranch) {
        return;
    }
    QPointer<TerminalWorkspaceModel> self = this;
    const auto owner = ownerID_;
    const QUuid projectID = project.id;
    const QUrl directory = project.directory;
    // Everything is passed as a parameter and nothing captured: the coroutine keeps its
    // parameters, whereas captures would die with this local lambda while the answer is still
    // awaited.
    auto lookup = [](QPointer<TerminalWorkspaceModel> model, std::optional<QString> askedOwner, QUuid id, QUrl folder,
                     QCoro::Task<std::optional<QString>> answer) -> QCoro::Task<> {
        const auto branch = co_await std::move(answer);
        if (!model || model->ownerID_ != askedOwner) {
            co_return;
        }
        // The folder is compared along with the id. If the project was moved from “/a” to “/b”
        // during the wait, the answer for “/a” is dropped and cannot overwrite the one for “/b”.
        const bool stillThere = std::any_of(model->state_.projects.begin(), model->state_.projects.end(),
                                            [&](const TerminalProject& p) { return p.id == id && p.directory == folder; });
        if (!stillThere) {
            co_return;
        }
        if (branch) {
            model->branches_[id] = *branch;
        } else {
            // An answer without a branch removes the old entry, so a stale name does not linger.
            model->branches_.erase(id);
        }
        Q_EMIT model->branchesChanged();
    };
    launch(lookup(self, owner, projectID, directory, dependencies_.currentBranch(project.path())),
           [](std::exception_ptr) { qCWarning(lcTerminalWorkspace) << "A branch lookup failed."; });
}

// Null for a pane without a session, for example in a tab that has not been shown yet.
TerminalSession* TerminalWorkspaceModel::sessionForPane(const QUuid& paneID) const {
    const auto found = sessions_.find(paneID);
    return found == sessions_.end() ? nullptr : found->second;
}

void TerminalWorkspaceModel::refreshAllSuggestions() {
    for (const auto& [paneID, session] : sessions_) {
        session->suggestions()->scheduleRefresh(0);
    }
}

TerminalSession* TerminalWorkspaceModel::focusedSession() const {
    const TerminalProject* project = state_.selectedProject();
    const TerminalTab* tab = project ? project->selectedTab() : nullptr;
    return tab ? sessionForPane(tab->focusedPaneID) : nullptr;
}

// Does not wait for the shutdown. The panes lose their session immediately, so refresh() can give
// the same pane a new one while the old is still ending; unknown ids and repeated ones are
// skipped.
void TerminalWorkspaceModel::stopSessions(const std::vector<QUuid>& paneIDs) {
    bool changed = false;
    for (const QUuid& pane : paneIDs) {
        const auto found = sessions_.find(pane);
        if (found == sessions_.end()) {
            continue;
        }
        TerminalSession* session = found->second;
        sessions_.erase(found);
        changed = true;
        // A fresh token and not the pane's id is the key, since two sessions of one pane may be
        // stopping at the same time.
        const QUuid token = QUuid::createUuid();
        // Entered before the coroutine starts, which may finish without waiting and then erases
        // this entry.
        stopping_[token] = session;
        launch(stopSession(token, session), [](std::exception_ptr) {
            qCWarning(lcTerminalWorkspace) << "Stopping a terminal session failed.";
        });
    }
    if (changed) {
        Q_EMIT sessionsChanged();
    }
}

QCoro::Task<> TerminalWorkspaceModel::stopSession(QUuid token, TerminalSession* session) {
    QPointer<TerminalWorkspaceModel> self = this;
    // Both pointers are tested after the wait: the model may have been destroyed in the meantime,
    // and its destructor deletes the stopping sessions as well.
    QPointer<TerminalSession> guard = session;
    co_await session->stop();
    if (!self) {
        co_return;
    }
    self->stopping_.erase(token);
    if (guard) {
        // Deleted from the event loop and not here, as the coroutine may have been resumed from
        // within the session's own code.
        guard->deleteLater();
    }
    if (self->stopping_.empty()) {
        // The list is taken out before the signals, so each waiter is told once and one that is
        // added meanwhile waits for the next time. Waiters that no longer exist are null and
        // skipped.
        for (const auto& waiter : std::exchange(self->stopWaiters_, {})) {
            if (waiter) {
                Q_EMIT static_cast<StopWaiter*>(waiter.data())->allStopped();
            }
        }
    }
}

QCoro::Task<> TerminalWorkspaceModel::finishPendingWork() {
    history_.flushPendingSave();
    // Keeps a refresh() set off by the coming signals from starting new sessions during the
    // shutdown.
    visible_ = false;
    std::vector<QUuid> all;
    for (const auto& [pane, session] : sessions_) {
        all.push_back(pane);
    }
    stopSessions(all);
    // Tested after the stops were started: if they have all ended already, their report is past
    // and waiting for it would never finish. Sessions that were stopping before this call are
    // waited for too.
    if (stopping_.empty()) {
        co_return;
    }
    // Lives in the coroutine's frame for as long as the wait lasts; the list holds only a guarded
    // pointer to it.
    StopWaiter waiter;
    stopWaiters_.emplace_back(&waiter);
    co_await qCoro(&waiter, &StopWaiter::allStopped);
}

}  // namespace brimvale

#include "terminal_workspace_model.moc"
