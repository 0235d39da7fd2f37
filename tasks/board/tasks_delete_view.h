#pragma once

#include "tasks/board/tasks_sheet.h"
#include "tasks/store/tasks_record.h"

#include <functional>
#include <optional>

class QHBoxLayout;

namespace brimvale {

class TasksButton;
class TasksStatusPicker;
class TasksStore;
class TasksTextLabel;

// Confirms deleting a task, a project or a status, says what becomes of the tasks concerned, and
// refuses to delete a status the workflow depends on.
class TasksDeleteView : public TasksSheet {
    Q_OBJECT

public:
    TasksDeleteView(TasksStore& store, TasksRecord record, std::function<void()> onBackToStatuses,
                    std::function<void()> onDeleted, QWidget* parent = nullptr);
    static QString title(const TasksStore& store, const TasksRecord& record);
    QString bodyText() const;
    const QString& target() const { return target_; }
    void setTarget(const QString& target);
    TasksButton* confirmButton() const { return confirm_; }
    TasksStatusPicker* statusPicker() const { return picker_; }
    void confirm();

private:
    void refreshPreview();
    QWidget* statusCard(const TasksRecord& status);

    TasksStore& store_;
    TasksRecord record_;
    std::function<void()> onBackToStatuses_;
    std::function<void()> onDeleted_;
    QString target_;
    bool protected_;
    TasksStatusPicker* picker_ = nullptr;
    QHBoxLayout* preview_ = nullptr;
    TasksTextLabel* error_;
    TasksButton* confirm_ = nullptr;
};

}  // namespace brimvale
