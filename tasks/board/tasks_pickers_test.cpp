/*
 * Exercises the status, priority and project pickers through simulated clicks and key presses
 * against a store made by the fixture. Each test builds a picker inside a shown window, opens its
 * popup, chooses a row or types a search, and then compares the emitted signal with the value and
 * title the picker reports. Helpers wait for popups to appear, since opening and closing may need
 * the event loop to run. The project tests also follow the ways from the popup to the projects
 * manager and the project editor.
 */
#include "tasks/board/tasks_dropdown.h"
#include "tasks/board/tasks_project_picker.h"
#include "tasks/board/tasks_status_picker.h"
#include "tasks/store/tasks_store_fixture.h"
#include "tasks/tasks_search_field.h"
#include "tasks/tasks_text_field.h"
#include "testing/support/wait_until.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

// Tests create their picker as a local variable with the window as parent. It is therefore
// destroyed at the end of the test body, before TearDown releases the store it was given.
class TasksPickersTest : public tasks_test::LocalTasksStore {
protected:
    void SetUp() override {
        LocalTasksStore::SetUp();
        store = makeStore();
        window.resize(500, 400);
        // A child counts as visible only while its ancestors are, so without this the visibility
        // checks on the sheets opened inside the window could not succeed.
        window.show();
    }
    void TearDown() override { store.reset(); }

    // Clicks the trigger, then the `index`th row named `row` of the popup that opened.
    static void pickWithClicks(QWidget& picker, QAbstractButton* trigger, const char* row, int index,
                               const std::function<QWidget*()>& popup) {
        // The popup is passed as a function and asked for again at each step, because it may not
        // exist before the click and may be gone after the choice. A failed assertion leaves only
        // this helper, so callers check the signal count themselves.
        QTest::mouseClick(trigger, Qt::LeftButton);
        ASSERT_TRUE(testing::waitUntil([&] { return popup() != nullptr && popup()->isVisible(); })) << row;
        const auto rows = popup()->findChildren<TasksChoiceRow*>(QString::fromLatin1(row));
        // Guards the indexing below: index 1 needs at least two rows.
        ASSERT_GT(rows.size(), index) << row;
        QTest::mouseClick(rows[index], Qt::LeftButton);
        // A popup that was destroyed and one that was merely hidden both count as closed.
        EXPECT_TRUE(testing::waitUntil([&] { return popup() == nullptr || !popup()->isVisible(); })) << row;
        Q_UNUSED(picker);
    }

    std::unique_ptr<TasksStore> store;
    QWidget window;
};

TEST_F(TasksPickersTest, TheStatusPickerListsTheWorkflowLeavesOneOutAndReportsTheClick) {
    TasksStatusPicker picker(*store, QStringLiteral("done"), false, &window);
    picker.setValue(QStringLiteral("todo"));
    picker.show();
    // The id given to the constructor, "done", is the one missing from the list, while the rest
    // keep their workflow order. Index 1 in the click below is therefore "in_progress".
    EXPECT_EQ(picker.listedIDs(), (QStringList{QStringLiteral("todo"), QStringLiteral("in_progress"),
                                               QStringLiteral("testing")}));
    QSignalSpy picked(&picker, &TasksStatusPicker::picked);
    pickWithClicks(picker, picker.trigger(), "statusChoice", 1, [&]() -> QWidget* { return picker.popup(); });
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.front().front().toString(), QStringLiteral("in_progress"));
    EXPECT_EQ(picker.value(), QStringLiteral("in_progress"));
    EXPECT_EQ(picker.selectedTitle(), QStringLiteral("In progress"));
}

TEST_F(TasksPickersTest, ThePriorityPickerOffersNoneHighMediumLow) {
    TasksPriorityPicker picker(&window);
    picker.show();
    QSignalSpy picked(&picker, &TasksPriorityPicker::picked);
    pickWithClicks(picker, picker.trigger(), "priorityChoice", 1,
                   [&]() -> QWidget* { return picker.popup(); });
    ASSERT_EQ(picked.count(), 1);
    // The signal carries the stored value "high", while the title shown to the user is "High".
    EXPECT_EQ(picked.front().front().toString(), QStringLiteral("high"));
    EXPECT_EQ(TasksPriorityPicker::title(picker.value()), QStringLiteral("High"));
}

