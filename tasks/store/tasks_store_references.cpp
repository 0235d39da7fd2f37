// The memory of reference rewrites: which deletion moved which reference, so that it can be
// replayed, merged, forgotten or undone.
#include "tasks/store/tasks_operation_log.h"
#include "tasks/store/tasks_store.h"

#include <algorithm>

namespace brimvale {
namespace {

// The step id ties a rewrite listed on the deleting operation to the step it left on a target, so
// undoing looks here before it touches an intent.
bool hasStep(const TasksReferenceIntent& intent, const QString& id) {
    return std::any_of(intent.steps.begin(), intent.steps.end(),
                       [&id](const TasksReferenceStep& step) { return step.id == id; });
}

}  // namespace

// Records that the deletion at position owner moved a reference inside the pending operation at
// position target. The same step id goes into both: the target gets a step to replay, the owner
// gets a rewrite to undo. The patch itself isn't changed here. Both positions must be valid in
// state_.pending; without an owner nothing is recorded.
void TasksStore::rewriteOperationReference(std::optional<std::size_t> owner, std::size_t target, const QString& field,
                                           const std::optional<TasksValue>& before, const TasksValue& after) {
    if (!owner) {
        return;
    }
    const QString stepID = newTasksID();
    const QString ownerID = state_.pending[*owner].id;
    const TasksReferenceStep step{stepID, TasksValue(ownerID), after};
    TasksOperation& targetOperation = state_.pending[target];
    if (!targetOperation.reference_intents) {
        targetOperation.reference_intents.emplace();
    }
    auto& intents = *targetOperation.reference_intents;
    // Later moves of the same field append a step and leave the first starting value alone, so a
    // replay can begin from what the field held before any move.
    if (const auto found = intents.find(field); found != intents.end()) {
        found->second.steps.push_back(step);
    } else {
        // If the operation didn't set the field, the deleted record's id serves as the starting
        // value. Deleting "old" in favour of "testing" then gives value "old" and a step from
        // "old" to "testing", which matches on replay.
        intents[field] = TasksReferenceIntent{before.has_value(), before, before ? *before : TasksValue(ownerID), {step}};
    }
    TasksReferenceRewrite rewrite{targetOperation.op_id, targetOperation.key(), field, before, after, stepID};
    TasksOperation& ownerOperation = state_.pending[*owner];
    if (!ownerOperation.reference_rewrites) {
        ownerOperation.reference_rewrites.emplace();
    }
    ownerOperation.reference_rewrites->push_back(std::move(rewrite));
}

// Does the same for a task record's own field, where no pending operation carries the reference.
// The step is kept in referenceViews under the record's key, and the rewrite has an empty
// operation id, so it can be found again by record key and step id.
void TasksStore::rewriteRecordReference(std::optional<std::size_t> owner, const TasksRecord& record,
                                        const QString& field, const TasksValue& after) {
    if (!owner) {
        return;
    }
    const QString stepID = newTasksID();
    const QString ownerID = state_.pending[*owner].id;
    const QString key = record.key();
    const TasksReferenceStep step{stepID, TasksValue(ownerID), after};
    if (!state_.referenceViews) {
        state_.referenceViews.emplace();
    }
    auto& fields = (*state_.referenceViews)[key];
    if (const auto found = fields.find(field); found != fields.end()) {
        found->second.steps.push_back(step);
    } else {
        fields[field] = TasksReferenceIntent{false, std::nullopt, TasksValue(ownerID), {step}};
    }
    TasksOperation& ownerOperation = state_.pending[*owner];
    if (!ownerOperation.reference_rewrites) {
        ownerOperation.reference_rewrites.emplace();
    }
    ownerOperation.reference_rewrites->push_back(
        TasksReferenceRewrite{QString(), key, field, std::nullopt, after, stepID});
}

// Forgets remembered moves whose deletions are no longer pending. An intent goes when none of its
// steps is live; a single live step keeps the whole chain, because each step starts from the value
// the one before it produced.
void TasksStore::pruneReferenceViews() {
    if (!state_.referenceViews) {
        return;
    }
    const QSet<QString> live = liveRewriteIDs(state_.pending);
    auto& views = *state_.referenceViews;
    for (auto entry = views.begin(); entry != views.end();) {
        std::erase_if(entry->second, [&live](const auto& item) {
            const auto& steps = item.second.steps;
            return std::none_of(steps.begin(), steps.end(),
                                [&live](const TasksReferenceStep& step) { return live.contains(step.id); });
        });
        // erase returns the next entry, which keeps the loop valid while records without fields
        // are removed.
        entry = entry->second.empty() ? views.erase(entry) : std::next(entry);
    }
}

void TasksStore::revertReferenceRewrites(const std::vector<TasksReferenceRewrite>& rewrites) {
    // Newest first, because a rewrite without a step id is undone only while the field still holds
    // its result. After s1 to s2 and s2 to s3, going backwards restores s2 and then s1; going
    // forwards would skip the first and stop at s2.
    for (auto rewrite = rewrites.rbegin(); rewrite != rewrites.rend(); ++rewrite) {
        if (rewrite->rewrite_id) {
            const QString& id = *rewrite->rewrite_id;
            if (rewrite->record_key && state_.referenceViews) {
                if (const auto entry = state_.referenceViews->find(*rewrite->record_key);
                    entry != state_.referenceViews->end()) {
                    if (const auto intent = entry->second.find(rewrite->field);
                        intent != entry->second.end() && hasStep(intent->second, id)) {
                        std::erase_if(intent->second.steps, [&id](const TasksReferenceStep& step) { return step.id == id; });
                        if (intent->second.steps.empty()) {
                            entry->second.erase(intent);
                        }
                    }
                }
            }
            // The search goes by step id through all pending operations, not by the rewrite's
            // op_id. Operations already attempted keep their patch and steps.
            for (TasksOperation& operation : state_.pending) {
                if (operation.attempted || !operation.reference_intents) {
                    continue;
                }
                const auto found = operation.reference_intents->find(rewrite->field);
                if (found == operation.reference_intents->end() || !hasStep(found->second, id)) {
                    continue;
                }
                TasksReferenceIntent& intent = found->second;
                std::erase_if(intent.steps, [&id](const TasksReferenceStep& step) { return step.id == id; });
                // Computes the field anew from its starting value and the steps that remain. With
                // start a and steps a to b and b to c, removing the second gives b; removing the
                // first gives a, since b to c no longer matches. If the operation had not set the
                // field and no step matches, the result is empty and the field leaves the patch.
                std::optional<TasksValue> result;
                if (intent.had_value) {
                    result = intent.before.value_or(TasksValue());
                }
                TasksValue current = intent.value;
                for (const TasksReferenceStep& step : intent.steps) {
                    if (current == step.from) {
                        current = step.to;
                        result = step.to;
                    }
                }
                // This reference is a member of the operation and not a patch entry, so it is
                // written back separately.
                if (rewrite->field == QStringLiteral("migration_status_id")) {
                    operation.migration_status_id = result ? result->string() : std::nullopt;
                } else if (result) {
                    operation.patch[rewrite->field] = *result;
                } else {
                    operation.patch.erase(rewrite->field);
                }
                // Must come last: intent refers to the entry erased here.
                if (intent.steps.empty()) {
                    operation.reference_intents->erase(found);
                }
            }
        } else {
            // Rewrites without a step id are found by operation id and compared by value. If the
            // field was changed again after the rewrite, it no longer equals after and the newer
            // value stays.
            const auto operation =
                std::find_if(state_.pending.begin(), state_.pending.end(),
                             [&rewrite](const TasksOperation& candidate) { return candidate.op_id == rewrite->op_id; });
            if (operation == state_.pending.end() || operation->attempted) {
                continue;
            }
            if (rewrite->field == QStringLiteral("migration_status_id")) {
                const std::optional<QString> after = rewrite->after.string();
                if ((after && operation->migration_status_id == after) ||
                    (!after && !operation->migration_status_id)) {
                    operation->migration_status_id = rewrite->before ? rewrite->before->string() : std::nullopt;
                }
            } else if (const auto found = operation->patch.find(rewrite->field);
                       found != operation->patch.end() && found->second == rewrite->after) {
                if (rewrite->before) {
                    found->second = *rewrite->before;
                } else {
                    operation->patch.erase(found);
                }
            }
        }
    }
    // Undoing can leave an operation with nothing to send, so it is dropped; deletions and
    // attempted operations stay even with an empty patch. This covers the whole list, so positions
    // in pending taken before the call may no longer hold.
    std::erase_if(state_.pending, [](const TasksOperation& operation) {
        return !operation.attempted && !operation.deleted && operation.patch.empty();
    });
}

// Recomputes the fields of tasks that point to the given project or status. The result depends on
// which deletions are pending, so a deletion being undone has to be out of state_.pending before
// this runs.
void TasksStore::restoreTaskReferences(const QString& kind, const QString& id) {
    std::vector<QString> fields;
    if (kind == QStringLiteral("project")) {
        fields = {QStringLiteral("project_id")};
    } else if (kind == QStringLiteral("status")) {
        fields = {QStringLiteral("status_id"), QStringLiteral("previous_status_id")};
    } else {
        return;
    }
    const TasksValue idValue(id);
    for (auto& [key, task] : state_.records) {
        if (task.kind != QStringLiteral("task") || !task.data) {
            continue;
        }
        for (const QString& field : fields) {
            std::optional<TasksValue> cloudValue;
            if (state_.cloud) {
                if (const auto copy = state_.cloud->find(key); copy != state_.cloud->end()) {
                    if (const TasksValue* value = copy->second.field(field)) {
                        cloudValue = *value;
                    }
                }
            }
            std::optional<TasksValue> visibleValue;
            if (const TasksValue* value = task.field(field)) {
                visibleValue = *value;
            }
            // The cloud copy comes first because the visible value may already be the rewritten
            // one. Patches are then laid over it in pending order, so the last one to set the
            // field wins.
            std::optional<TasksValue> value = cloudValue ? cloudValue : visibleValue;
            for (const TasksOperation& operation : state_.pending) {
                if (operation.key() != key) {
                    continue;
                }
                if (const auto found = operation.patch.find(field); found != operation.patch.end()) {
                    value = found->second;
                }
            }
            // A task's current status is resolved to one that can be shown, while a project or
            // previous status with a pending deletion becomes null.
            if (field == QStringLiteral("status_id") && value && value->isString()) {
                const std::optional<QString> resolved = resolvedStatusID(value->string());
                value = resolved ? std::optional<TasksValue>(TasksValue(*resolved)) : std::nullopt;
            } else if (value && value->isString()) {
                const QString text = *value->string();
                const bool deletedTarget =
                    std::any_of(state_.pending.begin(), state_.pending.end(), [&kind, &text](const TasksOperation& o) {
                        return o.kind == kind && o.deleted && o.id == text;
                    });
                if (deletedTarget) {
                    value = TasksValue();
                }
            }
            // Limits the write to tasks this id concerns. If the cloud has project "p1" and the
            // visible field was emptied by its deletion, the cloud value matches and "p1" is put
            // back; tasks of other projects are left alone.
            if (cloudValue == idValue || value == idValue || visibleValue == idValue) {
                (*task.data)[field] = value.value_or(TasksValue());
            }
        }
    }
}

}  // namespace brimvale
