/*
 * Checks the board rules against a real store for filters, names and statuses, and with plain
 * values for banners, layout, ordering and titles. The fixture builds a store for each test, and
 * its helpers add tasks and projects and return their ids, which the tests then compare with what
 * the rules return. Several tests change the store halfway and ask again, so the order of
 * statements within them matters. Expected messages are in English, so the tests count on
 * Localizer returning the English text.
 */
#include "tasks/board/tasks_board_rules.h"
#include "tasks/store/tasks_store_fixture.h"

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Each test gets its own fixture object, so the store and the id counter start afresh. The base
// SetUp runs before makeStore.
class TasksBoardRulesTest : public tasks_test::LocalTasksStore {
protected:
    void SetUp() override {
        LocalTasksStore::SetUp();
        store = makeStore();
    }

    // Ids run t-001, t-002 and so on in the order of the calls, so ascending id means creation
    // order. An empty projectID is stored as a default TasksValue, not as an empty string.
    QString task(const QString& title, double createdAt, const QString& projectID = {}, const QString& notes = {},
                 const QString& status = QStringLiteral("todo")) {
        const QString id = QStringLiteral("t-%1").arg(++made, 3, 10, QLatin1Char('0'));
        TasksFields fields{{QStringLiteral("id"), TasksValue(id)},
                           {QStringLiteral("title"), TasksValue(title)},
                           {QStringLiteral("notes"), TasksValue(notes)},
                           {QStringLiteral("status_id"), TasksValue(status)},
                           {QStringLiteral("created_at"), TasksValue(createdAt)},
                           {QStringLiteral("project_id"), projectID.isEmpty() ? TasksValue() : TasksValue(projectID)}};
        // EXPECT does not stop the helper, so the id is still returned after a failed edit and the
        // test goes on.
        EXPECT_TRUE(store->edit(kTasksTaskKind, id, fields));
        return id;
    }

    // The id comes from the lower-cased name, so "Work" becomes p-work; two names in one test must
    // differ in more than case.
    QString project(const QString& name) {
        const QString id = QStringLiteral("p-") + name.toLower();
        EXPECT_TRUE(store->saveNamedRecord(kTasksProjectKind, name, id, {}));
        return id;
    }

    static QStringList ids(const std::vector<TasksRecord>& records) {
        QStringList found;
        for (const auto& record : records) {
            found.append(record.id);
        }
        return found;
    }

    std::unique_ptr<TasksStore> store;
    int made = 0;
};

// "same b" is made first and gets t-002, "same a" gets t-003. The titles run against the ids, so
// sorting by title would fail here.
TEST_F(TasksBoardRulesTest, TasksShowNewestFirstAndEqualTimesByID) {
    const QString older = task(QStringLiteral("older"), 1000);
    const QString sameB = task(QStringLiteral("same b"), 2000);
    const QString sameA = task(QStringLiteral("same a"), 2000);
    // Same millisecond: ascending id, whatever order they were made in.
    EXPECT_EQ(ids(visibleTasks(*store, {}, {})), (QStringList{sameB, sameA, older}));
}

TEST_F(TasksBoardRulesTest, ProjectFilterAndSearchDecideTheTaskSet) {
    const QString work = project(QStringLiteral("Work"));
    const QString doomed = project(QStringLiteral("Doomed"));
    const QString report = task(QStringLiteral("Write report"), 5, work);
    const QString milk = task(QStringLiteral("buy milk"), 4, {}, QStringLiteral("two litres"));
    const QString orphan = task(QStringLiteral("orphan"), 3, doomed);
    // The deletion comes after the orphan task is added, because deleting the project is what
    // clears that task's project. ASSERT stops the test here, since the expected lists depend on
    // it.
    ASSERT_TRUE(store->edit(kTasksProjectKind, doomed, {}, true));
    struct Case {
        QString project;
        QString query;
        QStringList expected;
    };
    const Case cases[] = {
        {{}, {}, {report, milk, orphan}},
        {kTasksNoProject, {}, {milk, orphan}},  // the deleted project's tasks were unassigned
        {work, {}, {report}},
        {QStringLiteral("missing"), {}, {}},
        {{}, QStringLiteral("WRITE"), {report}},       // case-insensitive
        {{}, QStringLiteral("litres"), {milk}},        // notes
        {{}, QStringLiteral("work"), {report}},        // project name
        {{}, QStringLiteral("no project"), {milk, orphan}},
        {{}, QStringLiteral("  "), {}},                // used as typed, not trimmed
        {work, QStringLiteral("milk"), {}},
    };
    // The case for the work project with "milk" stays empty because both conditions must hold: the
    // milk task matches the words but has no project.
    for (const auto& c : cases) {
        EXPECT_EQ(ids(visibleTasks(*store, c.project, c.query)), c.expected)
            << c.project.toStdString() << " / " << c.query.toStdString();
    }
    // The stream output names the filter and query of the failing case in the loop above; from
    // here on the filter's label is checked instead.
    EXPECT_EQ(projectFilterName(*store, {}), QStringLiteral("All projects"));
    EXPECT_EQ(projectFilterName(*store, kTasksNoProject), QStringLiteral("No project"));
    EXPECT_EQ(projectFilterName(*store, work), QStringLiteral("Work"));
    // A deleted project's record is still held: its name is empty.
    EXPECT_EQ(projectFilterName(*store, doomed), QString());
}

