// The Git repositories of a connected computer, turned into projects of the board.
#include "account/api/account_api_error.h"
#include "core/error.h"
#include "core/json.h"
#include "core/json_reader.h"
#include "platform/crypto/sha256.h"
#include "tasks/store/tasks_operation_log.h"
#include "tasks/store/tasks_store.h"
#include "tasks/store/tasks_store_texts.h"

#include <QRegularExpression>
#include <QUuid>

#include <algorithm>

namespace brimvale {
namespace {

// Counted in UTF-16 units. A repository with a longer name is skipped, not given a shortened one.
constexpr qsizetype kNameLimit = 120;

// A device id names an import source only in the two forms devices are known by: the account's
// 64-hex device id, or a UUID.
bool isImportDeviceID(const QString& id) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    // fromString gives the null UUID for text it cannot parse, so the all-zero UUID is refused
    // along with malformed text.
    return hex.match(id).hasMatch() || !QUuid::fromString(id).isNull();
}

}  // namespace

// The same repository on the same device gives the same key, which is how a repeated list is
// recognised; on a second device it gets another key and becomes a source of its own.
QString TasksStore::sourceKey(const QString& deviceID, const QString& repositoryID) {
    return Sha256::hexDigest((deviceID + QLatin1Char(':') + repositoryID).toUtf8());
}

// Adds a source record and a queue entry for each repository not seen before, linked to a project
// of the same name or to a new one. The reload comes first so that the owner check and the lookups
// work on the current account's board; a list fetched for another owner is dropped. The service
// hears of the result later, through sendImports.
void TasksStore::importRepositories(const std::vector<TasksRepository>& repositories, const QString& deviceID,
                                    const QString& owner) {
    reload();
    if (!owner_ || *owner_ != owner || !storageReadable_ || !isImportDeviceID(deviceID)) {
        return;
    }
    const TasksSnapshot previous = state_;
    for (const TasksRepository& repository : repositories) {
        const QString name = repository.name.trimmed();
        if (name.isEmpty() || name.size() > kNameLimit) {
            continue;
        }
        const QString key = sourceKey(deviceID, repository.id);
        if (state_.suppressedImports && state_.suppressedImports->contains(key)) {
            continue;
        }
        // Read again for each repository, because earlier ones in this list may have added
        // records: a repository listed twice is caught here, and two with one name share a
        // project.
        const std::vector<TasksRecord> sources = records(kTasksSourceKind);
        if (std::any_of(sources.begin(), sources.end(),
                        [&key](const TasksRecord& source) { return source.string(QStringLiteral("source_key")) == key; }) ||
            std::any_of(state_.imports.begin(), state_.imports.end(),
                        [&key](const TasksImportSource& source) { return source.source_key == key; })) {
            continue;
        }
        std::vector<TasksRecord> projects = records(kTasksProjectKind);
        std::stable_sort(projects.begin(), projects.end(), &TasksStore::recordNamesAscending);
        const QString lowered = name.toLower();
        const auto match = std::find_if(projects.begin(), projects.end(), [&lowered](const TasksRecord& project) {
            return project.string(QStringLiteral("name")).toLower() == lowered;
        });
        TasksImportSource source{key, name, std::nullopt, std::nullopt};
        if (match != projects.end()) {
            const QString projectID = match->id;
            // The matched project may itself exist only because of an import still waiting. With
            // two repositories named App, the first makes project P and the second finds it; both
            // must be marked provisional so that both are repointed when the service answers.
            const bool provisional =
                std::any_of(state_.imports.begin(), state_.imports.end(), [&projectID](const TasksImportSource& other) {
                    return other.provisional_project_id == projectID;
                });
            if (provisional) {
                source.provisional_project_id = projectID;
            }
            source.project_id = projectID;
        } else {
            const QString projectID = newTasksID();
            // Goes into the visible records alone, with version 0 and no pending operation; the
            // import request carries its name to the service instead.
            state_.records[TasksRecord::recordKey(kTasksProjectKind, projectID)] = TasksRecord{
                0, kTasksProjectKind, projectID, 0,
                TasksFields{{QStringLiteral("id"), TasksValue(projectID)}, {QStringLiteral("name"), TasksValue(name)}}};
            source.provisional_project_id = projectID;
            source.project_id = projectID;
        }
        state_.records[TasksRecord::recordKey(kTasksSourceKind, key)] =
            TasksRecord{0, kTasksSourceKind, key, 0,
                        TasksFields{{QStringLiteral("id"), TasksValue(key)},
                                    {QStringLiteral("source_key"), TasksValue(key)},
                                    {QStringLiteral("name_key"), TasksValue(lowered)},
                                    {QStringLiteral("project_id"), TasksValue(*source.project_id)},
                                    {QStringLiteral("suppressed"), TasksValue(false)}}};
        state_.imports.push_back(std::move(source));
    }
    // Repository lists come with every Git reply that carries them: a list that adds nothing
    // writes nothing.
    if (state_ == previous) {
        return;
    }
    try {
        save();
    } catch (const std::exception&) {
        // Back to the state after the reload, so no project stays on the board that was never
        // saved, and no upload is scheduled for it.
        state_ = previous;
        reportSaveFailure(std::current_exception());
        publish();
        return;
    }
    publish();
    scheduleUpload();
}

