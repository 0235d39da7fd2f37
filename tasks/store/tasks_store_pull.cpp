// Bringing the board up to date: upload what waits, then pull the service's changes by cursor.
#include "account/api/account_api.h"
#include "account/api/account_api_error.h"
#include "core/cancellable_sleep.h"
#include "core/error.h"
#include "core/json.h"
#include "core/json_reader.h"
#include "tasks/store/tasks_operation_log.h"
#include "tasks/store/tasks_store.h"
#include "tasks/store/tasks_store_texts.h"

#include <QElapsedTimer>


namespace brimvale {
namespace {

// Runs one refresh: first it lets the upload path send what waits, then it asks the service for
// pages of changes after the stored cursor and folds each into the state. The generation and owner
// captured at the start tie the run to one account session; after each network wait they are
// compared again before the state is touched. The refreshing flag admits one refresh at a time,
// and the pulling flag keeps uploads out while pages arrive. A page that fails to apply or save
// puts the state back to the last written snapshot.
constexpr std::chrono::milliseconds kPullSaveInterval{1000};

}  // namespace

QCoro::Task<> TasksStore::refresh() {
    co_await runRefresh(CancellationToken());
}

// Each await can outlive the store, so the guarded pointer is tested right after it, before any
// member is read. If the generation changes on the way, the run ends without touching the flags,
// which then belong to the newer session.
QCoro::Task<> TasksStore::runRefresh(CancellationToken token) {
    if (token.isCancelled()) {
        co_return;
    }
    // Runs before the guards, so that they judge the state the reload leaves behind.
    reload();
    if (refreshing_ || !storageReadable_ || !owner_) {
        co_return;
    }
    const QPointer<TasksStore> self(this);
    const QString owner = *owner_;
    const int generation = generation_;
    setRefreshing(true);
    // A running upload finishes first.
    while (uploading_ && generation_ == generation && !token.isCancelled()) {
        try {
            // Polls every 100 ms. A cancelled sleep throws, and the exception is swallowed because
            // the loop condition then sees the cancelled token.
            co_await sleepFor(std::chrono::milliseconds(100), token);
        } catch (const CancellationError&) {
        }
        if (self.isNull()) {
            co_return;
        }
    }
    if (generation_ == generation && !token.isCancelled()) {
        // Must come before the pull: runUpload returns at once while pulling_ is set, and pullLoop
        // sets it.
        co_await runUpload(token);
        if (self.isNull()) {
            co_return;
        }
        co_await pullLoop(owner, generation, token);
        if (self.isNull()) {
            co_return;
        }
    }
    if (generation_ == generation) {
        setRefreshing(false);
        pulling_ = false;
        // Changes made during the pull could not go out, because runUpload refuses to start while
        // pulling_ is set; they get their upload here.
        if (pendingChangeCount() > 0) {
            scheduleUpload();
        }
    }
}

// Gives true only when the last page was applied and saved. It sets pulling_ but leaves clearing
// it to runRefresh, so a caller has to do that on every outcome.
QCoro::Task<bool> TasksStore::pullLoop(QString owner, int generation, CancellationToken token) {
    const QPointer<TasksStore> self(this);
    bool resetHonoured = false;
    // Stays silent for cancellations and for a session that has ended. It uses the store directly,
    // so it may be called only after the self check.
    const auto report = [this, &owner, generation](std::exception_ptr error) {
        if (stillServes(owner, generation) && !isTasksCancellation(error)) {
            setMessage(LocalizedText::joined(
                {tasks_texts::refreshFailedPrefix(), LocalizedText::lookedUp(AccountAPI::userMessage(error))},
                {}));
        }
    };
    if (generation_ != generation || token.isCancelled() || !accountMatches(owner)) {
        co_return false;
    }
    pulling_ = true;
    // The board as last written. A long pull writes it at most once a second and at its end
    // (rewriting a large board after every page would cost more than the pull itself); what is
    // not yet written comes again from the written cursor after a crash, and a page that cannot
    // be kept takes the board back to this copy.
    TasksSnapshot lastSaved = state_;
    QElapsedTimer sinceSave;
    sinceSave.start();
    for (;;) {
        QList<AccountQueryItem> query;
        // The query is rebuilt for each page, since both the cursor and the recovery flag can
        // change between rounds.
        query.append(AccountQueryItem{QStringLiteral("after"), QString::number(state_.cursor)});
        query.append(AccountQueryItem{QStringLiteral("limit"), QStringLiteral("200")});
        query.append(AccountQueryItem{QStringLiteral("recovery"), state_.recovering.value_or(false)
                                                                      ? QStringLiteral("1")
                                                                      : QStringLiteral("0")});
        TasksPullReply reply;
        std::exception_ptr failure;
        try {
            // The local copy keeps the callable alive across the await, whatever happens to the
            // member meanwhile.
            const Transport transport = transport_;
            const nlohmann::json data = co_await transport(QStringLiteral("v1/tasks/pull"), std::nullopt, query, owner);
            reply = json::read<TasksPullReply>(data, "");
        } catch (...) {
            failure = std::current_exception();
        }
        if (self.isNull()) {
            co_return false;
        }
        if (failure) {
            // After a cancellation whatever failure came back is replaced by a CancellationError,
            // which report ignores, so the user sees no message for it.
            report(token.isCancelled() ? std::make_exception_ptr(CancellationError()) : failure);
            co_return false;
        }
        if (!stillServes(owner, generation)) {
            co_return false;
        }
        if (reply.reset_required) {
            const TasksSnapshot previous = state_;
            // One reset is honoured per pull. A second one would start from cursor 0 again and
            // could go on without end, so it counts as an invalid response.
            if (resetHonoured) {
                report(std::make_exception_ptr(AccountAPIError(QStringLiteral("invalid_response"))));
                co_return false;
            }
            // Records that local work still leans on survive the reset: targets of pending
            // operations, reference views, and the projects and source records of imports. The
            // rest is dropped and fetched again from cursor 0.
            QSet<QString> keep;
            for (const TasksOperation& operation : state_.pending) {
                keep.insert(operation.key());
            }
            if (state_.referenceViews) {
                for (const auto& [key, fields] : *state_.referenceViews) {
                    keep.insert(key);
                }
            }
            for (const TasksImportSource& source : state_.imports) {
                if (const std::optional<QString> project = importProjectID(source)) {
                    keep.insert(TasksRecord::recordKey(QStringLiteral("project"), *project));
                }
                for (const TasksRecord& record : records(QStringLiteral("source"))) {
                    if (record.string(QStringLiteral("source_key")) == source.source_key) {
                        keep.insert(record.key());
                    }
                }
            }
            std::erase_if(state_.records, [&keep](const auto& entry) { return !keep.contains(entry.first); });
            if (state_.cloud) {
                std::erase_if(*state_.cloud, [&keep](const auto& entry) { return !keep.contains(entry.first); });
            }
            state_.cursor = 0;
            state_.recovering = true;
            if (!persist(previous)) {
                co_return false;
            }
            // The fallback copy has to move past the reset as well; otherwise a later bad page
            // would bring back the dropped records and the old cursor.
            lastSaved = state_;
            sinceSave.restart();
            resetHonoured = true;
        } else {
            for (const TasksRecord& change : reply.changes) {
                acceptCloudRecord(change);
                for (const TasksOperation& operation : state_.pending) {
                    if (operation.key() != change.key()) {
                        continue;
                    }
                    const auto conflict = state_.conflicts.find(operation.op_id);
                    // A stored conflict follows the service forward, never back: with a conflict
                    // at version 7, a change at version 9 replaces it and one at version 5 does
                    // not.
                    if (conflict != state_.conflicts.end() && change.version >= conflict->second.version) {
                        conflict->second = change;
                    }
                }
            }
            applyPendingOperations();
            // With the cursor at 400, a reply of 400 that promises more is refused, while the same
            // 400 on a last page is normal and means nothing new.
            if (reply.has_more && state_.cursor >= reply.cursor) {
                // A page that does not move the cursor would be asked for again and again; it is
                // not kept either.
                state_ = lastSaved;
                publish();
                report(std::make_exception_ptr(AccountAPIError(QStringLiteral("invalid_response"))));
                co_return false;
            }
            if (reply.has_more) {
                // More pages after a start from zero mean a full pull is under way. The flag is
                // part of the saved state, so an interrupted one goes on with recovery=1 until the
                // last page clears it.
                if (state_.cursor == 0) {
                    state_.recovering = true;
                }
            } else {
                state_.recovering = false;
            }
            state_.cursor = reply.cursor;
            if (!reply.has_more) {
                state_.lastPulled = clock_->now();
                setUpdatesAvailable(false);
            }
            // With pages applied at 300, 600, 900 and 1200 ms, the first save comes at the fourth,
            // and the timer starts again. The last page is saved whatever the timer says.
            if (!reply.has_more || sinceSave.elapsed() >= kPullSaveInterval.count()) {
                try {
                    save();
                } catch (const std::exception&) {
                    state_ = lastSaved;
                    reportSaveFailure(std::current_exception());
                    publish();
                    co_return false;
                }
                if (reply.has_more) {
                    // The last page needs no copy to fall back to: the pull ends with it.
                    lastSaved = state_;
                    sinceSave.restart();
                }
            }
            publish();
            if (!reply.has_more) {
                // An older message, such as a failed upload, stays while changes still wait.
                if (pendingChangeCount() == 0) {
                    setMessage(std::nullopt);
                }
                co_return true;
            }
        }
        // Checked only after the page is applied, so a reply already received is not thrown away.
        if (token.isCancelled()) {
            co_return false;
        }
    }
}

}  // namespace brimvale
