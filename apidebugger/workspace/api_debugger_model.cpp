/*
 * Keeps one owner's library of saved requests, history and environments together with the open
 * tabs, and writes the library to a store after a short delay. Edits in a tab come back through
 * the session's callbacks into the library; changes to the library emit libraryChanged and restart
 * the save timer. A failed write leaves the model marked as unwritten and registered with
 * UnwrittenStores, so that it can be tried again. When the account's owner changes, loadLibrary
 * flushes the old library, drops all tabs and loads the new one. Without an owner there is no
 * store and the library lives in memory.
 */
#include "apidebugger/workspace/api_debugger_model.h"

#include "account/session/account_session.h"
#include "apidebugger/workspace/api_request_title.h"
#include "foundation/localization/localizer.h"
#include "foundation/stores/unwritten_stores.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <exception>

namespace brimvale {

ApiDebuggerModel::ApiDebuggerModel(AccountSession* account, std::optional<QString> owner, Options options,
                                   QObject* parent)
    : QObject(parent), account_(account), options_(std::move(options)) {
    // A one-shot timer that scheduleSave restarts: a run of edits spaced closer than saveDelay
    // ends in one write, saveDelay after the last of them.
    saveTimer_.setSingleShot(true);
    saveTimer_.setTimerType(Qt::PreciseTimer);
    saveTimer_.setInterval(options_.saveDelay);
    connect(&saveTimer_, &QTimer::timeout, this, &ApiDebuggerModel::saveNow);

    // An owner passed in takes precedence over the account's at the start; a later account change
    // goes by the account alone.
    loadLibrary(owner ? owner : ownerOfAccount());

    if (account != nullptr) {
        // Handled after the change has settled, reading the account as it then stands.
        connect(account, &AccountSession::isSignedInChanged, this, [this] {
            QMetaObject::invokeMethod(this, [this] { accountChanged(); }, Qt::QueuedConnection);
        });
    }
    if (QCoreApplication::instance() != nullptr) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &ApiDebuggerModel::prepareForTermination);
    }
}

// The flush comes first, while the library and the store still exist. The sessions are children of
// this object and are deleted by QObject's destructor, after the members here are gone, so their
// callbacks are cut beforehand.
ApiDebuggerModel::~ApiDebuggerModel() {
    flushPendingSave();
    UnwrittenStores::shared().release(this);
    for (ApiRequestSession* session : sessions_) {
        session->cancelAll();
        session->onChange = nullptr;
        session->onHistory = nullptr;
    }
}

// Gives no owner when there is no account, nobody is signed in or the account has no record.
std::optional<QString> ApiDebuggerModel::ownerOfAccount() const {
    if (account_ == nullptr || !account_->isSignedIn() || !account_->record()) {
        return std::nullopt;
    }
    return account_->currentUserID();
}

void ApiDebuggerModel::accountChanged() {
    if (account_ == nullptr) {
        return;
    }
    const std::optional<QString> owner = ownerOfAccount();
    // A signal that leaves the owner the same must not reload, because loading closes all open
    // tabs.
    if (owner != owner_) {
        loadLibrary(owner);
    }
}

// The selection is stored as a session id and looked up on each call, so no pointer to a closed
// tab is kept.
ApiRequestSession* ApiDebuggerModel::selectedTab() const {
    if (!selectedSessionID_) {
        return nullptr;
    }
    for (ApiRequestSession* session : sessions_) {
        if (session->id() == *selectedSessionID_) {
            return session;
        }
    }
    return nullptr;
}

bool ApiDebuggerModel::isSaved(const QUuid& requestID) const {
    return std::any_of(library_.requests.begin(), library_.requests.end(),
                       [&](const ApiRequest& request) { return request.id == requestID; });
}

// Tells whether a library request counts as written. As long as no write has failed, being in the
// library is enough, even while the save timer runs. After a failure the whole request is compared
// with the last written copy, so one that was edited since gives false while its untouched
// neighbours still give true.
bool ApiDebuggerModel::isWritten(const QUuid& requestID) const {
    const auto held = std::find_if(library_.requests.begin(), library_.requests.end(),
                                   [&](const ApiRequest& request) { return request.id == requestID; });
    if (held == library_.requests.end()) {
        return false;
    }
    if (!unwritten_) {
        return true;
    }
    return std::find(written_.requests.begin(), written_.requests.end(), *held) != written_.requests.end();
}