TEST_F(TasksPickersTest, TheProjectPickerOffersNoProjectAndTheProjects) {
    ASSERT_TRUE(store->edit(kTasksProjectKind, QStringLiteral("p1"),
                            {{QStringLiteral("id"), TasksValue(QStringLiteral("p1"))},
                             {QStringLiteral("name"), TasksValue(QStringLiteral("Garden"))}}));
    TasksProjectPicker picker(*store, false, &window);
    picker.show();
    std::vector<QString> titles;
    for (const auto& [value, title] : picker.choices(QString())) {
        titles.push_back(title);
    }
    // Garden has to be last with at least one choice before it, which leaves room for the entry
    // that stands for no project.
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles.back(), QStringLiteral("Garden"));
    QSignalSpy picked(&picker, &TasksProjectPicker::picked);
    picker.openPopup();
    ASSERT_TRUE(testing::waitUntil([&] { return picker.popup() != nullptr && picker.popup()->isVisible(); }));
    QAbstractButton* garden = nullptr;
    // Looks through all buttons of the popup by text or accessible name, so this test does not
    // depend on the type or object name of the rows.
    for (auto* button : picker.popup()->findChildren<QAbstractButton*>()) {
        if (button->text() == QStringLiteral("Garden") ||
            button->accessibleName().contains(QStringLiteral("Garden"))) {
            garden = button;
        }
    }
    ASSERT_NE(garden, nullptr);
    QTest::mouseClick(garden, Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.front().front().toString(), QStringLiteral("p1"));
    EXPECT_EQ(picker.selectedTitle(), QStringLiteral("Garden"));
}

// The project picker's popup as shown: each row's title and whether it is marked, the search
// field, and the height of the area the rows scroll in.
class ProjectPickerTest : public TasksPickersTest {
protected:
    // Ids follow the order of the names, starting at p1: "Garden", "Gone" become p1 and p2.
    // Numbering restarts with each call, so a second call in one test would edit the same records
    // again.
    void addProjects(const QStringList& names) {
        int number = 0;
        for (const QString& name : names) {
            const QString id = QStringLiteral("p%1").arg(++number);
            ASSERT_TRUE(store->edit(
                kTasksProjectKind, id,
                {{QStringLiteral("id"), TasksValue(id)}, {QStringLiteral("name"), TasksValue(name)}}));
        }
    }
    static void open(TasksProjectPicker& picker) {
        QTest::mouseClick(picker.trigger(), Qt::LeftButton);
        ASSERT_TRUE(
            testing::waitUntil([&] { return picker.popup() != nullptr && picker.popup()->isVisible(); }));
    }
    // Reads the rows as plain strings, with a tick after the marked one, so that one list
    // comparison covers titles, order and selection. The popup must exist when this is called.
    static QStringList rows(const TasksProjectPicker& picker) {
        QStringList shown;
        for (auto* row : picker.popup()->findChildren<TasksChoiceRow*>(QStringLiteral("projectChoice"))) {
            shown.append(row->text() + (row->selected() ? QStringLiteral(" ✓") : QString()));
        }
        return shown;
    }
    static void search(const TasksProjectPicker& picker, const QString& query) {
        auto* field = picker.popup()->findChild<TasksSearchField*>();
        ASSERT_NE(field, nullptr);
        // Selecting everything first makes the typed text replace the previous query. An empty
        // query produces no key presses at all, so the field is cleared explicitly in that case.
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), query);
        if (query.isEmpty()) {
            field->lineEdit()->clear();
        }
        // Rows handed to deleteLater remain children of the popup until their deletion event is
        // handled, and findChildren would still return them. Delivering those events now lets the
        // next reading see only the current rows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static int scrollHeight(const TasksProjectPicker& picker) {
        return picker.popup()->findChild<QScrollArea*>()->height();
    }
};

