#pragma once

#include <QByteArray>

#include <mutex>

namespace brimvale {

// Carries a shell's output from the terminal I/O thread to the main thread. Batches that arrive
// while a delivery is still queued join it, so a main thread busy with a flood takes all that
// waits in one piece: fewer, larger pieces let the engine scroll many lines at once instead of
// one screen move per line. Shared by the reading side and its queued deliveries.
class PtyOutputMailbox {
public:
    // I/O thread. True when no delivery is queued yet, so the caller must queue one.
    bool put(const QByteArray& bytes);
    // Main thread, from the queued delivery: everything put since the last take.
    QByteArray take();

private:
    std::mutex mutex_;
    QByteArray bytes_;
    bool queued_ = false;
};

}  // namespace brimvale
