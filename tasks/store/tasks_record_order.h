#pragma once

#include "tasks/store/tasks_record.h"

#include <vector>

namespace brimvale {

// Statuses by ascending "order", then id; a value that is not a number counts as 0.
void sortTasksRecordsByOrder(std::vector<TasksRecord>& records);
// Tasks by descending "created_at", then id ascending.
void sortTasksRecordsNewestFirst(std::vector<TasksRecord>& records);

}  // namespace brimvale
