// Two devices of one account, each with its own session, store and folder, against the
// stand-in service over HTTPS and its events socket.
#include "account/session/session_against_service.h"
#include "tasks/store/fake_tasks_clock.h"
#include "tasks/store/tasks_store.h"

#include <QDir>
#include <QProcess>

namespace brimvale {
namespace {

using ::brimvale::testing::waitUntil;

const QString kTask = QStringLiteral("task");
const QString kStatus = QStringLiteral("status");
const QString kProject = QStringLiteral("project");

// Both devices share one fake clock and upload only when a test asks, so the test decides which
// device reaches the service first.
class TasksAgainstService : public session_test::SessionAgainstService {
protected:
    // Members are destroyed in reverse order, so the store goes before the session it points to.
    struct Device {
        session_test::Computer computer;
        std::unique_ptr<AccountSession> session;
        std::unique_ptr<TasksStore> store;
        QString folder;
    };

    void SetUp() override {
        // The base must be set up first, since the folders lie under its home_ and signing in
        // needs its service.
        SessionAgainstService::SetUp();
        a_.folder = home_.path() + QStringLiteral("/a/Tasks");
        b_.folder = home_.path() + QStringLiteral("/b/Tasks");
        for (Device* device : {&a_, &b_}) {
            device->session = start(device->computer);
            signIn(*device->session);
            device->store = openStore(*device);
        }
    }

    void TearDown() override {
        // The devices are members and would outlive this method, so the stores are closed here,
        // before the base takes its part down.
        for (Device* device : {&a_, &b_}) {
            device->store.reset();
        }
        SessionAgainstService::TearDown();
    }

    // Reads the folder's saved state before returning, so opening a second store on the same
    // folder acts as a restart. The session is passed as a plain pointer and must outlive the
    // store.
    std::unique_ptr<TasksStore> openStore(Device& device, bool automaticUpload = false) {
        TasksStore::Dependencies d;
        d.account = device.session.get();
        d.directory = device.folder;
        d.automaticUpload = automaticUpload;
        d.clock = clock_;
        auto store = std::make_unique<TasksStore>(std::move(d));
        store->reload();
        return store;
    }

    // Device A's user stands for both, because both sign in to the same account.
    QString user() const { return userOf(*a_.session); }

    static QString message(const TasksStore& store) { return store.message().value_or(QString()); }

