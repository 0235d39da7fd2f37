/*
 * Drives a live TasksWorkspaceView with synthesized keys, clicks, wheel turns and drops, and
 * checks the outcome twice: in the widgets on the page and in the records of the TasksStore behind
 * it. The fixture makes a store over a file in the test's own folder, a separate defaults file
 * and, on request, a page that hands its undo callbacks to the test instead of to a timer. Changes
 * reach the screen through `settle`, so widgets are read after it or after a polling wait.
 * Language, appearance and palette are process-wide: tests that change them put English or light
 * back at the end. The page refers to the store, so the page has to go first whenever both are
 * replaced or torn down.
 */
#include "tasks/board/tasks_workspace_view.h"

#include "core/user_defaults.h"
#include "foundation/localization/app_language_model.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/adaptive_color.h"
#include "foundation/theme/app_theme_controller.h"
#include "tasks/board/tasks_board_scroll_area.h"
#include "tasks/board/tasks_board_view.h"
#include "tasks/board/tasks_completion_change_view.h"
#include "tasks/board/tasks_create_view.h"
#include "tasks/board/tasks_delete_view.h"
#include "tasks/board/tasks_detail_view.h"
#include "tasks/board/tasks_list_view.h"
#include "tasks/board/tasks_management_view.h"
#include "tasks/board/tasks_priority_label.h"
#include "tasks/board/tasks_project_editor.h"
#include "tasks/board/tasks_status_editor.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store_fixture.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_completion_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_search_field.h"
#include "tasks/tasks_sheet_header.h"
#include "tasks/tasks_status_badge.h"
#include "tasks/tasks_text_field.h"
#include "testing/support/pixel_contrast.h"
#include "testing/support/wait_until.h"
#include "testing/support/window_on_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testing::waitUntil;

// Adds a page, its defaults and a hand-driven undo clock to the local store fixture. `replies_`,
// `sent_`, `clock_`, `owner_` and `folder_` come from the base class: tests script the service's
// answers in `replies_`, in the order the requests will be made, and read what went out from
// `sent_`.
class TasksWorkspaceViewTest : public tasks_test::LocalTasksStore {
protected:
    // The base runs first because `folder_` belongs to it. The defaults get a file in that folder,
    // since a page given null defaults would use the standard ones and the view mode written by
    // `showPage` would then land outside the test.
    void SetUp() override {
        LocalTasksStore::SetUp();
        store = makeStore();
        defaults = std::make_unique<UserDefaults>(folder_.path() + QStringLiteral("/defaults.ini"));
    }

    // Takes things down from the top: sheets first, because they were made with a reference to the
    // store and often with the page as parent, then the page, then the store. Resetting the store
    // first would leave the other two holding a dangling reference.
    void TearDown() override {
        for (auto* sheet : QApplication::topLevelWidgets()) {
            // The page is a top-level widget as well, having no parent here. The cast to QDialog
            // passes over it, so that `closePage` can end it together with its stream.
            if (qobject_cast<QDialog*>(sheet) != nullptr) {
                sheet->close();
            }
        }
        closePage();
        store.reset();
    }

    // Destroys the page but keeps the store, so what the store holds in memory, such as a failed
    // upload's message, is still there for the next page. It may be called with no page shown,
    // since resetting an empty pointer does nothing, but it needs a store.
    void closePage() {
        view.reset();
        // The live stream the shown page started ends once its wait is cancelled.
        store->setVisible(false);
        // Telling the store it is hidden comes first, so that this call sees the new state and
        // ends the stream. The wait for zero sleepers then makes sure nothing is still pending on
        // the test clock when the store is replaced or destroyed.
        store->updateEventStream();
        EXPECT_TRUE(waitUntil([this] { return clock_->sleeping() == 0; }));
        QApplication::processEvents();
    }

    // The board as the next start of the application finds it in its file.
    void reopen() {
        // The page must be gone before the next line, since it refers to the store being replaced.
        // `makeStore()` is evaluated before the assignment frees the old store, so the two exist
        // together for a moment. The new page comes up with `showPage`'s defaults: the list, at
        // 1200 by 800.
        closePage();
        store = makeStore();
        showPage();
    }

    // Builds and shows a page over the current store. Called while another page is up, it
    // constructs the new one before the assignment destroys the old one; tests that need the old
    // page gone first reset `view` themselves. The ASSERT returns from this helper alone, so a
    // window that is not exposed skips `settle` but does not by itself stop the calling test.
    void showPage(bool board = false, QSize size = {1200, 800}) {
        // Has to be written before the page is constructed: the page starts in the mode it finds
        // in its defaults, which is how `showPage(true)` comes up as the board with no call to
        // `setBoard`.
        defaults->setBool(QStringLiteral("tasksViewMode"), board);
        TasksWorkspaceView::Options options;
        options.defaults = defaults.get();
        // Stores the callback instead of starting a timer, so a test decides when the time is up
        // and waits for no real seconds. The context is kept as a QPointer, which turns null by
        // itself when that object is deleted.
        options.undoExpiry = [this](QObject* context, std::function<void()> expire) {
            expiries.emplace_back(QPointer<QObject>(context), std::move(expire));
        };
        view = std::make_unique<TasksWorkspaceView>(*store, options);
        view->resize(size);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }

    // Brings the widgets level with the store. The first pass delivers what is already queued,
    // `refreshNow` applies the store's and the page's state at once, and the second pass delivers
    // the layout and paint events this caused. Without it a check could read geometry or text from
    // before the change. It needs a page.
    void settle() {
        QApplication::processEvents();
        view->refreshNow();
        QApplication::processEvents();
    }

    // The next undo banner's 6 seconds pass.
    void expireOldestUndo() {
        // `expiries` is first in, first out, so the front belongs to the banner shown longest ago.
        // Calling this with nothing recorded is a failure in the test, not a no-op.
        ASSERT_FALSE(expiries.empty());
        // The callback is moved out and its entry erased before it runs, so the vector is already
        // consistent if running it were to record another expiry.
        auto [context, expire] = std::move(expiries.front());
        expiries.erase(expiries.begin());
        // A null context means its object was deleted in the meantime. The callback is then
        // dropped unrun, just as a Qt timer with a context object would drop it.
        if (context) {
            expire();
        }
        settle();
    }

    // Writes a task straight into the store, without the page, the way a change from elsewhere
    // would arrive; an open page shows it after `settle`. Ids count up from "task-1" within a
    // test, so the second call returns "task-2". The status id is written as given, even when no
    // such status exists yet.
    QString addTask(const QString& title, double createdAt = 1,
                    const QString& status = QStringLiteral("todo")) {
        const QString id = QStringLiteral("task-%1").arg(++made);
        EXPECT_TRUE(store->edit(kTasksTaskKind, id,
                                {{QStringLiteral("id"), TasksValue(id)},
                                 {QStringLiteral("title"), TasksValue(title)},
                                 {QStringLiteral("status_id"), TasksValue(status)},
                                 {QStringLiteral("created_at"), TasksValue(createdAt)}}));
        return id;
    }

    // Reads the status from the store and not from the page. The task must exist: the optional
    // record is dereferenced without a check.
    QString statusOf(const QString& id) const {
        return store->record(kTasksTaskKind, id)->string(QStringLiteral("status_id"));
    }

    // Finds the open sheet of one type among the top-level windows, or null. A closed sheet can
    // stay in that list until it is deleted, and sheets made but not shown are in it too, so
    // visibility is what counts. Tests also poll this for null to learn that a sheet has closed.
    template <typename T>
    T* sheet() const {
        for (auto* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<T*>(widget); found != nullptr && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }

    // Delivers a text drop to `target` without a real drag. The answer to the enter event is not
    // looked at, so the drop is sent even when the target refused the enter, and ignoring foreign
    // text is left to the target's own drop handling.
    static void drop(QWidget* target, const QString& text, QPoint at = {20, 20}) {
        // Lives on the stack, and the events hold only a pointer to it. That works because
        // `sendEvent` returns after delivery is finished; posting the events would leave them with
        // a dangling pointer.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }

    // Declared ahead of `view`, so that if members are destroyed without `TearDown` having emptied
    // them, the page still goes before the store it refers to.
    std::unique_ptr<TasksStore> store;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<TasksWorkspaceView> view;
    // One entry for each undo banner shown, oldest first. Banners replaced by a later one keep
    // their entry, which is what lets a test run an outdated expiry on purpose.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> expiries;
    int made = 0;
};

// Covers two ways to add a task: the list's quick field, which takes the text and answers a
// refusal with a banner, and the sheet, which disables its button and shows a message beside the
// title.
TEST_F(TasksWorkspaceViewTest, QuickAddAndTheCreateSheetsTitleRule) {
    showPage();
    EXPECT_EQ(view->mainArea(), QStringLiteral("empty"));
    EXPECT_EQ(view->findChild<TasksTextLabel*>(QStringLiteral("emptyTitle"))->text(),
              QStringLiteral("Refresh to load your tasks"));
    addTask(QStringLiteral("first"));
    settle();
    ASSERT_EQ(view->mainArea(), QStringLiteral("list"));
    QLineEdit* quick = view->listView()->quickField();
    quick->setFocus();
    QTest::keyClicks(quick, "Buy milk");
    QTest::keyClick(quick, Qt::Key_Return);
    settle();
    EXPECT_EQ(quick->text(), QString());
    // Two are visible: "first", put into the store directly, and "Buy milk", typed here.
    EXPECT_EQ(view->visibleTasks().size(), 2U);
    // A refused quick add keeps the text and shows the reason.
    QTest::keyClicks(quick, "   ");
    QTest::keyClick(quick, Qt::Key_Return);
    settle();
    EXPECT_EQ(quick->text(), QStringLiteral("   "));
    EXPECT_EQ(view->bannerStack()->findChild<QLabel*>(QStringLiteral("messageText"))->text(),
              QStringLiteral("Enter a task title."));

    QTest::mouseClick(view->findChild<QAbstractButton*>(QStringLiteral("newTask")), Qt::LeftButton);
    auto* create = sheet<TasksCreateView>();
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->createButton()->isEnabled());
    // An empty title already blocks Create, yet nothing is said until the field is touched. The
    // disabled button and the message are therefore separate states, and both are checked.
    EXPECT_FALSE(create->titleMessage().has_value());  // untouched: no message yet
    QPlainTextEdit* title = create->titleField()->editor();
    // One more than the limit, so that a single Backspace brings it to exactly 500. This shows the
    // limit itself is allowed: 501 is refused and 500 is accepted.
    title->setPlainText(QString(501, QLatin1Char('x')));
    EXPECT_EQ(create->titleMessage(), QStringLiteral("Use 500 characters or fewer."));
    EXPECT_FALSE(create->createButton()->isEnabled());
    // `setPlainText` leaves the cursor at the start, where Backspace would erase nothing and the
    // title would stay at 501.
    title->moveCursor(QTextCursor::End);
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_EQ(create->titleMessage(), std::nullopt);
    ASSERT_TRUE(create->createButton()->isEnabled());
    QTest::mouseClick(create->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return sheet<TasksCreateView>() == nullptr; }));
    const auto tasks = view->visibleTasks();
    EXPECT_TRUE(std::any_of(tasks.begin(), tasks.end(), [](const TasksRecord& task) {
        return task.displayName() == QString(500, QLatin1Char('x')) &&
               task.string(QStringLiteral("status_id")) == QStringLiteral("todo");
    }));
}

