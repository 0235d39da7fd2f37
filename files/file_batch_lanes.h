#pragma once

#include "link/wire/file_wire.h"
#include "link/wire/tolm_message.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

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
// Waking the queue (a futex wake of a pool thread) costs the delivering thread about as much as
// decoding a chunk. The sender's lane holds several chunks read ahead and tells the queue what it
// answered only once those run low, so it wakes the queue every other round trip. The receiver's
// lane hands over every chunk at once: a chunk kept for a later wake-up would wait unwritten for
// as long as the peer sends nothing more. Every job of the queue first writes what the receiver's
// lane handed over and learns what the sender's lane answered, so the queue's state is current
// before anything else looks at it.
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
    // A chunk acknowledged here: where it goes in the part file, and its bytes.
    struct Held {
        QString id;
        QString batchID;
        std::int64_t offset = 0;
        QByteArray bytes;
    };

    // On the queue: a lane already open, or with chunks the queue has not written, stays as it is.
    void open(Expecting expecting);
    // Keeps what it holds for takeHeld().
    void close();
    // On the queue: the chunks held, in order, to be written now.
    std::vector<Held> takeHeld();

    // Any thread: when `wire` is the chunk expected and valid, its "ack2" goes out and the chunk is
    // held for takeHeld(); true when the queue should be woken to write it (it was not holding one
    // already). Nothing when the queue must see the chunk.
    std::optional<bool> take(const FileWire& wire);

private:
    std::mutex lock_;
    std::optional<Expecting> expecting_;
    std::vector<Held> held_;
    int unwritten_ = 0;  // held, or handed to the queue and not yet written
};

class FileBatchSendLane {
public:
    using Send = std::function<void(const TolmMessage&)>;
    using SendEncoded = std::function<void(const QByteArray& json)>;
    // The queue is told what the lane answered once this few answers are left ready.
    static constexpr std::size_t kReadyLow = 2;

    // The answer to one acknowledgement: the chunk read ahead from where the acknowledgement puts
    // the receiver, or "finish2" after the last one.
    struct Ready {
        std::int64_t acknowledged = 0;  // the "ack2" offset it answers: where the chunk starts
        std::int64_t bytes = 0;         // 0 for "finish2"
        TolmMessage message;
        QByteArray encoded;  // the message's text when it was encoded ahead, else empty
    };
    struct Sent {
        QString id;
        QString batchID;
        std::int64_t offset = 0;
        std::int64_t bytes = 0;
    };
    struct Answered {
        Sent sent;
        bool tellQueue = false;  // few answers are left (or it was the finish): wake the queue
    };

    // On the queue: the answers ready for the entry `id` of `batchID`, in order. Those to
    // acknowledgements the lane has answered since the queue last looked are left out.
    void open(QString id, QString batchID, std::vector<Ready> ready, Send send, SendEncoded sendEncoded = {});
    // Keeps the answers given for takeAnswered().
    void close();
    // On the queue: what the lane answered since the last call, in order.
    std::vector<Sent> takeAnswered();

    // Any thread: sends the answer ready for `wire` when it is an acknowledgement one waits for.
    std::optional<Answered> take(const FileWire& wire);

private:
    std::mutex lock_;
    QString id_;
    QString batchID_;
    std::deque<Ready> ready_;
    Send send_;
    SendEncoded sendEncoded_;
    std::vector<Sent> answered_;
    // Where the last answer since open() left the receiver; -1 before one.
    std::int64_t answeredTo_ = -1;
};

}  // namespace brimvale
