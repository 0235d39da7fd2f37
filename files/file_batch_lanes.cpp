#include "files/file_batch_lanes.h"

#include "files/file_batch_session.h"
#include "platform/crypto/base64.h"

namespace brimvale {

void FileBatchReceiveLane::open(Expecting expecting) {
    std::scoped_lock lock(lock_);
    if (expecting_ || unwritten_ > 0) {
        return;
    }
    expecting_ = std::move(expecting);
}

void FileBatchReceiveLane::close() {
    std::scoped_lock lock(lock_);
    expecting_.reset();
}

void FileBatchReceiveLane::written() {
    std::scoped_lock lock(lock_);
    unwritten_ = std::max(0, unwritten_ - 1);
}

std::optional<QByteArray> FileBatchReceiveLane::take(const FileWire& wire) {
    std::scoped_lock lock(lock_);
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
    expecting_->offset += bytes->size();
    FileWire ack(QStringLiteral("ack2"), expecting_->id);
    ack.offset = expecting_->offset;
    ack.batchID = expecting_->batchID;
    TolmMessage message(QString(tolm_types::kFile));
    message.file = std::move(ack);
    expecting_->send(message);
    ++unwritten_;
    return bytes;
}

void FileBatchSendLane::open(Ahead ahead) {
    std::scoped_lock lock(lock_);
    ahead_ = std::move(ahead);
}

void FileBatchSendLane::close() {
    std::scoped_lock lock(lock_);
    ahead_.reset();
}

std::optional<FileBatchSendLane::Sent> FileBatchSendLane::take(const FileWire& wire) {
    std::scoped_lock lock(lock_);
    if (!ahead_ || wire.id != ahead_->id || !wire.batchID || *wire.batchID != ahead_->batchID ||
        wire.offset != ahead_->acknowledged) {
        return std::nullopt;
    }
    const Ahead ahead = *std::exchange(ahead_, std::nullopt);
    ahead.send(ahead.chunk);
    return Sent{ahead.acknowledged, ahead.bytes};
}

}  // namespace brimvale
