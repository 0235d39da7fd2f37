#pragma once

#include <QByteArray>
#include <QObject>

#include <deque>

namespace brimvale {

// The live events socket's callbacks turned into something a coroutine can wait for: messages
// queue up and `changed` wakes the waiter. Main thread; owned by the event loop's frame.
class TasksEventInbox : public QObject {
    Q_OBJECT

public:
    std::deque<QByteArray> messages;
    bool closed = false;

    void push(const QByteArray& message) {
        messages.push_back(message);
        Q_EMIT changed();
    }
    void close() {
        closed = true;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();
};

}  // namespace brimvale
