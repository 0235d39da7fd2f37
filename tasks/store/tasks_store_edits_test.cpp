/*
 * Drives TasksStore from the outside: the tests make a store on a temporary folder, call its
 * editing methods, and check the returned result, the message for the user, the queue of pending
 * operations and the file on disk. A second store on the same folder stands for a restart, so what
 * it shows is what was really saved. The owner comes from the fixture's owner_ through a callback,
 * and tests sign out or switch accounts by assigning it. Where loading is tested, the file is
 * prepared first, because makeStore loads it at once.
 */
#include "core/json_reader.h"
#include "tasks/store/tasks_store_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <QDir>
#include <QProcess>

#include <sys/stat.h>

namespace brimvale::tasks_test {
namespace {

// A file that cannot be opened reads as empty bytes, so the comparisons below cannot tell a
// missing file from an empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The task t is never created, so these refusals come from the values alone. Each length limit is
// passed by one character (501 against 500, 20001 against 20000, 121 against 120), and the last
// title is only white space, which counts as empty.
TEST_F(LocalTasksStore, EditsAreRefusedWithTheirSentenceAndWriteNothing) {
    auto store = makeStore();
    struct Case {
        TasksFields fields;
        const char* message;
    };
    const Case cases[] = {
        {{{"title", TasksValue(QString(501, QLatin1Char('a')))}}, "Title must be 500 characters or fewer."},
        {{{"notes", TasksValue(QString(20'001, QLatin1Char('a')))}}, "Notes must be 20000 characters or fewer."},
        {{{"name", TasksValue(QString(121, QLatin1Char('a')))}}, "Name must be 120 characters or fewer."},
        {{{"title", TasksValue(QStringLiteral("  \n "))}}, "Enter a task title."},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(store->edit(QStringLiteral("task"), QStringLiteral("t"), c.fields));
        EXPECT_EQ(store->message().value_or(QString()), QString::fromUtf8(c.message));
    }
    EXPECT_FALSE(QFile::exists(filePath()));
    // The owner is cleared without a reload, so this also pins that an edit asks the owner
    // callback again and does not rely on the owner it loaded for.
    owner_.reset();
    EXPECT_FALSE(store->edit(QStringLiteral("task"), QStringLiteral("t"), {{"title", TasksValue(QStringLiteral("x"))}}));
    EXPECT_EQ(store->message().value_or(QString()), QStringLiteral("Sign in to manage your tasks."));
}

// U+1F600 takes two UTF-16 units, so 250 of them have size 500 and just pass, while one more x
// makes 501 and fails. Counting code points would give 251 and let the last title through.
TEST_F(LocalTasksStore, LimitsCountUtf16UnitsAndTheLimitItselfPasses) {
    auto store = makeStore();
    QString emoji;
    for (int i = 0; i < 250; ++i) {
        emoji += QString::fromUcs4(U"\U0001F600");
    }
    EXPECT_TRUE(store->createTask(emoji, {}, {}, {}, {}, false).has_value());
    EXPECT_TRUE(store->createTask(QString(500, QLatin1Char('t')), {}, {}, {}, QString(20'000, QLatin1Char('n')), false));
    EXPECT_FALSE(store->createTask(emoji + QStringLiteral("x"), {}, {}, {}, {}, false).has_value());
}

TEST_F(LocalTasksStore, ANewTaskIsOneOperationThatLaterEditsAmendUntilItIsSent) {
    auto store = makeStore();
    const std::optional<QString> id = store->createTask(QStringLiteral(" Write "), {}, {}, {}, {}, false);
    ASSERT_TRUE(id);
    ASSERT_EQ(store->state().pending.size(), 1u);
    const TasksOperation first = store->state().pending[0];
    // No base and base version 0 mark a record the service has not seen; chooseImportBatch tests
    // base_version == 0 to recognise a project creation that is still waiting.
    EXPECT_FALSE(first.base.has_value());
    EXPECT_EQ(first.base_version, 0);
    EXPECT_EQ(first.patch.size(), 8u);
    EXPECT_EQ(first.patch.at("title"), TasksValue(QStringLiteral("Write")));
    EXPECT_EQ(first.patch.at("status_id"), TasksValue(QStringLiteral("todo")));
    // at() throws for a missing key, so the absent project must be in the patch as an explicit
    // null value.
    EXPECT_EQ(first.patch.at("project_id"), TasksValue());

    EXPECT_TRUE(store->edit(QStringLiteral("task"), *id, {{"priority", TasksValue(QStringLiteral("high"))}}));
    ASSERT_EQ(store->state().pending.size(), 1u);
    // The same op_id in a queue that still has one entry shows that the edit was merged into the
    // waiting creation, not queued behind it.
    EXPECT_EQ(store->state().pending[0].op_id, first.op_id);
    EXPECT_EQ(store->state().pending[0].patch.at("priority"), TasksValue(QStringLiteral("high")));

    // Setting a value the task already has records nothing and writes nothing.
    const QByteArray before = readAll(filePath());
    EXPECT_TRUE(store->edit(QStringLiteral("task"), *id, {{"priority", TasksValue(QStringLiteral("high"))}}));
    EXPECT_EQ(readAll(filePath()), before);
}

TEST_F(LocalTasksStore, TheSnapshotIsPrivateAndReadBackByTheNextStore) {
    {
        // The inner scope destroys the first store, so the second one can learn of the task only
        // from disk.
        auto store = makeStore();
        ASSERT_TRUE(store->createTask(QStringLiteral("Keep me"), {}, {}, {}, {}, false));
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(filePath()).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. 0600 lets only the owning user
    // read and write; the folder needs 0700 because entering a folder takes the execute bit.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(folder_.path() + QStringLiteral("/Tasks")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    auto again = makeStore();
    ASSERT_EQ(again->tasks().size(), 1u);
    EXPECT_EQ(again->tasks()[0].string(QStringLiteral("title")), QStringLiteral("Keep me"));
    EXPECT_EQ(again->pendingChangeCount(), 1);
}

// A damaged or mistyped file is set aside byte for byte and named; the board starts from the
// service's copy, and edits are saved again into a fresh file.
TEST_F(LocalTasksStore, ADamagedOrMistypedFileIsSetAsideWholeAndEditsWorkAgain) {
    // Three ways to be unusable: valid JSON without the expected members, JSON that stops in the
    // middle, and a snapshot whose cursor is text instead of a number.
    for (const QByteArray& content : {QByteArray("{}"), QByteArray("{\"records\":"),
                                     QByteArray(R"({"records":{},"pending":[],"imports":[],"conflicts":{},"errors":{},"cursor":"3"})")}) {
        QDir().mkpath(folder_.path() + QStringLiteral("/Tasks"));
        QFile file(filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        auto store = makeStore();
        EXPECT_TRUE(store->storageReadable());
        ASSERT_TRUE(store->setAsideCopy().has_value()) << content.constData();
        EXPECT_EQ(readAll(*store->setAsideCopy()), content);
        EXPECT_TRUE(store->storageNotice().value_or(QString()).contains(*store->setAsideCopy()));
        EXPECT_TRUE(store->createTask(QStringLiteral("x"), {}, {}, {}, {}, false).has_value());
        // The fresh file loads normally, so this store has nothing set aside. Only the first store
        // knows the path of the copy, which is why the last check asks that one.
        auto again = makeStore();
        ASSERT_EQ(again->tasks().size(), 1u);
        EXPECT_EQ(again->setAsideCopy(), std::nullopt);
        EXPECT_EQ(readAll(*store->setAsideCopy()), content) << "the copy is never written";
        QFile::remove(filePath());
    }
}

// A file that cannot be read at all (here a folder in its place) is left alone and blocks edits,
// the page can say where it is, and setting it aside gives a board that works.
TEST_F(LocalTasksStore, AnUnreadableFileBlocksEditsUntilItIsSetAside) {
    ASSERT_TRUE(QDir().mkpath(filePath()));
    auto store = makeStore();
    EXPECT_FALSE(store->storageReadable());
    EXPECT_EQ(store->message().value_or(QString()),
              QStringLiteral("Could not read saved tasks. Your local file has been preserved."));
    EXPECT_TRUE(store->storageNotice().value_or(QString()).contains(filePath()));
    EXPECT_FALSE(store->createTask(QStringLiteral("x"), {}, {}, {}, {}, false).has_value());
    runSync(store->refresh());
    // respond() records a request before it looks for a scripted reply, so an empty list proves
    // that refresh sent nothing at all, not merely that it failed.
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(QFileInfo(filePath()).isDir());

    store->setAsideUnreadable();
    EXPECT_TRUE(store->storageReadable());
    ASSERT_TRUE(store->setAsideCopy().has_value());
    EXPECT_TRUE(QFileInfo(*store->setAsideCopy()).isDir());
    EXPECT_TRUE(store->createTask(QStringLiteral("x"), {}, {}, {}, {}, false).has_value());
    EXPECT_TRUE(QFileInfo(filePath()).isFile());
}

TEST_F(LocalTasksStore, ASnapshotWrittenByAnotherJsonWriterLoads) {
    QDir().mkpath(folder_.path() + QStringLiteral("/Tasks"));
    // Needs python3 on the path: if it cannot start, waitForFinished returns false and the test
    // fails. With -c, the first extra argument is sys.argv[1], here the snapshot path. The process
    // must end before the store is made, since only then is the file surely complete.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json,sys\n"
                                 "r={'seq':4,'kind':'task','id':'t1','version':2,'data':{'id':'t1','title':'From Python',"
                                 "'status_id':'todo','created_at':1700000000000}}\n"
                                 "json.dump({'records':{'task/t1':r},'cloud':{'task/t1':r},'pending':[],'imports':[],"
                                 "'conflicts':{},'errors':{},'cursor':12,'lastPulled':-1.5},open(sys.argv[1],'w'))"),
                  filePath()});
    ASSERT_TRUE(python.waitForFinished());
    ASSERT_EQ(python.exitCode(), 0);
    auto store = makeStore();
    ASSERT_TRUE(store->storageReadable());
    ASSERT_EQ(store->tasks().size(), 1u);
    EXPECT_EQ(store->tasks()[0].string(QStringLiteral("title")), QStringLiteral("From Python"));
    EXPECT_EQ(store->state().cursor, 12);
    // lastPulled is stored as seconds from the start of 2001 in UTC, which is 978307200000 ms
    // after the Unix epoch. The file's -1.5 therefore gives 978307198500 ms and covers both a
    // fraction and a time before that start.
    EXPECT_EQ(store->state().lastPulled->toMSecsSinceEpoch(), 978307200000 - 1500);
}

TEST_F(LocalTasksStore, OwnersUseTheirOwnFilesAndASignOutKeepsTheBoardOnDisk) {
    auto store = makeStore();
    ASSERT_TRUE(store->createTask(QStringLiteral("Mine"), {}, {}, {}, {}, false));
    const int generation = store->generation();
    owner_.reset();
    store->reload();
    EXPECT_EQ(store->generation(), generation + 1);
    // The signed-out board is the empty snapshot with its cloud copies equal to its records, so
    // the expected value is built that way.
    EXPECT_EQ(store->state(), [] {
        TasksSnapshot empty = TasksSnapshot::empty();
        empty.cloud = empty.records;
        return empty;
    }());
    EXPECT_TRUE(QFile::exists(filePath()));
    owner_ = QStringLiteral("u1");
    store->reload();
    EXPECT_EQ(store->pendingChangeCount(), 1);
    store->reload();
    // Of the three reloads, only the two that changed the owner raised the generation. Work
    // waiting on a reply compares it to see whether its board is still current, so a plain reload
    // must not end that work.
    EXPECT_EQ(store->generation(), generation + 2);
    // A name that cannot be a file name reads nothing and saves nothing.
    owner_ = QStringLiteral("../evil");
    store->reload();
    EXPECT_FALSE(store->createTask(QStringLiteral("x"), {}, {}, {}, {}, false).has_value());
    EXPECT_EQ(store->message().value_or(QString()),
              QStringLiteral("Could not save tasks on this device. Check available storage and try again."));
    EXPECT_TRUE(store->tasks().empty());
}

TEST_F(LocalTasksStore, NamesAreUniquePerKindWithoutRegardToCase) {
    auto store = makeStore();
    EXPECT_TRUE(store->saveNamedRecord(QStringLiteral("status"), QStringLiteral(" Review "), std::nullopt, {}));
    EXPECT_FALSE(store->saveNamedRecord(QStringLiteral("status"), QStringLiteral("REVIEW"), std::nullopt, {}));
    EXPECT_EQ(store->message().value_or(QString()), QStringLiteral("A status with this name already exists."));
    EXPECT_TRUE(store->saveNamedRecord(QStringLiteral("project"), QStringLiteral("review"), std::nullopt, {}));
    // Changing only the case of a record's own name is no duplicate, so the check has to leave out
    // the record being saved.
    EXPECT_TRUE(store->saveNamedRecord(QStringLiteral("status"), QStringLiteral("To Do"), QStringLiteral("todo"), {}));
    // A built-in status never synchronised sends its default data as the base.
    const auto& pending = store->state().pending;
    const auto todo = std::find_if(pending.begin(), pending.end(), [](const auto& o) { return o.id == "todo"; });
    ASSERT_NE(todo, pending.end());
    ASSERT_TRUE(todo->base.has_value());
    EXPECT_EQ(todo->base->at("name"), TasksValue(QStringLiteral("To do")));
    EXPECT_EQ(todo->patch.size(), 1u);
}

TEST_F(LocalTasksStore, CompletionMovesToTheQuickCompleteStatusAndBack) {
    auto store = makeStore();
    const QString id = *store->createTask(QStringLiteral("Task"), {}, QStringLiteral("in_progress"), {}, {}, false);
    store->toggleCompletion(*store->record(QStringLiteral("task"), id));
    auto task = *store->record(QStringLiteral("task"), id);
    EXPECT_EQ(task.string(QStringLiteral("status_id")), QStringLiteral("done"));
    EXPECT_EQ(task.string(QStringLiteral("previous_status_id")), QStringLiteral("in_progress"));
    EXPECT_TRUE(store->isCompleted(task));
    store->moveTask(task, QStringLiteral("testing"));
    task = *store->record(QStringLiteral("task"), id);
    EXPECT_EQ(task.string(QStringLiteral("previous_status_id")), QStringLiteral("in_progress"));
    store->moveTask(task, QStringLiteral("done"));
    // The move to done remembered testing, so the toggle returns there and not to the older
    // in_progress.
    store->toggleCompletion(*store->record(QStringLiteral("task"), id));
    EXPECT_EQ(store->record(QStringLiteral("task"), id)->string(QStringLiteral("status_id")), QStringLiteral("testing"));
}

TEST_F(LocalTasksStore, DeletingAStatusMovesItsTasksAndRepointsWaitingDeletions) {
    auto store = makeStore();
    ASSERT_TRUE(store->saveNamedRecord(QStringLiteral("status"), QStringLiteral("A"), QStringLiteral("a"), {}));
    ASSERT_TRUE(store->saveNamedRecord(QStringLiteral("status"), QStringLiteral("B"), QStringLiteral("b"), {}));
    ASSERT_TRUE(store->saveNamedRecord(QStringLiteral("status"), QStringLiteral("C"), QStringLiteral("c"), {}));
    const QString task = *store->createTask(QStringLiteral("Moves"), {}, QStringLiteral("a"), {}, {}, false);
    // The deletion of c sends its tasks to a. When a is deleted in turn in favour of b, the
    // waiting deletion must name b too, or it would hand tasks to a status that no longer exists.
    ASSERT_TRUE(store->edit(QStringLiteral("status"), QStringLiteral("c"), {}, true, QStringLiteral("a")));
    ASSERT_TRUE(store->edit(QStringLiteral("status"), QStringLiteral("a"), {}, true, QStringLiteral("b")));
    EXPECT_EQ(store->record(QStringLiteral("task"), task)->string(QStringLiteral("status_id")), QStringLiteral("b"));
    const auto& pending = store->state().pending;
    const auto deletionOfC = std::find_if(pending.begin(), pending.end(), [](const auto& o) { return o.id == "c"; });
    ASSERT_NE(deletionOfC, pending.end());
    EXPECT_EQ(deletionOfC->migration_status_id, QStringLiteral("b"));
    EXPECT_FALSE(store->record(QStringLiteral("status"), QStringLiteral("a"))->data.has_value());
}

TEST_F(LocalTasksStore, AFailedSaveLeavesEverythingAsBefore) {
    auto store = makeStore();
    ASSERT_TRUE(store->createTask(QStringLiteral("One"), {}, {}, {}, {}, false));
    // A copy, so that the comparison below is with the state before the failure and not with the
    // live one.
    const TasksSnapshot before = store->state();
    // A folder in the file's place cannot be replaced, whoever runs the test.
    ASSERT_TRUE(QFile::remove(filePath()));
    ASSERT_TRUE(QDir().mkpath(filePath() + QStringLiteral("/occupied")));
    EXPECT_FALSE(store->createTask(QStringLiteral("Two"), {}, {}, {}, {}, false).has_value());
    EXPECT_EQ(store->state(), before);
    // Storage is not what stands in the way, so the sentence says what does.
    const QString message = store->message().value_or(QString());
    EXPECT_TRUE(message.startsWith(QStringLiteral("Could not save tasks on this device: The file")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(filePath())) << message.toStdString();
    EXPECT_EQ(store->saveFailure(), WriteFailureCause::other);
    // The next save that works ends the failure.
    ASSERT_TRUE(QDir(filePath()).removeRecursively());
    EXPECT_TRUE(store->createTask(QStringLiteral("Two"), {}, {}, {}, {}, false).has_value());
    EXPECT_EQ(store->saveFailure(), std::nullopt);
}

}  // namespace
}  // namespace brimvale::tasks_test
