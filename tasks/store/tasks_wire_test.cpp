/*
 * Checks how the board's records, operations, replies and snapshots are read from JSON and written
 * back, and how records are sorted. Most checks feed a short literal through `json::parse` and a
 * typed read, then look at the fields, the JSON written again or the exception thrown. The
 * snapshot writer is held against the JSON tree as its reference, text against text. Each test
 * builds its own data, so they can run in any order.
 */
#include "core/json.h"
#include "core/json_error.h"
#include "core/json_reader.h"
#include "tasks/store/tasks_operation.h"
#include "tasks/store/tasks_record_order.h"
#include "tasks/store/tasks_snapshot.h"
#include "tasks/store/tasks_snapshot_writer.h"

#include <QDateTime>

#include <cmath>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Parses text and decodes it in one step, so the cases below go through the real parser and its
// choice of number types.
TasksValue decode(const char* text) {
    return TasksValue::fromJson(json::parse(QByteArray(text)));
}

// Covers each kind in both directions. The cases pair look-alikes, such as 1 with "1" and null
// with an object holding a null member, to show that none turns into another.
TEST(TasksWire, ValuesKeepTheirCaseAndNumbersStayNumbers) {
    struct Case {
        const char* json;
        TasksValue expected;
    };
    const Case cases[] = {
        {"1", TasksValue(1.0)},
        {"1.5", TasksValue(1.5)},
        {"true", TasksValue(true)},
        {"\"1\"", TasksValue(QStringLiteral("1"))},
        {"null", TasksValue()},
        {"{}", TasksValue(TasksFields{})},
        {"[]", TasksValue(TasksArray{})},
        {"{\"a\":null}", TasksValue(TasksFields{{QStringLiteral("a"), TasksValue()}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.json), c.expected) << c.json;
        // Compared as trees, not text: 1 comes back as the double 1.0, which nlohmann counts as
        // equal to the integer 1.
        EXPECT_EQ(decode(c.json).toJson(), json::parse(QByteArray(c.json))) << c.json;
    }
    EXPECT_FALSE(TasksValue(3.0) == TasksValue(QStringLiteral("3")));
    // Members are kept in a sorted map, so the order they were written in plays no part.
    EXPECT_EQ(decode(R"({"a":1,"b":[true]})"), decode(R"({"b":[true],"a":1})"));
}

// An absent `data` and a null one both read as no data, and writing such a record leaves the key
// out instead of writing null. A missing `seq` or a `version` given as text makes the whole read
// throw.
TEST(TasksWire, ARecordWithoutDataIsDeletedAndAMissingOrMistypedKeyFailsIt) {
    for (const char* text : {R"({"seq":1,"kind":"task","id":"t","version":2})",
                             R"({"seq":1,"kind":"task","id":"t","version":2,"data":null})"}) {
        const TasksRecord record = json::read<TasksRecord>(json::parse(QByteArray(text)), "");
        EXPECT_FALSE(record.data.has_value()) << text;
        EXPECT_FALSE(nlohmann::json(record).contains("data")) << text;
    }
    for (const char* text : {R"({"kind":"task","id":"t","version":2})",
                             R"({"seq":1,"kind":"task","id":"t","version":"2"})"}) {
        EXPECT_THROW(json::read<TasksRecord>(json::parse(QByteArray(text)), ""), json::JsonError) << text;
    }
    // The number is 2^53 + 1, which a double cannot hold and would round to 9007199254740992.
    // Getting it back exactly shows that `seq` does not pass through a double, unlike numbers
    // inside `data`.
    const TasksRecord exact =
        json::read<TasksRecord>(json::parse(R"({"seq":9007199254740993,"kind":"k","id":"i","version":1})"), "");
    EXPECT_EQ(exact.seq, 9007199254740993LL);
    TasksRecord typed{1, QStringLiteral("task"), QStringLiteral("t"), 1,
                      TasksFields{{QStringLiteral("n"), TasksValue(1.0)}, {QStringLiteral("b"), TasksValue(QStringLiteral("true"))}}};
    // The typed getters do not convert: the number 1.0 read as a string gives an empty one, and
    // the text "true" read as a boolean tests false.
    EXPECT_EQ(typed.string(QStringLiteral("n")), QString());
    EXPECT_FALSE(typed.boolean(QStringLiteral("b")));
}

// An operation has two written forms: the stored one, and the push request, which leaves out local
// fields such as `attempted`.
TEST(TasksWire, OperationsKeepTheirBookkeepingOutOfThePushRequest) {
    const auto operation = json::read<TasksOperation>(
        json::parse(R"({"op_id":"o","kind":"task","id":"t","base_version":3,"base":null,"patch":{"title":"x"},
                        "deleted":false,"attempted":true})"),
        "");
    // A null `base` is accepted and means none. The key itself is still required, as the read
    // without it further down must throw.
    EXPECT_FALSE(operation.base.has_value());
    EXPECT_FALSE(operation.reference_rewrites.has_value());
    const nlohmann::json stored = operation;
    // An unset optional list is left out of the stored form, while the request spells an unset
    // `base` as null.
    EXPECT_FALSE(stored.contains("reference_rewrites"));
    const nlohmann::json request = operation.requestObject();
    EXPECT_TRUE(request.at("base").is_null());
    EXPECT_FALSE(request.contains("attempted"));
    EXPECT_FALSE(request.contains("migration_status_id"));
    EXPECT_THROW(json::read<TasksOperation>(json::parse(R"({"op_id":"o","kind":"task","id":"t","base_version":3,
                                                             "patch":{},"deleted":false})"),
                                            ""),
                 json::JsonError);

    // Here `before` is given a null value, not left unset. Both look the same in JSON, so after
    // writing and reading it comes back as unset; code must not rely on telling the two apart
    // after a round trip.
    TasksReferenceRewrite rewrite{QStringLiteral("o"), std::nullopt, QStringLiteral("status_id"), TasksValue(),
                                  TasksValue(QStringLiteral("b")), std::nullopt};
    const nlohmann::json written = rewrite;
    EXPECT_TRUE(written.at("before").is_null());
    EXPECT_FALSE(json::read<TasksReferenceRewrite>(written, "").before.has_value());
    // A step, by contrast, comes back equal even though one of its values is null.
    const TasksReferenceStep step{QStringLiteral("s"), TasksValue(), TasksValue(QStringLiteral("x"))};
    EXPECT_EQ(json::read<TasksReferenceStep>(nlohmann::json(step), ""), step);
}

