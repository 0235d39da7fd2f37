#pragma once

#include "tasks/store/tasks_operation.h"

#include <QSet>
#include <QString>

#include <exception>
#include <vector>

namespace brimvale {

// Functions over the pending operations that the pull, the push, the edits and the imports
// share. None of them reorders the operations that remain.
std::vector<TasksOperation> pendingOperations(const std::vector<TasksOperation>& pending, const QString& key);
void removePendingOperationsByOpID(std::vector<TasksOperation>& pending, const QString& opID);
void removePendingOperationsByKey(std::vector<TasksOperation>& pending, const QString& key);
std::vector<QString> referenceRewriteIDs(const std::vector<TasksReferenceRewrite>& rewrites);
std::vector<TasksReferenceRewrite> allReferenceRewrites(const std::vector<TasksOperation>& operations);
// The rewrite ids that pending operations still own.
QSet<QString> liveRewriteIDs(const std::vector<TasksOperation>& pending);
// Within `operations`, an attempted task operation holds `field` as the text `targetID` (in its
// patch when the patch holds the field as text, else in its base).
bool attemptedTaskOperationReferences(const std::vector<TasksOperation>& operations, std::size_t end,
                                      const QString& field, const QString& targetID);
// False only when the record exists with data holding `field` equal to `value`.
bool recordValueDiffers(const QString& field, const TasksValue& value, const TasksRecord* record);

// Follows the steps from `value`: a step whose `from` equals the current value replaces it.
TasksValue replayReferenceSteps(const TasksValue& value, const std::vector<TasksReferenceStep>& steps);
TasksValue replayReferenceSteps(const TasksValue& value, const std::vector<TasksReferenceStep>& steps,
                                const QSet<QString>& skipping);
// The intents a sequence of operations on one record has when taken together.
TasksReferenceIntents mergeReferenceIntents(const std::vector<TasksOperation>& operations);

// The merge rule of a conflict resolution: whether a field of the merged local patch is written
// again on top of the service's record.
bool resolvedPatchKeepsField(const QString& field, const TasksValue& value, const TasksRecord& cloud, bool useCloud,
                             const std::vector<TasksOperation>& related);

// A cancelled task or a CancellationError: never shown.
bool isTasksCancellation(std::exception_ptr error);

// A random UUID in its canonical, lower-case form.
QString newTasksID();

}  // namespace brimvale
