#pragma once

#include "tasks/board/tasks_collection_actions.h"

#include <QVariantMap>

class QWidget;

namespace brimvale {

class TasksStore;

// The pieces a list row and a board card share.
// The project label: a folder and the project's name, or "No project".
QWidget* makeTaskProjectLabel(const TasksStore& store, const TasksRecord& task, QWidget* parent);
// A record's data as the status badge reads it.
QVariantMap tasksBadgeData(const TasksRecord& record);
// Opens the task actions menu at a global position.
void showTaskMenu(const TasksStore& store, const TasksRecord& task, const TasksCollectionActions& actions,
                  const QPoint& at, QWidget* parent);

}  // namespace brimvale