// A pull reply must hold all its keys with the right types: the first text lacks `reset_required`,
// the second has its cursor as text. A push reply is looser: `change` may be missing from an
// applied result, and the unknown keys `extra` and `more` are ignored.
TEST(TasksWire, RepliesNeedTheirKeysAndAnAppliedResultMayLackItsChange) {
    EXPECT_THROW(json::read<TasksPullReply>(json::parse(R"({"changes":[],"cursor":1,"has_more":false})"), ""),
                 json::JsonError);
    EXPECT_THROW(
        json::read<TasksPullReply>(json::parse(R"({"changes":[],"cursor":"1","has_more":false,"reset_required":false})"),
                                   ""),
        json::JsonError);
    const auto push = json::read<TasksPushReply>(
        json::parse(R"({"results":[{"op_id":"o","status":"applied","extra":1}],"more":true})"), "");
    ASSERT_EQ(push.results.size(), 1u);
    EXPECT_FALSE(push.results[0].change.has_value());
}

// Optional parts such as `cloud`, `recovering` and `lastPulled` are unset in an empty snapshot and
// must not appear as keys. Records are keyed by kind and id, as in status/done.
TEST(TasksWire, TheEmptySnapshotHasSixKeysAndTheFourBuiltInStatuses) {
    const nlohmann::json written = TasksSnapshot::empty().toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items()) {
        keys.push_back(key);
    }
    // Sorting keeps the comparison independent of the order in which the tree yields its keys.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"conflicts", "cursor", "errors", "imports", "pending", "records"}));
    EXPECT_EQ(written.at("records").size(), 4u);
    EXPECT_EQ(written.at("records").at("status/done").at("data").at("is_quick_complete"), true);
}