TEST_F(ProjectPickerTest, TheFilterOffersAllProjectsNoProjectAndManagingThem) {
    // The names differ in case and are added out of order, so the expected list shows sorting by
    // name and not by creation.
    addProjects({QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("alpha")});
    TasksProjectPicker picker(*store, true, &window);
    picker.show();
    EXPECT_EQ(picker.selectedTitle(), QStringLiteral("All projects"));
    EXPECT_EQ(picker.trigger()->accessibleName(), QStringLiteral("Filter project: All projects"));
    open(picker);
    const QStringList listed = rows(picker);
    // Two fixed choices and three projects make five.
    ASSERT_EQ(listed.size(), 5) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(listed.mid(0, 2),
              (QStringList{QStringLiteral("All projects ✓"), QStringLiteral("No project")}));
    // "Alpha" and "alpha" differ only in case, so the test accepts them in either order by
    // comparing sets. Only their place before "beta" is fixed.
    EXPECT_EQ((QSet<QString>{listed[2], listed[3]}),
              (QSet<QString>{QStringLiteral("Alpha"), QStringLiteral("alpha")}));
    EXPECT_EQ(listed[4], QStringLiteral("beta"));
    ASSERT_NE(picker.popup()->findChild<QWidget*>(QStringLiteral("projectPickerManage")), nullptr);

    QSignalSpy picked(&picker, &TasksProjectPicker::picked);
    // Index 1 is "No project". In the filter this is a real choice with the value "__none",
    // distinct from "All projects", which is marked at the start.
    QTest::mouseClick(picker.popup()->findChildren<TasksChoiceRow*>(QStringLiteral("projectChoice"))[1],
                      Qt::LeftButton);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.front().front().toString(), QStringLiteral("__none"));
    EXPECT_EQ(picker.selectedTitle(), QStringLiteral("No project"));
    EXPECT_EQ(picker.trigger()->accessibleName(), QStringLiteral("Filter project: No project"));
    EXPECT_TRUE(
        testing::waitUntil([&] { return picker.popup() == nullptr || !picker.popup()->isVisible(); }));

    // "Manage projects…" closes the popup and opens the projects manager.
    open(picker);
    QTest::mouseClick(picker.popup()->findChild<QAbstractButton*>(QStringLiteral("projectPickerManage")),
                      Qt::LeftButton);
    EXPECT_TRUE(
        testing::waitUntil([&] { return picker.popup() == nullptr || !picker.popup()->isVisible(); }));
    QWidget* manager = nullptr;
    // The sheet is looked up again on each attempt, because it may be created only after the click
    // has been processed.
    ASSERT_TRUE(testing::waitUntil([&] {
        manager = window.findChild<QWidget*>(QStringLiteral("projectManager"));
        return manager != nullptr && manager->isVisible();
    }));
    manager->close();
}

TEST_F(ProjectPickerTest, TheEditingPickerOffersNoProjectOnlyAndNamesWhatItCannotFind) {
    addProjects({QStringLiteral("Garden"), QStringLiteral("Gone")});
    // Deletes "Gone" while its id stays known to the test, so p2 can later stand for a value whose
    // project has been removed.
    ASSERT_TRUE(store->edit(kTasksProjectKind, QStringLiteral("p2"), {}, /*deleted=*/true));
    TasksProjectPicker picker(*store, false, &window);
    picker.show();
    EXPECT_EQ(picker.selectedTitle(), QStringLiteral("No project"));
    EXPECT_EQ(picker.trigger()->accessibleName(), QStringLiteral("Project: No project"));
    open(picker);
    // Neither the deleted project nor "All projects" is offered, and the entry for managing
    // projects is absent as well. Both extras belong to the filter form of the picker.
    EXPECT_EQ(rows(picker), (QStringList{QStringLiteral("No project ✓"), QStringLiteral("Garden")}));
    EXPECT_EQ(picker.popup()->findChild<QWidget*>(QStringLiteral("projectPickerManage")), nullptr);
    // The popup is closed before each new value and opened again afterwards, so the rows that are
    // read reflect that value.
    picker.popup()->close();
    // "__none" belongs to the filter: here it names no project and marks no row.
    picker.setValue(QStringLiteral("__none"));
    EXPECT_EQ(picker.selectedTitle(), QStringLiteral("No project"));
    open(picker);
    EXPECT_EQ(rows(picker), (QStringList{QStringLiteral("No project"), QStringLiteral("Garden")}));
    picker.popup()->close();
    picker.setValue(QStringLiteral("unknown"));
    EXPECT_EQ(picker.selectedTitle(), QStringLiteral("No project"));
    // A deleted project the store still holds has no name left.
    picker.setValue(QStringLiteral("p2"));
    EXPECT_EQ(picker.selectedTitle(), QString());
}

