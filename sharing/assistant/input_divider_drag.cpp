#include "sharing/assistant/input_divider_drag.h"

#include "core/cancellable_sleep.h"
#include "platform/input/input_injector.h"

namespace brimvale {

QCoro::Task<> InputDividerDrag::drag(QPointF from, QPointF to, std::function<void()> check) {
    check();
    PointerEvent event;
    event.action = PointerAction::moved;
    event.at = from;
    input_.postPointer(event);
    event.action = PointerAction::leftDown;
    input_.postPointer(event);
    std::exception_ptr failure;
    try {
        for (int step = 1; step <= 8; ++step) {
            co_await sleepFor(std::chrono::milliseconds(25), CancellationToken());
            check();
            event.action = PointerAction::leftDragged;
            event.at = from + (to - from) * (step / 8.0);
            input_.postPointer(event);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    event.action = PointerAction::leftUp;
    event.releaseMarker = true;
    input_.postPointer(event);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace brimvale
