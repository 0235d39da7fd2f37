// Local changes: every change of the board becomes (or amends) one pending operation.
#include "foundation/localization/localizer.h"
#include "tasks/store/tasks_operation_log.h"
#include "tasks/store/tasks_record_order.h"
#include "tasks/store/tasks_store.h"

#include <QDateTime>

#include <algorithm>

namespace brimvale {
namespace {


// Pairs a field name with its greatest length in UTF-16 code units. The table is applied by field
// name alone, whatever the record's kind, and a length equal to the limit passes.
struct LengthLimit {
    const char* field;
    qsizetype limit;
};
constexpr LengthLimit kLengthLimits[] = {{"title", 500}, {"notes", 20'000}, {"name", 120}};

// An absent field gives nullopt, so a check built on this passes over fields that an edit doesn't
// mention.
std::optional<QString> textField(const TasksFields& fields, const QString& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::nullopt : found->second.string();
}

// "Title must be 500 characters or fewer.": the field's name with a capital, then the limit.
LocalizedText lengthMessage(const QString& field, qsizetype limit) {
    // The cast gives the 64-bit integer that %lld stands for. Fields other than title and notes
    // fall through to the name message, so a new entry in kLengthLimits needs its own branch here.
    const auto count = static_cast<qint64>(limit);
    if (field == QStringLiteral("title")) {
        return LocalizedText::tr("Title must be %lld characters or fewer.", count);
    }
    if (field == QStringLiteral("notes")) {
        return LocalizedText::tr("Notes must be %lld characters or fewer.", count);
    }
    return LocalizedText::tr("Name must be %lld characters or fewer.", count);
}

}  // namespace

// Validates the fields, reduces them to real changes, puts those into one unattempted operation,
// updates the visible record and persists. False means the edit was refused or could not be
// persisted; true also covers an edit that changes nothing. Reloading comes first so that the
// comparison and the snapshot below work on current state.
bool TasksStore::edit(const QString& kind, const QString& id, TasksFields fields, bool deleted,
                      std::optional<QString> migrationStatusID, bool remembersProject) {
    reload();
    if (!owner_) {
        setMessage(LocalizedText::tr("Sign in to manage your tasks."));
        return false;
    }
    if (!storageReadable_) {
        return false;
    }
    const QString projectField = QStringLiteral("project_id");
    if (remembersProject) {
        // The id is translated through existingProjectID before it is compared or stored. A
        // project that no longer exists turns into a null value, so the task is saved without a
        // project instead of pointing at a missing one.
        if (const std::optional<QString> project = textField(fields, projectField)) {
            const QString existing = existingProjectID(*project);
            fields[projectField] = existing.isEmpty() ? TasksValue() : TasksValue(existing);
        }
    }
    for (const LengthLimit& limit : kLengthLimits) {
        const QString field = QString::fromLatin1(limit.field);
        if (const std::optional<QString> text = textField(fields, field); text && text->size() > limit.limit) {
            // QString counts UTF-16 code units, the measure these limits are given in.
            setMessage(lengthMessage(field, limit.limit));
            return false;
        }
    }
    // Checked only if the edit carries a title, which lets moveTask send a status change alone.
    if (const std::optional<QString> title = textField(fields, QStringLiteral("title")); title && title->trimmed().isEmpty()) {
        setMessage(LocalizedText::tr("Enter a task title."));
        return false;
    }
    const QString key = TasksRecord::recordKey(kind, id);
    std::optional<QString> migration = migrationStatusID;
    if (kind == kTasksStatusKind && deleted) {
        migration = resolvedStatusID(migrationStatusID);
    }
    // Taken before state_ is first modified, because persist below is handed this copy as the
    // state before the edit.
    const TasksSnapshot previous = state_;
    // A failed operation for this record causes its whole queue to be folded into one new
    // operation further down. Without a failure, group stays empty and the queue is left in place.
    QSet<QString> failed;
    for (const TasksOperation& operation : state_.pending) {
        if (isFailedOperation(operation, key)) {
            failed.insert(operation.op_id);
        }
    }
    std::optional<TasksRecord> current;
    if (const auto found = state_.records.find(key); found != state_.records.end()) {
        current = found->second;
    }

    // The view is a copy of the visible data that can serve as the new operation's base. A task
    // reference changed by a rewrite is replayed against the rewrites still live in the queue, but
    // only if the field still holds the fully replayed value; otherwise something else has set it
    // since, and that value stands.
    std::optional<TasksFields> view = current ? current->data : std::nullopt;
    if (kind == kTasksTaskKind && view && state_.referenceViews) {
        if (const auto views = state_.referenceViews->find(key); views != state_.referenceViews->end()) {
            const QSet<QString> live = liveRewriteIDs(state_.pending);
            for (const auto& [field, intent] : views->second) {
                const auto held = view->find(field);
                if (held != view->end() && held->second == replayReferenceSteps(intent.value, intent.steps)) {
                    held->second = replayReferenceSteps(intent.value, intent.steps, live);
                }
            }
        }
    }

    TasksFields changes;
    for (const auto& [field, value] : fields) {
        if (recordValueDiffers(field, value, current ? &*current : nullptr)) {
            changes[field] = value;
        }
    }
    // Nothing to queue, so the edit succeeds without touching failed operations, the message or
    // the remembered project. A deletion goes on even without fields, since the deletion itself is
    // the change.
    if (!deleted && changes.empty()) {
        return true;
    }

    std::vector<TasksOperation> group;
    if (!failed.isEmpty()) {
        group = pendingOperations(state_.pending, key);
    }
    // A field set by this edit loses its old intent, because the value now comes from the user and
    // not from a reference rewrite.
    TasksReferenceIntents intents = mergeReferenceIntents(group);
    for (const auto& [field, value] : changes) {
        intents.erase(field);
    }
    TasksFields combined;
    // Patches are merged in queue order and the new changes go last, so the newest value of a
    // field wins. The errors of the replaced operations are erased with them, as their ids no
    // longer exist in the queue.
    if (!group.empty()) {
        for (const TasksOperation& operation : group) {
            for (const auto& [field, value] : operation.patch) {
                combined[field] = value;
            }
        }
        for (const auto& [field, value] : changes) {
            combined[field] = value;
        }
        removePendingOperationsByKey(state_.pending, key);
        for (const TasksOperation& operation : group) {
            state_.errors.erase(operation.op_id);
        }
    } else {
        combined = changes;
    }

    // An operation that has not been attempted can still be amended, while an attempted one is
    // left as it was and a further operation is queued. Amending keeps the first base: title "A"
    // at version 3, changed to "B" and then "C", remains one operation with base "A", version 3
    // and patch "C".
    if (const std::optional<std::size_t> index = lastUnattemptedOperationIndex(key)) {
        TasksOperation& operation = state_.pending[*index];
        if (operation.reference_intents) {
            for (const auto& [field, value] : changes) {
                operation.reference_intents->erase(field);
            }
            if (deleted) {
                operation.reference_intents->erase(QStringLiteral("migration_status_id"));
            }
        }
        for (const auto& [field, value] : combined) {
            operation.patch[field] = value;
        }
        // The latest edit decides, so a normal edit after an unsent deletion clears the deletion
        // mark.
        operation.deleted = deleted;
        operation.migration_status_id = migration;
    } else {
        TasksOperation operation;
        operation.op_id = newTasksID();
        operation.kind = kind;
        operation.id = id;
        // Computed after the group was removed, so this sees only what is still queued for the
        // record, such as an attempted operation.
        const bool pendingForKey = hasPendingOperation(key);
        // A merged group keeps the base of its first operation, the state from which its edits
        // began. A record at version 0 with nothing else queued gets no base, unless it is a
        // built-in status. In the remaining cases the view becomes the base: a record at version 7
        // with no group gives base version 7.
        if (!group.empty() && group.front().base) {
            operation.base = group.front().base;
            operation.base_version = group.front().base_version;
        } else if (current && current->version == 0 && !pendingForKey && !isBuiltInTasksStatusID(id)) {
            operation.base_version = group.empty() ? 0 : group.front().base_version;
        } else {
            operation.base = view;
            operation.base_version = !group.empty() ? group.front().base_version : current ? current->version : 0;
        }
        // A record with a version, a status, or a record with an operation still queued sends just
        // the combined changes. Otherwise the patch has to carry the whole record: createTask, for
        // instance, finds no current record and so queues all eight of its fields.
        if ((current && current->version != 0) || kind == kTasksStatusKind || pendingForKey) {
            operation.patch = combined;
        } else {
            operation.patch = current && current->data ? *current->data : TasksFields{};
            for (const auto& [field, value] : fields) {
                operation.patch[field] = value;
            }
        }
        operation.reference_rewrites = allReferenceRewrites(group);
        operation.reference_intents = intents;
        operation.deleted = deleted;
        operation.migration_status_id = migration;
        state_.pending.push_back(std::move(operation));
    }

    if (kind == kTasksTaskKind) {
        // The dereference relies on the branches above, which have just amended or appended an
        // unattempted operation for this key.
        const std::size_t index = *lastUnattemptedOperationIndex(key);
        if (deleted) {
            if (state_.referenceViews) {
                state_.referenceViews->erase(key);
            }
        } else {
            QSet<QString> changed;
            for (const auto& [field, value] : changes) {
                changed.insert(field);
            }
            // Receives the data from before this edit, because the views describe those values.
            // The visible record is therefore replaced only afterwards.
            carryReferenceViews(index, changed, current && current->data ? *current->data : TasksFields{});
        }
    }

    // A deleted record stays in the map without data, so lookups must test data as well as
    // presence, as isCompleted and existingProjectID do.
    TasksRecord visible = current.value_or(TasksRecord{0, kind, id, 0, std::nullopt});
    if (deleted) {
        visible.data.reset();
    } else {
        TasksFields data = current && current->data ? *current->data : TasksFields{};
        for (const auto& [field, value] : fields) {
            data[field] = value;
        }
        visible.data = std::move(data);
    }
    state_.records[key] = std::move(visible);

    // Runs after the operation is queued, since it looks up the deletion by key as the owner of
    // the rewrites it records.
    if (deleted) {
        applyDeleteEffects(kind, id, migration);
    }
    applyPendingOperations();
    // Set before persisting so that it is stored with the edit. It holds the translated project
    // id, or nothing if the task has no project.
    if (remembersProject) {
        state_.lastTaskProjectID = textField(fields, projectField);
    }
    if (!persist(previous)) {
        return false;
    }
    setMessage(std::nullopt);
    retryCount_ = 0;
    scheduleUpload();
    return true;
}

// Moves what is known about rewritten references of a task into the operation at index, so that
// fields the user didn't touch keep their original value and rewrite steps. Works on project_id,
// status_id and previous_status_id, and finally drops the stored view, as the operation now
// carries it.
void TasksStore::carryReferenceViews(std::size_t index, const QSet<QString>& changedFields, const TasksFields& data) {
    static const QString referenceFields[] = {QStringLiteral("project_id"), QStringLiteral("status_id"),
                                              QStringLiteral("previous_status_id")};
    const QString key = state_.pending[index].key();
    TasksReferenceIntents views;
    if (state_.referenceViews) {
        if (const auto found = state_.referenceViews->find(key); found != state_.referenceViews->end()) {
            views = found->second;
        }
    }
    // Earlier unattempted operations for the same task are newer than the stored view, so they
    // override it in queue order. One that sets a field without an intent removes the view,
    // because its value is a plain one.
    for (std::size_t i = 0; i < index; ++i) {
        const TasksOperation& earlier = state_.pending[i];
        if (earlier.key() != key || earlier.attempted) {
            continue;
        }
        for (const QString& field : referenceFields) {
            if (earlier.patch.count(field) == 0) {
                continue;
            }
            const TasksReferenceIntent* intent = nullptr;
            if (earlier.reference_intents) {
                if (const auto found = earlier.reference_intents->find(field); found != earlier.reference_intents->end()) {
                    intent = &found->second;
                }
            }
            if (intent != nullptr) {
                views[field] = *intent;
            } else {
                views.erase(field);
            }
        }
    }
    TasksOperation& operation = state_.pending[index];
    for (const auto& [field, intent] : views) {
        // A field the user changed, or one the patch already sets, must not be overwritten by an
        // older view.
        if (changedFields.contains(field) || operation.patch.count(field) > 0) {
            continue;
        }
        const auto held = data.find(field);
        // The view applies only while the data still holds the value its steps lead to. If the
        // steps turn "a" into "b" but the task holds "c", the view is stale and is skipped.
        if (held == data.end() || !(held->second == replayReferenceSteps(intent.value, intent.steps))) {
            continue;
        }
        if (!operation.reference_intents) {
            operation.reference_intents.emplace();
        }
        (*operation.reference_intents)[field] = TasksReferenceIntent{false, std::nullopt, intent.value, intent.steps};
        // The value goes into the patch together with its intent, so the two describe the same
        // field.
        operation.patch[field] = held->second;
    }
    if (state_.referenceViews) {
        state_.referenceViews->erase(key);
    }
}

void TasksStore::applyDeleteEffects(const QString& kind, const QString& id, const std::optional<QString>& migration) {
    if (kind == kTasksProjectKind) {
        suppressImports(id);
    }
    const QString key = TasksRecord::recordKey(kind, id);
    const TasksValue idValue(id);
    const TasksValue statusReplacement(migration.value_or(QStringLiteral("todo")));
    if (kind == kTasksStatusKind) {
        const std::optional<std::size_t> owner = lastOperationIndex(key);
        for (std::size_t i = 0; i < state_.pending.size(); ++i) {
            TasksOperation& other = state_.pending[i];
            // Another queued status deletion may send its tasks to the status now being deleted.
            // If A migrates to B and B is then deleted in favour of C, the deletion of A must
            // point to C. The rewrite is recorded before the field is overwritten.
            if (other.kind == kTasksStatusKind && other.deleted && !other.attempted && other.id != id &&
                other.migration_status_id == id) {
                rewriteOperationReference(owner, i, QStringLiteral("migration_status_id"), idValue, statusReplacement);
                state_.pending[i].migration_status_id = migration;
            }
        }
    }
    if (kind != kTasksProjectKind && kind != kTasksStatusKind) {
        return;
    }
    const std::optional<std::size_t> owner = lastOperationIndex(key);
    const QString field = kind == kTasksProjectKind ? QStringLiteral("project_id") : QStringLiteral("status_id");
    const TasksValue replacement = kind == kTasksProjectKind ? TasksValue() : statusReplacement;
    const QString previousField = QStringLiteral("previous_status_id");
    // Holds "task key/field" for references already handled through an operation, so the loop over
    // visible tasks doesn't record them a second time.
    QSet<QString> visited;
    const auto rewriteOperations = [&](const QString& name, const TasksValue& after) {
        for (std::size_t i = 0; i < state_.pending.size(); ++i) {
            const TasksOperation& operation = state_.pending[i];
            if (operation.kind != kTasksTaskKind || operation.attempted) {
                continue;
            }
            bool matches = false;
            std::optional<TasksValue> before;
            // A queued value takes precedence over the visible record. When the patch lacks the
            // field, the visible value decides the match and before stays empty, which tells the
            // rewrite that the patch had no value of its own.
            if (const auto held = operation.patch.find(name); held != operation.patch.end()) {
                matches = held->second == idValue;
                before = held->second;
            } else if (const auto visible = state_.records.find(operation.key()); visible != state_.records.end()) {
                const TasksValue* value = visible->second.field(name);
                matches = value != nullptr && *value == idValue;
            }
            if (!matches) {
                continue;
            }
            rewriteOperationReference(owner, i, name, before, after);
            // Adds the field to the patch if it wasn't there, so the operation uploads the
            // replacement too.
            state_.pending[i].patch[name] = after;
            visited.insert(operation.key() + QLatin1Char('/') + name);
        }
    };
    rewriteOperations(field, replacement);
    // A remembered previous status is cleared rather than migrated, so reopening a task later
    // falls back to the default status.
    if (kind == kTasksStatusKind) {
        rewriteOperations(previousField, TasksValue());
    }
    const QStringList taskFields =
        kind == kTasksStatusKind ? QStringList{field, previousField} : QStringList{field};
    for (const TasksRecord& task : tasks()) {
        for (const QString& name : taskFields) {
            const TasksValue* value = task.field(name);
            if (value == nullptr || !(*value == idValue)) {
                continue;
            }
            const bool previous = name == previousField;
            if (!visited.contains(task.key() + QLatin1Char('/') + name)) {
                rewriteRecordReference(owner, task, name, previous ? TasksValue() : replacement);
            }
            // Cleared in the visible record even if an operation was already rewritten for this
            // field.
            if (previous) {
                (*state_.records[task.key()].data)[previousField] = TasksValue();
            }
        }
    }
}

// Builds a complete record and passes it to edit. Returns the new id, or nullopt if the title is
// blank or edit fails.
std::optional<QString> TasksStore::createTask(const QString& title, const QString& projectID, const QString& statusID,
                                              const QString& priority, const QString& notes, bool remembersProject) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        setMessage(LocalizedText::tr("Enter a task title."));
        return std::nullopt;
    }
    const QString id = newTasksID();
    QString status = statusID;
    if (status.isEmpty()) {
        std::vector<TasksRecord> statuses = records(kTasksStatusKind);
        sortTasksRecordsByOrder(statuses);
        const auto chosen = std::find_if(statuses.begin(), statuses.end(), [](const TasksRecord& record) {
            return record.boolean(QStringLiteral("is_default"));
        });
        status = chosen != statuses.end() ? chosen->id : QStringLiteral("todo");
    }
    const double createdAt = static_cast<double>(clock_->now().toMSecsSinceEpoch());
    TasksFields fields{
        {QStringLiteral("id"), TasksValue(id)},
        {QStringLiteral("title"), TasksValue(trimmed)},
        {QStringLiteral("notes"), TasksValue(notes)},
        {QStringLiteral("project_id"), projectID.isEmpty() ? TasksValue() : TasksValue(projectID)},
        {QStringLiteral("status_id"), TasksValue(status)},
        {QStringLiteral("priority"), priority.isEmpty() ? TasksValue() : TasksValue(priority)},
        {QStringLiteral("created_at"), TasksValue(createdAt)},
        {QStringLiteral("previous_status_id"), TasksValue()},
    };
    if (!edit(kTasksTaskKind, id, std::move(fields), false, std::nullopt, remembersProject)) {
        return std::nullopt;
    }
    return id;
}

// Creates a record, or renames the one with the given id. Names are trimmed and must be unique
// within their kind regardless of case, so " Home " clashes with "home".
bool TasksStore::saveNamedRecord(const QString& kind, const QString& name, const std::optional<QString>& id,
                                 TasksFields fields) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        setMessage(LocalizedText::tr("Enter a name."));
        return false;
    }
    const QString lowered = trimmed.toLower();
    for (const TasksRecord& record : records(kind)) {
        // The record being saved is skipped, or keeping its own name would count as a duplicate.
        if (id && record.id == *id) {
            continue;
        }
        // As shown and as stored: "To do" is taken in a Chinese session too.
        if (record.displayName().toLower() == lowered ||
            record.string(QStringLiteral("name")).toLower() == lowered) {
            setMessage(LocalizedText::tr("A %@ with this name already exists.", kind));
            return false;
        }
    }
    const QString recordID = id.value_or(newTasksID());
    fields[QStringLiteral("id")] = TasksValue(recordID);
    fields[QStringLiteral("name")] = TasksValue(trimmed);
    return edit(kind, recordID, std::move(fields));
}