TEST_F(TasksBoardRulesTest, ATaskInADeletedProjectHasAnEmptyProjectName) {
    const QString gone = project(QStringLiteral("Gone"));
    const QString id = task(QStringLiteral("kept"), 1, gone);
    // The deletion keeps the project's record without data; a task still pointing at it (as
    // one pulled from another device might) shows an empty name and no "No project".
    auto pointing = *store->record(kTasksTaskKind, id);
    // The copy above was taken before this deletion, so it still carries the project's id, while
    // the store's own task loses it.
    ASSERT_TRUE(store->edit(kTasksProjectKind, gone, {}, true));
    // The comparison needs an optional that holds an empty string; an optional without a value
    // would fail it.
    EXPECT_EQ(taskProjectName(*store, pointing), QString());
    // The one hit is the store's own task, now without a project.
    EXPECT_EQ(visibleTasks(*store, {}, QStringLiteral("no project")).size(), 1U);
}

// The status field takes any id here, so the third task can point at a status that does not exist.
// It must neither count nor cause a failure, which leaves one completed task of three.
TEST_F(TasksBoardRulesTest, CompletedCountReadsTheTaskStatus) {
    task(QStringLiteral("open"), 1);
    task(QStringLiteral("closed"), 2, {}, {}, QStringLiteral("done"));
    task(QStringLiteral("nowhere"), 3, {}, {}, QStringLiteral("no-such-status"));
    EXPECT_EQ(completedTaskCount(*store, visibleTasks(*store, {}, {})), 1);
}

