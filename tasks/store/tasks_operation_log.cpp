/*
 * These helpers work on lists of pending operations and keep no state of their own. The two
 * removal functions edit the caller's vector in place, while the lookups and collectors return
 * copies. The functions that follow reference fields read a vector's order as the order in which
 * the changes were made, so callers must pass operations and steps oldest first. liveRewriteIDs
 * builds on the two collectors above it.
 */
#include "tasks/store/tasks_operation_log.h"

#include "account/api/account_api.h"
#include "core/error.h"

#include <QUuid>

#include <algorithm>

namespace brimvale {

// The result holds copies, so changing them leaves `pending` as it was. It is empty when no
// operation has the key, which has the form "task/a1".
std::vector<TasksOperation> pendingOperations(const std::vector<TasksOperation>& pending, const QString& key) {
    std::vector<TasksOperation> found;
    for (const TasksOperation& operation : pending) {
        if (operation.key() == key) {
            found.push_back(operation);
        }
    }
    return found;
}

// `opID` must not refer to a string inside `pending`: erase_if moves elements while the predicate
// still reads it. The same holds for `key` below, where one call can remove several operations on
// one record.
void removePendingOperationsByOpID(std::vector<TasksOperation>& pending, const QString& opID) {
    std::erase_if(pending, [&opID](const TasksOperation& operation) { return operation.op_id == opID; });
}

void removePendingOperationsByKey(std::vector<TasksOperation>& pending, const QString& key) {
    std::erase_if(pending, [&key](const TasksOperation& operation) { return operation.key() == key; });
}

std::vector<QString> referenceRewriteIDs(const std::vector<TasksReferenceRewrite>& rewrites) {
    std::vector<QString> ids;
    for (const TasksReferenceRewrite& rewrite : rewrites) {
        // Rewrites without an id are left out, so the result can be shorter than the input.
        // Duplicates stay, in input order.
        if (rewrite.rewrite_id) {
            ids.push_back(*rewrite.rewrite_id);
        }
    }
    return ids;
}

std::vector<TasksReferenceRewrite> allReferenceRewrites(const std::vector<TasksOperation>& operations) {
    std::vector<TasksReferenceRewrite> all;
    for (const TasksOperation& operation : operations) {
        if (operation.reference_rewrites) {
            all.insert(all.end(), operation.reference_rewrites->begin(), operation.reference_rewrites->end());
        }
    }
    return all;
}

// An id held by two operations appears once here, and stays live until the last operation that
// holds it is removed.
QSet<QString> liveRewriteIDs(const std::vector<TasksOperation>& pending) {
    QSet<QString> live;
    for (const QString& id : referenceRewriteIDs(allReferenceRewrites(pending))) {
        live.insert(id);
    }
    return live;
}

bool attemptedTaskOperationReferences(const std::vector<TasksOperation>& operations, std::size_t end,
                                      const QString& field, const QString& targetID) {
    // Only operations before index `end` count. An `end` beyond the size simply covers the whole
    // vector.
    for (std::size_t i = 0; i < end && i < operations.size(); ++i) {
        const TasksOperation& operation = operations[i];
        if (operation.kind != QStringLiteral("task") || !operation.attempted) {
            continue;
        }
        std::optional<QString> reference;
        if (const auto found = operation.patch.find(field); found != operation.patch.end() && found->second.isString()) {
            // Text in the patch hides the base: with "p2" in the patch and "p1" in the base, only
            // "p2" matches. A patch that holds the field as something other than text, such as
            // null, falls through to the base, so there "p1" matches.
            reference = found->second.string();
        } else if (operation.base) {
            if (const auto inBase = operation.base->find(field); inBase != operation.base->end()) {
                reference = inBase->second.string();
            }
        }
        if (reference && *reference == targetID) {
            return true;
        }
    }
    return false;
}

// A null record, a deleted record and a missing field all count as different, even when `value` is
// itself null.
bool recordValueDiffers(const QString& field, const TasksValue& value, const TasksRecord* record) {
    if (record == nullptr || !record->data) {
        return true;
    }
    const auto found = record->data->find(field);
    return found == record->data->end() || !(found->second == value);
}

TasksValue replayReferenceSteps(const TasksValue& value, const std::vector<TasksReferenceStep>& steps) {
    return replayReferenceSteps(value, steps, {});
}

TasksValue replayReferenceSteps(const TasksValue& value, const std::vector<TasksReferenceStep>& steps,
                                const QSet<QString>& skipping) {
    TasksValue current = value;
    for (const TasksReferenceStep& step : steps) {
        if (skipping.contains(step.id)) {
            continue;
        }
        // One pass in order, so the sequence matters. From A, the steps A→B, B→C give C, while
        // B→C, A→B give B. Skipping A→B leaves A, because B→C then finds nothing to match.
        if (current == step.from) {
            current = step.to;
        }
    }
    return current;
}

// `acc` holds the last patched value of each field so far, and `result` the history that leads to
// it. For example, a plain patch to "p1" followed by an intent without had_value and with step
// p1→p2 gives an intent that starts at "p1" with that one step. A further such intent with p2→p3
// only appends its step.
TasksReferenceIntents mergeReferenceIntents(const std::vector<TasksOperation>& operations) {
    TasksFields acc;
    TasksReferenceIntents result;
    for (const TasksOperation& operation : operations) {
        for (const auto& [field, value] : operation.patch) {
            const TasksReferenceIntent* intent = nullptr;
            if (operation.reference_intents) {
                if (const auto found = operation.reference_intents->find(field);
                    found != operation.reference_intents->end()) {
                    intent = &found->second;
                }
            }
            if (intent != nullptr) {
                // An intent with had_value brings its own starting point, so it replaces whatever
                // was gathered before.
                if (intent->had_value) {
                    result[field] = *intent;
                } else if (const auto earlier = acc.find(field); earlier != acc.end()) {
                    if (const auto merged = result.find(field); merged != result.end()) {
                        merged->second.steps.insert(merged->second.steps.end(), intent->steps.begin(),
                                                    intent->steps.end());
                    } else {
                        result[field] = TasksReferenceIntent{true, earlier->second, earlier->second, intent->steps};
                    }
                } else {
                    result[field] = *intent;
                }
            } else {
                // A patch without an intent is a plain write: the steps gathered earlier no longer
                // lead to the field's value, so they are dropped.
                result.erase(field);
            }
            // Stored only after the branches above, which need the value from before this
            // operation.
            acc[field] = value;
        }
    }
    return result;
}

// An exception_ptr can only be examined by throwing it again. `error` must not be null, which
// rethrow_exception does not allow. Exceptions outside std::exception count as ordinary failures.
bool isTasksCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (const std::exception& e) {
        return AccountAPI::isCancellation(e);
    } catch (...) {
        return false;
    }
}

QString newTasksID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

}  // namespace brimvale
