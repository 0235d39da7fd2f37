#pragma once

#include "tasks/board/tasks_sheet.h"
#include "tasks/store/tasks_record.h"

#include <functional>
#include <optional>

namespace brimvale {

class TasksButton;
class TasksStore;
class TasksTextField;
class TasksTextLabel;

// Creates a project or renames one; checks the name as it is typed and reports the saved id.
class TasksProjectEditor : public TasksSheet {
    Q_OBJECT

public:
    TasksProjectEditor(TasksStore& store, std::optional<TasksRecord> record, std::function<void(QString)> onSaved,
                       QWidget* parent = nullptr);
    std::optional<QString> validationMessage() const;
    TasksTextField* nameField() const { return field_; }
    TasksButton* saveButton() const { return save_; }
    void save();

private:
    void refresh();

    TasksStore& store_;
    std::optional<TasksRecord> record_;
    std::function<void(QString)> onSaved_;
    std::optional<QString> saveError_;
    TasksTextField* field_;
    TasksTextLabel* message_;
    TasksButton* save_;
};

}  // namespace brimvale
