/*
 * Shows tasks as rows under a fixed heading and a quick-add field. The view keeps no list of
 * tasks: showTasks() replaces the rows, and makeRow() builds each from its record, reading status
 * and completion from the store. Selecting, completing and the menu go out through actions_, while
 * the quick-add field reports its text and submission by signals and leaves creating the task to
 * the receiver. Rows are found again by object name, taskRow- followed by the task's id, which
 * row() and the keeping of the keyboard focus rely on.
 */
#include "tasks/board/tasks_list_view.h"

#include "foundation/controls/accessible_role.h"
#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_priority_label.h"
#include "tasks/board/tasks_task_parts.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_completion_button.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_icon_button.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_status_badge.h"
#include "tasks/tasks_symbol_view.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace brimvale {

namespace {

// A task row: a click anywhere selects, the context menu holds the task's actions. The row is the
// keyboard's stop, named by its task: Return, Space, the Menu key and Shift+F10 open that menu
// under its name, and Up and Down go to the rows beside it. Its completion circle is the mouse's,
// so no Return meant for the row (after a question was cancelled) completes the task.
class TaskListRow : public TasksFilledBox {
public:
    TaskListRow(std::function<void()> clicked, std::function<void(QPoint)> menu, QWidget* parent)
        : TasksFilledBox(parent), clicked_(std::move(clicked)), menu_(std::move(menu)) {
        setFocusPolicy(Qt::StrongFocus);
        readInRole(this, QAccessible::ListItem);
    }

protected:
    // Acts on release, and just when the pointer is still inside, so dragging off the row takes
    // the click back.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            clicked_();
        }
    }
    // A menu asked for by key opens at a fixed place in the row, as the pointer may be elsewhere.
    void contextMenuEvent(QContextMenuEvent* event) override {
        menu_(event->reason() == QContextMenuEvent::Keyboard ? menuPlace() : event->globalPos());
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Keypad Enter carries the keypad modifier and would otherwise fail the comparisons with
        // NoModifier.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const int key = event->key();
        if (modifiers == Qt::NoModifier &&
            (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            menu_(menuPlace());
            return;
        }
        if (modifiers == Qt::ShiftModifier && key == Qt::Key_F10) {
            menu_(menuPlace());
            return;
        }
        if (modifiers == Qt::NoModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            // At either end there is no row to go to, yet the key counts as handled and does not
            // travel on to the scroll area.
            if (TaskListRow* next = beside(key == Qt::Key_Down)) {
                next->setFocus(key == Qt::Key_Down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            }
            return;
        }
        TasksFilledBox::keyPressEvent(event);
    }

private:
    QPoint menuPlace() const { return mapToGlobal(QPoint(20, height() / 2)); }
    // The shown row above or below, in the list's order; none past its ends.
    TaskListRow* beside(bool below) const {
        // children() lists the rows in the order they were made, which is the list's order because
        // showTasks() creates them from top to bottom. Replaced rows may still be children while
        // they wait for deletion; they are hidden, so the visibility test leaves them out.
        std::vector<TaskListRow*> rows;
        for (QObject* sibling : parent()->children()) {
            // The row class has no Q_OBJECT, so qobject_cast cannot be used; the cast also skips
            // the separators.
            auto* row = dynamic_cast<TaskListRow*>(sibling);
            if (row != nullptr && row->isVisible()) {
                rows.push_back(row);
            }
        }
        const auto at = std::find(rows.begin(), rows.end(), this);
        if (at == rows.end() || (below && at + 1 == rows.end()) || (!below && at == rows.begin())) {
            return nullptr;
        }
        return below ? *(at + 1) : *(at - 1);
    }

    std::function<void()> clicked_;
    std::function<void(QPoint)> menu_;
};

}  // namespace

