#include "core/cancellable_sleep.h"

#include <QMetaObject>
#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace brimvale {

QCoro::Task<> sleepFor(std::chrono::milliseconds duration, CancellationToken token) {
    token.throwIfCancelled();
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    {
        // Restarting the timer with no interval ends the wait through the one path the timer
        // already has; the restart is queued because cancel() may come from another thread.
        // The registration ends before the timer dies and waits out a running callback.
        const auto registration = token.onCancel([&timer] {
            QMetaObject::invokeMethod(
                &timer, [&timer] { timer.start(0); }, Qt::QueuedConnection);
        });
        co_await timer;
    }
    token.throwIfCancelled();
}

}  // namespace brimvale
