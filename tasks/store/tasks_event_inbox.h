#pragma once

#include "tasks/store/tasks_wakeup.h"

#include <QByteArray>

#include <deque>

namespace brimvale {

// The live events socket's callbacks as something a coroutine can wait for: messages queue up
// and the waiter is woken. Main thread; lives in the event loop's frame.
struct TasksEventInbox {
    std::deque<QByteArray> messages;
    bool closed = false;
    TasksWakeup wakeup;

    void push(const QByteArray& message) {
        messages.push_back(message);
        wakeup.wake();
    }
    void close() {
        closed = true;
        wakeup.wake();
    }
};

}  // namespace brimvale