// The queue entry is asked first and the local source record last, so an id held by the entry wins
// over the one in the record.
std::optional<QString> TasksStore::importProjectID(const TasksImportSource& source) const {
    if (source.project_id) {
        return source.project_id;
    }
    if (source.provisional_project_id) {
        return source.provisional_project_id;
    }
    for (const TasksRecord& record : records(kTasksSourceKind)) {
        if (record.string(QStringLiteral("source_key")) == source.source_key) {
            return record.string(QStringLiteral("project_id"));
        }
    }
    return std::nullopt;
}

std::vector<std::size_t> TasksStore::chooseImportBatch() const {
    // True while the creation of the project is still queued: base version 0 and not a deletion. A
    // source linked to such a project is held back until that operation has left the queue.
    const auto projectCreationPending = [this](const QString& projectID) {
        return std::any_of(state_.pending.begin(), state_.pending.end(), [&projectID](const TasksOperation& operation) {
            return operation.kind == kTasksProjectKind && operation.id == projectID && operation.base_version == 0 &&
                   !operation.deleted;
        });
    };
    std::vector<std::size_t> batch;
    // The limit counts chosen sources, so those held back do not use up places. The result holds
    // positions in state_.imports and is good only until that list changes.
    for (std::size_t i = 0; i < state_.imports.size() && batch.size() < static_cast<std::size_t>(kImportBatchLimit); ++i) {
        const TasksImportSource& source = state_.imports[i];
        bool selected = false;
        if (source.provisional_project_id) {
            selected = true;
        } else if (source.project_id) {
            selected = !projectCreationPending(*source.project_id);
        } else {
            const std::vector<TasksRecord> sources = records(kTasksSourceKind);
            const auto local = std::find_if(sources.begin(), sources.end(), [&source](const TasksRecord& record) {
                return record.string(QStringLiteral("source_key")) == source.source_key;
            });
            selected = local == sources.end() || !projectCreationPending(local->string(QStringLiteral("project_id")));
        }
        if (selected) {
            batch.push_back(i);
        }
    }
    return batch;
}

