#pragma once

#include "core/cancellation_token.h"
#include "platform/http/http_receive_valve.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QPromise>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <qcoro/qcorotask.h>

namespace brimvale {

class DownloadPartFile;

// The disk side of one run of segments. The transfers hand their chunks over on the network
// thread, which every transfer and socket of the process shares, so the writes themselves happen
// here, on a thread of its own, at the chunks' offsets: a slow disk holds back this download and
// nothing else. What waits here is bounded: once `queueBytes` wait, the valve is shut and the
// transfers pause (the server's bytes stay in the kernel and then on the server); when half of
// that is written they go on. As the file grows the volume's free space is checked, so a download
// never takes the last of it.
//
// Made and awaited on the run's thread; enqueue() is called from the network thread. Destroying
// it stops the thread: what is still queued is dropped, which costs nothing, since only written
// bytes were ever counted as received.
class PartFileWriter {
public:
    struct Settings {
        qsizetype queueBytes = 8 * 1024 * 1024;
        // Kept free on the volume, besides what the file still needs when its size is known.
        std::int64_t freeSpaceReserve = 64 * 1024 * 1024;
        // Bytes written between two looks at the free space.
        std::int64_t spaceCheckBytes = 4 * 1024 * 1024;
        // Called on the writer's thread before each write with its size and the bytes then
        // waiting, this write's included (the benchmark slows the disk with it; tests watch the
        // queue).
        std::function<void(qsizetype bytes, qsizetype waiting)> beforeWrite;
    };
    // Called on the writer's thread after each write.
    using Written = std::function<void(int segment, qsizetype bytes)>;

    PartFileWriter(DownloadPartFile& file, QString directory, std::optional<std::int64_t> totalBytes,
                   Settings settings, Written written);
    ~PartFileWriter();
    PartFileWriter(const PartFileWriter&) = delete;
    PartFileWriter& operator=(const PartFileWriter&) = delete;

    // For the transfers: shut while the queue is full.
    const std::shared_ptr<HttpReceiveValve>& valve() const { return valve_; }

    // Any thread. Copies the bytes. Throws what made the writer fail (a write error, a volume
    // too full to go on): the transfer then stops with it.
    void enqueue(int segment, std::int64_t offset, QByteArrayView bytes);

    // Resumes the caller on its own thread once every byte queued before the call is written.
    // Throws what made the writer fail, and CancellationError when `cancel` fires first.
    QCoro::Task<> drained(CancellationToken cancel);

    // Drops what waits and ends the thread; later enqueues throw CancellationError.
    void stop();

private:
    struct Piece {
        int segment = 0;
        std::int64_t offset = 0;
        QByteArray bytes;
    };
    struct Waiter {
        std::int64_t target = 0;
        std::shared_ptr<QPromise<void>> promise;
    };

    void run();
    void checkSpace(std::int64_t& sinceCheck, qsizetype wrote);
    // Called with `lock_` held: takes the waiters that may go, to be woken outside it.
    std::vector<Waiter> takeReadyWaiters();
    static void wake(std::vector<Waiter>& waiters);

    DownloadPartFile& file_;
    QString directory_;
    std::optional<std::int64_t> totalBytes_;
    Settings settings_;
    Written written_;
    std::shared_ptr<HttpReceiveValve> valve_ = std::make_shared<HttpReceiveValve>();

    std::mutex lock_;
    std::condition_variable wakeWriter_;
    std::deque<Piece> queue_;
    qsizetype waiting_ = 0;      // bytes in queue_ and in the write under way
    std::int64_t enqueued_ = 0;  // every byte ever queued
    std::int64_t handled_ = 0;   // every byte written, or dropped after a failure
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::vector<Waiter> waiters_;

    std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace brimvale
