#pragma once

#include "tasks/board/tasks_collection_actions.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace brimvale {

class TasksStore;

// The list presentation: column header, quick-add row and one row per task in the given order.
class TasksListView : public QWidget {
    Q_OBJECT

public:
    TasksListView(TasksStore& store, TasksCollectionActions actions, QWidget* parent = nullptr);
    void showTasks(std::vector<TasksRecord> tasks, const std::optional<QString>& selected);
    void setQuickTitle(const QString& title);
    QLineEdit* quickField() const { return quick_; }
    // The row of a task, when listed.
    QWidget* row(const QString& id) const;

Q_SIGNALS:
    void quickTitleEdited(const QString& title);
    void quickAddRequested();

private:
    QWidget* makeRow(const TasksRecord& task, bool selected);

    TasksStore& store_;
    TasksCollectionActions actions_;
    QLineEdit* quick_;
    QWidget* submit_;
    QWidget* rowsHolder_;
    QVBoxLayout* rows_;
};

}  // namespace brimvale