void TasksStore::moveTask(const TasksRecord& task, const QString& statusID) {
    TasksFields fields{{QStringLiteral("status_id"), TasksValue(statusID)}};
    const std::optional<TasksRecord> status = record(kTasksStatusKind, statusID);
    if (!isCompleted(task) && status && status->data && status->boolean(QStringLiteral("is_completed"))) {
        fields[QStringLiteral("previous_status_id")] = TasksValue(task.string(QStringLiteral("status_id")));
    }
    edit(kTasksTaskKind, task.id, std::move(fields));
}

// A task whose status is unknown or deleted counts as not completed.
bool TasksStore::isCompleted(const TasksRecord& task) const {
    const std::optional<TasksRecord> status = record(kTasksStatusKind, task.string(QStringLiteral("status_id")));
    return status && status->data && status->boolean(QStringLiteral("is_completed"));
}

// Follows the import mapping first, then checks that the project still has data. An empty string
// means there is no such project.
QString TasksStore::existingProjectID(const QString& projectID) const {
    const auto mapped = importedProjectIDs_.find(projectID);
    const QString candidate = mapped != importedProjectIDs_.end() ? mapped->second : projectID;
    const std::optional<TasksRecord> project = record(kTasksProjectKind, candidate);
    return project && project->data ? candidate : QString();
}