    Device a_;
    Device b_;
    std::shared_ptr<FakeTasksClock> clock_ = std::make_shared<FakeTasksClock>();
};

TEST_F(TasksAgainstService, WhatOneDeviceCreatesTheOtherPulls) {
    TasksStore& a = *a_.store;
    // The project and status get fixed ids so that the task can refer to them before anything is
    // uploaded.
    ASSERT_TRUE(a.saveNamedRecord(kProject, QStringLiteral("Garden"), QStringLiteral("p1"), {}));
    ASSERT_TRUE(a.saveNamedRecord(kStatus, QStringLiteral("Waiting"), QStringLiteral("s1"),
                                  {{"color", TasksValue(QStringLiteral("purple"))}, {"order", TasksValue(4.0)}}));
    const QString task = *a.createTask(QStringLiteral("Plant"), QStringLiteral("p1"), QStringLiteral("s1"),
                                       QStringLiteral("high"), QStringLiteral("tulips"), true);
    runSync(a.upload());
    EXPECT_EQ(a.pendingChangeCount(), 0) << message(a).toStdString();
    // The task waited for its project and status, so three passes went out.
    EXPECT_EQ(service_->taskRecords(user()).size(), 3u);

    TasksStore& b = *b_.store;
    runSync(b.refresh());
    EXPECT_EQ(message(b), QString());
    const auto pulled = b.record(kTask, task);
    ASSERT_TRUE(pulled.has_value());
    EXPECT_EQ(pulled->string(QStringLiteral("title")), QStringLiteral("Plant"));
    EXPECT_EQ(pulled->string(QStringLiteral("project_id")), QStringLiteral("p1"));
    EXPECT_EQ(b.record(kStatus, QStringLiteral("s1"))->string(QStringLiteral("color")), QStringLiteral("purple"));
    // The cursor has reached the service's last sequence number, so the next pull starts after
    // everything seen here.
    EXPECT_EQ(b.state().cursor, service_->lastTaskSeq(user()));

    // The snapshot as an outside reader sees it.
    QProcess jq;
    // jq's keys come out sorted, so the expected list doesn't depend on the order in which the
    // file was written.
    jq.start(QStringLiteral("jq"), {QStringLiteral("-c"), QStringLiteral("[keys, (.lastPulled|type)]"),
                                    b.snapshotPath()});
    ASSERT_TRUE(jq.waitForFinished());
    EXPECT_EQ(jq.readAllStandardOutput().trimmed(),
              QByteArray(R"([["cloud","conflicts","cursor","errors","imports","lastPulled","pending","records","recovering"],"number"])"));
    // The bounds catch a wrong unit: a present-day time in milliseconds would be far above 2e9.
    jq.start(QStringLiteral("jq"), {QStringLiteral(".lastPulled > 8e8 and .lastPulled < 2e9"), b.snapshotPath()});
    ASSERT_TRUE(jq.waitForFinished());
    EXPECT_EQ(jq.readAllStandardOutput().trimmed(), QByteArray("true"));
}

TEST_F(TasksAgainstService, AnEditMadeWhileTheServiceIsUnreachableWaitsAcrossARestart) {
    TasksStore& a = *a_.store;
    const QString task = *a.createTask(QStringLiteral("Shared"), {}, {}, {}, {}, false);
    runSync(a.upload());
    runSync(b_.store->refresh());

    // Qt sends a request once more when a kept-alive connection closes before its reply.
    service_->cutPath(QStringLiteral("/v1/tasks/push"), 2);
    ASSERT_TRUE(b_.store->edit(kTask, task, {{"title", TasksValue(QStringLiteral("Offline edit"))}}));
    runSync(b_.store->upload());
    EXPECT_TRUE(message(*b_.store).startsWith(QStringLiteral("Could not upload. Your changes are saved on this device. ")))
        << message(*b_.store).toStdString();
    EXPECT_EQ(b_.store->pendingChangeCount(), 1);

    // The old store must be gone first; assigning directly would open the new one on the same
    // folder while the old one still existed.
    b_.store.reset();
    b_.store = openStore(b_);
    EXPECT_EQ(b_.store->pendingChangeCount(), 1);
    EXPECT_EQ(b_.store->record(kTask, task)->string(QStringLiteral("title")), QStringLiteral("Offline edit"));
    // The earlier upload used up both cuts, the request and its repeat, so this one gets through.
    runSync(b_.store->upload());
    EXPECT_EQ(b_.store->pendingChangeCount(), 0) << message(*b_.store).toStdString();

    runSync(a.refresh());
    EXPECT_EQ(a.record(kTask, task)->string(QStringLiteral("title")), QStringLiteral("Offline edit"));
}

TEST_F(TasksAgainstService, EachConflictChoiceSettlesTheRecord) {
    TasksStore& a = *a_.store;
    TasksStore& b = *b_.store;
    const QString cloudWins = *a.createTask(QStringLiteral("one"), {}, {}, {}, {}, false);
    const QString localWins = *a.createTask(QStringLiteral("two"), {}, {}, {}, {}, false);
    const QString deleted = *a.createTask(QStringLiteral("three"), {}, {}, {}, {}, false);
    runSync(a.upload());
    runSync(b.refresh());

    // Both devices edit from the same version. A uploads first and moves the records on, which
    // turns B's edits into conflicts.
    for (const QString& id : {cloudWins, localWins}) {
        ASSERT_TRUE(a.edit(kTask, id, {{"title", TasksValue(QStringLiteral("from A"))}}));
        ASSERT_TRUE(b.edit(kTask, id, {{"title", TasksValue(QStringLiteral("from B"))}}));
    }
    // The third case sets a deletion by A against an edit by B.
    ASSERT_TRUE(a.edit(kTask, deleted, {}, true));
    ASSERT_TRUE(b.edit(kTask, deleted, {{"notes", TasksValue(QStringLiteral("keep me"))}}));
    runSync(a.upload());
    runSync(b.upload());
    ASSERT_EQ(b.state().conflicts.size(), 3u);
    // Conflicts are settled by operation id, while the test knows record ids, so this looks up the
    // pending operation; with none it returns an empty string.
    const auto opFor = [&b](const QString& id) {
        for (const auto& operation : b.state().pending) {
            if (operation.id == id) {
                return operation.op_id;
            }
        }
        return QString();
    };
    // True takes the cloud's record and false keeps the local edit.
    b.resolveConflict(opFor(cloudWins), true);
    b.resolveConflict(opFor(localWins), false);
    b.resolveConflict(opFor(deleted), false);
    EXPECT_TRUE(b.state().conflicts.empty());
    // The cloud's title shows at once, before any further request.
    EXPECT_EQ(b.record(kTask, cloudWins)->string(QStringLiteral("title")), QStringLiteral("from A"));
    runSync(b.upload());
    EXPECT_EQ(b.pendingChangeCount(), 0) << message(b).toStdString();

    runSync(a.refresh());
    EXPECT_EQ(a.record(kTask, cloudWins)->string(QStringLiteral("title")), QStringLiteral("from A"));
    EXPECT_EQ(a.record(kTask, localWins)->string(QStringLiteral("title")), QStringLiteral("from B"));
    // Keeping the local side of a deleted task doesn't revive its id: the record stays without
    // data, and the content comes back as another task, with the old title and B's notes.
    EXPECT_FALSE(a.record(kTask, deleted)->data.has_value());
    const auto copies = a.tasks();
    EXPECT_TRUE(std::any_of(copies.begin(), copies.end(), [](const TasksRecord& task) {
        return task.string(QStringLiteral("title")) == QStringLiteral("three") &&
               task.string(QStringLiteral("notes")) == QStringLiteral("keep me");
    }));
}

TEST_F(TasksAgainstService, DeletingAStatusMovesItsTasksOnBothDevices) {
    TasksStore& a = *a_.store;
    ASSERT_TRUE(a.saveNamedRecord(kStatus, QStringLiteral("Old"), QStringLiteral("old"), {}));
    const QString task = *a.createTask(QStringLiteral("moving"), {}, QStringLiteral("old"), {}, {}, false);
    runSync(a.upload());
    runSync(b_.store->refresh());
    ASSERT_EQ(b_.store->record(kTask, task)->string(QStringLiteral("status_id")), QStringLiteral("old"));

    // Deletes the status and names "testing" as the one its tasks move to.
    ASSERT_TRUE(a.edit(kStatus, QStringLiteral("old"), {}, true, QStringLiteral("testing")));
    // The move is visible locally before the upload.
    EXPECT_EQ(a.record(kTask, task)->string(QStringLiteral("status_id")), QStringLiteral("testing"));
    runSync(a.upload());
    EXPECT_EQ(a.pendingChangeCount(), 0) << message(a).toStdString();
    runSync(b_.store->refresh());
    EXPECT_EQ(b_.store->record(kTask, task)->string(QStringLiteral("status_id")), QStringLiteral("testing"));
    // A deleted status remains as a record without data, so record() still finds it.
    EXPECT_FALSE(b_.store->record(kStatus, QStringLiteral("old"))->data.has_value());
}

TEST_F(TasksAgainstService, APushByOneDeviceFlagsUpdatesOnTheOtherAndADroppedSocketReconnects) {
    TasksStore& a = *a_.store;
    // Visibility alone isn't enough here: the socket is opened or closed when updateEventStream()
    // follows.
    a.setVisible(true);
    a.updateEventStream();
    ASSERT_TRUE(waitUntil([&] { return service_->taskEventSocketCount(user()) == 1; }));

    // Garbage on the socket is ignored and the socket stays open.
    service_->sendTaskEvent(user(), QStringLiteral("not json"));
    service_->sendTaskEvent(user(), QStringLiteral(R"({"type":"updated","n":1})"));
    service_->sendTaskEvent(user(), QStringLiteral(R"({"type":"other"})"));
    ASSERT_TRUE(b_.store->createTask(QStringLiteral("news"), {}, {}, {}, {}, false));
    runSync(b_.store->upload());
    ASSERT_TRUE(waitUntil([&] { return a.updatesAvailable(); }));
    // The refresh also clears the flag, so when it is raised again further down, the news must
    // have come over the new socket.
    runSync(a.refresh());
    EXPECT_FALSE(a.updatesAvailable());
    EXPECT_EQ(a.tasks().size(), 1u);

    service_->dropTaskEventSockets(user());
    // The clock may move only once the store is waiting; the delay before reconnecting is 20
    // seconds.
    ASSERT_TRUE(waitUntil([&] { return clock_->sleeping() == 1; }));
    EXPECT_EQ(clock_->requested().back(), std::chrono::milliseconds(std::chrono::seconds(20)));
    // The service forgets the dropped socket when its close comes through, which may be after the
    // store began its wait: counting the old socket as the new one would pass too early.
    ASSERT_TRUE(waitUntil([&] { return service_->taskEventSocketCount(user()) == 0; }));
    clock_->advance(std::chrono::seconds(20));
    ASSERT_TRUE(waitUntil([&] { return service_->taskEventSocketCount(user()) == 1; }));
    // Changed at the service itself, with no push from either device.
    service_->changeTaskRecord(user(), kTask, QStringLiteral("t-other"),
                               nlohmann::json{{"id", "t-other"}, {"title", "elsewhere"}});
    ASSERT_TRUE(waitUntil([&] { return a.updatesAvailable(); }));

    a.setVisible(false);
    a.updateEventStream();
    EXPECT_FALSE(a.eventStreamRunning());
    // The store stops its stream at once, but the service learns of the close later, hence the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return service_->taskEventSocketCount(user()) == 0; }));
}

TEST_F(TasksAgainstService, ImportedRepositoriesBecomeTheServicesProjects) {
    TasksStore& a = *a_.store;
    const QString device = QString(64, QLatin1Char('a'));
    // The names differ in surrounding space and in case, yet count as the same project: two
    // imports, one project.
    a.importRepositories({{QStringLiteral("r1"), QStringLiteral(" Website\n")}, {QStringLiteral("r2"), QStringLiteral("website")}},
                         device, user());
    ASSERT_EQ(a.state().imports.size(), 2u);
    ASSERT_EQ(a.records(kProject).size(), 1u);
    // A local id that holds until the service answers the upload with its own.
    const QString provisional = a.records(kProject)[0].id;
    const QString task = *a.createTask(QStringLiteral("In the import"), provisional, {}, {}, {}, false);
    // The same list again adds nothing.
    a.importRepositories({{QStringLiteral("r1"), QStringLiteral("Website")}}, device, user());
    EXPECT_EQ(a.state().imports.size(), 2u);
    // A device id of another form names no source.
    a.importRepositories({{QStringLiteral("r3"), QStringLiteral("Other")}}, QStringLiteral("../x"), user());
    EXPECT_EQ(a.state().imports.size(), 2u);

    runSync(a.upload());
    EXPECT_EQ(a.pendingChangeCount(), 0) << message(a).toStdString();
    ASSERT_EQ(a.records(kProject).size(), 1u);
    const QString project = a.records(kProject)[0].id;
    EXPECT_NE(project, provisional);
    // The task was created under the provisional id, so its reference has to follow the project to
    // the new one.
    EXPECT_EQ(a.record(kTask, task)->string(QStringLiteral("project_id")), project);
    // The old id still leads to the project, for a caller that took it before the upload.
    EXPECT_EQ(a.projectIDForNewTask(provisional), project);
    runSync(b_.store->refresh());
    EXPECT_EQ(b_.store->record(kTask, task)->string(QStringLiteral("project_id")), project);
}

TEST_F(TasksAgainstService, AResetRequestedByTheServiceRebuildsTheBoard) {
    TasksStore& a = *a_.store;
    ASSERT_TRUE(a.createTask(QStringLiteral("kept"), {}, {}, {}, {}, false));
    runSync(a.upload());
    // Brings the cursor up to date, so the reset has to take it back and pull again what was
    // already known.
    runSync(a.refresh());
    service_->requireTasksReset(user());
    // One reset is handled within a single refresh: no message, recovery finished and the cursor
    // caught up. The task was no longer pending, so it is back because the service sent it again,
    // and there is still one of it.
    runSync(a.refresh());
    EXPECT_EQ(message(a), QString());
    EXPECT_EQ(a.tasks().size(), 1u);
    EXPECT_EQ(a.state().recovering, false);
    EXPECT_EQ(a.state().cursor, service_->lastTaskSeq(user()));
}

}  // namespace
}  // namespace brimvale
