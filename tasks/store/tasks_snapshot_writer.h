#pragma once

#include "tasks/store/tasks_snapshot.h"

#include <QByteArray>

namespace brimvale {

// The snapshot file's bytes: the same text as json::dump(snapshot.toJson()), with the two record
// maps written straight from the records instead of through a JSON tree (a board of ten thousand
// tasks made the tree cost more than the pull that filled it). Throws json::JsonError for a
// number that is not finite, as json::dump does.
QByteArray writeTasksSnapshot(const TasksSnapshot& snapshot);

}  // namespace brimvale
