// Settling a conflict the service reported, and the one settlement made without the user.
#include "tasks/store/tasks_operation_log.h"
#include "tasks/store/tasks_store.h"
#include "tasks/store/tasks_store_texts.h"

#include <algorithm>

namespace brimvale {
namespace {

// Gives nullptr both when the record has no data and when the field is absent, so callers need one
// check. The pointer leads into the caller's map and lasts only as long as that entry.
const TasksValue* member(const std::optional<TasksFields>& fields, const QString& name) {
    if (!fields) {
        return nullptr;
    }
    const auto found = fields->find(name);
    return found == fields->end() ? nullptr : &found->second;
}

}  // namespace

// Whether a field of the merged local patch goes into the operation that a resolution queues.
bool resolvedPatchKeepsField(const QString& field, const TasksValue& value, const TasksRecord& cloud, bool useCloud,
                             const std::vector<TasksOperation>& related) {
    const TasksValue* cloudValue = member(cloud.data, field);
    // A value the cloud already holds needs no upload, whichever side was chosen.
    if (cloudValue != nullptr && *cloudValue == value) {
        return false;
    }
    if (!useCloud) {
        return true;
    }
    // Choosing the cloud still keeps local edits to fields the service left alone. The starting
    // value comes from the first operation that patches the field, since later bases may already
    // contain local edits. With base title "A" and local "B", a cloud "A" keeps "B", while a cloud
    // "C" drops it.
    std::optional<TasksValue> start;
    for (const TasksOperation& operation : related) {
        if (operation.patch.count(field) > 0) {
            if (const TasksValue* base = member(operation.base, field)) {
                start = *base;
            }
            break;
        }
    }
    if (cloudValue != nullptr) {
        return start && *start == *cloudValue;
    }
    return !start;
}

// Replaces the record's queued operations with at most one new operation built on the cloud
// version. Without both a pending operation and a stored conflict for opID, nothing changes.
void TasksStore::resolveConflict(const QString& opID, bool useCloud) {
    const auto operation = std::find_if(state_.pending.begin(), state_.pending.end(),
                                        [&opID](const TasksOperation& candidate) { return candidate.op_id == opID; });
    const auto conflict = state_.conflicts.find(opID);
    if (operation == state_.pending.end() || conflict == state_.conflicts.end()) {
        return;
    }
    // These copies must precede the first change: the removals below invalidate both iterators,
    // and a failed save returns to the snapshot.
    const TasksSnapshot previous = state_;
    const TasksOperation conflicted = *operation;
    const TasksRecord cloud = conflict->second;
    const QString key = conflicted.key();
    std::optional<TasksRecord> local;
    if (const auto found = state_.records.find(key); found != state_.records.end()) {
        local = found->second;
    }
    const std::vector<TasksOperation> related = pendingOperations(state_.pending, key);
    TasksFields merged;
    for (const TasksOperation& each : related) {
        for (const auto& [field, value] : each.patch) {
            merged[field] = value;
        }
    }
    const std::vector<TasksReferenceRewrite> rewrites = allReferenceRewrites(related);
    const TasksReferenceIntents intents = mergeReferenceIntents(related);
    const TasksOperation& newest = related.back();

    removePendingOperationsByKey(state_.pending, key);
    for (const TasksOperation& each : related) {
        state_.conflicts.erase(each.op_id);
        state_.errors.erase(each.op_id);
    }
    acceptCloudRecord(cloud);

    const bool localHasData = local && local->data;
    // Kind and id are filled in only when kind is empty, which lets the copied task below keep its
    // own new id.
    const auto append = [this, &conflicted](TasksOperation made) {
        made.op_id = newTasksID();
        if (made.kind.isEmpty()) {
            made.kind = conflicted.kind;
            made.id = conflicted.id;
        }
        made.attempted = false;
        state_.pending.push_back(std::move(made));
    };
    if (cloud.data) {
        if (localHasData) {
            TasksFields kept;
            for (const auto& [field, value] : merged) {
                if (resolvedPatchKeepsField(field, value, cloud, useCloud, related)) {
                    kept[field] = value;
                }
            }
            if (!kept.empty()) {
                TasksOperation made;
                made.base_version = cloud.version;
                made.base = cloud.data;
                // An intent for a dropped field would describe a value the patch no longer
                // carries.
                TasksReferenceIntents keptIntents;
                for (const auto& [field, intent] : intents) {
                    if (kept.count(field) > 0) {
                        keptIntents[field] = intent;
                    }
                }
                made.patch = std::move(kept);
                made.reference_intents = std::move(keptIntents);
                append(std::move(made));
            }
        } else if (!useCloud) {
            // The local side is deleted and the user keeps that, so the deletion is queued again,
            // now against the cloud version.
            TasksOperation made;
            made.base_version = cloud.version;
            made.base = cloud.data;
            made.deleted = true;
            made.migration_status_id = resolvedStatusID(newest.migration_status_id);
            made.reference_rewrites = rewrites;
            made.reference_intents = newest.reference_intents;
            append(std::move(made));
        }
        // Taking the live cloud record undoes the local deletion, so the references it rewrote in
        // other records must go back too.
        if (useCloud && newest.deleted) {
            revertReferenceRewrites(rewrites);
            restoreTaskReferences(conflicted.kind, conflicted.id);
        }
    } else if (!useCloud && conflicted.kind == QStringLiteral("task") && localHasData) {
        // The cloud record is gone but the user keeps the task, so it is queued under a new id,
        // with the id inside its data changed to match. For other kinds nothing is queued here.
        TasksOperation made;
        made.kind = QStringLiteral("task");
        made.id = newTasksID();
        made.patch = *local->data;
        made.patch[QStringLiteral("id")] = TasksValue(made.id);
        append(std::move(made));
    }

    pruneReferenceViews();
    applyPendingOperations();
    try {
        save();
    } catch (const std::exception&) {
        // Operations, conflicts and records go back together, so the same conflict can be settled
        // again. No upload is scheduled.
        state_ = previous;
        reportSaveFailure(std::current_exception());
        publish();
        return;
    }
    publish();
    scheduleUpload();
}

// Moves the base of a queued status deletion forward when the received record differs from it only
// in having the applied operation's flags set to false. For example, base version 4 with
// is_default true and a record at version 5 with is_default false, the rest equal, gives base
// version 5.
void TasksStore::rebasePendingStatusFlags(const TasksOperation& applied, const TasksRecord& record) {
    if (applied.kind != QStringLiteral("status") || applied.deleted || record.kind != QStringLiteral("status") ||
        !record.data) {
        return;
    }
    std::vector<QString> flags;
    for (const QString& flag : {QStringLiteral("is_default"), QStringLiteral("is_quick_complete")}) {
        const auto found = applied.patch.find(flag);
        if (found != applied.patch.end() && found->second.boolean() == true) {
            flags.push_back(flag);
        }
    }
    if (flags.empty()) {
        return;
    }
    const QString key = record.key();
    for (TasksOperation& operation : state_.pending) {
        if (operation.key() != key || !operation.deleted || operation.attempted || isBlocked(operation) ||
            !operation.base) {
            continue;
        }
        TasksFields expected = *operation.base;
        for (const QString& flag : flags) {
            expected[flag] = TasksValue(false);
        }
        // Requiring the very next version keeps a larger jump from passing as this one change. A
        // built-in status may also go from base version 0 to version 2.
        const bool nextVersion = record.version == operation.base_version + 1;
        const bool builtInFirstSync = operation.base_version == 0 && record.version == 2 && isBuiltInTasksStatusID(record.id);
        if (expected == *record.data && (nextVersion || builtInFirstSync)) {
            operation.base = record.data;
            operation.base_version = record.version;
        }
    }
}

}  // namespace brimvale
