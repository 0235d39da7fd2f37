#pragma once

#include "account/api/account_api.h"
#include "core/cancellation_token.h"
#include "foundation/localization/localized_text.h"
#include "platform/files/write_failure_cause.h"
#include "tasks/store/tasks_clock.h"
#include "tasks/store/tasks_event_socket.h"
#include "tasks/store/tasks_snapshot.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

namespace brimvale {

class AccountSession;
class NetworkPathMonitor;

// One repository of a connected computer, as far as imports read it.
struct TasksRepository {
    QString id;
    QString name;
};

// The tasks board of the signed-in account on this device: the service's records with the
// pending local changes folded in, saved whole after every change to one file per environment
// and owner, pushed to and pulled from the service, and told of changes elsewhere by the live
// events socket. Lives on the main thread; its asynchronous work runs there as coroutines that
// check, after every await, that the store still serves the owner and generation they began
// with. Every local change goes through edit().
class TasksStore : public QObject {
    Q_OBJECT

public:
    // Sends one tasks request for `owner`; returns the reply's "data", already decoded (the
    // account client parses the envelope once; handing bytes on would parse every page twice).
    using Transport = std::function<QCoro::Task<nlohmann::json>(QString path, std::optional<nlohmann::json> body,
                                                            QList<AccountQueryItem> query, QString owner)>;
    using OwnerProvider = std::function<std::optional<QString>()>;
    using EventsRequestProvider = std::function<QCoro::Task<TasksEventSocket::Request>(QString owner)>;

    struct Dependencies {
        // The session the store follows; may be null when an owner provider and a transport are
        // given (then the store never checks a session).
        AccountSession* account = nullptr;
        // The tasks folder; empty means dataPath("Tasks").
        QString directory;
        // Used in file names when there is no account.
        QString environmentName = QStringLiteral("production");
        OwnerProvider ownerProvider;  // empty: the account's signed-in user
        Transport transport;          // empty: the account's authorised requests
        std::shared_ptr<NetworkPathMonitor> monitor;  // null: the network is not watched
        bool automaticUpload = true;
        std::shared_ptr<TasksClock> clock;            // null: the system's
        TasksEventSocketFactory eventSockets;         // empty: QWebSocket on the network thread
        EventsRequestProvider eventsRequest;          // empty: the account's
    };

    static constexpr int kBatchLimit = 30;
    static constexpr qsizetype kBatchBytes = 220'000;
    static constexpr qsizetype kLoneOperationBytes = 262'144;
    static constexpr int kImportBatchLimit = 50;

    // The application's store: the shared session, the default folder, the network watched,
    // uploads automatic.
    static TasksStore& shared();

    explicit TasksStore(Dependencies dependencies, QObject* parent = nullptr);
    ~TasksStore() override;

