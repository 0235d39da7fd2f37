#include "remote/host_controller/session_operations.h"

#include "core/launch.h"
#include "core/logging.h"

#include <utility>

namespace brimvale {

SessionOperations::SessionOperations() = default;

SessionOperations::~SessionOperations() {
    cancelAll();
}

void SessionOperations::enqueue(Operation operation) {
    auto entry = std::make_shared<Entry>();
    entry->operation = std::move(operation);
    state_->queue.push_back(std::move(entry));
    if (!state_->draining) {
        state_->draining = true;
        launch(drain(state_), [](std::exception_ptr) {});
    }
}

void SessionOperations::cancelAll() {
    for (const auto& entry : state_->queue) {
        entry->cancel.cancel();
    }
    if (state_->running) {
        state_->running->cancel.cancel();
    }
}

bool SessionOperations::idle() const {
    return state_->queue.empty() && !state_->running;
}

QCoro::Task<> SessionOperations::drain(std::shared_ptr<State> state) {
    while (!state->queue.empty()) {
        state->running = state->queue.front();
        state->queue.pop_front();
        try {
            co_await state->running->operation(state->running->cancel.token());
        } catch (const std::exception&) {
            // Each operation reports its own failures; one that throws must not stop the queue.
        }
        state->running.reset();
    }
    state->draining = false;
}

}  // namespace brimvale
