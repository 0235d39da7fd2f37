#include "sharing/input/capture/sharing_cursor_parking.h"

namespace brimvale {

void SystemSharingCursor::warp(QPointF target) {
    const std::optional<QPointF> before = operations_.position();
    if (!before || *before == target) {
        return;
    }
    const std::uint64_t started = operations_.timestamp();
    if (operations_.warp(target) != 0) {
        return;
    }
    const std::uint64_t finished = operations_.timestamp();
    // The system may clamp the warp; what counts is where the pointer really went.
    const QPointF after = operations_.position().value_or(target);
    if (after != *before) {
        movement_.warps.push_back({after, after - *before, started, finished});
    }
}

void SystemSharingCursor::park() {
    operations_.allowBackgroundCursor();
    hidden_ = operations_.hide() == 0;
    detached_ = operations_.associate(0) == 0;
}

void SystemSharingCursor::unpark() {
    reattach();
    // Only a hide that worked is undone, so hiding and showing stay balanced.
    if (hidden_) {
        operations_.show();
    }
    detached_ = false;
    hidden_ = false;
}

QPointF SystemSharingCursor::correctedDelta(const SharingPointerMotion& motion) {
    QPointF delta(motion.deltaX, motion.deltaY);
    while (!movement_.warps.empty()) {
        const SharingCursorMotion::Warp& warp = movement_.warps.front();
        if (warp.finished >= motion.timestamp) {
            // Older than the warp, or not the warp's own arrival: the warp waits for a later event.
            if (motion.timestamp < warp.started || motion.location != warp.destination) {
                break;
            }
        }
        delta -= warp.displacement;
        movement_.warps.erase(movement_.warps.begin());
    }
    return delta;
}

}  // namespace brimvale