TEST(TasksWire, SnapshotsNeedTheirSixRequiredKeysAndWriteLastPulledSince2001) {
    for (const char* missing : {"records", "pending", "imports", "conflicts", "errors", "cursor"}) {
        // A fresh document for each round, so that exactly one key is missing and the exception
        // can be put down to it.
        nlohmann::json document = TasksSnapshot::empty().toJson();
        document.erase(missing);
        EXPECT_THROW(TasksSnapshot::fromJson(document), json::JsonError) << missing;
    }
    nlohmann::json document = TasksSnapshot::empty().toJson();
    // Optional keys are treated differently from the six: a null one reads as unset.
    document["recovering"] = nullptr;
    EXPECT_FALSE(TasksSnapshot::fromJson(document).recovering.has_value());

    TasksSnapshot snapshot = TasksSnapshot::empty();
    // `lastPulled` is written as seconds from the start of 2001 in UTC, so that moment itself
    // gives 0.0.
    snapshot.lastPulled = QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(snapshot.toJson().at("lastPulled"), 0.0);
    // 23:59:58.500 on the day before is 1.5 seconds short of the start, hence -1.5: earlier times
    // are negative and milliseconds become a fraction. As 1.5 is exact in binary, the round trip
    // below can ask for equality.
    snapshot.lastPulled = QDateTime(QDate(2000, 12, 31), QTime(23, 59, 58, 500), Qt::UTC);
    EXPECT_EQ(snapshot.toJson().at("lastPulled"), -1.5);
    snapshot.suppressedImports = QSet<QString>{QStringLiteral("k")};
    EXPECT_EQ(TasksSnapshot::fromJson(snapshot.toJson()), snapshot);
}

// The direct writer gives the very text the JSON tree gives, for every kind of value the board
// can hold, and refuses what JSON cannot hold.
TEST(TasksWire, TheSnapshotWriterWritesWhatTheTreeWrites) {
    TasksSnapshot snapshot = TasksSnapshot::empty();
    // Mixes characters that JSON must escape (quote, backslash, control characters) with ones it
    // may leave alone, and UTF-8 sequences of two, three and four bytes. U+FFFD is here as an
    // ordinary character, so a writer may not take it as the mark of a failed conversion.
    const QString awkward = QStringLiteral("quote \" back \\ tab \t nl \n cr \r bell ") + QChar(7) +
                            QStringLiteral(" del ") + QChar(0x7F) + QStringLiteral(" é 中 ") +
                            QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0xFFFD);
    // Numbers are chosen for their spelling: 0.1 has no exact double, 3.0 is whole, 1e300 needs an
    // exponent. -0.0 equals 0.0, so only a comparison of text would show a lost sign.
    TasksFields data{
        {QStringLiteral("title"), TasksValue(awkward)},
        {QStringLiteral("created_at"), TasksValue(1'700'000'000'123.0)},
        {QStringLiteral("order"), TasksValue(0.1)},
        {QStringLiteral("whole"), TasksValue(3.0)},
        {QStringLiteral("negative_zero"), TasksValue(-0.0)},
        {QStringLiteral("huge"), TasksValue(1e300)},
        {QStringLiteral("flag"), TasksValue(true)},
        {QStringLiteral("none"), TasksValue()},
        {QStringLiteral("nested"), TasksValue(TasksFields{{QStringLiteral("b"), TasksValue(false)},
                                                          {QStringLiteral("a"), TasksValue(TasksArray{})}})},
        {QStringLiteral("list"), TasksValue(TasksArray{TasksValue(1.5), TasksValue(QStringLiteral("x")), TasksValue()})},
        {QStringLiteral("\u00e9") + QString::fromUtf8("\xF0\x9F\x98\x80"), TasksValue(QStringLiteral("astral key"))},
        {QString(QChar(0xFF5E)), TasksValue(QStringLiteral("after the astral key in UTF-8"))},
    };
    // One record with data and a version of 2^53, and one without data and with a negative `seq`,
    // so that both record shapes and wide integers are written.
    snapshot.records[QStringLiteral("task/a")] = TasksRecord{7, QStringLiteral("task"), QStringLiteral("a"),
                                                             std::int64_t{1} << 53, data};
    snapshot.records[QStringLiteral("task/gone")] = TasksRecord{-1, QStringLiteral("task"), QStringLiteral("gone"), 2,
                                                                std::nullopt};
    // Byte for byte, so key order, escapes and number spelling all have to agree, not just the
    // meaning.
    EXPECT_EQ(writeTasksSnapshot(snapshot), json::dump(snapshot.toJson()));
    // First the cloud copy equals the board, record for record; the later steps make the two
    // differ.
    snapshot.cloud = snapshot.records;
    snapshot.recovering = true;
    snapshot.cursor = 42;
    snapshot.lastPulled = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    snapshot.errors[QStringLiteral("records")] = QStringLiteral("refused");
    EXPECT_EQ(writeTasksSnapshot(snapshot), json::dump(snapshot.toJson()));
    // Equal text alone could hide a mistake common to both writers; reading it back shows that
    // nothing was lost.
    EXPECT_EQ(TasksSnapshot::fromJson(json::parse(writeTasksSnapshot(snapshot))), snapshot);
    // The cloud copy and the board apart: a record changed on one side, one only in the cloud,
    // one only on the board, keys before, between and after the shared ones.
    for (const char* key : {"project/0", "task/b", "task/z"}) {
        (*snapshot.cloud)[QString::fromLatin1(key)] =
            TasksRecord{3, QStringLiteral("task"), QString::fromLatin1(key), 4, TasksFields{{QStringLiteral("title"), TasksValue(QStringLiteral("cloud"))}}};
    }
    // With this the key order is mixed: project/0 sorts before status/done, task/b falls between
    // task/a and task/gone, task/m follows on the board only, and task/z ends the cloud side.
    snapshot.records[QStringLiteral("task/m")] = TasksRecord{5, QStringLiteral("task"), QStringLiteral("m"), 1, std::nullopt};
    // The same key now has different contents on the two sides, so one side's text cannot stand
    // for both.
    snapshot.records[QStringLiteral("task/gone")].version = 3;
    EXPECT_EQ(writeTasksSnapshot(snapshot), json::dump(snapshot.toJson()));
    EXPECT_EQ(TasksSnapshot::fromJson(json::parse(writeTasksSnapshot(snapshot))), snapshot);
    // Now the record with all the awkward values is on the board alone.
    snapshot.cloud->erase(QStringLiteral("task/a"));
    EXPECT_EQ(writeTasksSnapshot(snapshot), json::dump(snapshot.toJson()));
    (*snapshot.records[QStringLiteral("task/a")].data)[QStringLiteral("order")] = TasksValue(std::nan(""));
    // nlohmann itself would dump a NaN as null and change the value without a word; the writer has
    // to throw instead.
    EXPECT_THROW(writeTasksSnapshot(snapshot), json::JsonError);
}

