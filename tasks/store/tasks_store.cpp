/*
 * Holds one owner's task board in memory, reads it from and writes it to that owner's file, and
 * decides when uploads and the live event stream start and stop. Control enters through reload(),
 * which compares the provider's owner with the current one: a different owner goes through
 * startOwner(), which stops old work, resets the state and loads the file, while the same owner
 * only refreshes the stream and the upload schedule. Changes to state_ are stored by persist(),
 * which rolls back when the save fails. Uploads pass through a single-shot timer, and saveTask_,
 * retryTask_ and eventTask_ hold the cancellation of running work. The remaining queries read
 * state_, chiefly its list of pending operations, where a later entry is the newer one.
 */
#include "tasks/store/tasks_store.h"
#include "tasks/store/tasks_snapshot_writer.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "core/atomic_file.h"
#include "core/data_folder.h"
#include "core/error.h"
#include "core/file_error.h"
#include "core/json.h"
#include "core/launch.h"
#include "core/store_file.h"
#include "foundation/localization/file_error_sentence.h"
#include "platform/net/network_path_monitor.h"
#include "tasks/store/tasks_record_order.h"
#include "tasks/store/tasks_store_texts.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

namespace brimvale {
namespace {

Q_LOGGING_CATEGORY(lcTasksStore, "brimvale.TasksStore")

constexpr qsizetype kMaxFileNameLength = 128;
// The snapshot of a very large board is still far below this; a larger file is not ours.
constexpr qint64 kMaxSnapshotBytes = 512LL * 1024 * 1024;

// The environment and the owner come from outside and end up in a path: only a plain name.
bool isPlainFileName(const QString& text) {
    // The list of allowed characters leaves out dots, slashes and colons, so neither ".." nor a
    // separator can get into a path built from the text. Empty text is refused as well.
    return !text.isEmpty() && text.size() <= kMaxFileNameLength &&
           std::all_of(text.begin(), text.end(), [](QChar c) {
               // Code units are compared with ASCII ranges because QChar::isLetter() would also
               // accept letters of other scripts.
               const char16_t u = c.unicode();
               return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                      u == u'-' || u == u'_';
           });
}

// Rethrowing is the only way to get at the type inside an exception_ptr. `error` must not be null,
// since rethrowing a null pointer is undefined.
void logFailure(const char* what, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCWarning(lcTasksStore) << what << e.what();
    } catch (...) {
        qCWarning(lcTasksStore) << what;
    }
}

}  // namespace

TasksStore& TasksStore::shared() {
    // The instance is allocated once, on the first call, and never deleted, so its destructor does
    // not run during static destruction at exit. The account's own transport and owner are used
    // because those dependencies are left empty.
    static TasksStore* const instance = [] {
        Dependencies dependencies;
        dependencies.account = &AccountSession::shared();
        dependencies.monitor = makeNetworkPathMonitor();
        return new TasksStore(std::move(dependencies));
    }();
    return *instance;
}

