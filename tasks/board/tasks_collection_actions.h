#pragma once

#include "tasks/store/tasks_record.h"

#include <functional>

namespace brimvale {

// What the list and the board report to the page; neither changes the store itself.
struct TasksCollectionActions {
    std::function<void(const QString&)> select;
    std::function<void(const TasksRecord&)> toggle;
    std::function<void(const TasksRecord&, const QString&)> move;
    std::function<void(const TasksRecord&)> remove;
};

}  // namespace brimvale
