/*
 * Answers the expected message at once and keeps a note of each answer for the queue to collect.
 * The queue opens a lane with what it expects, take() answers from any thread, and takeHeld() or
 * takeAnswered() brings the queue up to date. A message that does not fit changes nothing in the
 * lane and is left to the queue. The send functions run under the lane's lock, which is not
 * recursive, so they must not call back into the same lane.
 */
#include "files/file_batch_lanes.h"

#include "files/file_batch_session.h"
#include "platform/crypto/base64.h"

namespace brimvale {

void FileBatchReceiveLane::open(Expecting expecting) {
    std::scoped_lock lock(lock_);
    // Chunks not yet written make the part file shorter than what was acknowledged, so an offset
    // taken from its length would be behind.
    if (expecting_ || unwritten_ > 0) {
        return;
    }
    expecting_ = std::move(expecting);
}

void FileBatchReceiveLane::close() {
    std::scoped_lock lock(lock_);
    // The held chunks stay because their acknowledgements are already out; dropping them would
    // lose data the sender takes as received.
    expecting_.reset();
}

std::vector<FileBatchReceiveLane::Held> FileBatchReceiveLane::takeHeld() {
    std::scoped_lock lock(lock_);
    // Written by the caller in this job: they no longer count against the limit.
    unwritten_ -= static_cast<int>(held_.size());
    return std::exchange(held_, {});
}

std::optional<bool> FileBatchReceiveLane::take(const FileWire& wire) {
    std::scoped_lock lock(lock_);
    // The size of the text is checked before decoding, so an oversized chunk costs no decoding
    // work.
    if (!expecting_ || unwritten_ >= kMaxUnwritten || wire.id != expecting_->id || !wire.batchID ||
        *wire.batchID != expecting_->batchID || wire.offset != expecting_->offset || !wire.data ||
        wire.data->size() > FileBatchSession::kChunkDataLimit) {
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = Base64::decode(QByteArrayView(*wire.data));
    // What fails here the queue refuses, with its sentence.
    if (!bytes || bytes->isEmpty() || bytes->size() > FileBatchSession::kChunkBytes ||
        bytes->size() > expecting_->size - expecting_->offset) {
        return std::nullopt;
    }
    // The old offset is kept for writing while the acknowledgement carries the new one: 200 bytes
    // at 1000 are held for 1000 and acknowledged as 1200.
    const std::int64_t at = expecting_->offset;
    expecting_->offset += bytes->size();
    FileWire ack(QStringLiteral("ack2"), expecting_->id);
    ack.offset = expecting_->offset;
    ack.batchID = expecting_->batchID;
    TolmMessage message{QString(tolm_types::kFile)};
    message.file = std::move(ack);
    expecting_->send(message);
    ++unwritten_;
    held_.push_back({expecting_->id, expecting_->batchID, at, std::move(*bytes)});
    // A job already woken for the chunk before this one writes it too.
    return held_.size() == 1;
}

void FileBatchSendLane::open(QString id, QString batchID, std::vector<Ready> ready, Send send,
                             SendEncoded sendEncoded) {
    std::scoped_lock lock(lock_);
    const bool same = id == id_ && batchID == batchID_;
    ready_.assign(std::make_move_iterator(ready.begin()), std::make_move_iterator(ready.end()));
    // If the answer at 0 carried 100 bytes, a new list starting at 0, 100 and 200 loses its first
    // entry.
    if (same && answeredTo_ >= 0) {
        // Answered here after the queue last looked: the receiver is past them.
        while (!ready_.empty() && ready_.front().acknowledged < answeredTo_) {
            ready_.pop_front();
        }
    } else {
        answeredTo_ = -1;
    }
    id_ = std::move(id);
    batchID_ = std::move(batchID);
    send_ = std::move(send);
    sendEncoded_ = std::move(sendEncoded);
}

void FileBatchSendLane::close() {
    std::scoped_lock lock(lock_);
    ready_.clear();
    id_.clear();
    batchID_.clear();
    send_ = nullptr;
    sendEncoded_ = nullptr;
    answeredTo_ = -1;
}

std::vector<FileBatchSendLane::Sent> FileBatchSendLane::takeAnswered() {
    std::scoped_lock lock(lock_);
    return std::exchange(answered_, {});
}

std::optional<FileBatchSendLane::Answered> FileBatchSendLane::take(const FileWire& wire) {
    std::scoped_lock lock(lock_);
    // Only the front answer can match, so a repeated or early acknowledgement leaves the list
    // untouched.
    if (ready_.empty() || !send_ || wire.id != id_ || !wire.batchID || *wire.batchID != batchID_ ||
        wire.offset != ready_.front().acknowledged) {
        return std::nullopt;
    }
    const Ready ready = std::move(ready_.front());
    ready_.pop_front();
    if (sendEncoded_ && !ready.encoded.isEmpty()) {
        sendEncoded_(ready.encoded);
    } else {
        send_(ready.message);
    }
    answeredTo_ = ready.acknowledged + ready.bytes;
    Sent sent{id_, batchID_, ready.acknowledged, ready.bytes};
    answered_.push_back(sent);
    // The count is taken after the removal: of five answers ready, the first two leave four and
    // three, and the third leaves two and wakes the queue.
    return Answered{std::move(sent), ready.bytes == 0 || ready_.size() <= kReadyLow};
}

}  // namespace brimvale