void ApiDebuggerModel::selectTab(const QUuid& sessionID) {
    if (selectedSessionID_ != sessionID) {
        selectedSessionID_ = sessionID;
        Q_EMIT selectionChanged();
    }
}

// Opens a new tab without looking for an existing one with the same request; openSavedRequest does
// that. The callbacks hold a QPointer and do nothing once the model is gone.
void ApiDebuggerModel::openTab(const ApiRequest& request) {
    auto* session = new ApiRequestSession(request, options_.configuration, options_.locator, this);
    QPointer<ApiDebuggerModel> model(this);
    // Looks up the active environment each time it is called, so a tab picks up a changed
    // environment without a new resolver. It is set before refreshUnresolvedVariables asks the
    // session to look at its variables.
    session->resolver = [model] {
        if (!model) {
            return ApiVariableResolver{};
        }
        const std::optional<ApiEnvironment> active = model->library_.activeEnvironment();
        return ApiVariableResolver::fromEnvironment(active ? &*active : nullptr);
    };
    session->refreshUnresolvedVariables();
    session->onChange = [model](const ApiRequest& changed) {
        if (model) {
            model->syncSavedRequest(changed);
        }
    };
    session->onHistory = [model](const ApiHistoryEntry& entry) {
        if (model) {
            model->recordHistory(entry);
        }
    };
    // The session joins the list before its id is selected, so selectedTab finds it when
    // selectionChanged arrives.
    sessions_.push_back(session);
    Q_EMIT sessionsChanged();
    selectedSessionID_ = session->id();
    Q_EMIT selectionChanged();
}

// An open tab with this request id is selected in place of opening a second one. An unknown id
// does nothing.
void ApiDebuggerModel::openSavedRequest(const QUuid& requestID) {
    for (ApiRequestSession* session : sessions_) {
        if (session->request().id == requestID) {
            selectTab(session->id());
            return;
        }
    }
    for (const ApiRequest& request : library_.requests) {
        if (request.id == requestID) {
            openTab(request);
            return;
        }
    }
}

void ApiDebuggerModel::openHistoryEntry(const QUuid& entryID) {
    for (const ApiHistoryEntry& entry : library_.history) {
        if (entry.id == entryID) {
            ApiRequest copy = entry.request;
            // With a new id the copy is a request of its own: edits in its tab find no match in
            // syncSavedRequest and leave the saved request alone.
            copy.id = QUuid::createUuid();
            openTab(copy);
            return;
        }
    }
}

void ApiDebuggerModel::closeTab(ApiRequestSession* tab) {
    if (tab == nullptr) {
        return;
    }
    const auto found = std::find_if(sessions_.begin(), sessions_.end(),
                                    [&](ApiRequestSession* session) { return session->id() == tab->id(); });
    if (found == sessions_.end()) {
        return;
    }
    ApiRequestSession* closing = *found;
    // The position is taken before the erase, which invalidates the iterator.
    const auto index = static_cast<std::size_t>(found - sessions_.begin());
    const QUuid closedID = closing->id();
    closing->cancelAll();
    closing->onChange = nullptr;
    closing->onHistory = nullptr;
    sessions_.erase(found);
    Q_EMIT sessionsChanged();
    if (selectedSessionID_ == closedID) {
        if (sessions_.empty()) {
            selectedSessionID_.reset();
        } else {
            // Selects the right-hand neighbour, which has moved into the closed tab's place, or
            // the new last tab. With three tabs, closing index 0 gives min(0, 1) = 0, the former
            // second tab; closing index 2 gives min(2, 1) = 1, again the former second tab.
            selectedSessionID_ = sessions_[std::min(index, sessions_.size() - 1)]->id();
        }
        Q_EMIT selectionChanged();
    }
    // Views of the tab may still be unwinding a signal of it.
    closing->deleteLater();
}