TasksListView::TasksListView(TasksStore& store, TasksCollectionActions actions, QWidget* parent)
    : QWidget(parent), store_(store), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("tasksList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new TasksFilledBox(this);
    header->setFill(TasksPalette::surface, 0.6);
    header->setFixedHeight(42);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 20, 0);
    headerRow->addWidget(new TasksTextLabel(Localizer::tr("Task"), 13, TasksPalette::secondaryText, header), 1);
    auto* statusHeading = new TasksTextLabel(Localizer::tr("Status"), 13, TasksPalette::secondaryText, header);
    // Same width as the status column in makeRow(), so that heading and badges line up.
    statusHeading->setFixedWidth(124);
    headerRow->addWidget(statusHeading);
    column->addWidget(header);
    column->addWidget(new TasksSeparator(this));

    auto* quickRow = new QWidget(this);
    quickRow->setFixedHeight(48);
    auto* quickLayout = new QHBoxLayout(quickRow);
    quickLayout->setContentsMargins(20, 0, 20, 0);
    quickLayout->setSpacing(16);
    auto* circle = new TasksSymbolView(QStringLiteral("circle"), 23, TasksPalette::secondaryText, quickRow);
    circle->setFixedColumnWidth(30);
    quickLayout->addWidget(circle);
    quick_ = new QLineEdit(quickRow);
    quick_->setObjectName(QStringLiteral("quickTaskTitle"));
    quick_->setFrame(false);
    quick_->setFont(tasksFont(14));
    quick_->setPlaceholderText(Localizer::tr("Add a task…"));
    quick_->setAccessibleName(Localizer::tr("Add a task and press Return"));
    quick_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    quickLayout->addWidget(quick_, 1);
    auto* submit = new TasksIconButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("Create task"), quickRow);
    submit->setObjectName(QStringLiteral("quickTaskCreate"));
    submit->hide();
    submit_ = submit;
    quickLayout->addWidget(submit);
    column->addWidget(quickRow);
    column->addWidget(new TasksSeparator(this));
    // textChanged also fires for text set by code, so setQuickTitle() updates the button and emits
    // quickTitleEdited just as typing does.
    connect(quick_, &QLineEdit::textChanged, this, [this](const QString& text) {
        submit_->setVisible(!text.isEmpty());
        Q_EMIT quickTitleEdited(text);
    });
    // Return and the button send the same signal, and neither clears the field here.
    connect(quick_, &QLineEdit::returnPressed, this, &TasksListView::quickAddRequested);
    connect(submit, &QAbstractButton::clicked, this, &TasksListView::quickAddRequested);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsHolder_ = new QWidget;
    rows_ = new QVBoxLayout(rowsHolder_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // Keeps the rows at the top when they do not fill the height; showTasks() removes it with the
    // rows and adds a new one last.
    rows_->addStretch(1);
    scroll->setWidget(rowsHolder_);
    // The scroll area fills what it hosts with the window colour; the page colour shows instead.
    rowsHolder_->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    rowsHolder_->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

// Setting the same text again would move the cursor to the end and drop the undo history, which
// would disturb typing if the title just reported is handed straight back.
void TasksListView::setQuickTitle(const QString& title) {
    if (quick_->text() != title) {
        quick_->setText(title);
    }
}

// Gives null when the task has no row. After showTasks() it finds the new row, since the replaced
// ones have lost their names.
QWidget* TasksListView::row(const QString& id) const {
    return rowsHolder_->findChild<QWidget*>(QStringLiteral("taskRow-") + id, Qt::FindDirectChildrenOnly);
}

// The order of steps matters: note the row with the keyboard, take the old rows out of the layout,
// add the new ones, move the focus, and hide the old rows last. Hidden earlier, they would lose
// the focus before its new row exists.
void TasksListView::showTasks(std::vector<TasksRecord> tasks, const std::optional<QString>& selected) {
    // The rows are made anew on every change to the board (a sync, an undo ending); the keyboard
    // stays on its task's row, which the old row's hiding would otherwise hand to the quick-add
    // field, taking the next Return meant for the row with it. The window's own keyboard place is
    // asked, as a question over the window (a cancelled delete) hands the keyboard back to it.
    QString keyboardOn;
    // The focus may sit on a row or on something inside it, so this climbs to the direct child of
    // rowsHolder_. With the focus elsewhere the name stays empty and no focus is moved.
    for (QWidget* up = window()->focusWidget(); up != nullptr; up = up->parentWidget()) {
        if (up->parentWidget() == rowsHolder_) {
            keyboardOn = up->objectName();
            break;
        }
    }
    std::vector<QWidget*> old;
    // takeAt() hands over the layout item, which must be deleted here, but leaves the widget a
    // child of rowsHolder_. The stretch has no widget.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (item->widget() != nullptr) {
            // An old row and its successor would share a name, for example taskRow-7 for the id 7,
            // and findChild() could return the old one.
            item->widget()->setObjectName(QString());
            old.push_back(item->widget());
        }
        delete item;
    }
    for (const auto& task : tasks) {
        // An empty selection equals no id, so no row is highlighted.
        rows_->addWidget(makeRow(task, selected == task.id));
        rows_->addWidget(new TasksSeparator(rowsHolder_));
    }
    rows_->addStretch(1);
    if (!keyboardOn.isEmpty()) {
        if (auto* again = rowsHolder_->findChild<QWidget*>(keyboardOn, Qt::FindDirectChildrenOnly)) {
            // A widget just added to a layout may not be shown yet, and it has to be visible to
            // take the focus now.
            again->show();
            again->setFocus(Qt::OtherFocusReason);
        }
    }
    for (QWidget* gone : old) {
        gone->hide();
        // Deletion waits for the event loop, so a row whose own click led here survives until its
        // handler has returned.
        gone->deleteLater();
    }
}

