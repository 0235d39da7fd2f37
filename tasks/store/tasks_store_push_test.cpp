/*
 * Runs a task store's uploads and refreshes against scripted replies and checks what the store
 * keeps, reports and sends. A test queues operations through local edits, puts reply functions in
 * replies_, drives the run to its end with runSync or a fake clock, then reads sent_ and the
 * store's state. Both sent_ and replies_ belong to the fixture and outlive a single run, so a test
 * that counts requests afresh clears sent_ first. A refresh with local work pending pushes before
 * it pulls, so its replies must be listed in that order.
 */
#include "account/api/account_api_error.h"
#include "tasks/store/tasks_store_fixture.h"
#include "testing/support/wait_until.h"

namespace brimvale::tasks_test {
namespace {

using std::chrono::seconds;

// What follows this prefix depends on the cause, so most checks compare the start of the message
// and one compares the whole sentence.
const char* const kUploadPrefix = "Could not upload. Your changes are saved on this device. ";

// No message reads as an empty string, so comparing with QString() means that nothing is reported.
QString messageOf(const TasksStore& store) {
    return store.message().value_or(QString());
}

TEST_F(LocalTasksStore, ThirtyOneOperationsGoAsThirtyThenOne) {
    auto store = makeStore();
    // A batch holds at most 30 operations, so 31 is the smallest count that needs a second
    // request: 30, then 1.
    for (int i = 0; i < 31; ++i) {
        ASSERT_TRUE(store->createTask(QStringLiteral("Task %1").arg(i), {}, {}, {}, {}, false));
    }
    replies_ = {applyAll(), applyAll()};
    runSync(store->upload());
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(sent_[0].path, QStringLiteral("v1/tasks/push"));
    EXPECT_EQ(sent_[0].body->at("operations").size(), 30u);
    EXPECT_EQ(sent_[1].body->at("operations").size(), 1u);
    EXPECT_EQ(store->pendingChangeCount(), 0);
    EXPECT_FALSE(store->uploading());
    EXPECT_EQ(store->tasks().size(), 31u);
    EXPECT_EQ(store->tasks()[0].version, 1);
}

TEST_F(LocalTasksStore, LargeOperationsGoAloneAndOneAboveTheCapFailsTheUpload) {
    auto store = makeStore();
    const QString small = *store->createTask(QStringLiteral("small"), {}, {}, {}, {}, false);
    const QString large = *store->createTask(QStringLiteral("large"), {}, {}, {}, {}, false);
    // Twelve notes fields of 20,000 units would pass the store's limits only as separate
    // fields; the body size is what counts here.
    TasksFields big;
    // 12 fields of 19,000 one-byte characters make about 228,000 bytes, which still fits in a
    // request.
    for (int i = 0; i < 12; ++i) {
        big[QStringLiteral("extra%1").arg(i)] = TasksValue(QString(19'000, QLatin1Char('x')));
    }
    ASSERT_TRUE(store->edit(QStringLiteral("task"), large, big));
    replies_ = {applyAll(), applyAll()};
    runSync(store->upload());
    // Three local calls give two operations, because the edit joins the create of the large task
    // that is still unsent. They travel separately although the limit of 30 leaves room for both,
    // so size splits a batch as well as count.
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(sent_[0].body->at("operations").size(), 1u);
    EXPECT_EQ(sent_[1].body->at("operations").size(), 1u);
    Q_UNUSED(small);

    // Cleared so that the check for no requests below covers the second upload alone.
    sent_.clear();
    TasksFields huge;
    // 15 fields make about 285,000 bytes. The limit lies between this and the 228,000 that went
    // through above, so changing either count may move a case to the wrong side of it.
    for (int i = 0; i < 15; ++i) {
        huge[QStringLiteral("extra%1").arg(i)] = TasksValue(QString(19'000, QLatin1Char('y')));
    }
    ASSERT_TRUE(store->edit(QStringLiteral("task"), large, huge));
    runSync(store->upload());
    // The size is checked before sending: no request leaves, and the oversized operation stays
    // pending with its edit intact.
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(messageOf(*store), QString::fromUtf8(kUploadPrefix) + AccountAPIError::sentence(QStringLiteral("request_too_large")));
    EXPECT_EQ(store->pendingChangeCount(), 1);
}

TEST_F(LocalTasksStore, RefusalsConflictsAndHostileResultsEndAsTheirRules) {
    auto store = makeStore();
    const QString a = *store->createTask(QStringLiteral("a"), {}, {}, {}, {}, false);
    const QString b = *store->createTask(QStringLiteral("b"), {}, {}, {}, {}, false);
    const QString c = *store->createTask(QStringLiteral("c"), {}, {}, {}, {}, false);
    // Answers by record id, so the outcome doesn't depend on the order of operations in the batch.
    // Capturing by reference is sound because runSync finishes while the ids are in scope.
    replies_ = {[&](const SentRequest& request) {
        nlohmann::json results = nlohmann::json::array();
        for (const auto& operation : request.body->at("operations")) {
            const std::string id = operation.at("id");
            if (id == a.toStdString()) {
                results.push_back({{"op_id", operation.at("op_id")}, {"status", "applied"}});  // no change
            } else if (id == b.toStdString()) {
                results.push_back({{"op_id", operation.at("op_id")},
                                   {"status", "conflict"},
                                   {"current", {{"seq", 3}, {"kind", "task"}, {"id", id}, {"version", 2}}}});
            } else {
                results.push_back({{"op_id", operation.at("op_id")}, {"status", "rejected"}, {"error", "No."}});
            }
        }
        return json::dump(nlohmann::json{{"results", results}});
    }};
    runSync(store->upload());
    ASSERT_EQ(sent_.size(), 1u);
    // All three stay pending, including the one reported as applied: without its change the store
    // has no new version to take over, so it becomes an error beside the rejection.
    EXPECT_EQ(store->pendingChangeCount(), 3);
    ASSERT_EQ(store->state().errors.size(), 2u);
    ASSERT_EQ(store->state().conflicts.size(), 1u);
    // Errors are keyed by operation id, so the loop accepts either text for either entry.
    for (const auto& [opID, text] : store->state().errors) {
        EXPECT_TRUE(text == QStringLiteral("Could not upload this change.") || text == QStringLiteral("No."));
    }
    // Blocked operations are not sent again.
    runSync(store->upload());
    EXPECT_EQ(sent_.size(), 1u);
    // A run that finds nothing but blocked operations is not a failure and leaves no message.
    EXPECT_EQ(messageOf(*store), QString());
    Q_UNUSED(c);
}

TEST_F(LocalTasksStore, HostilePushRepliesFailTheUploadAndKeepTheBoard) {
    struct Case {
        QByteArray body;
        const char* why;
    };
    const Case cases[] = {
        {QByteArray("{\"results\":[]}"), "answers none of the batch"},
        {QByteArray("not json"), "not JSON"},
        {QByteArray("{\"results\":{}}"), "results not a list"},
    };
    int run = 0;
    for (const Case& c : cases) {
        sent_.clear();
        // A separate owner for each case keeps the change left pending by one case out of the
        // next.
        owner_ = QStringLiteral("push%1").arg(++run);
        auto store = makeStore();
        ASSERT_TRUE(store->createTask(QStringLiteral("x"), {}, {}, {}, {}, false));
        const auto board = store->tasks();
        replies_ = {fixed(c.body)};
        runSync(store->upload());
        // An unusable reply ends the run; the same batch is not sent again within it.
        EXPECT_EQ(sent_.size(), 1u) << c.why;
        EXPECT_TRUE(messageOf(*store).startsWith(QString::fromUtf8(kUploadPrefix))) << c.why;
        EXPECT_EQ(store->tasks().size(), board.size() + 0) << c.why;
        EXPECT_GE(store->pendingChangeCount(), 1) << c.why;
        replies_.clear();
    }
}

TEST_F(LocalTasksStore, FailedRunsRetryAfterFiveTenAndFifteenSecondsThenStop) {
    // Automatic upload is on here, so creating the task starts the first run without a call to
    // upload().
    auto store = makeStore(true);
    ASSERT_TRUE(store->createTask(QStringLiteral("retry"), {}, {}, {}, {}, false));
    // Every request fails: no scripted reply.
    ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return sent_.size() == 1 && !store->uploading(); }));
    // Retry n waits 5 × n seconds and brings the total to n + 1 requests, so after the third there
    // are four.
    for (int retry = 1; retry <= 3; ++retry) {
        // The store must be asleep before the clock moves; until then requested().back() would
        // still show the previous delay.
        ASSERT_TRUE(::brimvale::testing::waitUntil([&] { return clock_->sleeping() == 1; }));
        EXPECT_EQ(clock_->requested().back(), std::chrono::milliseconds(seconds(5 * retry)));
        clock_->advance(seconds(5 * retry));
        ASSERT_TRUE(::brimvale::testing::waitUntil([&] {
            return sent_.size() == static_cast<std::size_t>(retry + 1) && !store->uploading();
        }));
    }
    // Gives a fourth retry the chance to begin its sleep, so that finding no sleeper means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(clock_->sleeping(), 0);
    EXPECT_EQ(store->retryCount(), 3);
    EXPECT_TRUE(messageOf(*store).startsWith(QString::fromUtf8(kUploadPrefix)));
    // A later run with nothing left to send starts the allowance again.
    replies_ = {applyAll()};
    runSync(store->upload());
    EXPECT_EQ(store->retryCount(), 0);
    EXPECT_EQ(store->pendingChangeCount(), 0);
}

TEST_F(LocalTasksStore, PullsPageByCursorAndRecoversFromZero) {
    auto store = makeStore();
    // Builds a page with one task whose sequence number equals the page's cursor.
    const auto page = [](std::int64_t cursor, bool more, const char* id) {
        return fixed(json::dump(nlohmann::json{
            {"changes", {{{"seq", cursor}, {"kind", "task"}, {"id", id}, {"version", 1},
                          {"data", {{"id", id}, {"title", id}, {"created_at", cursor}}}}}},
            {"cursor", cursor},
            {"has_more", more},
            {"reset_required", false}}));
    };
    replies_ = {page(5, true, "t1"), page(9, false, "t2")};
    runSync(store->refresh());
    ASSERT_EQ(sent_.size(), 2u);
    const auto query = [](const SentRequest& request) {
        QStringList items;
        for (const auto& item : request.query) {
            items << item.name + QLatin1Char('=') + item.value.value_or(QString());
        }
        return items.join(QLatin1Char('&'));
    };
    // The first page says more will follow, so the store continues from cursor 5 with recovery on;
    // the last page moves the cursor to 9 and turns recovery off.
    EXPECT_EQ(query(sent_[0]), QStringLiteral("after=0&limit=200&recovery=0"));
    EXPECT_EQ(query(sent_[1]), QStringLiteral("after=5&limit=200&recovery=1"));
    EXPECT_EQ(store->state().cursor, 9);
    EXPECT_EQ(store->state().recovering, false);
    EXPECT_TRUE(store->state().lastPulled.has_value());
    EXPECT_EQ(store->tasks().size(), 2u);
    EXPECT_FALSE(store->refreshing());
}

TEST_F(LocalTasksStore, HostilePullRepliesEndTheRefreshAndKeepTheBoard) {
    struct Case {
        QByteArray body;
        const char* why;
    };
    const Case cases[] = {
        {R"({"changes":[],"cursor":4,"has_more":false})", "no reset_required"},
        {R"({"changes":[],"cursor":"4","has_more":false,"reset_required":false})", "a string cursor"},
        {"<html>", "not JSON"},
        {R"({"changes":[{"seq":1,"kind":"task","id":"n","version":1,"data":{"title":"new"}}],"cursor":0,"has_more":true,"reset_required":false})",
         "has_more without moving the cursor"},
    };
    int run = 0;
    for (const Case& c : cases) {
        owner_ = QStringLiteral("pull%1").arg(++run);
        auto store = makeStore();
        // Leaves a local change pending, so the refresh pushes it first: applyAll answers that
        // push and the case's body answers the pull.
        ASSERT_TRUE(store->saveNamedRecord(QStringLiteral("project"), QStringLiteral("Kept"), std::nullopt, {}));
        replies_ = {applyAll(), fixed(c.body)};
        runSync(store->refresh());
        EXPECT_TRUE(messageOf(*store).startsWith(QStringLiteral("Could not refresh. Existing tasks have been kept. ")))
            << c.why;
        // The cursor stays at 0 even where the body offers 4, and the task "n" isn't added: a page
        // that fails its checks is dropped whole.
        EXPECT_EQ(store->state().cursor, 0) << c.why;
        EXPECT_FALSE(store->record(QStringLiteral("task"), QStringLiteral("n")).has_value()) << c.why;
        EXPECT_EQ(store->records(QStringLiteral("project")).size(), 1u) << c.why;
        EXPECT_FALSE(store->refreshing()) << c.why;
        replies_.clear();
    }
}

TEST_F(LocalTasksStore, AResetKeepsWhatLocalWorkNeedsAndASecondResetFails) {
    auto store = makeStore();
    const QString kept = *store->createTask(QStringLiteral("pending"), {}, {}, {}, {}, false);
    store->acceptCloudRecord(TasksRecord{7, QStringLiteral("task"), QStringLiteral("old"), 3,
                                         TasksFields{{QStringLiteral("title"), TasksValue(QStringLiteral("old"))}}});
    ASSERT_TRUE(store->record(QStringLiteral("task"), QStringLiteral("old")).has_value());
    const QByteArray reset = R"({"changes":[],"cursor":0,"has_more":false,"reset_required":true})";
    // One reply for the push, one for the first pull, and one for the pull that the reset makes
    // the store repeat.
    replies_ = {[](const SentRequest&) { return QByteArray(R"({"results":[]})"); }, fixed(reset), fixed(reset)};
    // The push answers nothing; the pull still runs.
    runSync(store->refresh());
    ASSERT_EQ(sent_.size(), 3u);
    // The third query item is the recovery flag, after the cursor and the limit.
    EXPECT_EQ(sent_[2].query[2].value, QStringLiteral("1"));
    // The first reset drops this record because no local work refers to it, while the unsent task
    // stays.
    EXPECT_FALSE(store->record(QStringLiteral("task"), QStringLiteral("old")).has_value());
    EXPECT_TRUE(store->record(QStringLiteral("task"), kept).has_value());
    // The second reset ended the refresh before a full rebuild, so recovery stays on for a later
    // one.
    EXPECT_EQ(store->state().recovering, true);
    EXPECT_TRUE(messageOf(*store).startsWith(QStringLiteral("Could not refresh. Existing tasks have been kept. ")));
}

}  // namespace
}  // namespace brimvale::tasks_test
