#pragma once

#include "tasks/board/tasks_sheet.h"

#include <QStringList>

#include <optional>

namespace brimvale {

class TasksButton;
class TasksNotesField;
class TasksPriorityPicker;
class TasksProjectPicker;
class TasksStatusPicker;
class TasksStore;
class TasksTextField;
class TasksTextLabel;

// A request to open the create sheet with a project and a status chosen in advance.
struct TasksCreation {
    QString id;       // new for every request
    QString project;  // empty: none
    QString status;   // empty: the default status
};

// Creates one task: a title checked as it is typed, optionally a project, status, priority and notes.
class TasksCreateView : public TasksSheet {
    Q_OBJECT

public:
    TasksCreateView(TasksStore& store, const TasksCreation& creation, QWidget* parent = nullptr);
    std::optional<QString> titleMessage() const;
    bool canCreate() const;
    void create();

    TasksTextField* titleField() const { return title_; }
    TasksProjectPicker* projectPicker() const { return project_; }
    TasksStatusPicker* statusPicker() const { return status_; }
    TasksPriorityPicker* priorityPicker() const { return priority_; }
    TasksNotesField* notesField() const { return notes_; }
    TasksButton* createButton() const { return create_; }

private:
    void refresh();
    void followStore();

    TasksStore& store_;
    std::optional<QString> error_;
    bool titleEdited_ = false;
    QStringList projects_;
    QStringList statuses_;
    TasksTextField* title_;
    TasksTextLabel* message_;
    TasksProjectPicker* project_;
    TasksStatusPicker* status_;
    TasksPriorityPicker* priority_;
    TasksNotesField* notes_;
    TasksButton* create_;
};

}  // namespace brimvale