TEST_F(ProjectPickerTest, SearchKeepsWhatMatchesAndTheListGrowsUpToItsLimit) {
    QStringList names;
    for (int k = 1; k <= 12; ++k) {
        names.append(QStringLiteral("Project %1").arg(k));
    }
    addProjects(names);
    TasksProjectPicker picker(*store, true, &window);
    picker.show();
    open(picker);
    // Twelve projects and two fixed choices make fourteen rows. At 38 each they would need 532, so
    // the area stops at its limit of 260.
    EXPECT_EQ(scrollHeight(picker), 260) << "fourteen rows scroll";
    search(picker, QStringLiteral("PROJECT 1"));
    // The capital letters show that case is ignored. The query matches anywhere in the title, so
    // it keeps 1, 10, 11 and 12 and drops 2 to 9. Four rows need 152, which is below the limit,
    // and the area shrinks to fit them.
    EXPECT_EQ(rows(picker), (QStringList{QStringLiteral("Project 1"), QStringLiteral("Project 10"),
                                         QStringLiteral("Project 11"), QStringLiteral("Project 12")}));
    EXPECT_EQ(scrollHeight(picker), 4 * 38);
    // The fixed rows are searched like the projects.
    search(picker, QStringLiteral("all proj"));
    // Neither "No project" nor the numbered names contain "all proj", so one row is left. It keeps
    // its tick, which shows that searching does not change the selection.
    EXPECT_EQ(rows(picker), QStringList{QStringLiteral("All projects ✓")});
    EXPECT_EQ(scrollHeight(picker), 38);
    search(picker, QStringLiteral("nothing like it"));
    EXPECT_TRUE(rows(picker).isEmpty());
    EXPECT_TRUE(testing::waitUntil([&] {
        // Labels that are present but hidden are found too, so visibility is checked along with
        // the text.
        for (auto* label : picker.popup()->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == QStringLiteral("No matching projects")) {
                return true;
            }
        }
        return false;
    })) << "the empty list says so";
    // The area keeps the height of one row when nothing matches.
    EXPECT_EQ(scrollHeight(picker), 38);
    // Opened again, the picker starts with every choice.
    picker.popup()->close();
    open(picker);
    // All fourteen rows are back and the field is empty, so the last query did not survive the
    // closing of the popup.
    EXPECT_EQ(rows(picker).size(), 14);
    EXPECT_EQ(picker.popup()->findChild<TasksSearchField*>()->text(), QString());
}

TEST_F(ProjectPickerTest, ANewProjectBecomesTheChoiceAtOnce) {
    addProjects({QStringLiteral("Garden")});
    TasksProjectPicker picker(*store, false, &window);
    picker.show();
    QSignalSpy picked(&picker, &TasksProjectPicker::picked);
    open(picker);
    QTest::mouseClick(picker.popup()->findChild<QAbstractButton*>(QStringLiteral("projectPickerNew")),
                      Qt::LeftButton);
    QWidget* editor = nullptr;
    // The editor is searched for under the window, not under the popup, which is expected to be
    // closed by the time the sheet is visible.
    ASSERT_TRUE(testing::waitUntil([&] {
        editor = window.findChild<QWidget*>(QStringLiteral("projectEditor"));
        return editor != nullptr && editor->isVisible();
    }));
    EXPECT_TRUE(picker.popup() == nullptr || !picker.popup()->isVisible())
        << "the popup closes as the sheet opens";
    auto* name = editor->findChild<TasksTextField*>(QStringLiteral("projectName"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("Kitchen"));
    QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("saveProject")), Qt::LeftButton);
    // Saving in the editor must reach the picker as exactly one choice, without a further click on
    // a row.
    ASSERT_TRUE(testing::waitUntil([&] { return picked.count() == 1; }));
    // The test does not know the new project's id in advance. It takes the id from the signal,
    // finds the record with it and checks the name, which ties the emitted value to what was
    // actually stored.
    const QString id = picked.front().front().toString();
    const auto record = store->record(kTasksProjectKind, id);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->displayName(), QStringLiteral("Kitchen"));
    EXPECT_EQ(picker.value(), id);
    EXPECT_EQ(picker.selectedTitle(), QStringLiteral("Kitchen"));
    EXPECT_EQ(picker.trigger()->accessibleName(), QStringLiteral("Project: Kitchen"));
}

}  // namespace
}  // namespace brimvale