// Adds the tab's request to the library, or replaces the stored one with the same id. A blank name
// is replaced by the request's title.
void ApiDebuggerModel::saveRequest(ApiRequestSession* tab, const QString& name) {
    if (tab == nullptr) {
        return;
    }
    ApiRequest request = tab->request();
    QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        trimmed = apiRequestTitle(request);
    }
    request.name = trimmed;
    const auto found = std::find_if(library_.requests.begin(), library_.requests.end(),
                                    [&](const ApiRequest& stored) { return stored.id == request.id; });
    if (found != library_.requests.end()) {
        *found = request;
    } else {
        library_.requests.push_back(request);
    }
    Q_EMIT libraryChanged();
    // The library already holds this request when the tab receives it, so a change reported back
    // to syncSavedRequest compares equal and ends there.
    tab->setRequest(request);
    scheduleSave();
}

// Changes the name in the library first and then in open tabs of the request, whose other fields
// stay as they are. A blank name or an unknown id changes nothing.
void ApiDebuggerModel::renameRequest(const QUuid& requestID, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    const auto found = std::find_if(library_.requests.begin(), library_.requests.end(),
                                    [&](const ApiRequest& stored) { return stored.id == requestID; });
    if (found == library_.requests.end()) {
        return;
    }
    found->name = trimmed;
    Q_EMIT libraryChanged();
    for (ApiRequestSession* session : sessions_) {
        if (session->request().id == requestID) {
            ApiRequest renamed = session->request();
            renamed.name = trimmed;
            session->setRequest(renamed);
        }
    }
    scheduleSave();
}

void ApiDebuggerModel::duplicateRequest(const QUuid& requestID) {
    const auto found = std::find_if(library_.requests.begin(), library_.requests.end(),
                                    [&](const ApiRequest& stored) { return stored.id == requestID; });
    if (found == library_.requests.end()) {
        return;
    }
    const auto index = found - library_.requests.begin();
    // An open tab's version is preferred over the stored one as the source of the copy.
    ApiRequest source = *found;
    for (ApiRequestSession* session : sessions_) {
        if (session->request().id == requestID) {
            source = session->request();
            break;
        }
    }
    ApiRequest copy = source;
    copy.id = QUuid::createUuid();
    copy.name = Localizer::tr("%@ Copy", apiRequestTitle(source));
    // Inserts the copy right behind its original: a request at index 1 gets its copy at index 2.
    library_.requests.insert(library_.requests.begin() + index + 1, copy);
    Q_EMIT libraryChanged();
    scheduleSave();
    openTab(copy);
}

// Tabs showing the request stay open. Their later edits no longer find a match in
// syncSavedRequest, and saving such a tab adds the request anew.
void ApiDebuggerModel::deleteRequest(const QUuid& requestID) {
    std::erase_if(library_.requests, [&](const ApiRequest& stored) { return stored.id == requestID; });
    Q_EMIT libraryChanged();
    scheduleSave();
}

void ApiDebuggerModel::deleteHistoryEntry(const QUuid& entryID) {
    std::erase_if(library_.history, [&](const ApiHistoryEntry& entry) { return entry.id == entryID; });
    Q_EMIT libraryChanged();
    scheduleSave();
}

void ApiDebuggerModel::clearHistory() {
    library_.history.clear();
    Q_EMIT libraryChanged();
    scheduleSave();
}

// An id that is not in the library counts as no environment, so activeEnvironmentID is not set to
// something that doesn't exist.
void ApiDebuggerModel::selectEnvironment(const std::optional<QUuid>& environmentID) {
    const bool known = environmentID && std::any_of(library_.environments.begin(), library_.environments.end(),
                                                    [&](const ApiEnvironment& environment) {
                                                        return environment.id == *environmentID;
                                                    });
    const std::optional<QUuid> chosen = known ? environmentID : std::nullopt;
    if (library_.activeEnvironmentID == chosen) {
        return;
    }
    library_.activeEnvironmentID = chosen;
    Q_EMIT libraryChanged();
    refreshUnresolvedVariables();
    scheduleSave();
}

ApiEnvironment ApiDebuggerModel::addEnvironment(const QString& name) {
    ApiEnvironment environment;
    environment.name = name;
    environment.variables.push_back(ApiKeyValue{});
    library_.environments.push_back(environment);
    // A new environment becomes active only if none was; an existing choice is kept.
    if (!library_.activeEnvironmentID) {
        library_.activeEnvironmentID = environment.id;
    }
    Q_EMIT libraryChanged();
    refreshUnresolvedVariables();
    scheduleSave();
    return environment;
}

