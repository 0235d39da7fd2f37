/*
 * Carries bytes between a link and a data channel. Outgoing bodies wait in pending_ until drain
 * cuts them into messages the channel has room for; incoming messages go to the link, or are held
 * until it calls start. Attaching, starting and channel state changes meet in evaluateState, so
 * they may come in different orders and the pipe still becomes ready once. Every end runs through
 * finish, which releases the channel and completes what was still waiting.
 */
#include "link/internet/rtc_data_pipe.h"

#include <utility>

namespace brimvale {

std::shared_ptr<RTCDataPipe> RTCDataPipe::make() {
    // The pipe must be owned by a shared_ptr, because onQueue calls shared_from_this, which throws
    // without one.
    return std::make_shared<RTCDataPipe>(Private{});
}

RTCDataPipe::RTCDataPipe(Private) : queue_(QStringLiteral("Brimvale.rtc.data")) {}

// Every queued body holds the pipe, so by now none is waiting; a channel still held is let go
// so it stops reporting to a pipe that no longer exists.
RTCDataPipe::~RTCDataPipe() {
    if (channel_) {
        channel_->setDelegate({});
        channel_->close();
    }
}

void RTCDataPipe::setOnLocalClose(std::function<void()> callback) {
    const std::scoped_lock guard(callbacksLock_);
    onLocalClose_ = std::move(callback);
}

void RTCDataPipe::setOnOpened(std::function<void()> callback) {
    const std::scoped_lock guard(callbacksLock_);
    onOpened_ = std::move(callback);
}

void RTCDataPipe::setOnState(std::function<void(int state)> callback) {
    const std::scoped_lock guard(callbacksLock_);
    onState_ = std::move(callback);
}

void RTCDataPipe::onQueue(std::function<void(RTCDataPipe&)> body) {
    queue_.async([self = shared_from_this(), body = std::move(body)] { body(*self); });
}

void RTCDataPipe::sync(const std::function<void()>& fn) {
    queue_.sync([&fn] { fn(); });
}

void RTCDataPipe::attach(std::shared_ptr<RtcDataChannel> channel) {
    onQueue([channel = std::move(channel)](RTCDataPipe& pipe) {
        if (!channel) {
            return;
        }
        // The first channel wins: a later one is closed without ever getting this pipe as its
        // delegate.
        if (pipe.closed_ || pipe.channel_) {
            channel->close();
            return;
        }
        pipe.channel_ = channel;
        channel->setDelegate(pipe.weak_from_this());
        // The channel may have opened before the delegate was set, and that change would not be
        // reported again, so the state is read here.
        pipe.evaluateState();
    });
}

// A link installs onClose on its own thread just before it starts the pipe, so a pipe that ended
// before that (its session closed at once) tells its end at start instead of losing it.
void RTCDataPipe::start() {
    onQueue([](RTCDataPipe& pipe) {
        if (pipe.untoldClose_) {
            const auto reason = *std::exchange(pipe.untoldClose_, std::nullopt);
            if (const CloseCallback tell = pipe.onClose()) {
                tell(reason);
            }
            return;
        }
        // Set before evaluateState, which does nothing on a pipe that has not started. The ready
        // callback therefore runs before the early bytes are delivered, and if the channel has
        // closed by now, finish has already emptied earlyData_.
        pipe.started_ = true;
        pipe.evaluateState();
        std::vector<QByteArray> early;
        early.swap(pipe.earlyData_);
        pipe.earlyBytes_ = 0;
        for (const QByteArray& bytes : early) {
            if (const BytesCallback deliver = pipe.onBytes()) {
                deliver(bytes);
            }
        }
    });
}

void RTCDataPipe::send(const QByteArray& bytes, std::optional<std::uint64_t> bufferLimit,
                       std::function<void()> completion) {
    onQueue([bytes, bufferLimit, completion = std::move(completion)](RTCDataPipe& pipe) mutable {
        const auto complete = [&completion] {
            if (completion) {
                completion();
            }
        };
        if (pipe.closed_ || !pipe.ready_) {
            complete();
            return;
        }
        const std::size_t total = pipe.queuedBytes_ + static_cast<std::size_t>(bytes.size());
        if (total > kMaximumQueuedBytes) {
            // This body never entered pending_, so finish would not complete it; it has to be
            // completed here. A total of exactly kMaximumQueuedBytes is still accepted.
            complete();
            pipe.finish(QString::fromLatin1(kCannotKeepUpReason));
            return;
        }
        pipe.queuedBytes_ = total;
        pipe.pending_.push_back({bytes, bufferLimit.value_or(kDefaultBufferLimit), std::move(completion)});
        pipe.drain();
    });
}

void RTCDataPipe::close() {
    close(std::nullopt);
}

void RTCDataPipe::close(const std::optional<QString>& message, std::function<void()> afterwards) {
    onQueue([message, afterwards = std::move(afterwards)](RTCDataPipe& pipe) {
        pipe.finish(message);
        // Runs even when the pipe had closed earlier, since finish then simply returns.
        if (afterwards) {
            afterwards();
        }
    });
}

void RTCDataPipe::dataChannelDidChangeState(RtcDataChannel& channel) {
    // Read now and not in the queued body, so that onState gets the state at the time of the
    // report even if the channel has moved on; evaluateState looks at the current state itself.
    const int state = static_cast<int>(channel.readyState());
    onQueue([state](RTCDataPipe& pipe) {
        std::function<void(int)> onState;
        {
            const std::scoped_lock guard(pipe.callbacksLock_);
            // Copied under the lock and called outside it, so a callback may use the setters
            // without blocking on a mutex its own thread holds.
            onState = pipe.onState_;
        }
        if (onState) {
            onState(state);
        }
        pipe.evaluateState();
    });
}

void RTCDataPipe::dataChannelDidChangeBufferedAmount(RtcDataChannel&, std::uint64_t) {
    onQueue([](RTCDataPipe& pipe) { pipe.drain(); });
}

void RTCDataPipe::dataChannelDidReceiveMessage(RtcDataChannel&, const RtcDataBuffer& buffer) {
    onQueue([buffer](RTCDataPipe& pipe) { pipe.receive(buffer); });
}

void RTCDataPipe::evaluateState() {
    if (closed_ || !started_ || !channel_) {
        return;
    }
    // ready_ is never lowered again, so the opening callbacks run at most once.
    if (channel_->readyState() == RtcDataChannelState::open && !ready_) {
        ready_ = true;
        std::function<void()> onOpened;
        {
            const std::scoped_lock guard(callbacksLock_);
            onOpened = onOpened_;
        }
        if (onOpened) {
            onOpened();
        }
        if (const ReadyCallback ready = onReady()) {
            ready();
        }
    }
    if (closed_ || !channel_) {
        return;  // a callback closed the pipe
    }
    // Only the closed state ends the pipe. While the channel is connecting or closing, the drain
    // below sends nothing and the bodies stay queued.
    if (channel_->readyState() == RtcDataChannelState::closed) {
        finish(QString::fromLatin1(kInterruptedReason));
    } else {
        drain();
    }
}

void RTCDataPipe::drain() {
    while (!closed_ && channel_ && channel_->readyState() == RtcDataChannelState::open && !pending_.empty()) {
        Pending& item = pending_.front();
        // Checked before each message and not once per body, so a large body can pause halfway;
        // offset_ remembers where it goes on.
        if (channel_->bufferedAmount() >= item.bufferLimit) {
            return;  // resumes when the buffered amount falls, or at the next send
        }
        const std::size_t size = static_cast<std::size_t>(item.data.size());
        // A body of 40000 bytes goes out as 16384, 16384 and 7232. An empty body still sends one
        // empty message and then completes.
        const std::size_t end = std::min(offset_ + kMaximumMessageSize, size);
        const QByteArray message =
            item.data.mid(static_cast<qsizetype>(offset_), static_cast<qsizetype>(end - offset_));
        if (!channel_->sendData({message, true})) {
            // The body is still in pending_, so finish completes it. The return is needed because
            // item no longer exists afterwards.
            finish(QString::fromLatin1(kSendFailedReason));
            return;
        }
        queuedBytes_ -= end - offset_;
        offset_ = end;
        if (end == size) {
            // Taken out first, because pop_front destroys the item. The callback runs once the
            // queue and offset_ already describe the next body.
            auto done = std::move(item.done);
            pending_.pop_front();
            offset_ = 0;
            if (done) {
                done();
            }
        }
    }
}

void RTCDataPipe::receive(const RtcDataBuffer& buffer) {
    // Messages queued before the end can still get here after it and are dropped.
    if (closed_) {
        return;
    }
    const std::size_t size = static_cast<std::size_t>(buffer.data.size());
    if (!buffer.isBinary || size > kMaximumReceivedMessageSize) {
        finish(QString::fromLatin1(kInvalidDataReason));
        return;
    }
    if (started_) {
        if (const BytesCallback deliver = onBytes()) {
            deliver(buffer.data);
        }
        return;
    }
    earlyBytes_ += size;
    // Four messages of 65536 bytes fill the limit of 262144 exactly and are kept; one more byte
    // before start ends the pipe.
    if (earlyBytes_ > kMaximumEarlyBytes) {
        finish(QString::fromLatin1(kTooMuchDataReason));
        return;
    }
    earlyData_.push_back(buffer.data);
}

void RTCDataPipe::finish(const std::optional<QString>& message) {
    if (closed_) {
        return;
    }
    // Set before any callback runs, so a second end returns at the top and the first reason
    // stands.
    closed_ = true;
    if (channel_) {
        // The delegate goes first, so the close that follows is not reported back to this pipe.
        channel_->setDelegate({});
        channel_->close();
        channel_.reset();
    }
    earlyData_.clear();
    earlyBytes_ = 0;
    std::deque<Pending> pending;
    pending.swap(pending_);
    offset_ = 0;
    queuedBytes_ = 0;
    // Completions also run for bodies that were not sent, so a completion does not prove that the
    // bytes left.
    for (Pending& item : pending) {
        if (item.done) {
            item.done();
        }
    }
    if (const CloseCallback tell = onClose()) {
        tell(message);
    } else if (!started_) {
        // The outer optional is set even when message is empty, so start can tell an end without a
        // reason from no end at all.
        untoldClose_ = message;
    }
    std::function<void()> onLocalClose;
    {
        const std::scoped_lock guard(callbacksLock_);
        // Swapping empties the member, so the callback and whatever it holds are released after
        // this one call, which is made outside the lock.
        onLocalClose.swap(onLocalClose_);
    }
    if (onLocalClose) {
        onLocalClose();
    }
}

}  // namespace brimvale