// The first two messages carry extra detail after the known sentence, which must disappear from
// the banner. The third has no known beginning, so it stays whole and its retry does not upload.
TEST(TasksBannerRules, MessagesAreShortenedAndRetryPicksTheFailedWork) {
    struct Case {
        const char* message;
        const char* shown;
        bool uploads;
    };
    const Case cases[] = {
        {"Could not upload. Your changes are saved on this device. The server said no.",
         "Could not upload. Your changes are saved on this device.", true},
        {"Could not refresh. Existing tasks have been kept. timeout",
         "Could not refresh. Existing tasks have been kept.", false},
        {"Enter a task title.", "Enter a task title.", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bannerMessageText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
        EXPECT_EQ(bannerRetryUploads(QString::fromUtf8(c.message)), c.uploads) << c.message;
    }
}

TEST(TasksBannerRules, OnlyTheFirstConflictAndErrorShowAndOnlyWhilePending) {
    TasksSnapshot state = TasksSnapshot::empty();
    TasksOperation second;
    second.op_id = QStringLiteral("b");
    state.pending.push_back(second);
    state.conflicts[QStringLiteral("b")] = TasksRecord{};
    state.errors[QStringLiteral("b")] = QStringLiteral("too_large");
    // ASSERT guards the dereference on the next line, which would crash on a null result.
    ASSERT_NE(shownConflictOperation(state), nullptr);
    EXPECT_EQ(shownConflictOperation(state)->op_id, QStringLiteral("b"));
    EXPECT_EQ(shownErrorOperation(state)->op_id, QStringLiteral("b"));
    // A first key whose operation is gone hides the later ones too.
    state.conflicts[QStringLiteral("a")] = TasksRecord{};
    // The key "a" sorts before "b" and has no pending operation, so both lookups now give null
    // although "b" is still pending.
    state.errors[QStringLiteral("a")] = QStringLiteral("x");
    EXPECT_EQ(shownConflictOperation(state), nullptr);
    EXPECT_EQ(shownErrorOperation(state), nullptr);
}

// With the empty look there are 10 units of padding on each side and 8 between columns: 1440 + 20
// + 3 * 8 = 1484. With no columns the padding alone remains, 20 or 0.
TEST(TasksBoardLayout, ContentWidthFollowsColumnsAndTheEmptyLook) {
    EXPECT_EQ(boardContentWidth(4, false, 360), 1440);
    EXPECT_EQ(boardContentWidth(4, true, 360), 1484);
    EXPECT_EQ(boardContentWidth(0, true, 360), 20);
    EXPECT_EQ(boardContentWidth(0, false, 360), 0);
}

TEST_F(TasksBoardRulesTest, WorkflowStatusesAreProtectedFromDeletion) {
    // The lambda dereferences the lookup directly, so it must be given ids the store holds. It
    // reads the record anew on each call and so sees later saves.
    const auto status = [this](const char* id) { return *store->record(kTasksStatusKind, QString::fromLatin1(id)); };
    // The built-in board: "done" is the only completed status, "todo" the default.
    EXPECT_TRUE(isOnlyCompletedStatus(*store, status("done")));
    EXPECT_TRUE(isProtectedStatus(*store, status("todo")));
    EXPECT_FALSE(isProtectedStatus(*store, status("testing")));
    EXPECT_EQ(initialReplacementStatus(*store, status("todo")), QStringLiteral("in_progress"));
    EXPECT_EQ(initialReplacementStatus(*store, status("testing")), QStringLiteral("todo"));
    // A second completed status: "done" is judged by its quick-completion flag instead.
    ASSERT_TRUE(store->saveNamedRecord(kTasksStatusKind, QStringLiteral("Shipped"), QStringLiteral("shipped"),
                                       {{QStringLiteral("is_completed"), TasksValue(true)},
                                        {QStringLiteral("order"), TasksValue(4.0)}}));
    // With "shipped" saved there are two completed statuses, so "done" is no longer the only one.
    EXPECT_FALSE(isOnlyCompletedStatus(*store, status("done")));
    EXPECT_TRUE(isProtectedStatus(*store, status("done")));
    // "shipped" is completed but neither the default nor the quick-completion status, and "done"
    // is completed too, so nothing protects it.
    EXPECT_FALSE(isProtectedStatus(*store, status("shipped")));
    task(QStringLiteral("a"), 1, {}, {}, QStringLiteral("testing"));
    task(QStringLiteral("b"), 2, {}, {}, QStringLiteral("testing"));
    EXPECT_EQ(affectedTaskCount(*store, status("testing")), 2);
}

TEST(TasksStatusOrder, DropsMovesAndOutsideChanges) {
    const QStringList order{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    struct Case {
        const char* dropped;
        const char* target;
        double y;
        QStringList expected;
    };
    const Case cases[] = {
        {"a", "c", 26, {"b", "a", "c"}},  // the upper half, 26 included, lands before
        {"a", "c", 27, {"b", "c", "a"}},
        {"c", "a", 0, {"c", "a", "b"}},
        {"b", "b", 40, {"a", "b", "c"}},  // its own row
        {"x", "a", 10, {"a", "b", "c"}},  // not a listed status
    };
    // No row height is passed, so the default of 52 applies and the halves meet at 26.
    for (const auto& c : cases) {
        EXPECT_EQ(reorderByDrop(order, QString::fromLatin1(c.dropped), QString::fromLatin1(c.target), c.y), c.expected)
            << c.dropped << " on " << c.target << " at " << c.y;
    }
    // The first and last entries have no neighbour on that side, so the order comes back
    // unchanged.
    EXPECT_EQ(moveInOrder(order, QStringLiteral("a"), -1), order);
    EXPECT_EQ(moveInOrder(order, QStringLiteral("c"), 1), order);
    EXPECT_EQ(moveInOrder(order, QStringLiteral("b"), 1), (QStringList{"a", "c", "b"}));
    // An unsaved rearrangement survives: deleted ids drop out, new ones are appended.
    EXPECT_EQ(followStatusOrder({"c", "a", "b"}, {"a", "b", "d"}), (QStringList{"a", "b", "d"}));
    EXPECT_EQ(followStatusOrder({"c", "b", "a"}, {"a", "b", "c", "d"}), (QStringList{"c", "b", "a", "d"}));
}

TEST_F(TasksBoardRulesTest, EditorsRefuseNamesTheStoreWouldRefuse) {
    const QString work = project(QStringLiteral("Work"));
    // Trimming and lower-casing turn this into "work", which matches the existing "Work".
    EXPECT_EQ(projectNameMessage(*store, QStringLiteral("  wORK "), std::nullopt),
              QStringLiteral("A project with this name already exists."));
    EXPECT_EQ(projectNameMessage(*store, QStringLiteral("work"), work), std::nullopt);  // itself
    // Exactly 120 characters is still allowed; the case below has 121 left after its leading space
    // is trimmed.
    EXPECT_EQ(projectNameMessage(*store, QString(120, QLatin1Char('x')), std::nullopt), std::nullopt);
    // Too long wins over a duplicate.
    EXPECT_EQ(projectNameMessage(*store, QStringLiteral(" ") + QString(121, QLatin1Char('x')), std::nullopt),
              QStringLiteral("Use 120 characters or fewer."));
    EXPECT_EQ(statusNameMessage(*store, QStringLiteral("done"), std::nullopt),
              QStringLiteral("A status with this name already exists."));
    // The name clashes only with the record whose id is passed as the edited one, so it is
    // accepted.
    EXPECT_EQ(statusNameMessage(*store, QStringLiteral("Done"), QStringLiteral("done")), std::nullopt);
    // What the editor lets through, the store takes.
    EXPECT_TRUE(store->saveNamedRecord(kTasksProjectKind, QStringLiteral("Home"), std::nullopt, {}));
}

TEST(TasksTitleRules, CreateAndDetailMessages) {
    const QString surrogate = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    // An untouched empty field shows no message, although canCreateTaskTitle would refuse that
    // title.
    EXPECT_EQ(createTitleMessage({}, false, std::nullopt), std::nullopt);
    EXPECT_EQ(createTitleMessage(QStringLiteral("  "), true, std::nullopt), QStringLiteral("Enter a task title."));
    EXPECT_EQ(createTitleMessage(QString(501, QLatin1Char('x')), false, std::nullopt),
              QStringLiteral("Use 500 characters or fewer."));
    // The title itself passes, so the error handed in by the caller comes through.
    EXPECT_EQ(createTitleMessage(QStringLiteral("ok"), true, QStringLiteral("Sign in to manage your tasks.")),
              QStringLiteral("Sign in to manage your tasks."));
    // The limit of 500 is inclusive. In the next case 499 letters and a two-unit character make
    // 501, one too many.
    EXPECT_TRUE(canCreateTaskTitle(QString(500, QLatin1Char('x'))));
    EXPECT_FALSE(canCreateTaskTitle(QString(499, QLatin1Char('x')) + surrogate));
    EXPECT_FALSE(canCreateTaskTitle(QStringLiteral(" \n ")));
    EXPECT_EQ(detailTitleMessage(QStringLiteral(" ")), QStringLiteral("Enter a task title. The previous title is kept."));
    EXPECT_EQ(detailTitleMessage(QString(501, QLatin1Char('x'))), QStringLiteral("Use 500 characters or fewer."));
    EXPECT_EQ(detailTitleMessage(QStringLiteral("fine")), std::nullopt);
}

TEST_F(TasksBoardRulesTest, CompletionSwitchFollowsTheWorkflowRules) {
    using Outcome = StatusCompletionChange::Outcome;
    const auto status = [this](const char* id) { return store->record(kTasksStatusKind, QString::fromLatin1(id)); };
    // "done" is both the only completed status and the quick-completion one; the protection
    // outcome must win over the refusal.
    EXPECT_EQ(statusCompletionChange(*store, status("done"), false).outcome, Outcome::protection);
    EXPECT_EQ(statusCompletionChange(*store, status("todo"), true).error,
              QStringLiteral("Set another default for new tasks before changing this status."));
    EXPECT_EQ(statusCompletionChange(*store, status("testing"), true).outcome, Outcome::applied);
    // A status not saved yet has no record, so there is no default or completion flag to protect.
    EXPECT_EQ(statusCompletionChange(*store, std::nullopt, true).outcome, Outcome::applied);
    ASSERT_TRUE(store->saveNamedRecord(kTasksStatusKind, QStringLiteral("Shipped"), QStringLiteral("shipped"),
                                       {{QStringLiteral("is_completed"), TasksValue(true)}}));
    // "shipped" is now completed as well, so the protection check no longer stops "done" and its
    // quick-completion flag refuses the change instead.
    EXPECT_EQ(statusCompletionChange(*store, status("done"), false).error,
              QStringLiteral("Set another quick completion status before changing this status."));
    // Two statuses still count as completed, because the calls above only return a verdict and
    // save nothing. "shipped" has no quick-completion flag, so it may be switched off.
    EXPECT_EQ(statusCompletionChange(*store, status("shipped"), false).outcome, Outcome::applied);
    EXPECT_EQ(defaultStatusID(*store), QStringLiteral("todo"));
}

}  // namespace
}  // namespace brimvale