// A long title typed key by key wraps to four lines inside the sheet, which keeps its height:
// Create stays where it was, and the sheet within the window at 880 by 620.
TEST_F(TasksWorkspaceViewTest, ALongTitleWrapsWithoutGrowingTheSheet) {
    // The page's share of an 880 by 620 window: 650 by 563.
    showPage(false, QSize(880 - 230, 620 - 57));
    QTest::mouseClick(view->findChild<QAbstractButton*>(QStringLiteral("newTask")), Qt::LeftButton);
    auto* create = sheet<TasksCreateView>();
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(create));
    QPlainTextEdit* title = create->titleField()->editor();
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("Plan"));
    QApplication::processEvents();
    // These are measured with one word typed, so they describe a one-line title. Taken before the
    // first key or after a wrap, they would not be a baseline for what wrapping does to the sheet.
    const int height = create->height();
    const int createAt = create->createButton()->mapTo(create, QPoint()).y();
    const int oneLine = title->height();
    QString longTitle;
    // Adds 21 characters a turn and stops at 189, the first multiple of 21 that is not below 170.
    // The cut to 166 below, together with the four of "Plan" already typed, gives a title of
    // exactly 170.
    while (longTitle.size() < 170) {
        longTitle += QStringLiteral(" the quarterly review");
    }
    QTest::keyClicks(title, longTitle.left(170 - 4));
    // The wrapped height may need a few turns of the event loop. Waiting for the editor to grow
    // also proves that the title did wrap, without which the unchanged sheet height below would
    // show nothing.
    ASSERT_TRUE(waitUntil([&] { return title->height() > oneLine; })) << "the title did not wrap";
    QApplication::processEvents();
    EXPECT_EQ(create->height(), height) << "the sheet grew";
    EXPECT_EQ(create->createButton()->mapTo(create, QPoint()).y(), createAt) << "Create moved";
    EXPECT_LE(create->height(), 620);
    // Writes a picture only when the environment names a folder for it; an ordinary run skips
    // this.
    if (const QByteArray shots = qgetenv("BRIMVALE_TEST_SCREENSHOTS"); !shots.isEmpty()) {
        create->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/tasks-new-long-title.png"));
    }
}

TEST_F(TasksWorkspaceViewTest, ReturnInTheSheetsTitleCreatesTheTaskOnlyWhenItMay) {
    showPage();
    QTest::mouseClick(view->findChild<QAbstractButton*>(QStringLiteral("newTask")), Qt::LeftButton);
    auto* create = sheet<TasksCreateView>();
    ASSERT_NE(create, nullptr);
    QPlainTextEdit* title = create->titleField()->editor();
    title->setFocus();
    // Blank: the main button is disabled, so Return neither creates nor breaks the line.
    QTest::keyClick(title, Qt::Key_Return);
    QApplication::processEvents();
    // A multi-line editor would normally insert a line break on Return. The empty text shows the
    // key was taken over by the sheet even while it had nothing to do.
    EXPECT_EQ(title->toPlainText(), QString());
    EXPECT_EQ(sheet<TasksCreateView>(), create);
    QTest::keyClicks(title, "Call the bank");
    // Qt reports the keypad's Enter as a different key from Return, so handling Return alone would
    // miss it. This press stands for that second path.
    QTest::keyClick(title, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil([this] { return sheet<TasksCreateView>() == nullptr; }));
    const auto tasks = view->visibleTasks();
    // Must stop the test on failure, because `front()` on an empty vector is undefined. It also
    // shows that the Return on the blank title created nothing.
    ASSERT_EQ(tasks.size(), 1U);
    EXPECT_EQ(tasks.front().displayName(), QStringLiteral("Call the bank"));
}

TEST_F(TasksWorkspaceViewTest, ADropOnABoardColumnMovesTheTaskWithAnUndo) {
    const QString id = addTask(QStringLiteral("Move me"));
    showPage(true);
    ASSERT_EQ(view->mainArea(), QStringLiteral("board"));
    EXPECT_EQ(view->boardView()->contentWidth(), 1440);
    QWidget* column = view->boardView()->column(QStringLiteral("in_progress"));
    ASSERT_NE(column, nullptr);
    // Text that is no task's id comes first and must change nothing. If it raised an undo or broke
    // the handling of drops, the checks on the real drop right after it would fail.
    drop(column, QStringLiteral("not a task id"));
    drop(column, id);
    ASSERT_TRUE(waitUntil([&] { return statusOf(id) == QStringLiteral("in_progress"); }));
    settle();
    ASSERT_TRUE(view->undo().has_value());
    EXPECT_EQ(view->undo()->message, QStringLiteral("Task moved"));
    EXPECT_EQ(view->undo()->status, QStringLiteral("todo"));
    // Dropping it on the column it is already in shows nothing new.
    const int token = view->undo()->token;
    // The column is looked up again because the board may have been made anew since the move,
    // leaving the earlier pointer stale. An unchanged token shows that no new undo replaced the
    // first; comparing messages could not tell, since both would read "Task moved".
    drop(view->boardView()->column(QStringLiteral("in_progress")), id);
    QApplication::processEvents();
    EXPECT_EQ(view->undo()->token, token);
    QTest::mouseClick(view->undoBanner()->findChild<QAbstractButton*>(QStringLiteral("undoButton")),
                      Qt::LeftButton);
    EXPECT_EQ(statusOf(id), QStringLiteral("todo"));
    EXPECT_FALSE(view->undo().has_value());
}

// The card's actions button opens the task's menu: it lists the workflow's statuses to move to,
// and each item does what it says.
TEST_F(TasksWorkspaceViewTest, TheTaskActionsMenuMovesCompletesAndOpensTheTask) {
    const QString id = addTask(QStringLiteral("Menu task"));
    showPage(true);
    // Clicks the actions button of the one task and returns the popup it opened, or null with a
    // recorded failure. It is called afresh before each step, because a change of status can
    // replace the card, its button and its menu.
    const auto openMenu = [&]() -> QMenu* {
        QAbstractButton* actions = nullptr;
        for (auto* button :
             view->boardView()->findChildren<QAbstractButton*>(QStringLiteral("taskActions"))) {
            // Cards that have been replaced can still be children of the board while they wait for
            // deletion. The visible button is the one of the current card.
            if (button->isVisible()) {
                actions = button;
            }
        }
        EXPECT_NE(actions, nullptr);
        if (actions == nullptr) {
            return nullptr;
        }
        QTest::mouseClick(actions, Qt::LeftButton);
        QMenu* menu = nullptr;
        EXPECT_TRUE(waitUntil(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
        return menu;
    };
    // Finds an item by its exact text and returns null when there is none. The same item reads
    // "Mark complete" or "Reopen task" depending on the task's state, which is why null is a
    // meaningful answer here.
    const auto actionNamed = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    };

    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    auto* moves = menu->findChild<QMenu*>(QStringLiteral("moveTaskMenu"));
    ASSERT_NE(moves, nullptr);
    QStringList statuses;
    for (QAction* action : moves->actions()) {
        statuses.append(action->text());
    }
    // Compares the order as well as the names: the submenu follows the workflow, and the next step
    // takes the item at index 1 relying on that.
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("To do"), QStringLiteral("In progress"),
                                     QStringLiteral("Testing"), QStringLiteral("Done")}));
    QAction* inProgress = moves->actions().value(1);
    ASSERT_NE(inProgress, nullptr);
    // Triggering an action from code runs it but does not close the popup as a click would. The
    // explicit `close` keeps the old menu from being taken for the next one by
    // `activePopupWidget`.
    inProgress->trigger();
    menu->close();
    ASSERT_TRUE(waitUntil([&] { return statusOf(id) == QStringLiteral("in_progress"); }));
    settle();

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    QAction* complete = actionNamed(menu, QStringLiteral("Mark complete"));
    ASSERT_NE(complete, nullptr);
    complete->trigger();
    menu->close();
    // Asks the store whether the task counts as completed instead of comparing with "done", since
    // completion is a property of the status and a workflow can give it to another one.
    ASSERT_TRUE(waitUntil([&] { return store->isCompleted(*store->record(kTasksTaskKind, id)); }));
    settle();

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // Shows the menu was made for the task's present state: after completion the item offers the
    // opposite change.
    EXPECT_NE(actionNamed(menu, QStringLiteral("Reopen task")), nullptr);
    QAction* open = actionNamed(menu, QStringLiteral("Open task"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    menu->close();
    EXPECT_TRUE(waitUntil([&] { return view->selected() == std::optional<QString>(id); }));
}

// The list is made anew when the board changes under it (here another task arrives, as a sync
// brings one): the keyboard stays on the row it was on, and Return there opens that task's menu.
TEST_F(TasksWorkspaceViewTest, TheKeyboardStaysOnItsTasksRowWhenTheListIsMadeAnew) {
    const QString kept = addTask(QStringLiteral("Water the plants"), 2);
    addTask(QStringLiteral("Call the plumber"), 1);
    showPage();
    // Qt reports no focus widget while the application has no active window, so without activation
    // the focus checks below could not succeed.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QWidget* before = view->listView()->row(kept);
    ASSERT_NE(before, nullptr);
    before->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == before; }));

    // Goes into the store directly, so no key or click in the page could have moved the focus;
    // what happens to it is the rebuild's doing.
    addTask(QStringLiteral("Arrived from elsewhere"), 3);
    settle();
    QWidget* after = view->listView()->row(kept);
    ASSERT_NE(after, nullptr);
    // Compares addresses only. Were the row the same widget, focus would have stayed on it
    // trivially and the rest would say nothing about restoring it.
    ASSERT_NE(after, before) << "the list was not made anew";
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == after; }))
        << "the keyboard went to "
        << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName().toStdString()
                                                   : "nothing");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }))
        << "Return on the row opened no menu";
    EXPECT_EQ(menu->objectName(), QStringLiteral("taskMenu"));
    menu->close();
    // Return was to open the menu and nothing else; an unchanged status shows it did not complete
    // or move the task as well.
    EXPECT_EQ(statusOf(kept), QStringLiteral("todo"));

    // Made anew while a question over the window has the keyboard: it comes back to the row.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == nullptr && view->isActiveWindow(); }));
    // A stack object with the page as parent. It is destroyed at the end of the test body, before
    // `TearDown` deletes the page, so the page finds no child to delete a second time.
    QDialog question(view.get());
    question.setWindowModality(Qt::WindowModal);
    question.show();
    question.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&question));
    // Taken before the task arrives, to prove that the list was rebuilt while the question held
    // the keyboard. In that state the page cannot simply give focus to the new row; it has to come
    // back once the window is active again.
    QWidget* underQuestion = view->listView()->row(kept);
    addTask(QStringLiteral("Arrived while asking"), 4);
    settle();
    ASSERT_NE(view->listView()->row(kept), underQuestion) << "the list was not made anew";
    question.reject();
    // As the window manager gives the window back its turn (this display runs none).
    view->activateWindow();
    // The row is looked up at each poll, so the check holds for the row that is current then and
    // not for one a further rebuild has replaced.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view->listView()->row(kept); }))
        << "after the question the keyboard went to "
        << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName().toStdString()
                                                   : "nothing");
}

