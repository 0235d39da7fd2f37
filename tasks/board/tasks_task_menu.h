#pragma once

#include "tasks/store/tasks_record.h"

#include <functional>

class QMenu;
class QWidget;

namespace brimvale {

class TasksStore;

// The actions on one task: open, move to a status, complete or reopen, delete. Every item calls
// the owner's closure; the menu changes nothing itself.
struct TasksTaskMenu {
    std::function<void()> open;
    std::function<void()> toggle;
    std::function<void(const QString&)> move;
    std::function<void()> remove;

    // A fresh menu built from the store as it is now.
    QMenu* build(const TasksStore& store, const TasksRecord& task, QWidget* parent) const;
};

}  // namespace brimvale
