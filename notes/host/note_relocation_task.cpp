/*
 * Marks a relocation as ended and wakes its waiters; the coroutine's own shared_ptr keeps the task
 * alive while it awaits the signal.
 */
#include "notes/host/note_relocation_task.h"

#include <QCoro/QCoroSignal>

namespace brimvale {

void NoteRelocationTask::finish() {
    if (!running_) {
        return;
    }
    running_ = false;
    Q_EMIT ended();
}

QCoro::Task<> NoteRelocationTask::waitFor(std::shared_ptr<NoteRelocationTask> task) {
    if (!task || !task->running_) {
        co_return;
    }
    co_await qCoro(task.get(), &NoteRelocationTask::ended);
}

}  // namespace brimvale
