// Uploading the pending operations in batches and folding the service's answers back.
#include "account/api/account_api.h"
#include "account/api/account_api_error.h"
#include "core/error.h"
#include "core/json.h"
#include "core/json_reader.h"
#include "core/launch.h"
#include "tasks/store/tasks_operation_log.h"
#include "tasks/store/tasks_store.h"
#include "tasks/store/tasks_store_texts.h"

#include <algorithm>

namespace brimvale {
namespace {


// Sends pending operations in rounds: imports first, then a batch of operations that do not depend
// on one another's unsettled results, until nothing more can go. Each batch is marked attempted
// and saved before it is sent, and the answers are folded into the state and persisted before the
// next one is chosen. An applied operation leaves the queue and the next one on the same record is
// rebased on the result; refused or conflicting ones stay and are held back. The uploading flag
// admits one run at a time, and transport failures may schedule a delayed retry.
qsizetype bodySize(const std::vector<TasksOperation>& pending, const std::vector<std::size_t>& batch) {
    nlohmann::json operations = nlohmann::json::array();
    for (const std::size_t index : batch) {
        operations.push_back(pending[index].requestObject());
    }
    // Measures the whole request object, so the wrapper and separators count towards the limits as
    // well as the operations.
    return json::dump(nlohmann::json{{"operations", operations}}).size();
}

}  // namespace

// Tells whether setBy turns on a flag that the other operation's record held. The base is asked
// first; if it does not say true, the cloud copy decides, and without either the answer is false.
bool TasksStore::statusFlag(const QString& flag, const TasksOperation& setBy, const TasksOperation& wasSetOn) const {
    const auto set = setBy.patch.find(flag);
    if (set == setBy.patch.end() || set->second.boolean() != true) {
        return false;
    }
    if (wasSetOn.base) {
        if (const auto held = wasSetOn.base->find(flag); held != wasSetOn.base->end() && held->second.boolean() == true) {
            return true;
        }
    }
    if (state_.cloud) {
        if (const auto copy = state_.cloud->find(wasSetOn.key()); copy != state_.cloud->end()) {
            return copy->second.boolean(flag);
        }
    }
    return false;
}

// For example, status A is the default and is being deleted, while a pending edit makes B the
// default. That edit carries the flag for A's deletion, and chooseBatch sends it first.
bool TasksStore::carriesFlagForDeletedStatus(const TasksOperation& other, const TasksOperation& deleting) const {
    if (other.kind != kTasksStatusKind || other.deleted || other.id == deleting.id) {
        return false;
    }
    return statusFlag(QStringLiteral("is_default"), other, deleting) ||
           statusFlag(QStringLiteral("is_quick_complete"), other, deleting);
}

// Returns indices into state_.pending in queue order. An empty result with tooLarge false means
// that nothing can go now, though held operations may remain; tooLarge is set when an operation
// cannot be sent even alone.
std::vector<std::size_t> TasksStore::chooseBatch(bool& tooLarge) const {
    tooLarge = false;
    const auto& pending = state_.pending;
    // Collected before the main loop, so one blocked operation holds back every operation on its
    // record, including those earlier in the queue.
    QSet<QString> heldKeys;
    for (const TasksOperation& operation : pending) {
        if (isBlocked(operation)) {
            heldKeys.insert(operation.key());
        }
    }
    const std::vector<TasksReferenceRewrite> rewrites = allReferenceRewrites(pending);
    std::vector<std::size_t> batch;
    QSet<QString> batchKeys;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const TasksOperation& operation = pending[i];
        const QString key = operation.key();
        if (state_.conflicts.count(operation.op_id) > 0 || state_.errors.count(operation.op_id) > 0 ||
            heldKeys.contains(key)) {
            continue;
        }
        // An attempted operation may already have reached the service, so pending reference
        // rewrites delay only those not yet sent.
        if (!operation.attempted && std::any_of(rewrites.begin(), rewrites.end(), [&operation](const auto& rewrite) {
                return rewrite.touches(operation);
            })) {
            continue;
        }
        const bool statusDeletion = operation.kind == kTasksStatusKind && operation.deleted;
        // If the deletion of A, moving its tasks to B, was already sent, the deletion of B waits
        // until A's is out of the queue.
        if (statusDeletion && std::any_of(pending.begin(), pending.end(), [&operation](const TasksOperation& other) {
                return &other != &operation && other.kind == kTasksStatusKind && other.deleted && other.attempted &&
                       other.migration_status_id == operation.id;
            })) {
            continue;
        }
        // Only the earliest operation on a record may go. With edits of the same task at positions
        // 0 and 3, the one at 3 waits, and rebaseNextOperation adjusts it once the first is
        // applied.
        if (std::any_of(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(i),
                        [&key](const TasksOperation& earlier) { return earlier.key() == key; })) {
            continue;
        }
        // The status that is to take over the tasks has to be settled before the deletion that
        // names it goes out.
        if (!operation.attempted && statusDeletion && operation.migration_status_id &&
            hasLiveStatusOperation(*operation.migration_status_id)) {
            continue;
        }
        if (!operation.attempted && statusDeletion &&
            std::any_of(pending.begin(), pending.end(), [this, &operation](const TasksOperation& other) {
                return carriesFlagForDeletedStatus(other, operation);
            })) {
            continue;
        }
        if (operation.kind == kTasksTaskKind) {
            // The task is judged as it will be after the edit: a base project P1 with a patch to
            // P2 makes the check look at P2. An unsettled project or status operation there holds
            // the task back.
            TasksFields effective = operation.base.value_or(TasksFields{});
            for (const auto& [field, value] : operation.patch) {
                effective[field] = value;
            }
            const auto text = [&effective](const QString& field) -> std::optional<QString> {
                const auto found = effective.find(field);
                return found == effective.end() ? std::nullopt : found->second.string();
            };
            if (hasPendingNonDeletingOperation(
                    {{kTasksProjectKind, text(QStringLiteral("project_id"))}, {kTasksStatusKind, text(QStringLiteral("status_id"))}})) {
                continue;
            }
        }
        // The reverse dependency: a project or status is not deleted while task operations already
        // sent still refer to it.
        if (operation.kind != kTasksTaskKind && operation.deleted) {
            const QString field = operation.kind == kTasksProjectKind ? QStringLiteral("project_id") : QStringLiteral("status_id");
            if (attemptedTaskOperationReferences(pending, i, field, operation.id)) {
                continue;
            }
        }
        if (batchKeys.contains(key)) {
            continue;
        }
        std::vector<std::size_t> candidate = batch;
        candidate.push_back(i);
        const qsizetype size = bodySize(pending, candidate);
        // Within the byte limit the count decides: once kBatchLimit operations are chosen, the
        // next one ends the batch. Ending it, rather than skipping ahead, keeps later operations
        // from overtaking.
        if (size <= kBatchBytes) {
            if (candidate.size() > static_cast<std::size_t>(kBatchLimit)) {
                break;
            }
        } else {
            // Above kBatchBytes an operation may travel only alone, so a batch already begun is
            // closed first and the large one waits for a later round. Alone it may reach
            // kLoneOperationBytes.
            if (!batch.empty() || candidate.size() > static_cast<std::size_t>(kBatchLimit)) {
                break;
            }
            if (size > kLoneOperationBytes) {
                tooLarge = true;
                return {};
            }
        }
        batch = std::move(candidate);
        batchKeys.insert(key);
        // The oversized operation was accepted as the sole member, so nothing may join it.
        if (size > kBatchBytes) {
            break;
        }
    }
    return batch;
}

