#include "tasks/board/tasks_dropdown.h"
#include "tasks/board/tasks_project_picker.h"
#include "tasks/board/tasks_status_picker.h"
#include "tasks/store/tasks_store_fixture.h"
#include "testing/support/wait_until.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

class TasksPickersTest : public tasks_test::LocalTasksStore {
protected:
    void SetUp() override {
        LocalTasksStore::SetUp();
        store = makeStore();
        window.resize(500, 400);
        window.show();
    }
    void TearDown() override { store.reset(); }

    // Clicks the trigger, then the `index`th row named `row` of the popup that opened.
    static void pickWithClicks(QWidget& picker, QAbstractButton* trigger, const char* row, int index,
                               const std::function<QWidget*()>& popup) {
        QTest::mouseClick(trigger, Qt::LeftButton);
        ASSERT_TRUE(testing::waitUntil([&] { return popup() != nullptr && popup()->isVisible(); })) << row;
        const auto rows = popup()->findChildren<TasksChoiceRow*>(QString::fromLatin1(row));
        ASSERT_GT(rows.size(), index) << row;
        QTest::mouseClick(rows[index], Qt::LeftButton);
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
    ASSERT_GE(titles.size(), 2u);
    EXPECT_EQ(titles.back(), QStringLiteral("Garden"));
    QSignalSpy picked(&picker, &TasksProjectPicker::picked);
    picker.openPopup();
    ASSERT_TRUE(testing::waitUntil([&] { return picker.popup() != nullptr && picker.popup()->isVisible(); }));
    QAbstractButton* garden = nullptr;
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

}  // namespace
}  // namespace brimvale
