/*
 * Gathers a title, project, status, priority and notes in a sheet and turns them into one task
 * through the store. Every title change drops the last error and runs refresh, which derives the
 * message, the invalid mark and the button's look from the current text. Create checks the title
 * again and closes the sheet only if the store makes the task. Store changes meanwhile reach
 * followStore, which brings the project and status choices back in line with what exists.
 */
#include "tasks/board/tasks_create_view.h"

#include "foundation/localization/localizer.h"
#include "tasks/board/tasks_board_rules.h"
#include "tasks/board/tasks_project_picker.h"
#include "tasks/board/tasks_status_picker.h"
#include "tasks/board/tasks_text_label.h"
#include "tasks/store/tasks_store.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_field_row.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"
#include "tasks/tasks_text_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

constexpr int kNotesHeight = 100;
// Two lines of notes, still, beside a title of four.
constexpr int kNotesFloor = 44;

// The ids come in name order, and followStore compares whole lists, so a rename that changes the
// order counts as a change just as an added or removed project does.
QStringList createSheetProjectIDs(const TasksStore& store) {
    auto projects = store.records(kTasksProjectKind);
    sortTasksRecordsByName(projects);
    QStringList ids;
    for (const auto& project : projects) {
        ids.append(project.id);
    }
    return ids;
}

QStringList createSheetStatusIDs(const TasksStore& store) {
    QStringList ids;
    for (const auto& status : orderedStatuses(store)) {
        ids.append(status.id);
    }
    return ids;
}

}  // namespace

TasksCreateView::TasksCreateView(TasksStore& store, const TasksCreation& creation, QWidget* parent)
    : TasksSheet(parent, 450, 18), store_(store) {
    setObjectName(QStringLiteral("createTaskSheet"));
    // These lists are the baseline for followStore, so they are filled before the store's signal
    // is connected.
    projects_ = createSheetProjectIDs(store_);
    statuses_ = createSheetStatusIDs(store_);
    addHeader(QStringLiteral("New task"));
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(6);
    title_ = new TasksTextField(Localizer::tr("Task title"), false, this);
    title_->setObjectName(QStringLiteral("taskTitle"));
    title_->setAutofocus(true);
    titleBlock->addWidget(title_);
    message_ = new TasksTextLabel({}, 11, TasksPalette::danger, this);
    message_->setObjectName(QStringLiteral("taskTitleMessage"));
    message_->setWordWrap(true);
    titleBlock->addWidget(message_);
    column()->addLayout(titleBlock);

    project_ = new TasksProjectPicker(store_, false, this);
    project_->setValue(creation.project);
    column()->addWidget(new TasksFieldRow(Localizer::tr("Project"), project_, this));
    status_ = new TasksStatusPicker(store_, std::nullopt, true, this);
    status_->setValue(creation.status.isEmpty() ? defaultStatusID(store_) : creation.status);
    column()->addWidget(new TasksFieldRow(Localizer::tr("Status"), status_, this));
    priority_ = new TasksPriorityPicker(this);
    column()->addWidget(new TasksFieldRow(Localizer::tr("Priority"), priority_, this));

    auto* notesBlock = new QVBoxLayout;
    notesBlock->setSpacing(8);
    notesBlock->addWidget(new TasksTextLabel(Localizer::tr("Notes (optional)"), 14, TasksPalette::secondaryText, this));
    notes_ = new TasksNotesField(kNotesHeight, this);
    notes_->setObjectName(QStringLiteral("taskNotes"));
    notesBlock->addWidget(notes_);
    column()->addLayout(notesBlock);
    column()->addWidget(
        new TasksTextLabel(Localizer::tr("Only a title is required."), 12, TasksPalette::secondaryText, this));
    column()->addWidget(new TasksSeparator(this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new TasksButton(Localizer::tr("Cancel"), {}, this);
    cancel->setAutoDefault(false);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    create_ = new TasksButton(Localizer::tr("Create task"), {.prominent = true}, this);
    create_->setObjectName(QStringLiteral("createTask"));
    create_->setDefault(true);
    connect(create_, &QAbstractButton::clicked, this, &TasksCreateView::create);
    buttons->addWidget(create_);
    column()->addLayout(buttons);

    // The title grows to four lines as it wraps; the notes give it the room, so the sheet keeps its
    // height and Create its place (at 880 × 620 a growing sheet reached below the window).
    const int oneLine = title_->editor()->height();
    connect(title_, &TasksTextField::textChanged, this, [this, oneLine] {
        // With a one-line height of 20, a title 50 high has grown by 30 and leaves the notes a
        // minimum of 70. At 80 high it has grown by 60, and the remaining 40 is raised to the
        // floor of 44.
        const int grown = std::max(0, title_->editor()->height() - oneLine);
        notes_->setMinimumHeight(std::max(kNotesFloor, kNotesHeight - grown));
        // The old error spoke of the previous text. It is cleared, and the edit noted, before
        // refresh because the message is worked out from both.
        error_.reset();
        titleEdited_ = true;
        refresh();
    });
    connect(&store_, &TasksStore::stateChanged, this, &TasksCreateView::followStore);
    // Sets the message's visibility and the button's state before anything has been typed.
    refresh();
}

std::optional<QString> TasksCreateView::titleMessage() const {
    return createTitleMessage(title_->text(), titleEdited_, error_);
}

bool TasksCreateView::canCreate() const {
    return canCreateTaskTitle(title_->text());
}

void TasksCreateView::refresh() {
    const auto message = titleMessage();
    title_->setInvalid(message.has_value());
    message_->setText(message.value_or(QString()));
    message_->setVisible(message.has_value());
    // The button's look is not relied on as a guard; create tests the title itself.
    setSheetButtonUsable(create_, canCreate());
}

// Store changes that leave both lists equal do not touch the pickers, so unrelated updates leave
// the person's choices alone.
void TasksCreateView::followStore() {
    const QStringList projects = createSheetProjectIDs(store_);
    if (projects != projects_) {
        projects_ = projects;
        project_->setValue(store_.existingProjectID(project_->value()));
    }
    const QStringList statuses = createSheetStatusIDs(store_);
    if (statuses != statuses_) {
        statuses_ = statuses;
        // A status that still exists is kept even when others came or went; only a vanished one
        // falls back to the default.
        if (!statuses.contains(status_->value())) {
            status_->setValue(defaultStatusID(store_));
        }
    }
}

void TasksCreateView::create() {
    if (!canCreate()) {
        // A refused title is either too long or lacks usable text: 501 letters give the first
        // message, an empty field the second.
        error_ = title_->text().size() > 500 ? Localizer::tr("Use 500 characters or fewer.")
                                             : Localizer::tr("Enter a task title.");
        refresh();
        return;
    }
    if (store_.createTask(title_->text(), project_->value(), status_->value(), priority_->value(), notes_->text(),
                          true)) {
        accept();
        return;
    }
    // The store's reason is shown under the title and stays until the title next changes. The
    // sheet remains open with everything that was entered.
    error_ = store_.message();
    refresh();
}

}  // namespace brimvale