// The same on the board: the keyboard on a card's actions button stays on that task's button of
// the new card.
TEST_F(TasksWorkspaceViewTest, TheKeyboardStaysOnItsCardWhenTheBoardIsMadeAnew) {
    const QString kept = addTask(QStringLiteral("Water the plants"), 2);
    showPage(true);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Resolves the task's card by object name and then its button, afresh at each call. It gives
    // null while no such card exists, which the wait below allows for as the board is rebuilt.
    const auto actionsOf = [&](const QString& id) {
        QWidget* card = view->boardView()->findChild<QWidget*>(QStringLiteral("boardCard-") + id);
        return card != nullptr ? card->findChild<QWidget*>(QStringLiteral("taskActions")) : nullptr;
    };
    QWidget* before = actionsOf(kept);
    ASSERT_NE(before, nullptr);
    before->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == before; }));

    addTask(QStringLiteral("Arrived from elsewhere"), 3);
    settle();
    // Both conditions are needed: a button that exists and is not the old one. Accepting null
    // would let the wait end in the middle of a rebuild.
    ASSERT_TRUE(waitUntil([&] { QWidget* after = actionsOf(kept); return after != nullptr && after != before; }))
        << "the board was not made anew";
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == actionsOf(kept); }))
        << "the keyboard went to "
        << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName().toStdString()
                                                   : "nothing");
}

// A board wider than the window: a sideways wheel turn over a column's cards scrolls the board,
// an upright one is left to the cards.
TEST_F(TasksWorkspaceViewTest, ASidewaysWheelOverTheColumnsScrollsTheBoard) {
    addTask(QStringLiteral("Wide"));
    // At 800 pixels wide the window is narrower than the columns together, which gives the
    // horizontal bar a range to move in. The check on its maximum guards this premise.
    showPage(true, {800, 600});
    TasksBoardScrollArea* area = view->boardView()->scrollArea();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the board fits the window";
    QWidget* column = view->boardView()->column(QStringLiteral("todo"));
    ASSERT_NE(column, nullptr);
    const QPointF at(40, 40);
    // Sends the wheel event to the column and not to the scroll area, so the board moves only if
    // the turn gets from the column to the area. The pixel delta is left empty and the angle delta
    // carries the whole turn.
    const auto turn = [&](QPoint delta) {
        QWheelEvent wheel(at, column->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(column, &wheel);
    };
    const int start = bar->value();
    turn(QPoint(-240, 0));
    // Qt counts 120 units for one notch of an ordinary wheel, so -240 is two notches, and they
    // move the bar by 120: 60 for a notch. The negative direction raises the bar's value.
    EXPECT_EQ(bar->value(), start + 120);
    turn(QPoint(0, -240));
    // Still the value after the sideways turn: an upright turn must not be translated into
    // sideways movement.
    EXPECT_EQ(bar->value(), start + 120);
}

// Space held over a wide board: a drag moves the board with the pointer under a closed hand and
// reaches no card; once the space bar is up a click reaches the card, and in a text field the
// space bar types a space.
TEST_F(TasksWorkspaceViewTest, DraggingWithTheSpaceBarHeldPansTheBoard) {
    const QString id = addTask(QStringLiteral("Pan"));
    showPage(true, {800, 600});
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    TasksBoardScrollArea* area = view->boardView()->scrollArea();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->horizontalScrollBar();
    // The drag below covers 150 pixels, so the bar needs more range than that. With less, it would
    // stop at its end and the exact comparison would fail though panning works.
    ASSERT_GT(bar->maximum(), 200) << "the board fits the window";
    QWidget* card = view->boardView()->card(id);
    ASSERT_NE(card, nullptr);
    const QPoint from = card->rect().center();
    // The real pointer is moved, not just an event sent, and then waited for: whether Space starts
    // panning depends on the pointer being over the board.
    QCursor::setPos(card->mapToGlobal(from));
    ASSERT_TRUE(waitUntil(
        [&] { return area->viewport()->rect().contains(area->viewport()->mapFromGlobal(QCursor::pos())); }));
    // Focus goes to the board because Space belongs to whatever has the keyboard: a text field
    // would take it as a character and a button as a press.
    area->setFocus();
    // The hand moves over the window, while the card moves with the board.
    const auto drag = [&](int by) {
        const QPoint start = card->mapTo(view.get(), from);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 5; ++step) {
            // For `by` 150 the moves go 30, 60, 90, 120 and 150 pixels to the left. Multiplying
            // before dividing keeps the last step exact for distances that five does not divide.
            QTest::mouseMove(view.get(), start - QPoint(by * step / 5, 0));
        }
        // Read before the release, because letting go ends the pan and takes the cursor away
        // again.
        const bool closedHand = QApplication::overrideCursor() != nullptr &&
                                QApplication::overrideCursor()->shape() == Qt::ClosedHandCursor;
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, start - QPoint(by, 0));
        return closedHand;
    };

    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
    // Without it the drag below would start the card's own drag and drop.
    ASSERT_TRUE(area->spaceHeld());
    const int start = bar->value();
    EXPECT_TRUE(drag(150)) << "no closed hand while panning";
    // The board follows the pointer one to one: dragging 150 pixels to the left raises the bar by
    // 150.
    EXPECT_EQ(bar->value(), start + 150);
    // Override cursors form an application-wide stack. One left behind here would cover the
    // pointer everywhere, so the pan has to pop what it pushed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(view->selected().has_value()) << "the pan's click reached the card";
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_FALSE(area->spaceHeld());

    // Released, the space bar leaves the pointer to the board: a click opens the card.
    QTest::mouseClick(card, Qt::LeftButton, {}, from);
    EXPECT_TRUE(waitUntil([&] { return view->selected() == std::optional<QString>(id); }));

    QLineEdit* search = view->findChild<TasksSearchField*>(QStringLiteral("tasksSearch"))->lineEdit();
    search->setFocus();
    ASSERT_TRUE(waitUntil([&] { return search->hasFocus(); }));
    QTest::keyClick(search, Qt::Key_Space);
    // The space bar went to the field as a character, so the area must not have taken it as the
    // start of a pan, even though the pointer may still be over the board.
    EXPECT_FALSE(area->spaceHeld());
    EXPECT_EQ(search->text(), QStringLiteral(" "));

    // With the keyboard on the card's "…" and the pointer still over the board, Space presses the
    // button: its menu opens, the board stays put.
    QToolButton* actions = nullptr;
    // The button is recognised by the "…" it shows.
    for (QToolButton* button : card->findChildren<QToolButton*>()) {
        if (button->text() == QStringLiteral("…")) {
            actions = button;
        }
    }
    ASSERT_NE(actions, nullptr);
    actions->setFocus();
    ASSERT_TRUE(waitUntil([&] { return actions->hasFocus(); }));
    bool menuOpened = false;
    // Set up before the key press because opening the menu may run an event loop of its own, and
    // then `keyClick` does not return until the menu closes. The timers fire inside that loop: the
    // outer one once events are handled, the inner one 200 milliseconds later, which then closes
    // the popup.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(200, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuOpened = true;
                menu->close();
            }
        });
    });
    const int before = bar->value();
    QTest::keyClick(actions, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return menuOpened; })) << "Space on the card's \"…\" opened no menu";
    EXPECT_FALSE(area->spaceHeld());
    EXPECT_EQ(bar->value(), before);
}

