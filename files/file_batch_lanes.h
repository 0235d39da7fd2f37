#pragma once

#include "link/wire/file_wire.h"
#include "link/wire/tolm_message.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace brimvale {

// The wire keeps one chunk in flight, so a transfer moves one chunk per round trip, and each hop
// between threads in that round trip (the thread that delivers messages, the session's queue,
// the network thread) cost as much as the link itself. The lanes answer the one message of the
// round trip that needs nothing from disk on the thread that delivers it: the receiver's lane
// checks a "chunk2" and sends its "ack2", the sender's lane answers an "ack2" with the chunk the
// queue read and encoded ahead, or with "finish2" after the last one. The queue still writes, hashes, reads
// and keeps every state; it opens a lane at the end of a job when its state expects the next chunk or
// acknowledgement, and closes both at the start of every other job, so a lane never answers for a state the
// queue has since changed (what it answered before a close, the queue learns from the job it posted). What
// goes on the wire is what the queue would have sent, in the same order.
//
// Each lane's lock is held while it sends, so nothing it sends can follow a message the queue
// sends after closing it.
class FileBatchReceiveLane {
public:
    using Send = std::function<void(const TolmMessage&)>;
    // Chunks acknowledged here and not yet written by the queue, at most: memory stays bounded
    // when the disk is slower than the link.
    static constexpr int kMaxUnwritten = 4;

    struct Expecting {
        QString id;
        QString batchID;
        std::int64_t offset = 0;  // the part file's length
        std::int64_t size = 0;
        Send send;
    };

    // On the queue: a lane already open, or with chunks the queue has not written, stays as it is.
    void open(Expecting expecting);
    void close();
    // On the queue, once for every chunk take() returned, after it was written (or dropped).
    void written();

    // Any thread: the chunk's bytes when it is the one expected and valid, after its "ack2" went
    // out; nothing when the queue must see it.
    std::optional<QByteArray> take(const FileWire& wire);

private:
    std::mutex lock_;
    std::optional<Expecting> expecting_;
    int unwritten_ = 0;
};

class FileBatchSendLane {
public:
    using Send = std::function<void(const TolmMessage&)>;

    struct Ahead {
        QString id;
        QString batchID;
        std::int64_t acknowledged = 0;  // the "ack2" offset it answers: where the chunk starts
        std::int64_t bytes = 0;         // 0 for "finish2"
        TolmMessage chunk;
        Send send;
    };
    struct Sent {
        std::int64_t offset = 0;
        std::int64_t bytes = 0;
    };

    // On the queue: replaces what was ahead.
    void open(Ahead ahead);
    void close();
    // Any thread: sends the chunk ahead when `wire` is the acknowledgement it waits for.
    std::optional<Sent> take(const FileWire& wire);

private:
    std::mutex lock_;
    std::optional<Ahead> ahead_;
};

}  // namespace brimvale