QCoro::Task<> TasksStore::upload() {
    co_await runUpload(CancellationToken());
}

// Ends a failed run. The message and the retry need a live session and a real error, while the
// uploading flag is cleared whenever the generation still matches, cancellation included.
void TasksStore::failUpload(std::exception_ptr error, const QString& owner, int generation,
                            const CancellationToken& token) {
    if (stillServes(owner, generation) && !token.isCancelled() && !isTasksCancellation(error)) {
        setMessage(LocalizedText::joined(
            {tasks_texts::uploadFailedPrefix(), LocalizedText::lookedUp(AccountAPI::userMessage(error))},
            {}));
        // Lets through counts 0, 1 and 2, so at most three automatic retries follow until a
        // successful finish sets the count back to zero.
        if (automaticUpload_ && retryCount_ <= 2) {
            ++retryCount_;
            scheduleRetry();
        }
    }
    if (generation_ == generation) {
        setUploading(false);
    }
}

void TasksStore::scheduleRetry() {
    // Cancelling the earlier wait first leaves at most one retry pending.
    cancelRetry();
    retryTask_.emplace();
    const CancellationToken token = retryTask_->token();
    // Counts 1, 2 and 3 give waits of 5, 10 and 15 seconds.
    const std::chrono::milliseconds delay = std::chrono::seconds(5) * retryCount_;
    const QPointer<TasksStore> self(this);
    const std::shared_ptr<TasksClock> clock = clock_;
    // The values are passed as parameters because a coroutine copies those into its frame, whereas
    // captures would die with the temporary lambda. The weak pointer lets the store go away during
    // the wait, and the shared clock outlives it.
    launch(
        [](QPointer<TasksStore> store, std::shared_ptr<TasksClock> waitClock, std::chrono::milliseconds wait,
           CancellationToken cancel) -> QCoro::Task<> {
            co_await waitClock->sleep(wait, cancel);
            if (!store.isNull() && !cancel.isCancelled()) {
                co_await store->runUpload(cancel);
            }
        }(self, clock, delay, token),
        [](std::exception_ptr) {});
}