void ApiDebuggerModel::updateEnvironment(const ApiEnvironment& environment) {
    const auto found =
        std::find_if(library_.environments.begin(), library_.environments.end(),
                     [&](const ApiEnvironment& stored) { return stored.id == environment.id; });
    // An unknown or unchanged environment causes no signal and no write.
    if (found == library_.environments.end() || *found == environment) {
        return;
    }
    *found = environment;
    Q_EMIT libraryChanged();
    refreshUnresolvedVariables();
    scheduleSave();
}

void ApiDebuggerModel::deleteEnvironment(const QUuid& environmentID) {
    std::erase_if(library_.environments,
                  [&](const ApiEnvironment& environment) { return environment.id == environmentID; });
    // The active id must not outlive its environment, so it is cleared before the tabs look up
    // their variables again.
    if (library_.activeEnvironmentID == environmentID) {
        library_.activeEnvironmentID.reset();
    }
    Q_EMIT libraryChanged();
    refreshUnresolvedVariables();
    scheduleSave();
}

void ApiDebuggerModel::refreshUnresolvedVariables() {
    for (ApiRequestSession* session : sessions_) {
        session->refreshUnresolvedVariables();
    }
}

void ApiDebuggerModel::dismissStorageNotice() {
    setStorageNotice(std::nullopt);
}

// Receives changes from the tabs. A request that isn't in the library is not added here, as that
// takes saveRequest; an equal one is ignored, which avoids a needless signal and save.
void ApiDebuggerModel::syncSavedRequest(const ApiRequest& request) {
    const auto found = std::find_if(library_.requests.begin(), library_.requests.end(),
                                    [&](const ApiRequest& stored) { return stored.id == request.id; });
    if (found == library_.requests.end() || *found == request) {
        return;
    }
    *found = request;
    Q_EMIT libraryChanged();
    scheduleSave();
}

void ApiDebuggerModel::recordHistory(const ApiHistoryEntry& entry) {
    // An entry told again (a connection that failed after connecting) keeps its place.
    const auto known = std::find_if(library_.history.begin(), library_.history.end(),
                                    [&](const ApiHistoryEntry& held) { return held.id == entry.id; });
    if (known != library_.history.end()) {
        *known = entry;
        Q_EMIT libraryChanged();
        scheduleSave();
        return;
    }
    // New entries go to the front, so cutting the list to kHistoryLimit drops from the end: one
    // entry over the limit removes the one that was added earliest.
    library_.history.insert(library_.history.begin(), entry);
    if (library_.history.size() > static_cast<std::size_t>(kHistoryLimit)) {
        library_.history.resize(kHistoryLimit);
    }
    Q_EMIT libraryChanged();
    scheduleSave();
}

// Restarts the delay and, if there is a store, registers the pending write. The registered
// function returns true when the model no longer exists, as there is then nothing left to write.
void ApiDebuggerModel::scheduleSave() {
    saveTimer_.start();
    // Until the write is done the quit must find it, however soon it comes.
    QPointer<ApiDebuggerModel> self(this);
    if (store_ && !UnwrittenStores::shared().holds(this)) {
        UnwrittenStores::shared().hold(this, LocalizedText::tr("API Debugger"),
                                       [self] { return self == nullptr || self->write(); });
    }
}

// Writes at once if a save is waiting or the last one failed, so a flush is also another attempt
// after a failure.
void ApiDebuggerModel::flushPendingSave() {
    if (saveTimer_.isActive() || unwritten_) {
        saveNow();
    }
}

void ApiDebuggerModel::saveNow() {
    write();
}

