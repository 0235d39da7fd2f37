#include "sharing/input/protocol/input_frame_refresh.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace brimvale {

namespace {

double refreshUptime() {
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(started.nsecsElapsed()) / 1e9;
}

}  // namespace

std::shared_ptr<InputFrameRefresh> InputFrameRefresh::make(QObject* queue, std::chrono::milliseconds interval,
                                                           std::chrono::milliseconds duration, Step refresh,
                                                           std::function<double()> uptime) {
    std::shared_ptr<InputFrameRefresh> timer(new InputFrameRefresh());
    timer->queue_ = queue;
    timer->interval_ = static_cast<double>(interval.count()) / 1000.0;
    timer->duration_ = static_cast<double>(duration.count()) / 1000.0;
    timer->refresh_ = std::move(refresh);
    timer->uptime_ = uptime ? std::move(uptime) : refreshUptime;
    return timer;
}

void InputFrameRefresh::poke() {
    if (stopped_) {
        return;
    }
    activeUntil_ = uptime_() + duration_;
    if (!isRunning_) {
        isRunning_ = true;
        tick();
    }
}

void InputFrameRefresh::stop() {
    stopped_ = true;
}

void InputFrameRefresh::tick() {
    if (stopped_ || uptime_() >= activeUntil_) {
        isRunning_ = false;
        return;
    }
    const double deadline = uptime_() + interval_;
    std::weak_ptr<InputFrameRefresh> weak = weak_from_this();
    QPointer<QObject> queue = queue_;
    refresh_([weak, queue, deadline] {
        const auto self = weak.lock();
        if (!self || !queue) {
            return;
        }
        const auto uptime = self->uptime_;
        // Back onto the queue's thread, then wait out what is left of the interval there.
        QMetaObject::invokeMethod(
            queue.data(),
            [weak, queue, deadline, uptime] {
                const double wait = std::max(0.0, deadline - uptime());
                QTimer::singleShot(static_cast<int>(std::ceil(wait * 1000.0)), Qt::PreciseTimer, queue.data(),
                                   [weak] {
                                       if (const auto timer = weak.lock()) {
                                           timer->tick();
                                       }
                                   });
            },
            Qt::QueuedConnection);
    });
}

}  // namespace brimvale