// Checks the life of the undo banner with the recorded expiries instead of real time. Each change
// adds one entry, so the test can end an old banner's time while a newer banner is on screen.
TEST_F(TasksWorkspaceViewTest, CompletionToggleShowsASixSecondUndo) {
    const QString id = addTask(QStringLiteral("Finish"));
    showPage();
    auto* toggle =
        view->listView()->row(id)->findChild<TasksCompletionButton*>(QStringLiteral("taskCompletion"));
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(toggle, Qt::LeftButton);
    // Read right after the click with no wait: the store is changed at once, and the banner offers
    // to take back something already done.
    EXPECT_EQ(statusOf(id), QStringLiteral("done"));
    settle();
    ASSERT_TRUE(view->undoBanner()->isVisible());
    EXPECT_EQ(view->undoBanner()->findChild<QLabel*>(QStringLiteral("undoMessage"))->text(),
              QStringLiteral("Task completed"));
    // Consumes the toggle's entry and leaves `expiries` empty, so the two changes below are first
    // and second in the queue.
    expireOldestUndo();
    EXPECT_FALSE(view->undoBanner()->isVisible());

    // Reopen, then a second change: the first banner's time does not cut the second short.
    view->toggleTaskWithUndo(*store->record(kTasksTaskKind, id));
    EXPECT_EQ(statusOf(id), QStringLiteral("todo"));
    view->moveTaskWithUndo(*store->record(kTasksTaskKind, id), QStringLiteral("testing"));
    settle();
    // Runs the reopening's expiry while the move's banner is showing. The expiry must recognise
    // that its undo is no longer the current one and leave the banner alone; clearing whatever is
    // shown would end the second one early.
    expireOldestUndo();
    ASSERT_TRUE(view->undoBanner()->isVisible());
    EXPECT_EQ(view->undo()->message, QStringLiteral("Task moved"));
    QTest::mouseClick(view->undoBanner()->findChild<QAbstractButton*>(QStringLiteral("undoButton")),
                      Qt::LeftButton);
    settle();
    // Undo goes back one change, to the status before the move. "done", from before the reopening,
    // is not restored.
    EXPECT_EQ(statusOf(id), QStringLiteral("todo"));
    EXPECT_FALSE(view->undoBanner()->isVisible());
}

// Typing in the details panel goes to the store key by key, with no Save step. The field and the
// store may differ where the typed text is not a valid title, and the field's own text must not be
// overwritten then.
TEST_F(TasksWorkspaceViewTest, TheDetailsPanelSavesEveryKeystroke) {
    const QString id = addTask(QStringLiteral("Plan"));
    showPage();
    QTest::mouseClick(view->listView()->row(id), Qt::LeftButton, {}, QPoint(400, 10));
    settle();
    ASSERT_NE(view->detailView(), nullptr);
    EXPECT_EQ(view->detailView()->width(), 380);
    QPlainTextEdit* title = view->detailView()->titleField()->editor();
    title->setFocus();
    // Typing has to continue the title: with the cursor at the start, "a" would make "aPlan"
    // instead of "Plana".
    title->moveCursor(QTextCursor::End);
    std::vector<QString> saved;
    for (const char* letter : {"a", "b", "c"}) {
        QTest::keyClicks(title, letter);
        // Recorded after each key with no event processing in between, so a save that was delayed
        // or gathered several keys would show up as a missing step.
        saved.push_back(store->record(kTasksTaskKind, id)->displayName());
    }
    EXPECT_EQ(saved, (std::vector<QString>{QStringLiteral("Plana"), QStringLiteral("Planab"),
                                           QStringLiteral("Planabc")}));
    QTest::keyClicks(title, " ");
    // The stored title has its trailing space removed while the editor keeps it. Writing the
    // trimmed title back into the field would make it impossible to type a space between two
    // words.
    EXPECT_EQ(store->record(kTasksTaskKind, id)->displayName(), QStringLiteral("Planabc"));
    EXPECT_EQ(title->toPlainText(), QStringLiteral("Planabc "));
    // Erasing keeps the stored title and says so.
    title->selectAll();
    // An empty title is not stored. The record keeps its last valid one, and the message tells the
    // user which of the two counts.
    QTest::keyClick(title, Qt::Key_Delete);
    EXPECT_EQ(store->record(kTasksTaskKind, id)->displayName(), QStringLiteral("Planabc"));
    EXPECT_EQ(view->detailView()->titleMessage(),
              QStringLiteral("Enter a task title. The previous title is kept."));
    QPlainTextEdit* notes = view->detailView()->notesField()->editor();
    notes->setFocus();
    QTest::keyClicks(notes, "hi");
    EXPECT_EQ(store->record(kTasksTaskKind, id)->string(QStringLiteral("notes")), QStringLiteral("hi"));
}

TEST_F(TasksWorkspaceViewTest, RefreshShowsItsProgressAndTheDetailsButtonItsSymbol) {
    const QString id = addTask(QStringLiteral("Water plants"));
    showPage();
    auto* refresh = view->findChild<TasksButton*>(QStringLiteral("refreshTasks"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_FALSE(refresh->isBusy());
    // Both flags start at the value the test does not accept, so if the pull's reply were never
    // asked for, the checks at the end would fail instead of passing by default.
    bool busyWhilePulling = false;
    bool enabledWhilePulling = true;
    // The refresh uploads the waiting task first, then pulls.
    replies_ = {applyAll(), [&](const tasks_test::SentRequest&) {
                    // Applies the store's state inside the callback, because the page's own
                    // scheduled refresh has had no turn of the event loop yet.
                    view->refreshNow();
                    busyWhilePulling = refresh->isBusy();
                    enabledWhilePulling = refresh->isEnabled();
                    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("tasks-refreshing"));
                    return QByteArray(R"({"changes":[],"cursor":1,"has_more":false,"reset_required":false})");
                }};
    QTest::mouseClick(refresh, Qt::LeftButton);
    // Two requests, the upload and then the pull, and the store finished. Checking `refreshing()`
    // alone could pass before the refresh had begun.
    ASSERT_TRUE(waitUntil([this] { return !store->refreshing() && sent_.size() == 2; }));
    EXPECT_EQ(sent_.back().path, QStringLiteral("v1/tasks/pull"));
    settle();
    EXPECT_TRUE(busyWhilePulling);
    EXPECT_FALSE(enabledWhilePulling);
    EXPECT_FALSE(refresh->isBusy());
    EXPECT_TRUE(refresh->isEnabled());

    QTest::mouseClick(view->listView()->row(id), Qt::LeftButton, {}, QPoint(400, 10));
    settle();
    ASSERT_NE(view->detailView(), nullptr);
    auto* completion = static_cast<TasksButton*>(view->detailView()->completionButton());
    EXPECT_EQ(completion->symbol(), QStringLiteral("circle"));
    EXPECT_EQ(completion->text(), QStringLiteral("Mark complete"));
    QTest::mouseClick(completion, Qt::LeftButton);
    settle();
    // Fetched again, since the details may have been made anew after the change and the earlier
    // pointer would then be stale.
    completion = static_cast<TasksButton*>(view->detailView()->completionButton());
    EXPECT_EQ(statusOf(id), QStringLiteral("done"));
    EXPECT_EQ(completion->symbol(), QStringLiteral("arrow.counterclockwise"));
    EXPECT_EQ(completion->text(), QStringLiteral("Reopen task"));
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("tasks-details-completed"));
}

