#pragma once

#include <QObject>
#include <QTimer>

#include <algorithm>

#include <time.h>

namespace brimvale::text_diff_testing {

// The processor time the calling thread has used, in microseconds.
inline qint64 threadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

// Watches the main thread's event loop with a timer ticking every 5 ms while it lives: how often
// the loop came round (the page kept serving) and the longest it worked in one turn, in
// processor time (a machine too busy to run the thread lengthens the turns' wall time, not
// their work).
class EventLoopTurns {
public:
    EventLoopTurns() : last_(threadMicroseconds()) {
        ticks_.setInterval(5);
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            ++turns_;
            note();
        });
        ticks_.start();
    }
    qint64 longestMs() {
        note();
        return longest_ / 1'000;
    }
    // Ticks that came round so far.
    int turns() const { return turns_; }

private:
    void note() {
        const qint64 now = threadMicroseconds();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer ticks_;
    qint64 last_;
    qint64 longest_ = 0;
    int turns_ = 0;
};

}  // namespace brimvale::text_diff_testing