// usesAccountSession_ is taken from transport_ before the body fills in the default, so it tells
// whether the caller supplied a transport. This relies on transport_ being declared ahead of
// usesAccountSession_ in the class, because members are initialised in declaration order.
TasksStore::TasksStore(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      account_(dependencies.account),
      directory_(std::move(dependencies.directory)),
      environmentName_(std::move(dependencies.environmentName)),
      ownerProvider_(std::move(dependencies.ownerProvider)),
      transport_(std::move(dependencies.transport)),
      monitor_(std::move(dependencies.monitor)),
      automaticUpload_(dependencies.automaticUpload),
      usesAccountSession_(!transport_),
      clock_(dependencies.clock ? std::move(dependencies.clock) : systemTasksClock()),
      eventSockets_(dependencies.eventSockets ? std::move(dependencies.eventSockets) : webTasksEventSockets()),
      eventsRequest_(std::move(dependencies.eventsRequest)) {
    if (!ownerProvider_) {
        ownerProvider_ = [this]() -> std::optional<QString> { return accountUser(); };
    }
    if (!transport_) {
        transport_ = [this](QString path, std::optional<nlohmann::json> body, QList<AccountQueryItem> query,
                            QString owner) {
            return accountTransport(std::move(path), std::move(body), std::move(query), std::move(owner));
        };
    }
    if (!eventsRequest_) {
        eventsRequest_ = [this](QString owner) -> QCoro::Task<TasksEventSocket::Request> {
            // The inner lambda captures nothing and takes the account and user as parameters,
            // because parameters are kept in the coroutine's frame. Captures would live in the
            // temporary lambda object, which is gone once this return statement ends, while the
            // coroutine may still be suspended.
            return [](QPointer<AccountSession> account, QString user) -> QCoro::Task<TasksEventSocket::Request> {
                if (account.isNull()) {
                    throw CancellationError();
                }
                const AccountSession::WebSocketRequest request = co_await account->tasksEventsRequest(user);
                co_return TasksEventSocket::Request{request.url, request.headers, request.timeout};
            }(account_, std::move(owner));
        };
    }
    debounce_ = new QTimer(this);
    // Each start() restarts the 500 ms, so a burst of changes leads to one upload: calls at 0, 300
    // and 600 ms fire the timer once, at about 1100 ms.
    debounce_->setSingleShot(true);
    debounce_->setInterval(500);
    connect(debounce_, &QTimer::timeout, this, [this] {
        if (!saveTask_) {
            return;
        }
        launch(runUpload(saveTask_->token()), [](std::exception_ptr error) { logFailure("upload", error); });
    });
    if (!account_.isNull()) {
        // The session publishes its state now and on every change; the store follows each.
        accountObserver_ = connect(account_.data(), &AccountSession::isSignedInChanged, this, &TasksStore::reload,
                                   Qt::QueuedConnection);
    }
    // The first load waits for the event loop, so right after construction owner() is still empty
    // and the board is blank. Whoever creates the store can connect to its signals before the
    // first ones are sent.
    QMetaObject::invokeMethod(this, &TasksStore::reload, Qt::QueuedConnection);
    if (monitor_) {
        // The monitor is shared and may outlive the store, so its callback holds a guarded pointer
        // instead of `this`.
        const QPointer<TasksStore> self(this);
        monitor_->start([self] {
            if (!self.isNull()) {
                self->scheduleUpload();
            }
        });
    }
}

// Cancels the tokens held by the coroutines this store launched. The timer needs no handling here,
// being a child object that QObject deletes.
TasksStore::~TasksStore() {
    stopEventStream();
    if (saveTask_) {
        saveTask_->cancel();
    }
    cancelRetry();
}

// ---- Published state ----

void TasksStore::setUploading(bool value) {
    // The setters here store the value before they emit, so a slot that reads the store sees the
    // new value, and they stay silent when nothing changed.
    if (uploading_ != value) {
        uploading_ = value;
        Q_EMIT uploadingChanged(value);
    }
}

void TasksStore::setRefreshing(bool value) {
    if (refreshing_ != value) {
        refreshing_ = value;
        Q_EMIT refreshingChanged(value);
    }
}

void TasksStore::setMessage(std::optional<LocalizedText> value) {
    if (message_ != value) {
        message_ = std::move(value);
        Q_EMIT messageChanged();
    }
}

void TasksStore::setUpdatesAvailable(bool value) {
    if (updatesAvailable_ != value) {
        updatesAvailable_ = value;
        Q_EMIT updatesAvailableChanged(value);
    }
}

std::optional<QString> TasksStore::accountUser() const {
    if (account_.isNull()) {
        return std::nullopt;
    }
    return account_->currentUserID();
}

// With a transport supplied by the caller there is no session to compare with, so every owner
// matches. Otherwise a signed-out session matches nobody.
bool TasksStore::accountMatches(const QString& owner) const {
    if (!usesAccountSession_) {
        return true;
    }
    const std::optional<QString> user = accountUser();
    return user && *user == owner;
}

// The owner alone is not enough: after switching from A to B and back to A the name matches again,
// but the generation has gone from 1 to 3, so work begun under the first A is still refused.
bool TasksStore::stillServes(const QString& owner, int generation) const {
    return owner_ && *owner_ == owner && generation_ == generation;
}

// ---- Loading and saving ----

QString TasksStore::directory() const {
    return directory_.isEmpty() ? dataPath(u"Tasks") : directory_;
}

QString TasksStore::snapshotPath() const {
    if (!owner_) {
        return {};
    }
    // The session's environment takes precedence over the configured name, which counts only when
    // there is no account. Environment "production" and owner "u_1" give "production-u_1.json".
    const QString environment = account_.isNull() ? environmentName_ : account_->environment().name;
    if (!isPlainFileName(environment) || !isPlainFileName(*owner_)) {
        return {};
    }
    const QString folder = QDir::cleanPath(QDir(directory()).absolutePath());
    const QString path =
        QDir::cleanPath(folder + QLatin1Char('/') + environment + QLatin1Char('-') + *owner_ + QStringLiteral(".json"));
    // A second check on the finished path: it is used only if it lies directly in the tasks
    // folder. Callers have to treat an empty result as "no file".
    return QFileInfo(path).path() == folder ? path : QString();
}

// For an unchanged owner the file is not read again, so what is in memory stays. When nobody is
// signed in at the start, both sides are empty and startOwner() is not called.
void TasksStore::reload() {
    const std::optional<QString> next = ownerProvider_();
    if (next != owner_) {
        startOwner(next);
        return;
    }
    updateEventStream();
    // scheduleUpload() cancels the token that a running upload holds, so an upload in progress is
    // left to finish here.
    if (!uploading_ && usesAccountSession_ && accountUser() == owner_) {
        scheduleUpload();
    }
}

// Old work is cancelled and the timer stopped before any state changes, so that nothing begun for
// the previous owner is launched against the new board.
void TasksStore::startOwner(const std::optional<QString>& next) {
    stopEventStream();
    if (saveTask_) {
        saveTask_->cancel();
    }
    debounce_->stop();
    if (retryTask_) {
        retryTask_->cancel();
    }
    // From here on stillServes() is false for everything that started earlier, even if `next` is
    // the same owner.
    ++generation_;
    // `next` can be a reference to owner_ itself, as when setAsideUnreadable() calls this, so
    // owner_ must not be cleared before this assignment.
    owner_ = next;
    setUploading(false);
    setRefreshing(false);
    pulling_ = false;
    uploadedChanges_ = false;
    retryCount_ = 0;
    importedProjectIDs_.clear();
    state_ = TasksSnapshot::empty();
    setMessage(std::nullopt);
    setUpdatesAvailable(false);
    setStorageNotice(std::nullopt);
    setAsideCopy_.reset();
    storageReadable_ = true;
    saveFailure_.reset();
    // Sent before the file is read: listeners find the new owner with an empty board, and the
    // loaded records are announced by publish() further down.
    Q_EMIT ownerChanged();
    if (owner_) {
        const QString path = snapshotPath();
        if (path.isEmpty()) {
            // A name that may not become a path: nothing is read, and saving fails.
            qCWarning(lcTasksStore) << "the account cannot name a tasks file; nothing is read";
        } else {
            try {
                LoadedStore<TasksSnapshot> loaded = loadStoreFile<TasksSnapshot>(
                    path, kMaxSnapshotBytes,
                    [](const QByteArray& bytes) { return TasksSnapshot::fromJson(json::parse(bytes)); },
                    TasksSnapshot::empty());
                state_ = std::move(loaded.value);
                if (loaded.setAside) {
                    // The board starts from the service's copy; what was not uploaded yet is
                    // only in the copy, which the page offers to show.
                    qCWarning(lcTasksStore).noquote()
                        << "damaged saved tasks set aside as" << *loaded.setAside;
                    setAsideCopy_ = loaded.setAside;
                    setStorageNotice(tasks_texts::setAside(*loaded.setAside));
                }
            } catch (const std::exception& error) {
                // Not readable at all, or not movable: nothing is written over it.
                qCWarning(lcTasksStore) << "the saved tasks could not be read:" << error.what();
                state_ = TasksSnapshot::empty();
                storageReadable_ = false;
                setMessage(tasks_texts::readFailed());
                // Only the program's own Error type can be put into the app's language; any other
                // exception is shown with its raw text.
                const auto* failure = dynamic_cast<const Error*>(&error);
                setStorageNotice(tasks_texts::unreadable(
                    failure ? fileErrorText(*failure)
                            : LocalizedText::verbatim(QString::fromUtf8(error.what()))));
                // Returning here skips the first upload and the start of the event stream for a
                // board whose file could not be read.
                publish();
                return;
            }
        }
    }
    // A snapshot that already carries the service's copies keeps them; they are derived only when
    // absent.
    if (!state_.cloud) {
        buildCloudCopies();
    }
    publish();
    scheduleUpload();
    updateEventStream();
}

void TasksStore::setStorageNotice(std::optional<LocalizedText> notice) {
    if (storageNotice_ != notice) {
        storageNotice_ = std::move(notice);
        Q_EMIT storageNoticeChanged();
    }
}

void TasksStore::dismissStorageNotice() {
    setStorageNotice(std::nullopt);
}

void TasksStore::setAsideUnreadable() {
    // Does nothing while the file is readable, so a healthy snapshot is never moved away.
    if (storageReadable_ || !owner_) {
        return;
    }
    QString copy;
    try {
        copy = setAsideDamaged(snapshotPath());
    } catch (const FileError& error) {
        // The file could not be moved, so the store stays in its unreadable state with a new
        // notice, and the call can be made again.
        setStorageNotice(fileErrorText(error));
        return;
    }
    qCWarning(lcTasksStore).noquote() << "unreadable saved tasks set aside as" << copy;
    // Loaded again from nothing, as at a change of owner: the service's copy comes with the pull.
    startOwner(owner_);
    // startOwner() clears both the copy's name and the notice, so they can only be set after it
    // returns.
    setAsideCopy_ = copy;
    setStorageNotice(tasks_texts::setAside(copy));
}

// Works out the service's side of the board from records that already have the local changes
// folded in, by putting back each pending operation's base. With an operation based on version 5,
// a record at version 5 is replaced by that base, while a record at version 7 is newer than the
// base and stays. A key with no record gets one only if the base version is zero or more.
void TasksStore::buildCloudCopies() {
    TasksRecordMap cloud = state_.records;
    for (const TasksOperation& operation : state_.pending) {
        const QString key = operation.key();
        const auto found = cloud.find(key);
        if ((found == cloud.end() && operation.base_version >= 0) ||
            (found != cloud.end() && found->second.version <= operation.base_version)) {
            cloud[key] = TasksRecord{0, operation.kind, operation.id, operation.base_version, operation.base};
        }
    }
    state_.cloud = std::move(cloud);
}

void TasksStore::save() {
    if (!owner_) {
        throw AccountAPIError(QStringLiteral("unauthorized"));
    }
    const QString path = snapshotPath();
    if (path.isEmpty()) {
        throw AccountAPIError(QStringLiteral("storage_unavailable"));
    }
    // The folder has to exist before the file can be written in it, as on the first save.
    ensureFolder(directory(), kPrivateFolderMode);
    AtomicFile::write(path, writeTasksSnapshot(state_), AtomicFile::kOwnerOnly);
    // Reached only when the write did not throw, so an earlier failure stays on show until a save
    // really succeeds.
    saveFailure_.reset();
}

void TasksStore::reportSaveFailure(std::exception_ptr error) {
    // The log keeps the failure's English words; the page says them in the app's language.
    QString logged;
    LocalizedText words;
    try {
        std::rethrow_exception(error);
    } catch (const AccountAPIError& failure) {
        // No owner, or a name that may not become a path: nothing in the folder is the cause.
        qCWarning(lcTasksStore) << "the tasks could not be saved:" << failure.code();
        // The early return skips the errno lookup below, since this failure did not come from the
        // file system.
        saveFailure_ = WriteFailureCause::other;
        setMessage(tasks_texts::saveFailed());
        return;
    } catch (const Error& failure) {
        logged = failure.message();
        words = fileErrorText(failure);
    } catch (const std::exception& failure) {
        logged = QString::fromUtf8(failure.what());
        words = LocalizedText::verbatim(logged);
    } catch (...) {
    }
    qCWarning(lcTasksStore) << "the tasks could not be saved:" << logged;
    // The cause is worked out from the error's errno together with the folder, so it is found even
    // for an exception type that gave no words above.
    const WriteFailureCause cause = writeFailureCause(failureErrno(error), directory());
    saveFailure_ = cause;
    setMessage(tasks_texts::saveFailed(cause, directory(), words));
}

// The caller changes state_ first and passes the copy it took beforehand. If the save fails, that
// copy is put back, so memory does not run ahead of the file; false tells the caller that its
// change is gone. Listeners are notified in both cases.
bool TasksStore::persist(const TasksSnapshot& previous) {
    try {
        save();
    } catch (const std::exception&) {
        // Restored before the failure is reported, because setting the message emits a signal
        // whose slots may read the board.
        state_ = previous;
        reportSaveFailure(std::current_exception());
        publish();
        return false;
    }
    publish();
    return true;
}

// ---- Scheduling and streaming ----

void TasksStore::scheduleUpload() {
    if (!automaticUpload_ || !owner_) {
        return;
    }
    // An upload still running with the previous token is cancelled too, and the new source belongs
    // to the run that the timer will start.
    if (saveTask_) {
        saveTask_->cancel();
    }
    saveTask_.emplace();
    debounce_->start();
}

// Coming to the front also asks for an upload, whereas setActive() stores the flag and nothing
// more.
void TasksStore::setSceneActive(bool active) {
    if (active) {
        scheduleUpload();
    }
    active_ = active;
    updateEventStream();
}

// Can be called at any time: it starts the stream, keeps a running one or stops it, as the
// conditions demand. setVisible() and setActive() only store their flags, so this must be called
// after them for the stream to follow.
void TasksStore::updateEventStream() {
    const bool mayRun = visible_ && active_ && owner_ && accountMatches(*owner_);
    if (!mayRun) {
        stopEventStream();
        return;
    }
    if (eventTask_) {
        return;
    }
    // Set before the launch because the coroutine takes its token from it; its presence is also
    // what prevents a second stream.
    eventTask_.emplace();
    launch(runEventStream(*owner_, generation_, eventTask_->token()),
           [](std::exception_ptr error) { logFailure("task events", error); });
}

void TasksStore::stopEventStream() {
    if (eventTask_) {
        // The token is cancelled before the socket is closed, so whatever the closing sets off
        // already finds the stream cancelled.
        eventTask_->cancel();
        eventTask_.reset();
    }
    if (socket_) {
        socket_->close();
        socket_.reset();
    }
}

void TasksStore::cancelRetry() {
    if (retryTask_) {
        retryTask_->cancel();
        retryTask_.reset();
    }
}

// ---- Transport ----

QCoro::Task<nlohmann::json> TasksStore::accountTransport(QString path, std::optional<nlohmann::json> body,
                                                     QList<AccountQueryItem> query, QString owner) {
    // The session may be destroyed while the request is awaited, so it is held by a guarded
    // pointer and checked again afterwards.
    const QPointer<AccountSession> account = account_;
    if (account.isNull() || !account->isOwnedBy(owner)) {
        throw CancellationError();
    }
    const QUuid revision = account->revision();
    // True only while the session is the one the request began with. Signing out and in again as
    // the same user is caught by the revision, provided that it changed.
    const auto same = [&account, &revision, &owner] {
        return !account.isNull() && account->revision() == revision && account->isSignedIn() && account->record() &&
               account->record()->tokens.user.id == owner;
    };
    nlohmann::json data;
    std::exception_ptr failure;
    try {
        // The session signs the user out itself on "unauthorized" and "refresh_reused".
        data = co_await account->authorizedRequest(std::move(path), std::move(body), std::move(query), false);
    } catch (...) {
        // The error is kept rather than thrown on at once, so that the session can be checked
        // first: a failure that belongs to a replaced session ends as a cancellation, not as an
        // error for the current board.
        failure = std::current_exception();
    }
    if (!same()) {
        throw CancellationError();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return data;
}

// ---- Reading ----

std::optional<TasksRecord> TasksStore::record(const QString& kind, const QString& id) const {
    // A record without data is returned as well, unlike in records(), which leaves such records
    // out.
    const auto found = state_.records.find(TasksRecord::recordKey(kind, id));
    if (found == state_.records.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<TasksRecord> TasksStore::records(const QString& kind) const {
    std::vector<TasksRecord> found;
    for (const auto& [key, record] : state_.records) {
        if (record.kind == kind && record.data) {
            found.push_back(record);
        }
    }
    return found;
}

std::vector<TasksRecord> TasksStore::tasks() const {
    std::vector<TasksRecord> found = records(QStringLiteral("task"));
    sortTasksRecordsNewestFirst(found);
    return found;
}

bool TasksStore::recordNamesAscending(const TasksRecord& a, const TasksRecord& b) {
    // Built once per thread, since setting up a collator is costly and one object must not be
    // shared between threads without locking. Names that differ only in case compare as equal, so
    // neither sorts before the other.
    static thread_local QCollator collator = [] {
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(a.displayName(), b.displayName()) < 0;
}

int TasksStore::pendingChangeCount() const {
    // Waiting imports count too: two operations and three imports make 5.
    return static_cast<int>(state_.pending.size() + state_.imports.size());
}

// ---- Pending-operation queries ----

bool TasksStore::hasPendingOperation(const QString& key) const {
    return std::any_of(state_.pending.begin(), state_.pending.end(),
                       [&key](const TasksOperation& operation) { return operation.key() == key; });
}

// Searches from the end, so the newest operation for the key wins. The decrement inside the
// condition keeps the unsigned index from wrapping: three entries are visited as 2, 1, 0, and an
// empty list not at all. The index holds only until the pending list changes.
std::optional<std::size_t> TasksStore::lastOperationIndex(const QString& key) const {
    for (std::size_t i = state_.pending.size(); i-- > 0;) {
        if (state_.pending[i].key() == key) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> TasksStore::lastUnattemptedOperationIndex(const QString& key) const {
    for (std::size_t i = state_.pending.size(); i-- > 0;) {
        // Operations already marked as attempted are passed over, even if they are newer than the
        // one found.
        if (state_.pending[i].key() == key && !state_.pending[i].attempted) {
            return i;
        }
    }
    return std::nullopt;
}

bool TasksStore::isFailedOperation(const TasksOperation& operation, const QString& key) const {
    // Errors are filed under the operation's own id, so one failed operation does not mark others
    // with the same key.
    return operation.key() == key && state_.errors.count(operation.op_id) > 0;
}

bool TasksStore::hasLiveStatusOperation(const QString& id) const {
    // One operation that does not delete is enough, even if a later one deletes the same status.
    return std::any_of(state_.pending.begin(), state_.pending.end(), [&id](const TasksOperation& operation) {
        return operation.kind == QStringLiteral("status") && operation.id == id && !operation.deleted;
    });
}

bool TasksStore::hasPendingNonDeletingOperation(
    const std::vector<std::pair<QString, std::optional<QString>>>& pairs) const {
    for (const auto& [kind, id] : pairs) {
        // A pair without an id refers to nothing and is skipped; an empty list gives false.
        if (!id) {
            continue;
        }
        for (const TasksOperation& operation : state_.pending) {
            if (operation.kind == kind && operation.id == *id && !operation.deleted) {
                return true;
            }
        }
    }
    return false;
}

// Follows pending deletions to the status that takes over. If "a" is deleted in favour of "b" and
// "b" in favour of "c", the answer for "a" is "c". A deletion that names no successor gives none,
// and an id without pending operations comes back unchanged, with no check that such a record
// exists.
std::optional<QString> TasksStore::resolvedStatusID(const std::optional<QString>& id) const {
    if (!id) {
        return std::nullopt;
    }
    QString current = *id;
    QSet<QString> visited;
    for (;;) {
        // Deletions that point at each other would loop forever; with "a" to "b" and "b" to "a",
        // the walk returns to "a" and stops there.
        if (visited.contains(current)) {
            return current;
        }
        visited.insert(current);
        const TasksOperation* newest = nullptr;
        for (const TasksOperation& operation : state_.pending) {
            if (operation.kind == QStringLiteral("status") && operation.id == current) {
                // There is no break, so the last match in the list, the newest operation, decides
                // whether the status counts as deleted.
                newest = &operation;
            }
        }
        if (newest == nullptr || !newest->deleted) {
            return current;
        }
        if (!newest->migration_status_id) {
            return std::nullopt;
        }
        current = *newest->migration_status_id;
    }
}

bool TasksStore::isBlocked(const TasksOperation& operation) const {
    // Either an unresolved conflict or a recorded error is enough to block an operation.
    return state_.conflicts.count(operation.op_id) > 0 || state_.errors.count(operation.op_id) > 0;
}

}  // namespace brimvale
