/*
 * Hands out one process-wide NullTasksStore, whose refresh completes at once without reloading
 * anything.
 */
#include "app/lifetime/tasks_store.h"

#include "app/lifetime/shared_instance.h"

namespace brimvale {

TasksStore& TasksStore::shared() {
    static TasksStore* const instance = makeSharedInstance<NullTasksStore>();
    return *instance;
}

QCoro::Task<> NullTasksStore::refresh() {
    co_return;
}

}  // namespace brimvale