// Returns true when nothing remains to be written, which includes having no store, and false when
// saving threw. The timer is stopped first so that a direct call does not lead to a second write
// later.
bool ApiDebuggerModel::write() {
    saveTimer_.stop();
    if (!store_) {
        return true;
    }
    // The same copy is saved and then kept as written_, the state isWritten compares with.
    const ApiDebuggerLibrary library = library_;
    try {
        std::optional<QString> notice = store_->save(library);
        written_ = library;
        setUnwritten(false);
        if (notice) {
            // A notice from the store is shown although the save succeeded. Without one, only the
            // notice of a failed save is withdrawn; others, such as the one about a damaged file,
            // stay.
            setStorageNotice(LocalizedText::lookedUp(*notice));
        } else if (storageNotice_ == LocalizedText::tr("API Debugger data couldn't be saved.")) {
            setStorageNotice(std::nullopt);  // no longer true
        }
        return true;
    } catch (const std::exception&) {
        setUnwritten(true);
        setStorageNotice(LocalizedText::tr("API Debugger data couldn't be saved."));
        return false;
    }
}

// Registers or releases the model with UnwrittenStores on every call, but emits libraryChanged
// only when the state really changes.
void ApiDebuggerModel::setUnwritten(bool unwritten) {
    if (unwritten) {
        QPointer<ApiDebuggerModel> self(this);
        UnwrittenStores::shared().hold(this, LocalizedText::tr("API Debugger"),
                                       [self] { return self == nullptr || self->write(); });
    } else {
        UnwrittenStores::shared().release(this);
    }
    if (unwritten_ != unwritten) {
        unwritten_ = unwritten;
        Q_EMIT libraryChanged();  // the unsaved marks follow
    }
}

// Replaces everything that belongs to one owner. The flush must come first, while store_ and
// library_ are still those of the previous owner.
void ApiDebuggerModel::loadLibrary(const std::optional<QString>& owner) {
    flushPendingSave();
    for (ApiRequestSession* session : sessions_) {
        session->cancelAll();
        // With the callbacks cut, a session that is waiting for its deletion can't add changes or
        // history to the next owner's library.
        session->onChange = nullptr;
        session->onHistory = nullptr;
        session->deleteLater();
    }
    sessions_.clear();
    selectedSessionID_.reset();
    owner_ = owner;
    store_.reset();
    if (owner && !owner->isEmpty()) {
        store_.emplace(options_.root, *owner, options_.secrets ? options_.secrets(*owner) : nullptr);
    }
    library_ = ApiDebuggerLibrary{};
    written_ = ApiDebuggerLibrary{};
    // The fields are reset directly rather than through their setters, so listeners don't see a
    // half-loaded state.
    unwritten_ = false;
    UnwrittenStores::shared().release(this);
    storageNotice_.reset();
    storageCopy_.reset();
    if (store_) {
        try {
            ApiDebuggerStore::Loaded loaded = store_->load();
            library_ = std::move(loaded.library);
            // What was just loaded is by definition what the store holds, so it becomes the first
            // written state.
            written_ = library_;
            if (loaded.movedTo) {
                storageCopy_ = loaded.movedTo;
                // Assigned directly because setStorageNotice would clear storageCopy_, which was
                // set just above and belongs to this notice.
                storageNotice_ = LocalizedText::joined(
                    {LocalizedText::tr("Saved API Debugger data was damaged and has been set aside."),
                     LocalizedText::tr("The damaged copy is kept as “%@”.", *loaded.movedTo)},
                    QStringLiteral(" "));
            } else if (loaded.secretsNotice) {
                storageNotice_ = LocalizedText::lookedUp(*loaded.secretsNotice);
            }
        } catch (const std::exception&) {
            // Nothing may ever be written over a file that could not be read.
            store_.reset();
            storageNotice_ = LocalizedText::tr("API Debugger data couldn't be loaded.");
        }
    }
    // The signals come after tabs, library and notice are all in place, so a listener may read any
    // of them.
    Q_EMIT sessionsChanged();
    Q_EMIT selectionChanged();
    Q_EMIT libraryChanged();
    Q_EMIT storageNoticeChanged();
}

void ApiDebuggerModel::prepareForTermination() {
    flushPendingSave();
    for (ApiRequestSession* session : sessions_) {
        session->cancelAll();
    }
}

// Emits nothing for an equal notice, so repeated failures with the same message signal once.
void ApiDebuggerModel::setStorageNotice(std::optional<LocalizedText> notice) {
    if (storageNotice_ != notice) {
        storageNotice_ = std::move(notice);
        // Another notice, or none, no longer speaks of the damaged copy.
        storageCopy_.reset();
        Q_EMIT storageNoticeChanged();
    }
}

}  // namespace brimvale
