#pragma once

#include "core/cancellation_token.h"

#include <deque>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace brimvale {

// Runs a host's session operations (start, stop, teardown) one after another, each only after
// the one before it has finished, so an old session is always stopped before the next begins.
// cancelAll() asks every queued and running operation to stop; they still run, see the
// cancellation and end quietly. Main thread.
class SessionOperations {
public:
    using Operation = std::function<QCoro::Task<>(CancellationToken cancel)>;

    SessionOperations();
    ~SessionOperations();
    SessionOperations(const SessionOperations&) = delete;
    SessionOperations& operator=(const SessionOperations&) = delete;

    void enqueue(Operation operation);
    void cancelAll();
    bool idle() const;

private:
    struct Entry {
        Operation operation;
        CancellationSource cancel;
    };
    struct State {
        std::deque<std::shared_ptr<Entry>> queue;
        std::shared_ptr<Entry> running;
        bool draining = false;
    };
    static QCoro::Task<> drain(std::shared_ptr<State> state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace brimvale
