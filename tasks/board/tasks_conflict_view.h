#pragma once

#include "tasks/store/tasks_operation.h"
#include "tasks/store/tasks_record.h"

#include <QWidget>

#include <optional>

namespace brimvale {

class TasksStore;

// One conflict between a pending change and the service's record, with the ways to settle it.
class TasksConflictView : public QWidget {
    Q_OBJECT

public:
    TasksConflictView(TasksStore& store, TasksOperation operation, TasksRecord remote, QWidget* parent = nullptr);
    // Project · status · priority of a task, or "Deleted".
    static QString summary(const TasksStore& store, const std::optional<TasksRecord>& record);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace brimvale