    // ---- Published state ----
    const TasksSnapshot& state() const { return state_; }
    const std::optional<QString>& owner() const { return owner_; }
    bool uploading() const { return uploading_; }
    bool refreshing() const { return refreshing_; }
    // Whether the service took a change of this board from this computer since the board was
    // opened; a refresh alone uploads nothing.
    bool uploadedChanges() const { return uploadedChanges_; }
    // In the app language of the moment it is read.
    std::optional<QString> message() const {
        return message_ ? std::optional(message_->text()) : std::nullopt;
    }
    // The same in English, whatever the app language, for telling messages apart by their words.
    std::optional<QString> messageInEnglish() const {
        return message_ ? std::optional(message_->english()) : std::nullopt;
    }
    bool updatesAvailable() const { return updatesAvailable_; }
    bool storageReadable() const { return storageReadable_; }
    // Why the last save of the board on this computer failed; none once a save succeeds.
    const std::optional<WriteFailureCause>& saveFailure() const { return saveFailure_; }
    // What the page says once about the saved file: that it was set aside (naming the copy), or
    // that it could not be read at all. None once dismissed.
    std::optional<QString> storageNotice() const {
        return storageNotice_ ? std::optional(storageNotice_->text()) : std::nullopt;
    }
    void dismissStorageNotice();
    // The copy of a damaged snapshot this owner's load set aside; the only place of changes that
    // were not uploaded yet.
    const std::optional<QString>& setAsideCopy() const { return setAsideCopy_; }
    int generation() const { return generation_; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool active() const { return active_; }
    void setActive(bool active) { active_ = active; }
    int retryCount() const { return retryCount_; }
    bool eventStreamRunning() const { return eventTask_.has_value(); }
    const std::map<QString, QString>& importedProjectIDs() const { return importedProjectIDs_; }

    // ---- Loading and saving ----
    void reload();
    // The owner's file; empty without an owner, or when the environment or owner is not 1 to 128
    // ASCII letters, digits, "-" or "_".
    QString snapshotPath() const;
    QString directory() const;
    // Throws AccountAPIError "unauthorized" without an owner, "storage_unavailable" for a name
    // that may not be used, FileError when the folder or file cannot be written.
    void save();
    bool persist(const TasksSnapshot& previous);
    // While the owner's file cannot be read: moves it aside and starts again from the service's
    // copy, as a damaged file is at load.
    void setAsideUnreadable();

    // ---- Scheduling and streaming ----
    void scheduleUpload();
    void updateEventStream();
    void stopEventStream();
    // The page became active or inactive.
    void setSceneActive(bool active);

    // ---- Reading ----
    std::optional<TasksRecord> record(const QString& kind, const QString& id) const;
    std::vector<TasksRecord> records(const QString& kind) const;
    std::vector<TasksRecord> tasks() const;
    static bool recordNamesAscending(const TasksRecord& a, const TasksRecord& b);
    int pendingChangeCount() const;
    bool isCompleted(const TasksRecord& task) const;
    QString existingProjectID(const QString& projectID) const;
    QString projectIDForNewTask(const QString& requested) const;

    // ---- Pending-operation queries ----
    bool hasPendingOperation(const QString& key) const;
    std::optional<std::size_t> lastOperationIndex(const QString& key) const;
    std::optional<std::size_t> lastUnattemptedOperationIndex(const QString& key) const;
    bool isFailedOperation(const TasksOperation& operation, const QString& key) const;
    bool hasLiveStatusOperation(const QString& id) const;
    bool hasPendingNonDeletingOperation(const std::vector<std::pair<QString, std::optional<QString>>>& pairs) const;
    std::optional<QString> resolvedStatusID(const std::optional<QString>& id) const;
    bool isBlocked(const TasksOperation& operation) const;

    // ---- Folding (applying operations) ----
    void applyPendingOperations();
    void acceptCloudRecord(const TasksRecord& record);
    void suppressImports(const QString& deletedProjectID);

    // ---- Reference bookkeeping ----
    void rewriteOperationReference(std::optional<std::size_t> owner, std::size_t target, const QString& field,
                                   const std::optional<TasksValue>& before, const TasksValue& after);
    void rewriteRecordReference(std::optional<std::size_t> owner, const TasksRecord& record, const QString& field,
                                const TasksValue& after);
    void pruneReferenceViews();
    void revertReferenceRewrites(const std::vector<TasksReferenceRewrite>& rewrites);
    void restoreTaskReferences(const QString& kind, const QString& id);

    // ---- Local edits ----
    bool edit(const QString& kind, const QString& id, TasksFields fields, bool deleted = false,
              std::optional<QString> migrationStatusID = std::nullopt, bool remembersProject = false);
    std::optional<QString> createTask(const QString& title, const QString& projectID, const QString& statusID,
                                      const QString& priority, const QString& notes, bool remembersProject);
    bool saveNamedRecord(const QString& kind, const QString& name, const std::optional<QString>& id,
                         TasksFields fields);
    void moveTask(const TasksRecord& task, const QString& statusID);
    void toggleCompletion(const TasksRecord& task);

    // ---- Conflicts ----
    void resolveConflict(const QString& opID, bool useCloud);
    void rebasePendingStatusFlags(const TasksOperation& applied, const TasksRecord& record);

    // ---- Imports ----
    void importRepositories(const std::vector<TasksRepository>& repositories, const QString& deviceID,
                            const QString& owner);
    std::optional<QString> importProjectID(const TasksImportSource& source) const;
    static QString sourceKey(const QString& deviceID, const QString& repositoryID);

    // ---- Network ----
    QCoro::Task<> upload();
    QCoro::Task<> refresh();

Q_SIGNALS:
    void stateChanged();
    void ownerChanged();
    void uploadingChanged(bool value);
    void refreshingChanged(bool value);
    void messageChanged();
    void updatesAvailableChanged(bool value);
    void storageNoticeChanged();

private:
    friend class TasksStoreTestAccess;

    void setUploading(bool value);
    void setRefreshing(bool value);
    void setMessage(std::optional<LocalizedText> value);
    void setUpdatesAvailable(bool value);
    void setStorageNotice(std::optional<LocalizedText> notice);
    // A save of the board failed with `error`: the message names the cause, and the header says so.
    void reportSaveFailure(std::exception_ptr error);
    // Everything of the board begins again for `next` (none: signed out), its file read anew.
    void startOwner(const std::optional<QString>& next);
    void publish() { Q_EMIT stateChanged(); }
    std::optional<QString> accountUser() const;
    bool accountMatches(const QString& owner) const;
    void buildCloudCopies();
    QCoro::Task<nlohmann::json> accountTransport(QString path, std::optional<nlohmann::json> body,
                                             QList<AccountQueryItem> query, QString owner);
    void carryReferenceViews(std::size_t index, const QSet<QString>& changedFields, const TasksFields& data);
    void applyDeleteEffects(const QString& kind, const QString& id, const std::optional<QString>& migration);
    void cancelRetry();
    void scheduleRetry();
    void rebaseNextOperation(const TasksOperation& applied, const TasksRecord& record);
    bool carriesFlagForDeletedStatus(const TasksOperation& other, const TasksOperation& deleting) const;
    bool statusFlag(const QString& flag, const TasksOperation& setBy, const TasksOperation& wasSetOn) const;
    std::vector<std::size_t> chooseBatch(bool& tooLarge) const;
    QCoro::Task<> sendImports(QString owner, int generation, CancellationToken token);
    std::vector<std::size_t> chooseImportBatch() const;
    QCoro::Task<> runUpload(CancellationToken token);
    QCoro::Task<> runRefresh(CancellationToken token);
    QCoro::Task<bool> pullLoop(QString owner, int generation, CancellationToken token);
    QCoro::Task<> runEventStream(QString owner, int generation, CancellationToken token);
    void failUpload(std::exception_ptr error, const QString& owner, int generation, const CancellationToken& token);
    bool stillServes(const QString& owner, int generation) const;

    QPointer<AccountSession> account_;
    QString directory_;
    QString environmentName_;
    OwnerProvider ownerProvider_;
    Transport transport_;
    std::shared_ptr<NetworkPathMonitor> monitor_;
    bool automaticUpload_;
    bool usesAccountSession_;
    std::shared_ptr<TasksClock> clock_;
    TasksEventSocketFactory eventSockets_;
    EventsRequestProvider eventsRequest_;

    TasksSnapshot state_ = TasksSnapshot::empty();
    std::optional<QString> owner_;
    bool uploading_ = false;
    bool refreshing_ = false;
    bool uploadedChanges_ = false;
    std::optional<LocalizedText> message_;
    std::optional<LocalizedText> storageNotice_;
    std::optional<QString> setAsideCopy_;
    bool updatesAvailable_ = false;
    int generation_ = 0;
    bool pulling_ = false;
    int retryCount_ = 0;
    std::optional<CancellationSource> retryTask_;
    std::optional<CancellationSource> saveTask_;
    std::optional<CancellationSource> eventTask_;
    std::unique_ptr<TasksEventSocket> socket_;
    QTimer* debounce_ = nullptr;
    bool visible_ = false;
    bool active_ = true;
    bool storageReadable_ = true;
    std::optional<WriteFailureCause> saveFailure_;
    std::map<QString, QString> importedProjectIDs_;
    QMetaObject::Connection accountObserver_;
};

}  // namespace brimvale