// Sends batches until none is ready; each completed round removes the sources it sent. The changes
// to the state come after the round's one wait and after the reply has been checked, so a
// cancelled token or an invalid reply leaves the state untouched.
QCoro::Task<> TasksStore::sendImports(QString owner, int generation, CancellationToken token) {
    const QPointer<TasksStore> self(this);
    for (;;) {
        const std::vector<std::size_t> batch = chooseImportBatch();
        if (batch.empty()) {
            co_return;
        }
        std::vector<TasksImportSource> sent;
        nlohmann::json sources = nlohmann::json::array();
        for (const std::size_t index : batch) {
            // Copied now, since the positions may point at other entries once the wait below has
            // let the list change.
            sent.push_back(state_.imports[index]);
            sources.push_back({{"source_key", sent.back().source_key.toStdString()},
                               {"name", sent.back().name.toStdString()}});
        }
        const Transport transport = transport_;
        // Built before the await: GCC 12 cannot keep an initializer list alive across one.
        nlohmann::json body = nlohmann::json::object();
        body["sources"] = std::move(sources);
        const nlohmann::json data =
            co_await transport(QStringLiteral("v1/tasks/import"), std::move(body), QList<AccountQueryItem>(), owner);
        const TasksImportReply reply = json::read<TasksImportReply>(data, "");
        // The store may be gone or serve another account by now. self is tested first because
        // stillServes is a member call.
        if (self.isNull() || token.isCancelled() || !stillServes(owner, generation)) {
            throw CancellationError();
        }
        const TasksSnapshot previous = state_;
        QSet<QString> sentKeys;
        for (const TasksImportSource& source : sent) {
            sentKeys.insert(source.source_key);
        }
        std::vector<TasksRecord> sourceChanges;
        QSet<QString> answeredKeys;
        for (const TasksRecord& change : reply.changes) {
            if (change.kind == kTasksSourceKind) {
                sourceChanges.push_back(change);
                answeredKeys.insert(change.string(QStringLiteral("source_key")));
            }
        }
        // Every source sent must be answered: with k1 and k2 sent and only k1 answered, the whole
        // reply is refused. Extra sources in it are accepted.
        if (!answeredKeys.contains(sentKeys)) {
            throw AccountAPIError(QStringLiteral("invalid_response"));
        }
        std::map<QString, QString> mapped;
        for (const TasksRecord& change : sourceChanges) {
            const QString key = change.string(QStringLiteral("source_key"));
            std::optional<TasksRecord> localSource;
            for (const TasksRecord& record : records(kTasksSourceKind)) {
                if (record.string(QStringLiteral("source_key")) == key) {
                    localSource = record;
                    break;
                }
            }
            const auto entry = std::find_if(state_.imports.begin(), state_.imports.end(),
                                            [&key](const TasksImportSource& source) { return source.source_key == key; });
            // Sources can share a provisional project. The first one handled clears the mark on
            // all of them, so the others skip this block and the remapping runs once per project.
            if (entry != state_.imports.end() && entry->provisional_project_id) {
                const QString provisional = *entry->provisional_project_id;
                const QString changeProject = change.string(QStringLiteral("project_id"));
                std::optional<TasksRecord> serviceProject;
                for (const TasksRecord& record : reply.changes) {
                    if (record.kind == kTasksProjectKind && record.id == changeProject) {
                        serviceProject = record;
                        break;
                    }
                }
                // No usable project: the reply lacks it, the source is suppressed, or the project
                // is deleted. Tasks then get a null project and mapped holds an empty string.
                // Otherwise, with P answered as S, references to P in tasks, unattempted
                // operations and imports become S.
                const bool isVoid = !serviceProject || change.boolean(QStringLiteral("suppressed")) || !serviceProject->data;
                const QString target = isVoid ? QString() : changeProject;
                const TasksValue reference = isVoid ? TasksValue() : TasksValue(target);
                mapped[provisional] = target;
                if (state_.lastTaskProjectID == provisional) {
                    state_.lastTaskProjectID = isVoid ? std::nullopt : std::optional<QString>(target);
                }
                for (auto& [recordKey, record] : state_.records) {
                    if (record.kind == QStringLiteral("task") && record.data &&
                        record.field(QStringLiteral("project_id")) &&
                        *record.field(QStringLiteral("project_id")) == TasksValue(provisional)) {
                        (*record.data)[QStringLiteral("project_id")] = reference;
                    }
                }
                for (TasksOperation& operation : state_.pending) {
                    const auto held = operation.patch.find(QStringLiteral("project_id"));
                    // An attempted operation may already have reached the service with this
                    // content, so it is left as it was.
                    if (!operation.attempted && held != operation.patch.end() && held->second == TasksValue(provisional)) {
                        held->second = reference;
                    }
                }
                if (serviceProject) {
                    for (TasksOperation& operation : state_.pending) {
                        if (operation.kind == kTasksProjectKind && operation.id == provisional && !operation.attempted) {
                            // An edit of the provisional project that was waiting for the answer
                            // becomes an edit of the service's project, with that record's version
                            // and data as its base. If the project is void, the service's record
                            // is noted as a conflict of this operation.
                            operation.id = serviceProject->id;
                            operation.base_version = serviceProject->version;
                            operation.base = serviceProject->data;
                            operation.patch[QStringLiteral("id")] = TasksValue(serviceProject->id);
                            if (isVoid) {
                                state_.conflicts[operation.op_id] = *serviceProject;
                            }
                        }
                    }
                }
                // The local project goes away when the service chose another id or none. The test
                // for version 0 keeps a record that came from the service.
                if (target != provisional) {
                    const QString provisionalKey = TasksRecord::recordKey(kTasksProjectKind, provisional);
                    if (const auto found = state_.records.find(provisionalKey);
                        found != state_.records.end() && found->second.version == 0) {
                        state_.records.erase(found);
                    }
                }
                for (TasksImportSource& source : state_.imports) {
                    if (source.provisional_project_id != provisional) {
                        continue;
                    }
                    source.provisional_project_id.reset();
                    source.project_id = isVoid ? std::nullopt : std::optional<QString>(target);
                    const QString sourceRecordKey = TasksRecord::recordKey(kTasksSourceKind, source.source_key);
                    if (const auto found = state_.records.find(sourceRecordKey);
                        found != state_.records.end() && found->second.data) {
                        (*found->second.data)[QStringLiteral("project_id")] = reference;
                    }
                }
            }
            // The service may give the source record another id than the key used locally; keeping
            // both would leave two records for one source_key.
            if (localSource && localSource->id != change.id) {
                state_.records.erase(localSource->key());
            }
        }
        for (const TasksRecord& change : reply.changes) {
            // Runs after the remapping, because accepting a record overwrites the visible one. The
            // pending operations are folded in again below, which brings unsent edits back on top.
            acceptCloudRecord(change);
        }
        // Sources queued while the request was under way are not in sentKeys and wait for the next
        // round.
        std::erase_if(state_.imports,
                      [&sentKeys](const TasksImportSource& source) { return sentKeys.contains(source.source_key); });
        uploadedChanges_ = true;
        applyPendingOperations();
        if (!persist(previous)) {
            throw AccountAPIError(QStringLiteral("storage_unavailable"));
        }
        // Recorded after the save, so a failed one adds no mapping to ids that were not stored.
        for (const auto& [provisional, target] : mapped) {
            importedProjectIDs_[provisional] = target;
        }
    }
}

}  // namespace brimvale
