#pragma once

#include "tasks/tasks_find_bar.h"

namespace brimvale {

// The compare editors search with the shared find bar.
using TextDiffFindBar = TasksFindBar;

}  // namespace brimvale