// Three rules are checked: ascending `order`, descending `created_at`, and the id as the
// tie-breaker in both.
TEST(TasksWire, RecordsSortByOrderOrNewestFirstWithTheIdBreakingTies) {
    const auto make = [](const char* id, const char* field, TasksValue value) {
        return TasksRecord{0, QStringLiteral("status"), QString::fromLatin1(id), 0,
                           TasksFields{{QString::fromLatin1(field), value}}};
    };
    // The input is out of order on purpose. Record s has text where a number belongs; it is not
    // dropped but lands between -1.0 and 1.0. Records a and c tie at 1.0 and go by id.
    std::vector<TasksRecord> statuses = {make("b", "order", TasksValue(2.0)), make("c", "order", TasksValue(1.0)),
                                         make("a", "order", TasksValue(1.0)),
                                         make("s", "order", TasksValue(QStringLiteral("1"))),
                                         make("m", "order", TasksValue(-1.0))};
    sortTasksRecordsByOrder(statuses);
    std::vector<QString> ids;
    for (const auto& record : statuses) {
        ids.push_back(record.id);
    }
    EXPECT_EQ(ids, (std::vector<QString>{"m", "s", "a", "c", "b"}));
    std::vector<TasksRecord> tasks = {make("b", "created_at", TasksValue(100.0)),
                                      make("c", "created_at", TasksValue(200.0)),
                                      make("a", "created_at", TasksValue(100.0))};
    // Only the time runs backwards: c with 200 comes first, while a and b, tied at 100, still go
    // by ascending id.
    sortTasksRecordsNewestFirst(tasks);
    EXPECT_EQ(tasks[0].id, QStringLiteral("c"));
    EXPECT_EQ(tasks[1].id, QStringLiteral("a"));
    EXPECT_EQ(tasks[2].id, QStringLiteral("b"));

    // Ties go by Unicode scalar value, not by UTF-16 unit.
    std::vector<TasksRecord> tied = {make("x", "order", TasksValue(0.0)), make("y", "order", TasksValue(0.0))};
    // In UTF-16 this id starts with the surrogate 0xD83D, which is below 0xFFFD, so a plain
    // QString comparison would put it first. As a scalar value 0x1F600 is above 0xFFFD, so it must
    // come second.
    tied[0].id = QString::fromUcs4(U"\U0001F600");
    tied[1].id = QString::fromUcs4(U"\uFFFD");
    sortTasksRecordsByOrder(tied);
    EXPECT_EQ(tied[0].id, QString::fromUcs4(U"\uFFFD"));
}

}  // namespace
}  // namespace brimvale
