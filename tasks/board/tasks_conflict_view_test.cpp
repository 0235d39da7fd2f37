// The conflict view over a real conflict: two devices of one account, each with its own session
// and store, against the stand-in service.
#include "tasks/board/tasks_conflict_view.h"

#include "account/session/session_against_service.h"
#include "tasks/store/fake_tasks_clock.h"
#include "tasks/store/tasks_store.h"

#include <QAbstractButton>
#include <QTest>

namespace brimvale {
namespace {

const QString kTask = QStringLiteral("task");

// Gives each test two signed-in devices with separate folders and one shared fake clock. Automatic
// upload is off, so the test's own upload calls decide whose edits arrive first.
class TasksConflictViewAgainstService : public session_test::SessionAgainstService {
protected:
    // The store is given a raw pointer to the session. Members are destroyed in reverse order, so
    // declaring the session first keeps it alive longer than the store.
    struct Device {
        session_test::Computer computer;
        std::unique_ptr<AccountSession> session;
        std::unique_ptr<TasksStore> store;
        QString folder;
    };

    void SetUp() override {
        SessionAgainstService::SetUp();
        a_.folder = home_.path() + QStringLiteral("/a/Tasks");
        b_.folder = home_.path() + QStringLiteral("/b/Tasks");
        for (Device* device : {&a_, &b_}) {
            device->session = start(device->computer);
            signIn(*device->session);
            TasksStore::Dependencies d;
            d.account = device->session.get();
            d.directory = device->folder;
            d.automaticUpload = false;
            d.clock = clock_;
            device->store = std::make_unique<TasksStore>(std::move(d));
            device->store->reload();
        }
    }

    void TearDown() override {
        // Both stores go before the base fixture takes down what they run against.
        for (Device* device : {&a_, &b_}) {
            device->store.reset();
        }
        SessionAgainstService::TearDown();
    }

    static QString message(const TasksStore& store) { return store.message().value_or(QString()); }

    std::shared_ptr<FakeTasksClock> clock_ = std::make_shared<FakeTasksClock>();
    Device a_;
    Device b_;
};

// The conflict view as a person uses it: each conflict shows its choices, and a click settles it
// the way its button says.
TEST_F(TasksConflictViewAgainstService, TheConflictViewsButtonsSettleEachConflictAsTheySay) {
    TasksStore& a = *a_.store;
    TasksStore& b = *b_.store;
    const QString cloudWins = *a.createTask(QStringLiteral("one"), {}, {}, {}, {}, false);
    const QString localWins = *a.createTask(QStringLiteral("two"), {}, {}, {}, {}, false);
    const QString deleted = *a.createTask(QStringLiteral("three"), {}, {}, {}, {}, false);
    // A uploads and B refreshes before the edits part ways, so both devices start from the same
    // three tasks.
    runSync(a.upload());
    runSync(b.refresh());
    for (const QString& id : {cloudWins, localWins}) {
        ASSERT_TRUE(a.edit(kTask, id, {{"title", TasksValue(QStringLiteral("from A"))}}));
        ASSERT_TRUE(b.edit(kTask, id, {{"title", TasksValue(QStringLiteral("from B"))}}));
    }
    // The last argument asks for a deletion. B edits the same task's notes, which yields a
    // conflict whose cloud record has no data.
    ASSERT_TRUE(a.edit(kTask, deleted, {}, true));
    ASSERT_TRUE(b.edit(kTask, deleted, {{"notes", TasksValue(QStringLiteral("keep me"))}}));
    // A must upload first: B's changes then meet the newer cloud records, and all three conflicts
    // land on B.
    runSync(a.upload());
    runSync(b.upload());
    ASSERT_EQ(b.state().conflicts.size(), 3u);

    // Which button each conflict shows, and which one is clicked.
    const struct {
        QString id;
        // This is the object name of the button, not its text; the texts are in the list below, in
        // the order the view creates them.
        const char* clicked;
        QStringList buttons;
        QString title;
    } cases[] = {
        {cloudWins,
         "useCloud",
         {QStringLiteral("Use cloud"), QStringLiteral("Keep local")},
         QStringLiteral("Choose which changes to keep")},
        {localWins,
         "keepLocal",
         {QStringLiteral("Use cloud"), QStringLiteral("Keep local")},
         QStringLiteral("Choose which changes to keep")},
        {deleted,
         "keepLocal",
         {QStringLiteral("Use cloud"), QStringLiteral("Save as new task")},
         QStringLiteral("This item was deleted on another device")},
    };
    for (const auto& c : cases) {
        std::optional<TasksOperation> operation;
        // Conflicts are keyed by operation id, so the task id is first matched to a pending
        // operation. The copy stays valid after the click has changed the store's state.
        for (const auto& pending : b.state().pending) {
            if (pending.id == c.id) {
                operation = pending;
            }
        }
        ASSERT_TRUE(operation) << c.clicked;
        ASSERT_TRUE(b.state().conflicts.count(operation->op_id));
        TasksConflictView view(b, *operation, b.state().conflicts.at(operation->op_id));
        view.show();
        QStringList shown;
        for (auto* button : view.findChildren<QAbstractButton*>()) {
            shown.append(button->text());
        }
        EXPECT_EQ(shown, c.buttons);
        auto* title = view.findChild<QWidget*>(QStringLiteral("conflictTitle"));
        ASSERT_NE(title, nullptr);
        // Read as a Qt property, since the title is found here as a plain QWidget.
        EXPECT_EQ(title->property("text").toString(), c.title);
        auto* button = view.findChild<QAbstractButton*>(QString::fromLatin1(c.clicked));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        // Checked with no sync in between: the click alone must remove the conflict.
        EXPECT_FALSE(b.state().conflicts.count(operation->op_id)) << c.clicked;
    }
    EXPECT_EQ(b.record(kTask, cloudWins)->string(QStringLiteral("title")), QStringLiteral("from A"));
    EXPECT_EQ(b.record(kTask, localWins)->string(QStringLiteral("title")), QStringLiteral("from B"));
    // The settled choices must also get through to the service, leaving nothing pending; on
    // failure the store's message is printed.
    runSync(b.upload());
    EXPECT_EQ(b.pendingChangeCount(), 0) << message(b).toStdString();
}

}  // namespace
}  // namespace brimvale