QWidget* TasksListView::makeRow(const TasksRecord& task, bool selected) {
    // The callbacks keep their own copy of the id or record, because the list given to showTasks()
    // is gone when they run. The copy is as old as the row, so a changed task needs a new row.
    auto* row = new TaskListRow([this, id = task.id] { actions_.select(id); },
                                [this, task](QPoint at) { showTaskMenu(store_, task, actions_, at, this); },
                                rowsHolder_);
    row->setObjectName(QStringLiteral("taskRow-") + task.id);
    row->setAccessibleName(task.displayName());
    row->setMinimumHeight(72);
    if (selected) {
        row->setFill(TasksPalette::accent, 0.2);
    }
    const bool completed = store_.isCompleted(task);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(20, 15, 20, 15);
    layout->setSpacing(16);
    auto* toggle = new TasksCompletionButton(row);
    toggle->setObjectName(QStringLiteral("taskCompletion"));
    toggle->setCompleted(completed);
    toggle->setSelected(selected);
    toggle->setTaskName(task.displayName());
    toggle->setFocusPolicy(Qt::NoFocus);
    connect(toggle, &QAbstractButton::clicked, this, [this, task] { actions_.toggle(task); });
    layout->addWidget(toggle);
    auto* text = new QVBoxLayout;
    text->setSpacing(7);
    auto* title = new TasksTextLabel(task.displayName(), 14,
                                     completed ? TasksPalette::secondaryText : TasksPalette::text, row);
    title->setObjectName(QStringLiteral("taskTitle"));
    title->setMaximumLines(2);
    title->setStruckOut(completed);
    title->setAccessibleName(Localizer::tr("Open task: %@", task.displayName()));
    text->addWidget(title);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(9);
    meta->addWidget(makeTaskProjectLabel(store_, task, row));
    const QString priority = task.string(QStringLiteral("priority"));
    if (!priority.isEmpty()) {
        meta->addWidget(new TasksPriorityLabel(priority, row));
    }
    meta->addStretch(1);
    text->addLayout(meta);
    layout->addLayout(text, 1);
    auto* statusColumn = new QWidget(row);
    statusColumn->setFixedWidth(124);
    auto* statusLayout = new QHBoxLayout(statusColumn);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    // With an unknown status id the column stays empty but keeps its width, so the title area does
    // not shift.
    if (const auto status = store_.record(kTasksStatusKind, task.string(QStringLiteral("status_id")))) {
        auto* badge = new TasksStatusBadge(status->kind, tasksBadgeData(*status), statusColumn);
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        statusLayout->addWidget(badge, 0, Qt::AlignVCenter);
    }
    statusLayout->addStretch(1);
    layout->addWidget(statusColumn);
    return row;
}

}  // namespace brimvale