// The header says what is true of the board on this computer: no local changes for a user who
// never made one, refreshed or not (a refresh uploads nothing), a change waiting once one is made
// and uploaded once the service took it; in the app's language.
TEST_F(TasksWorkspaceViewTest, TheHeaderSaysLocalChangesWereUploadedOnlyOnceSomeWere) {
    // Walks the header through its states in both languages: nothing made, refreshed with nothing
    // made, one change waiting, uploaded, and opened again. `pendingChangeCount()` is zero in the
    // first and in the last two, so the count alone does not decide the wording.
    AppLanguageModel language;
    struct Case {
        AppLanguage shown;
        const char* none;
        const char* waiting;
        const char* uploaded;
        const char* refreshed;
    };
    const Case cases[] = {
        {AppLanguage::english, "No local changes", "1 change waiting", "Local changes uploaded",
         "Last refreshed "},
        {AppLanguage::simplifiedChinese, "没有本地更改", "1 项更改待上传", "本地更改已上传", "上次刷新："},
    };
    // Looks the label up at each call, because `reopen` replaces the page in every round and a
    // pointer kept across it would dangle.
    const auto header = [this](const char* name) {
        return view->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    // The header at the main window's smallest room and at a common one.
    const auto shoot = [this](const QString& name) {
        for (const QSize size : {QSize(880, 620), QSize(1024, 700)}) {
            view->resize(size);
            settle();
            testing::keepScreenshot(
                view->grab().toImage(),
                QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
        }
    };
    const QByteArray emptyPull = R"({"changes":[],"cursor":1,"has_more":false,"reset_required":false})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.none);
        language.setLanguage(c.shown);
        // With the file gone, `reopen` gives a store without the task and the history of the
        // previous language's round.
        QFile::remove(filePath());
        reopen();
        EXPECT_EQ(header("tasksSyncStatus").toStdString(), c.none);
        // A single reply is enough: nothing is waiting, so the refresh goes straight to the pull.
        replies_ = {fixed(emptyPull)};
        runSync(store->refresh());
        settle();
        EXPECT_EQ(header("tasksSyncStatus").toStdString(), c.none) << "a refresh uploads nothing";
        EXPECT_TRUE(header("tasksLastPulled").startsWith(QString::fromUtf8(c.refreshed)))
            << header("tasksLastPulled").toStdString();
        shoot(QStringLiteral("tasks-refreshed-nothing-made-%1").arg(language.languageRawValue()));

        const QString id = addTask(QStringLiteral("Water the plants"));
        settle();
        EXPECT_EQ(header("tasksSyncStatus").toStdString(), c.waiting);
        replies_ = {applyAll()};
        runSync(store->upload());
        settle();
        // The upload has to have emptied the queue before "uploaded" can be expected; if it had
        // not, the next check would fail for a less obvious reason.
        ASSERT_EQ(store->pendingChangeCount(), 0);
        EXPECT_EQ(header("tasksSyncStatus").toStdString(), c.uploaded);
        shoot(QStringLiteral("tasks-uploaded-%1").arg(language.languageRawValue()));
        // The board opened again, with the task the service holds: nothing of this run went up.
        reopen();
        ASSERT_TRUE(store->record(kTasksTaskKind, id).has_value());
        // The task is still in the file, but the new store has uploaded nothing itself, so the
        // header starts again at "no local changes". The wording follows what this run sent, not
        // whether the board has tasks.
        EXPECT_EQ(header("tasksSyncStatus").toStdString(), c.none);
    }
    language.setLanguage(AppLanguage::english);
}

// While the board cannot be saved the header says that it is not saved and why, not that every
// change went up; a save that works again ends that.
TEST_F(TasksWorkspaceViewTest, TheHeaderSaysWhatIsTrueOfTheBoardOnThisComputer) {
    showPage();
    const auto header = [this](const char* name) {
        return view->findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(header("tasksLastPulled"), QStringLiteral("Not refreshed yet"));
    replies_ = {[](const tasks_test::SentRequest&) {
        return QByteArray(R"({"changes":[],"cursor":1,"has_more":false,"reset_required":false})");
    }};
    runSync(store->refresh());
    settle();
    EXPECT_TRUE(header("tasksLastPulled").startsWith(QStringLiteral("Last refreshed ")))
        << header("tasksLastPulled").toStdString();

    // A folder in the board's place: nothing can be saved.
    ASSERT_TRUE(QFile::remove(filePath()));
    // `mkpath` makes a folder with the file's name and another inside it. Being non-empty, it
    // cannot simply be replaced by a file renamed over it, so saving fails reliably and without
    // depending on permissions or a full disk.
    ASSERT_TRUE(QDir().mkpath(filePath() + QStringLiteral("/occupied")));
    EXPECT_FALSE(store->createTask(QStringLiteral("Lost"), {}, {}, {}, {}, false).has_value());
    settle();
    EXPECT_EQ(header("tasksSyncStatus"), QStringLiteral("Tasks are not being saved on this computer"));
    // A failed save takes over this line too: the time of the last refresh gives way to the
    // failure and returns below once a save works.
    EXPECT_EQ(header("tasksLastPulled"), QStringLiteral("Saving failed"));
    const QString banner = view->bannerStack()->findChild<QLabel*>(QStringLiteral("messageText"))->text();
    EXPECT_TRUE(banner.startsWith(QStringLiteral("Could not save tasks on this device: ")))
        << banner.toStdString();
    // The advice about storage belongs to another cause of failure. Here a folder is in the way,
    // and making room would not help.
    EXPECT_FALSE(banner.contains(QStringLiteral("Check available storage"))) << banner.toStdString();
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("tasks-not-saved"));

    ASSERT_TRUE(QDir(filePath()).removeRecursively());
    EXPECT_TRUE(store->createTask(QStringLiteral("Kept"), {}, {}, {}, {}, false).has_value());
    settle();
    // One change and not two: the refused "Lost" left nothing in the queue, and only "Kept" is
    // waiting.
    EXPECT_EQ(header("tasksSyncStatus"), QStringLiteral("1 change waiting"));
    EXPECT_TRUE(header("tasksLastPulled").startsWith(QStringLiteral("Last refreshed ")));
}

// A save that fails for none of the causes we name (a folder in the board's file's place) says
// core's file sentence inside ours, in the page's language: the Chinese banner holds no English
// sentence, only the file's path.
// A title longer than a row's two lines ends with "…" in the list at the page's smallest size
// (beside the sidebar of an 880×620 window), the page made in each language.
TEST_F(TasksWorkspaceViewTest, ALongTitleEndsWithAnEllipsisInTheListAtTheSmallestPage) {
    AppLanguageModel language;
    const QString titles[] = {
        QStringLiteral(
            "Write the quarterly report for the board, with the figures of every region, the notes "
            "of the last three meetings and a summary of what changed since the spring"),
        QStringLiteral(
            "为董事会撰写季度报告，附上每个地区的数据、最近三次会议的记录以及自春季以来所有变化的摘要，"
            "并在周五之前发给所有人审阅，再根据大家的意见修改一遍，最后在下周一的会议上向董事会汇报"),
    };
    // The tasks are added once and the page is made anew for each language, so both titles are
    // checked under both. The Chinese title has no spaces, which makes line breaking work
    // differently from the English one.
    for (const QString& title : titles) {
        addTask(title);
    }
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        SCOPED_TRACE(static_cast<int>(shown));
        language.setLanguage(shown);
        showPage(false, QSize(660, 560));
        ASSERT_EQ(view->mainArea(), QStringLiteral("list"));
        for (const QString& title : titles) {
            TasksTextLabel* label = nullptr;
            for (auto* candidate : view->findChildren<TasksTextLabel*>()) {
                // Matches on the full text: the label keeps the whole title and shortens only what
                // it draws, which `shownLines` reports.
                if (candidate->isVisible() && candidate->text() == title) {
                    label = candidate;
                }
            }
            ASSERT_NE(label, nullptr) << title.toStdString();
            const QStringList lines = label->shownLines();
            EXPECT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
            EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.join(u'|').toStdString();
            // An ellipsis at the end proves little if the line runs past the label and is clipped
            // there. Each drawn line is therefore measured in the label's own font against the
            // room inside its margins.
            for (const QString& line : lines) {
                EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width());
            }
        }
        testing::keepScreenshot(
            view->grab().toImage(),
            QStringLiteral("tasks-long-title-%1")
                .arg(shown == AppLanguage::english ? QStringLiteral("en") : QStringLiteral("zh")));
    }
    language.setLanguage(AppLanguage::english);
}

// A title of about 170 characters on a board card: its last line drawn ends with "…" and is drawn
// whole (not cut through by the card), and the search field shows its placeholder whole, in both
// languages at the page's room at 880 by 620 and 1024 by 700.
TEST_F(TasksWorkspaceViewTest, ALongTitleOnTheBoardEndsItsLastLineWithAnEllipsis) {
    AppLanguageModel language;
    const QString title = QStringLiteral(
        "Write the quarterly report for the board, with the figures of every region, the notes of the last "
        "three meetings, the budget and a summary of what changed since the spring");
    // Guards the premise: a title edited to be shorter might fit the card whole, and then no
    // ellipsis would be due.
    ASSERT_GE(title.size(), 165);
    const QString id = addTask(title);
    for (const AppLanguage shown : {AppLanguage::english, AppLanguage::simplifiedChinese}) {
        // The page's room in the two windows: 650 by 563 and 794 by 643.
        for (const QSize size : {QSize(880 - 230, 620 - 57), QSize(1024 - 230, 700 - 57)}) {
            const std::string where =
                (shown == AppLanguage::english ? "en " : "zh ") + std::to_string(size.width());
            SCOPED_TRACE(where);
            // Set before the page is made, so the page and the placeholder are built in this
            // language.
            language.setLanguage(shown);
            showPage(true, size);
            ASSERT_EQ(view->mainArea(), QStringLiteral("board"));
            auto* label = qobject_cast<TasksTextLabel*>(
                view->boardView()->card(id)->findChild<QLabel*>(QStringLiteral("taskTitle")));
            ASSERT_NE(label, nullptr);
            const QStringList lines = label->shownLines();
            EXPECT_GE(lines.size(), 2) << lines.join(u'|').toStdString();
            EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.join(u'|').toStdString();
            // Compares the height the lines need with the height the label has. With a line
            // spacing of 18 pixels, for example, three lines need 54; a label of 50 would draw the
            // third one cut through.
            EXPECT_LE(lines.size() * label->fontMetrics().lineSpacing(), label->contentsRect().height())
                << "the last line is cut through: " << lines.size() << " lines in "
                << label->contentsRect().height() << " pixels";
            auto* search = view->findChild<TasksSearchField*>(QStringLiteral("tasksSearch"));
            ASSERT_NE(search, nullptr);
            const QLineEdit* field = search->lineEdit();
            // The placeholder's width in the field's own font plus 5 pixels to spare. It is
            // checked in each language because the text, and so its width, differs.
            EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->placeholderText()) + 5)
                << "the placeholder is cut: " << field->placeholderText().toStdString();
            testing::keepScreenshot(view->grab().toImage(),
                                    QStringLiteral("tasks-board-long-title-%1-%2")
                                        .arg(shown == AppLanguage::english ? "en" : "zh")
                                        .arg(size.width()));
        }
    }
    language.setLanguage(AppLanguage::english);
}

TEST_F(TasksWorkspaceViewTest, AFailedSaveIsSaidWholeInThePagesLanguage) {
    AppLanguageModel language;
    addTask(QStringLiteral("Saved"));
    showPage();
    for (const AppLanguage shown :
         {AppLanguage::english, AppLanguage::simplifiedChinese, AppLanguage::traditionalChinese}) {
        SCOPED_TRACE(static_cast<int>(shown));
        language.setLanguage(shown);
        settle();
        // Each round needs a file to remove: in the first it comes from the task added at the
        // start, in later ones from the "Kept" task of the round before. `remove` returns false if
        // there is none.
        ASSERT_TRUE(QFile::remove(filePath()));
        ASSERT_TRUE(QDir().mkpath(filePath() + QStringLiteral("/occupied")));
        EXPECT_FALSE(store->createTask(QStringLiteral("Lost"), {}, {}, {}, {}, false).has_value());
        settle();
        // The banners are made again at each change; the ones they replace wait to be deleted.
        QLabel* text = nullptr;
        for (auto* label : view->bannerStack()->findChildren<QLabel*>(QStringLiteral("messageText"))) {
            if (label->isVisible()) {
                text = label;
            }
        }
        ASSERT_NE(text, nullptr) << "no banner shown";
        // Builds the expected text from the same two source sentences, one inserted into the
        // other. This catches an inner sentence that stayed in English while the outer one was
        // translated.
        EXPECT_EQ(text->text(),
                  Localizer::tr("Could not save tasks on this device: %@",
                                Localizer::tr("The file “%@” could not be written: a folder has its name.",
                                              filePath())));
        // An English sentence would contain words of three or more Latin letters. The path is
        // removed first, since its folder names may have such letters and are rightly left
        // untranslated.
        if (shown != AppLanguage::english) {
            QString rest = text->text();
            rest.remove(filePath());
            EXPECT_FALSE(rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}")))) << rest.toStdString();
        }
        if (shown == AppLanguage::simplifiedChinese) {
            testing::keepScreenshot(view->grab().toImage(), QStringLiteral("tasks-not-saved-zh"));
        }
        // Clears the way so that the next save works. That save ends the failure and writes the
        // file which the following round removes.
        ASSERT_TRUE(QDir(filePath()).removeRecursively());
        EXPECT_TRUE(store->createTask(QStringLiteral("Kept"), {}, {}, {}, {}, false).has_value());
        settle();
    }
    language.setLanguage(AppLanguage::english);
}