// Returns quietly when another upload or a pull is active, so callers cannot tell a skipped run
// from a finished one.
QCoro::Task<> TasksStore::runUpload(CancellationToken token) {
    if (token.isCancelled() || uploading_ || pulling_ || !storageReadable_ || !owner_) {
        co_return;
    }
    const QPointer<TasksStore> self(this);
    const QString owner = *owner_;
    const int generation = generation_;
    setUploading(true);
    if (!accountMatches(owner)) {
        setUploading(false);
        co_return;
    }
    // A cancelled run leaves the retry count and timer alone, as they may by then belong to a
    // newer attempt. A failed save passes false and keeps them too.
    const auto finish = [this, generation, &token](bool resetRetries) {
        if (resetRetries && !token.isCancelled()) {
            retryCount_ = 0;
            cancelRetry();
        }
        if (generation_ == generation) {
            setUploading(false);
        }
    };
    for (;;) {
        if (!stillServes(owner, generation) || token.isCancelled()) {
            finish(true);
            co_return;
        }
        std::exception_ptr failure;
        try {
            // Repeated at the start of every round, so imports go ahead of each batch.
            co_await sendImports(owner, generation, token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (self.isNull()) {
            co_return;
        }
        if (failure) {
            failUpload(failure, owner, generation, token);
            co_return;
        }
        bool tooLarge = false;
        const std::vector<std::size_t> batch = chooseBatch(tooLarge);
        if (tooLarge) {
            failUpload(std::make_exception_ptr(AccountAPIError(QStringLiteral("request_too_large"))), owner, generation,
                       token);
            co_return;
        }
        // Reached when the queue is empty or all that is left is held back; both count as success
        // for the retry counter.
        if (batch.empty()) {
            finish(true);
            co_return;
        }
        nlohmann::json operations = nlohmann::json::array();
        for (const std::size_t index : batch) {
            // Marked before the save and the send, so that after a crash the board still knows
            // that the service may have seen the operation. chooseBatch and rebaseNextOperation
            // both treat such operations differently.
            state_.pending[index].attempted = true;
            operations.push_back(state_.pending[index].requestObject());
        }
        try {
            save();
        } catch (...) {
            // Nothing is sent that the board could not note as sent; the changes themselves are
            // in the file already, and the cause is the folder's, not the service's.
            reportSaveFailure(std::current_exception());
            publish();
            finish(false);
            co_return;
        }
        TasksPushReply reply;
        try {
            const Transport transport = transport_;
            // Built before the await: GCC 12 cannot keep an initializer list alive across one.
            nlohmann::json body = nlohmann::json::object();
            body["operations"] = operations;
            const nlohmann::json data =
                co_await transport(QStringLiteral("v1/tasks/push"), std::move(body), QList<AccountQueryItem>(), owner);
            reply = json::read<TasksPushReply>(data, "");
        } catch (...) {
            failure = std::current_exception();
        }
        if (self.isNull()) {
            co_return;
        }
        if (failure) {
            failUpload(failure, owner, generation, token);
            co_return;
        }
        // A newer generation owns the uploading flag, so it is left alone here; when only the
        // owner differs, it still has to be cleared.
        if (generation_ != generation) {
            co_return;
        }
        if (!owner_ || *owner_ != owner) {
            setUploading(false);
            co_return;
        }
        const TasksSnapshot previous = state_;
        for (const TasksPushReply::Result& result : reply.results) {
            const auto found =
                std::find_if(state_.pending.begin(), state_.pending.end(),
                             [&result](const TasksOperation& operation) { return operation.op_id == result.op_id; });
            // Answers for operations no longer in the queue are ignored, which also covers a
            // second answer to one already applied.
            if (found == state_.pending.end()) {
                continue;
            }
            // Copied because the removal below invalidates the iterator, while the rebasing still
            // needs the operation's base and patch.
            const TasksOperation operation = *found;
            if (result.status == QStringLiteral("applied") && result.change) {
                uploadedChanges_ = true;
                removePendingOperationsByOpID(state_.pending, result.op_id);
                acceptCloudRecord(*result.change);
                for (const TasksRecord& effect : result.effects.value_or(std::vector<TasksRecord>{})) {
                    rebasePendingStatusFlags(operation, effect);
                    acceptCloudRecord(effect);
                }
                TasksRecord settled = *result.change;
                // The effects may have touched the same record after the change was accepted, so
                // the stored cloud copy is preferred to the one in the answer.
                if (state_.cloud) {
                    if (const auto copy = state_.cloud->find(settled.key()); copy != state_.cloud->end()) {
                        settled = copy->second;
                    }
                }
                rebaseNextOperation(operation, settled);
            } else if (result.status == QStringLiteral("conflict") && result.current) {
                state_.conflicts[result.op_id] = *result.current;
            } else {
                // Also catches an applied answer without its change and a conflict without the
                // current record. The entry keeps the operation out of later batches.
                state_.errors[result.op_id] = result.error.value_or(tasks_texts::changeRefused().text());
            }
        }
        pruneReferenceViews();
        applyPendingOperations();
        // All answers of the batch are persisted together, before another batch is chosen from
        // them.
        if (!persist(previous)) {
            setUploading(false);
            co_return;
        }
        if (reply.results.empty()) {
            // A reply that answers nothing would send the same batch for ever.
            failUpload(std::make_exception_ptr(AccountAPIError(QStringLiteral("invalid_response"))), owner, generation,
                       token);
            co_return;
        }
    }
}

// Called after the applied operation has left the queue, so the first match on the key is the next
// in line. If that one was already sent, its base has to stay as it went out.
void TasksStore::rebaseNextOperation(const TasksOperation& applied, const TasksRecord& record) {
    const QString key = record.key();
    const auto next = std::find_if(state_.pending.begin(), state_.pending.end(),
                                   [&key](const TasksOperation& operation) { return operation.key() == key; });
    if (next == state_.pending.end() || next->attempted) {
        return;
    }
    TasksOperation& operation = *next;
    TasksFields base;
    if (operation.base) {
        base = *operation.base;
    } else {
        // Without a base of its own, the operation was made on top of the applied one: a base
        // title "a" patched to "b" gives an expected title of "b".
        base = applied.base.value_or(TasksFields{});
        for (const auto& [field, value] : applied.patch) {
            base[field] = value;
        }
    }
    const QSet<QString> live = liveRewriteIDs(state_.pending);
    if (operation.reference_intents) {
        for (const auto& [field, intent] : *operation.reference_intents) {
            // Only references that had no value before the edit need their base worked out from
            // the recorded steps.
            if (intent.had_value) {
                continue;
            }
            const TasksValue replayed = replayReferenceSteps(intent.value, intent.steps);
            const auto held = operation.patch.find(field);
            const bool anyLive = std::any_of(intent.steps.begin(), intent.steps.end(),
                                             [&live](const TasksReferenceStep& step) { return live.contains(step.id); });
            // The base is replaced only if the patch still holds the replayed value and some step
            // is still live; a value changed since then keeps the ordinary comparison.
            if (held != operation.patch.end() && held->second == replayed && anyLive) {
                base[field] = replayReferenceSteps(intent.value, intent.steps, live);
            }
        }
    }
    // A record without data has nothing left to edit or compare, so it conflicts at once.
    bool conflicts = !record.data.has_value();
    if (!conflicts) {
        const TasksFields& data = *record.data;
        if (operation.deleted) {
            // A deletion would discard the entire record, so a difference in any field conflicts,
            // whereas an edit looks only at the fields it patches.
            conflicts = data != base;
        } else {
            for (const auto& [field, value] : operation.patch) {
                const auto remote = data.find(field);
                const auto known = base.find(field);
                // A field missing on both sides counts as unchanged; missing on one side counts as
                // a difference.
                const bool remoteEqualsBase = (remote == data.end() && known == base.end()) ||
                                              (remote != data.end() && known != base.end() && remote->second == known->second);
                // With base "a" and patch "c", a remote "c" passes because both sides agree, while
                // a remote "d" conflicts.
                const bool remoteEqualsPatch = remote != data.end() && remote->second == value;
                if (!remoteEqualsBase && !remoteEqualsPatch) {
                    conflicts = true;
                    break;
                }
            }
        }
    }
    if (conflicts) {
        // Stored under the operation's id, which makes chooseBatch skip it from now on.
        state_.conflicts[operation.op_id] = record;
        return;
    }
    // The base only moves forward: an operation at base version 6 ignores a record at version 5.
    if (record.version >= operation.base_version) {
        operation.base = record.data;
        operation.base_version = record.version;
    }
}

}  // namespace brimvale