// "__none" is an explicit choice of no project, while an empty request falls back to the last
// remembered one. Both a requested and a remembered project are checked, as either may have been
// deleted.
QString TasksStore::projectIDForNewTask(const QString& requested) const {
    if (requested == QStringLiteral("__none")) {
        return {};
    }
    const QString candidate = !requested.isEmpty() ? requested : state_.lastTaskProjectID.value_or(QString());
    return existingProjectID(candidate);
}

void TasksStore::toggleCompletion(const TasksRecord& task) {
    // Sorted first, so that if several statuses carry a flag the earliest in order is chosen.
    std::vector<TasksRecord> statuses = records(kTasksStatusKind);
    sortTasksRecordsByOrder(statuses);
    const auto firstWith = [&statuses](const QString& flag, const QString& fallback) {
        const auto found = std::find_if(statuses.begin(), statuses.end(),
                                        [&flag](const TasksRecord& status) { return status.boolean(flag); });
        return found != statuses.end() ? found->id : fallback;
    };
    if (!isCompleted(task)) {
        moveTask(task, firstWith(QStringLiteral("is_quick_complete"), QStringLiteral("done")));
        return;
    }
    // Reopening returns to the stored status only if it still exists and is not completed itself;
    // otherwise the toggle would leave the task completed. A null or unusable value leads to the
    // default status below.
    if (const TasksValue* previous = task.field(QStringLiteral("previous_status_id")); previous && previous->isString()) {
        const std::optional<TasksRecord> status = record(kTasksStatusKind, *previous->string());
        if (status && status->data && !status->boolean(QStringLiteral("is_completed"))) {
            moveTask(task, status->id);
            return;
        }
    }
    moveTask(task, firstWith(QStringLiteral("is_default"), QStringLiteral("todo")));
}

}  // namespace brimvale