// An upload that failed in English is said again in Chinese once the language changes (the page
// made anew, as the shell makes it): the banner's short sentence, which it chooses by the
// message's English words whatever language shows it, with no English left; its Retry uploads.
TEST_F(TasksWorkspaceViewTest, AFailedUploadIsSaidAgainInTheNewLanguageAndRetryUploads) {
    AppLanguageModel language;
    language.setLanguage(AppLanguage::english);
    addTask(QStringLiteral("Waiting"));
    showPage();
    runSync(store->upload());  // no reply scripted: the service is out of reach
    settle();
    // Replaced banners can still be children of the stack while they wait for deletion, so only a
    // visible one counts. An empty string means that no banner is shown.
    const auto bannerText = [this]() -> QString {
        for (auto* label : view->bannerStack()->findChildren<QLabel*>(QStringLiteral("messageText"))) {
            if (label->isVisible()) {
                return label->text();
            }
        }
        return {};
    };
    ASSERT_EQ(bannerText(), QStringLiteral("Could not upload. Your changes are saved on this device."));
    language.setLanguage(AppLanguage::simplifiedChinese);
    // The store is kept, unlike in `reopen`, because it holds the failure that the new page has to
    // report. A new store would start without it.
    closePage();
    showPage();
    settle();
    EXPECT_EQ(bannerText(), Localizer::tr("Could not upload. Your changes are saved on this device."));
    // The check above would pass if the sentence had no translation and `tr` gave back the
    // English. This one makes sure it was really translated.
    EXPECT_NE(bannerText(), QStringLiteral("Could not upload. Your changes are saved on this device."));
    QAbstractButton* retry = nullptr;
    for (auto* button : view->bannerStack()->findChildren<QAbstractButton*>(QStringLiteral("retry"))) {
        if (button->isVisible()) {
            retry = button;
        }
    }
    ASSERT_NE(retry, nullptr);
    replies_ = {applyAll()};
    // Counts the earlier, failed upload too, so `sent_[before]` below is the first request made by
    // the click on Retry.
    const std::size_t before = sent_.size();
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sent_.size() > before; }));
    EXPECT_EQ(sent_[before].path, QStringLiteral("v1/tasks/push")) << "Retry did not upload";
    EXPECT_TRUE(waitUntil([&] { return store->pendingChangeCount() == 0; }));
    language.setLanguage(AppLanguage::english);
}

TEST_F(TasksWorkspaceViewTest, DeletingRespectsProtectedStatusesAndMovesTasks) {
    const QString id = addTask(QStringLiteral("In testing"), 1, QStringLiteral("testing"));
    showPage();
    // Made on the stack and not shown, so `sheet<TasksDeleteView>()` further down passes over it
    // and finds the one the page opens.
    TasksDeleteView protectedSheet(*store, *store->record(kTasksStatusKind, QStringLiteral("todo")), {}, {},
                                   view.get());
    EXPECT_EQ(protectedSheet.findChild<TasksSheetHeader*>()->titleText(),
              QStringLiteral("Choose a replacement status"));
    // A protected status leaves no way to confirm: the button does not exist at all, as opposed to
    // being disabled.
    EXPECT_EQ(protectedSheet.findChild<QAbstractButton*>(QStringLiteral("confirmDelete")), nullptr);
    EXPECT_NE(protectedSheet.findChild<QAbstractButton*>(QStringLiteral("backToStatuses")), nullptr);
    TasksDeleteView only(*store, *store->record(kTasksStatusKind, QStringLiteral("done")), {}, {},
                         view.get());
    EXPECT_EQ(only.findChild<TasksSheetHeader*>()->titleText(), QStringLiteral("Keep a completed status"));

    TasksDeleteView testing(*store, *store->record(kTasksStatusKind, QStringLiteral("testing")), {}, {},
                            view.get());
    EXPECT_EQ(testing.target(), QStringLiteral("todo"));
    EXPECT_EQ(testing.bodyText(), QStringLiteral("Choose a status for the 1 task using Testing."));
    testing.setTarget(QStringLiteral("in_progress"));
    QTest::mouseClick(testing.confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(store->record(kTasksStatusKind, QStringLiteral("testing"))->data.has_value());
    EXPECT_EQ(statusOf(id), QStringLiteral("in_progress"));

    // Deleting the selected task closes its details.
    view->select(id);
    settle();
    ASSERT_NE(view->detailView(), nullptr);
    view->openDeletion(*store->record(kTasksTaskKind, id));
    auto* confirm = sheet<TasksDeleteView>();
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view->selected().has_value());
    EXPECT_EQ(view->detailView(), nullptr);
}

// The manager works on an order of its own. The first half rejects the sheet and finds the store
// unchanged, the second saves and finds every position written.
TEST_F(TasksWorkspaceViewTest, TheManagerReordersStatusesOnlyOnSave) {
    showPage();
    {
        TasksManagementView cancelled(*store, TasksManagementSection::statuses, view.get());
        // One place up: "done" goes from index 3 to index 2, ahead of "testing", in the sheet's
        // order alone. The store still gives it 3 after the sheet is rejected.
        cancelled.moveStatus(QStringLiteral("done"), -1);
        EXPECT_EQ(cancelled.order().at(2), QStringLiteral("done"));
        cancelled.reject();
    }
    EXPECT_EQ(
        store->record(kTasksStatusKind, QStringLiteral("done"))->field(QStringLiteral("order"))->number(),
        3.0);
    view->openManagement(TasksManagementSection::statuses);
    auto* manager = sheet<TasksManagementView>();
    ASSERT_NE(manager, nullptr);
    QWidget* todoRow = manager->findChild<QWidget*>(QStringLiteral("statusRow-todo"));
    ASSERT_NE(todoRow, nullptr);
    drop(todoRow, QStringLiteral("done"), QPoint(40, 10));
    ASSERT_TRUE(waitUntil([&] { return manager->order().first() == QStringLiteral("done"); }));
    EXPECT_EQ(manager->order(), (QStringList{"done", "todo", "in_progress", "testing"}));
    QTest::mouseClick(manager->findChild<QAbstractButton*>(QStringLiteral("saveOrder")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return sheet<TasksManagementView>() == nullptr; }));
    const QStringList expected{"done", "todo", "in_progress", "testing"};
    for (int position = 0; position < expected.size(); ++position) {
        EXPECT_EQ(
            store->record(kTasksStatusKind, expected[position])->field(QStringLiteral("order"))->number(),
            double(position));
    }
}

// Goes through the editor's rules in turn: a completed status must remain, the default for new
// tasks cannot become a completed one, names are unique, a new status gets an unused order, and a
// change of completion that affects tasks needs a confirmation.
TEST_F(TasksWorkspaceViewTest, TheStatusEditorKeepsTheWorkflowRules) {
    showPage();
    {
        TasksStatusEditor only(*store, store->record(kTasksStatusKind, QStringLiteral("done")), view.get());
        only.show();
        QTest::mouseClick(only.completedSwitch(), Qt::LeftButton);
        // The click was refused: the switch is still on, and the explanation opened as a child of
        // the editor.
        EXPECT_TRUE(only.completed());
        auto* notice = only.findChild<TasksDeleteView*>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->findChild<TasksSheetHeader*>()->titleText(),
                  QStringLiteral("Keep a completed status"));
    }
    {
        TasksStatusEditor todo(*store, store->record(kTasksStatusKind, QStringLiteral("todo")), view.get());
        todo.show();
        EXPECT_TRUE(todo.defaultBox()->isChecked());
        // The box is ticked and cannot be cleared here, since clearing it would leave new tasks
        // without a status to start in. Another status has to be made the default instead.
        EXPECT_FALSE(todo.defaultBox()->isEnabled());
        QTest::mouseClick(todo.completedSwitch(), Qt::LeftButton);
        EXPECT_FALSE(todo.completed());
        EXPECT_EQ(todo.error(),
                  QStringLiteral("Set another default for new tasks before changing this status."));
    }
    {
        TasksStatusEditor added(*store, std::nullopt, view.get());
        added.show();
        EXPECT_EQ(added.color(), QStringLiteral("blue"));
        // The existing status is called "Done", so a clash shows that names are compared without
        // regard to case.
        QTest::keyClicks(added.nameField()->editor(), "DONE");
        EXPECT_EQ(added.validationMessage(), QStringLiteral("A status with this name already exists."));
        EXPECT_FALSE(added.saveButton()->isEnabled());
    }
    {
        // After a deletion the number of statuses equals an order still in use ("done" is 3).
        ASSERT_TRUE(
            store->edit(kTasksStatusKind, QStringLiteral("testing"), {}, true, QStringLiteral("todo")));
        // Allocated on the heap with the page as parent, so it can outlive this block and is
        // deleted with the page at the latest.
        auto* added = new TasksStatusEditor(*store, std::nullopt, view.get());
        added->present();
        QTest::keyClicks(added->nameField()->editor(), "Later");
        QTest::mouseClick(added->saveButton(), Qt::LeftButton);
        const auto statuses = store->records(kTasksStatusKind);
        const auto later = std::find_if(statuses.begin(), statuses.end(), [](const TasksRecord& status) {
            return status.displayName() == QStringLiteral("Later");
        });
        ASSERT_NE(later, statuses.end());
        // One past the highest order in use: 3 for "done" gives 4. Counting the remaining statuses
        // would have given 3 and a tie with "done".
        EXPECT_EQ(later->field(QStringLiteral("order"))->number(), 4.0);
        // Brings a status named "Testing" back under a new id and in the gap at order 2, for the
        // completion change below.
        ASSERT_TRUE(store->saveNamedRecord(kTasksStatusKind, QStringLiteral("Testing"),
                                           QStringLiteral("testing2"),
                                           {{QStringLiteral("order"), TasksValue(2.0)}}));
    }
    // Two tasks in the status, so the confirmation has a number other than one to report.
    addTask(QStringLiteral("a"), 1, QStringLiteral("testing2"));
    addTask(QStringLiteral("b"), 2, QStringLiteral("testing2"));
    auto* testing = new TasksStatusEditor(*store, store->record(kTasksStatusKind, QStringLiteral("testing2")),
                                          view.get());
    testing->present();
    QTest::mouseClick(testing->completedSwitch(), Qt::LeftButton);
    // The switch turns at once inside the editor. It is Save that stops to ask, because the two
    // tasks would change how they are displayed.
    ASSERT_TRUE(testing->completed());
    EXPECT_FALSE(testing->defaultBox()->isChecked());
    QTest::mouseClick(testing->saveButton(), Qt::LeftButton);
    auto* confirm = testing->findChild<TasksCompletionChangeView*>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->findChild<QLabel*>(QStringLiteral("completionChangeMessage"))->text(),
              QStringLiteral("This changes the completion display of 2 tasks using Testing."));
    // With the question still open the store must hold the old value. Saving before the answer
    // would make the confirmation meaningless.
    EXPECT_FALSE(
        store->record(kTasksStatusKind, QStringLiteral("testing2"))->boolean(QStringLiteral("is_completed")));
    QTest::mouseClick(confirm->findChild<QAbstractButton*>(QStringLiteral("confirmCompletionChange")),
                      Qt::LeftButton);
    EXPECT_TRUE(
        store->record(kTasksStatusKind, QStringLiteral("testing2"))->boolean(QStringLiteral("is_completed")));
}

