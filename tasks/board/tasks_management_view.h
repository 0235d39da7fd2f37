#pragma once

#include "tasks/board/tasks_sheet.h"
#include "tasks/store/tasks_record.h"

#include <QStringList>

class QVBoxLayout;

namespace brimvale {

class TasksSearchField;
class TasksStore;

enum class TasksManagementSection { projects, statuses };

// Keeps the projects, or the status workflow with its order, which is saved only on request.
class TasksManagementView : public TasksSheet {
    Q_OBJECT

public:
    TasksManagementView(TasksStore& store, TasksManagementSection section, QWidget* parent = nullptr);

    TasksManagementSection section() const { return section_; }
    const QStringList& order() const { return order_; }
    // A status id dropped on a row, at a height within that 52-point row.
    void dropStatus(const QString& dropped, const QString& target, double y);
    void moveStatus(const QString& id, int by);
    void saveOrder();
    void setQuery(const QString& query);
    // The records the list shows, in order.
    std::vector<TasksRecord> visibleRecords() const;
    void openEditor(const std::optional<TasksRecord>& record);
    void openDelete(const TasksRecord& record);

private:
    void rebuild();
    void scheduleRebuild();
    QWidget* statusRow(const TasksRecord& status);
    QWidget* projectRow(const TasksRecord& project);

    TasksStore& store_;
    TasksManagementSection section_;
    QStringList order_;
    QStringList liveStatuses_;
    QString query_;
    bool showingSearch_ = false;
    bool rebuildQueued_ = false;
    TasksSearchField* search_ = nullptr;
    QWidget* rowsHolder_;
    QVBoxLayout* rows_;
};

}  // namespace brimvale