// A QLabel left at its automatic text format would take this title for rich text and show a bold
// x. The checks cover the text and the format separately, since `text()` returns the markup either
// way.
TEST_F(TasksWorkspaceViewTest, MarkupInATitleShowsAsItsCharacters) {
    const QString id = addTask(QStringLiteral("<b>x</b>"));
    showPage();
    auto* listed = view->listView()->row(id)->findChild<QLabel*>(QStringLiteral("taskTitle"));
    EXPECT_EQ(listed->text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(listed->textFormat(), Qt::PlainText);
    view->setBoard(true);
    settle();
    auto* card = view->boardView()->card(id)->findChild<QLabel*>(QStringLiteral("taskTitle"));
    EXPECT_EQ(card->text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(card->textFormat(), Qt::PlainText);
}

TEST_F(TasksWorkspaceViewTest, SigningOutShowsOnlyTheSignInMessage) {
    addTask(QStringLiteral("private"));
    showPage();
    view->setQuery(QStringLiteral("priv"));
    // Clears the signed-in owner in the fixture and has the store read its state again. The query
    // is user input about the previous owner's tasks, so it must not survive the sign-out.
    owner_.reset();
    store->reload();
    settle();
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("tasksSignedOut"))->isVisible());
    EXPECT_EQ(view->query(), QString());
}

// What a reader sees on the board in both appearances: the page and the cards in their colours,
// and every column's name standing out from what it stands on.
TEST_F(TasksWorkspaceViewTest, ACardsProjectAndPriorityStackOnlyWhenTheyDoNotFit) {
    ASSERT_TRUE(store->saveNamedRecord(kTasksProjectKind, QStringLiteral("Web"), QStringLiteral("p1"), {}));
    ASSERT_TRUE(store->saveNamedRecord(kTasksProjectKind,
                                       QStringLiteral("Quarterly infrastructure migration plan"),
                                       QStringLiteral("p2"), {}));
    const QString shortID = addTask(QStringLiteral("Short"), 2);
    const QString longID = addTask(QStringLiteral("Long"), 1);
    // Gives both tasks the same priority, so the length of the project's name is the only thing
    // that can make one card stack and the other not.
    for (const auto& [id, project] :
         {std::pair{shortID, QStringLiteral("p1")}, std::pair{longID, QStringLiteral("p2")}}) {
        ASSERT_TRUE(store->edit(kTasksTaskKind, id,
                                {{QStringLiteral("project_id"), TasksValue(project)},
                                 {QStringLiteral("priority"), TasksValue(QStringLiteral("high"))}}));
    }
    showPage(true, {1500, 800});
    testing::keepScreenshot(view->grab().toImage(), QStringLiteral("tasks-board-meta-lines"));
    struct Case {
        QString id;
        bool stacked;
    };
    for (const Case& c : {Case{shortID, false}, Case{longID, true}}) {
        QWidget* card = view->boardView()->card(c.id);
        auto* meta = card->findChild<QWidget*>(QStringLiteral("taskMeta"));
        QWidget* project = meta->findChild<QWidget*>(QStringLiteral("taskProject"));
        QWidget* priority = meta->findChild<TasksPriorityLabel*>();
        ASSERT_NE(priority, nullptr);
        if (c.stacked) {
            // `QRect::bottom()` is the last row of pixels inside the rectangle: a label at y 0
            // that is 16 high has its bottom at 15. Stacked means that the priority starts at or
            // below that row and shares the project's left edge.
            EXPECT_GE(priority->y(), project->geometry().bottom()) << c.id.toStdString();
            EXPECT_EQ(priority->x(), project->x()) << c.id.toStdString();
        } else {
            EXPECT_GT(priority->x(), project->geometry().right()) << c.id.toStdString();
        }
        // Nothing of the line is cut off by the card.
        EXPECT_LE(meta->mapTo(card, QPoint(0, meta->height())).y(), card->height()) << c.id.toStdString();
    }
}

TEST_F(TasksWorkspaceViewTest, TheBoardReadsWellInLightAndDark) {
    const QString id = addTask(QStringLiteral("Draft the release notes"), 2);
    addTask(QStringLiteral("Review"), 1, QStringLiteral("in_progress"));
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // Appearance and palette are separate settings and both have to be in place before the
        // page is made and drawn, or it would mix the colours of two appearances.
        setCurrentAppearance(appearance);
        QApplication::setPalette(paletteFor(appearance));
        showPage(true, {1500, 800});
        const QImage shot = view->grab().toImage();
        const QString name = appearance == Appearance::light ? QStringLiteral("tasks-board-light")
                                                             : QStringLiteral("tasks-board-dark");
        testing::keepScreenshot(shot, name);
        // At a height of 800 this reads the pixel at (5, 200), close to the left edge, where the
        // page's own background shows.
        EXPECT_EQ(shot.pixelColor(5, shot.height() / 2 - 200).rgb(),
                  TasksPalette::background.resolved(appearance).rgb())
            << name.toStdString();
        QWidget* card = view->boardView()->card(id);
        // 40 pixels in from the card's right edge and 6 up from its bottom, where its surface is
        // expected to show and not text. The point is mapped to the page because the picture is of
        // the whole page.
        const QPoint inside = card->mapTo(view.get(), QPoint(card->width() - 40, card->height() - 6));
        EXPECT_EQ(shot.pixelColor(inside).rgb(), TasksPalette::surface.resolved(appearance).rgb())
            << name.toStdString();
        for (const char* status : {"todo", "in_progress", "testing", "done"}) {
            QWidget* column = view->boardView()->column(QString::fromLatin1(status));
            auto* label = column->findChild<QLabel*>(QStringLiteral("boardColumnName"));
            ASSERT_TRUE(label != nullptr && label->isVisible()) << status;
            const QRect area(label->mapTo(view.get(), QPoint(0, 0)), label->size());
            // Contrast can be measured only on pixels that are in the picture. A column partly
            // outside it is left out, while its label must still exist and be visible.
            if (!shot.rect().contains(area)) {
                continue;  // scrolled out of the window
            }
            EXPECT_GE(testing::areaContrast(shot, area).ratio, 4.5) << name.toStdString() << " " << status;
        }
        view.reset();
    }
    setCurrentAppearance(Appearance::light);
    QApplication::setPalette(paletteFor(Appearance::light));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// Every sheet and the list with its details panel, in both appearances: the sheet's title reads
// clearly on its surface and nothing of it is cut off.
TEST_F(TasksWorkspaceViewTest, ListAndSheetsReadWellInBothAppearances) {
    ASSERT_TRUE(
        store->saveNamedRecord(kTasksProjectKind, QStringLiteral("Website"), QStringLiteral("p1"), {}));
    const QString id = addTask(QStringLiteral("Draft the release notes"), 2);
    ASSERT_TRUE(store->edit(kTasksTaskKind, id,
                            {{QStringLiteral("project_id"), TasksValue(QStringLiteral("p1"))},
                             {QStringLiteral("priority"), TasksValue(QStringLiteral("high"))}}));
    addTask(QStringLiteral("Review"), 1, QStringLiteral("done"));
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        setCurrentAppearance(appearance);
        QApplication::setPalette(paletteFor(appearance));
        const QString suffix =
            appearance == Appearance::light ? QStringLiteral("-light") : QStringLiteral("-dark");
        showPage(false, {1200, 760});
        view->select(id);
        settle();
        const QImage list = view->grab().toImage();
        testing::keepScreenshot(list, QStringLiteral("tasks-list") + suffix);
        auto* title = view->listView()->row(id)->findChild<QLabel*>(QStringLiteral("taskTitle"));
        EXPECT_GE(
            testing::areaContrast(list, QRect(title->mapTo(view.get(), QPoint(0, 0)), title->size())).ratio,
            4.5);

        // Collects the sheets once for each appearance, made after the appearance is set. They
        // belong to the page as parent, so they must not be used after `view.reset()` below.
        std::vector<std::pair<QString, TasksSheet*>> sheets;
        sheets.emplace_back(QStringLiteral("create"),
                            new TasksCreateView(*store, {QStringLiteral("x"), {}, {}}, view.get()));
        sheets.emplace_back(QStringLiteral("statuses"),
                            new TasksManagementView(*store, TasksManagementSection::statuses, view.get()));
        sheets.emplace_back(QStringLiteral("projects"),
                            new TasksManagementView(*store, TasksManagementSection::projects, view.get()));
        sheets.emplace_back(QStringLiteral("status-editor"),
                            new TasksStatusEditor(
                                *store, store->record(kTasksStatusKind, QStringLiteral("done")), view.get()));
        sheets.emplace_back(
            QStringLiteral("delete-status"),
            new TasksDeleteView(*store, *store->record(kTasksStatusKind, QStringLiteral("testing")), {}, {},
                                view.get()));
        sheets.emplace_back(
            QStringLiteral("delete-project"),
            new TasksDeleteView(*store, *store->record(kTasksProjectKind, QStringLiteral("p1")), {}, {},
                                view.get()));
        for (auto& [name, shown] : sheets) {
            shown->present();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
            QApplication::processEvents();
            const QImage shot = shown->grab().toImage();
            testing::keepScreenshot(shot, QStringLiteral("tasks-sheet-") + name + suffix);
            // Sheets without the shared header are measured by their first label instead.
            // `value(0)` gives null when there are no labels, so a sheet added to this list needs
            // one or the other.
            QWidget* heading = shown->findChild<TasksSheetHeader*>();
            if (heading == nullptr) {
                heading = shown->findChildren<QLabel*>().value(0);
            }
            const QRect area(heading->mapTo(shown, QPoint(0, 0)), heading->size());
            // The heading's rectangle has to lie wholly in the sheet's picture. This also makes
            // the contrast measurement meaningful, as it reads the pixels in that rectangle.
            EXPECT_TRUE(shot.rect().contains(area)) << name.toStdString();
            EXPECT_GE(testing::areaContrast(shot, area).ratio, 4.5)
                << name.toStdString() << suffix.toStdString();
            shown->close();
        }
        QApplication::processEvents();
        // Ends the page before the appearance changes, so the next round draws with none of this
        // round's widgets.
        view.reset();
    }
    setCurrentAppearance(Appearance::light);
    QApplication::setPalette(paletteFor(Appearance::light));
}

}  // namespace
}  // namespace brimvale

namespace brimvale {
namespace {

// The footer counts in the language's plural forms, as tasks are added through the page: one
// task reads "1 task", never "1 tasks".
TEST_F(TasksWorkspaceViewTest, TheFooterCountsTasksInTheLanguagesPluralForms) {
    AppLanguageModel language;
    struct Case {
        AppLanguage shown;
        const char* one;
        const char* two;
    };
    const Case cases[] = {
        {AppLanguage::english, "1 task · 0 completed", "2 tasks · 1 completed"},
        {AppLanguage::simplifiedChinese, "1 个任务 · 0 个已完成", "2 个任务 · 1 个已完成"},
        {AppLanguage::traditionalChinese, "1 個任務 · 0 個已完成", "2 個任務 · 1 個已完成"},
    };
    // Makes a fresh page in the given language and returns its footer text, or an empty string if
    // the label is missing, which then fails the comparison. The pages stay narrow, as in the
    // smallest window. After a call the last page remains open.
    const auto countsIn = [&](AppLanguage shown) {
        language.setLanguage(shown);
        view.reset();
        showPage(false, {650, 563});
        auto* counts = view->findChild<TasksTextLabel*>(QStringLiteral("tasksCounts"));
        return counts != nullptr ? counts->text() : QString();
    };
    addTask(QStringLiteral("first"));
    for (const Case& c : cases) {
        EXPECT_EQ(countsIn(c.shown), QString::fromUtf8(c.one));
    }
    // The second through the quick-add field, as a user adds one; the first is then completed.
    QLineEdit* quick = view->listView()->quickField();
    quick->setFocus();
    QTest::keyClicks(quick, "Buy milk");
    QTest::keyClick(quick, Qt::Key_Return);
    settle();
    ASSERT_EQ(view->visibleTasks().size(), 2U);
    // "task-1" is the id `addTask` gave to "first". One of two tasks is then completed, which
    // gives each count its own number to be put into its own plural form.
    store->moveTask(*store->record(kTasksTaskKind, QStringLiteral("task-1")), QStringLiteral("done"));
    for (const Case& c : cases) {
        EXPECT_EQ(countsIn(c.shown), QString::fromUtf8(c.two));
        testing::keepScreenshot(view->grab().toImage(),
                                QStringLiteral("tasks-footer-%1").arg(language.languageRawValue()));
    }
    language.setLanguage(AppLanguage::english);
}

// The board's own status names are said in the app's language on the list's chips and the
// board's columns; a name the user gave (a built-in status renamed) or the service gave stays as
// given in every language.
TEST_F(TasksWorkspaceViewTest, TheAppsOwnStatusNamesAreSaidInTheAppLanguageAndGivenOnesAsGiven) {
    AppLanguageModel language;
    addTask(QStringLiteral("Write the plan"));
    addTask(QStringLiteral("Check the plan"), 2, QStringLiteral("testing"));
    // The task refers to "review" before that status is created below; both exist by the time a
    // page is shown.
    addTask(QStringLiteral("Read the plan"), 3, QStringLiteral("review"));
    // Renames the status with the built-in id "testing". The id stays, so translating by id alone
    // would wrongly turn "QA" back into the app's own word.
    ASSERT_TRUE(
        store->saveNamedRecord(kTasksStatusKind, QStringLiteral("QA"), QStringLiteral("testing"), {}));
    ASSERT_TRUE(store->edit(kTasksStatusKind, QStringLiteral("review"),
                            {{QStringLiteral("id"), TasksValue(QStringLiteral("review"))},
                             {QStringLiteral("name"), TasksValue(QStringLiteral("Review"))},
                             {QStringLiteral("color"), TasksValue(QStringLiteral("purple"))},
                             {QStringLiteral("order"), TasksValue(4.0)}}));
    const struct {
        AppLanguage shown;
        QStringList chips;
        QStringList columns;
    } cases[] = {
        {AppLanguage::english, {"To do", "QA", "Review"}, {"To do", "In progress", "QA", "Done", "Review"}},
        {AppLanguage::simplifiedChinese,
         {"待办", "QA", "Review"},
         {"待办", "进行中", "QA", "完成", "Review"}},
        {AppLanguage::traditionalChinese,
         {"待辦", "QA", "Review"},
         {"待辦", "進行中", "QA", "完成", "Review"}},
    };
    for (const auto& c : cases) {
        language.setLanguage(c.shown);
        SCOPED_TRACE(language.languageRawValue().toStdString());
        view.reset();
        showPage(false, {650, 563});
        QStringList chips;
        for (const TasksStatusBadge* badge : view->listView()->findChildren<TasksStatusBadge*>()) {
            // Both the chips found and those expected are sorted before they are compared, so the
            // test depends on which names appear and not on the order of the rows.
            if (badge->isVisible()) {
                chips << badge->label();
            }
        }
        chips.sort();
        QStringList expected = c.chips;
        expected.sort();
        EXPECT_EQ(chips, expected);
        testing::keepScreenshot(view->grab().toImage(),
                                QStringLiteral("tasks-status-chips-%1").arg(language.languageRawValue()));
        view.reset();
        showPage(true);
        QStringList shown;
        for (const TasksTextLabel* label : view->boardView()->findChildren<TasksTextLabel*>()) {
            if (label->isVisible()) {
                shown << label->text();
            }
        }
        for (const QString& column : c.columns) {
            // The board's labels include task titles and other text, so this asks whether each
            // column's name is among them instead of comparing whole lists.
            EXPECT_TRUE(shown.contains(column))
                << column.toStdString() << " in " << shown.join(u'|').toStdString();
        }
        // Catches an untranslated name shown next to the translated one, which the checks above
        // would let through.
        EXPECT_FALSE(c.shown != AppLanguage::english && shown.contains(QStringLiteral("To do")));
    }
    language.setLanguage(AppLanguage::english);
}

// Each sheet's window bears its heading in the app language, which is what the window manager's
// title bar and the window lists read from the X server, instead of the program's name.
TEST_F(TasksWorkspaceViewTest, EverySheetsWindowIsTitledWithItsHeadingInTheAppLanguage) {
    const QString task = addTask(QStringLiteral("Draft the notes"));
    showPage();
    AppLanguageModel language;
    struct Case {
        const char* sheet;
        // Makes the sheet when called and not when the table is built. The heading is therefore
        // made in the language set at that moment, and one table serves all three languages.
        std::function<TasksSheet*()> make;
        const char* english;
        const char* simplified;
        const char* traditional;
    };
    QWidget* page = view.get();
    const Case cases[] = {
        {"create",
         [&] {
             return new TasksCreateView(*store, {QStringLiteral("x"), {}, {}}, page);
         },
         "New task", "新建任务", "新增任務"},
        {"statuses", [&] { return new TasksManagementView(*store, TasksManagementSection::statuses, page); },
         "Task statuses", "任务状态", "任務狀態"},
        {"projects", [&] { return new TasksManagementView(*store, TasksManagementSection::projects, page); },
         "Projects", "项目", "專案"},
        {"status editor",
         [&] {
             return new TasksStatusEditor(*store, store->record(kTasksStatusKind, QStringLiteral("testing")),
                                          page);
         },
         "Edit status", "编辑状态", "編輯狀態"},
        {"new status", [&] { return new TasksStatusEditor(*store, std::nullopt, page); }, "Add status",
         "添加状态", "加入狀態"},
        {"new project", [&] { return new TasksProjectEditor(*store, std::nullopt, {}, page); }, "New project",
         "新建项目", "新增專案"},
        {"delete task",
         [&] { return new TasksDeleteView(*store, *store->record(kTasksTaskKind, task), {}, {}, page); },
         "Delete task?", "删除任务？", "刪除任務？"},
        {"completion change",
         [&] { return new TasksCompletionChangeView(QStringLiteral("Testing"), 2, {}, page); },
         "Change completion status?", "更改完成状态？", "變更完成狀態？"},
    };
    for (const AppLanguage shown :
         {AppLanguage(AppLanguage::english), AppLanguage(AppLanguage::simplifiedChinese),
          AppLanguage(AppLanguage::traditionalChinese)}) {
        language.setLanguage(shown);
        for (const Case& c : cases) {
            const QString expected =
                QString::fromUtf8(shown == AppLanguage::english             ? c.english
                                  : shown == AppLanguage::simplifiedChinese ? c.simplified
                                                                            : c.traditional);
            const std::string where = std::string(c.sheet) + " in " + shown.rawValue().toStdString();
            // The sheet deletes itself after closing, and the QPointer turns null when that has
            // happened; a plain pointer could not show it.
            QPointer<TasksSheet> sheet = c.make();
            sheet->present();
            std::optional<testing::WindowOnScreen> onScreen;
            // The window takes time to appear on the X server, so it is asked repeatedly. The
            // assignment inside the condition keeps the answer that ended the wait, and the title
            // is read from that.
            ASSERT_TRUE(waitUntil([&] { return (onScreen = testing::windowOnScreen(*sheet)).has_value(); }))
                << where << ": the sheet is not on screen";
            EXPECT_EQ(onScreen->title.toStdString(), expected.toStdString()) << where;
            // Takes the whole screen and not just the sheet, because a title bar is drawn by the
            // window manager outside the widget and would be missing from `grab()`.
            testing::keepScreenshot(
                sheet->screen()->grabWindow(0).toImage(),
                QStringLiteral("tasks-titled-%1-%2")
                    .arg(shown.rawValue(), QString::fromLatin1(c.sheet).replace(u' ', u'-')));
            sheet->close();
            // Waits for the deletion, so the next sheet is opened with this one's window out of
            // the way.
            ASSERT_TRUE(waitUntil([&] { return sheet.isNull(); })) << where;
        }
    }
    language.setLanguage(AppLanguage::english);
}

}  // namespace
}  // namespace brimvale
