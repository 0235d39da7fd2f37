/*
 * Keeps a channel's state, sent messages and counters under its own mutex, and reports to
 * delegates only after releasing it, so a delegate may call back into the channel. A sent message
 * is recorded, then passed to the linked channel's receive(), which hands it to that side's
 * delegate before sendData() returns. The link and the delegate are both held weakly: linked
 * channels do not keep each other alive, and one that has gone is skipped.
 */
#include "platform/webrtc/fake_data_channel.h"

namespace brimvale {

std::shared_ptr<FakeDataChannel> FakeDataChannel::make(const QString& label, RtcDataChannelState state) {
    return std::make_shared<FakeDataChannel>(Private{}, label, state);
}

FakeDataChannel::FakeDataChannel(Private, const QString& label, RtcDataChannelState state)
    : label_(label), state_(state) {}

void FakeDataChannel::link(const std::shared_ptr<FakeDataChannel>& first,
                           const std::shared_ptr<FakeDataChannel>& second) {
    {
        // The two locks are taken in turn and never together, so links made from two threads
        // cannot deadlock.
        const std::scoped_lock guard(first->lock_);
        first->peer_ = second;
    }
    const std::scoped_lock guard(second->lock_);
    second->peer_ = first;
}

QString FakeDataChannel::label() const {
    return label_;
}

RtcDataChannelState FakeDataChannel::readyState() const {
    const std::scoped_lock guard(lock_);
    return state_;
}

std::uint64_t FakeDataChannel::bufferedAmount() const {
    const std::scoped_lock guard(lock_);
    return bufferedAmount_;
}

bool FakeDataChannel::sendData(const RtcDataBuffer& buffer) {
    std::shared_ptr<FakeDataChannel> peer;
    {
        const std::scoped_lock guard(lock_);
        // A refused message is neither recorded nor counted as buffered.
        if (refusesSends_ || state_ != RtcDataChannelState::open) {
            return false;
        }
        sent_.push_back(buffer);
        // With draining off, two sends of 100 bytes leave 200 counted. The delegate hears nothing
        // of it; only setBufferedAmount() reports.
        if (!drainsAtOnce_) {
            bufferedAmount_ += static_cast<std::uint64_t>(buffer.data.size());
        }
        peer = peer_.lock();
    }
    // The receiver may answer from within its report, which comes back into this channel and takes
    // its lock, so the lock must be free by now.
    if (peer) {
        peer->receive(buffer);
    }
    return true;
}

void FakeDataChannel::close() {
    std::shared_ptr<FakeDataChannel> peer;
    {
        const std::scoped_lock guard(lock_);
        ++closeCalls_;
        peer = peer_.lock();
    }
    // A second close() is counted but not reported, because the state no longer changes.
    setState(RtcDataChannelState::closed);
    // The other side is moved with setState() and not close(), so the closing does not bounce back
    // and its closeCalls() stays as it was.
    if (peer && peer->readyState() != RtcDataChannelState::closed) {
        peer->setState(RtcDataChannelState::closed);
    }
}

void FakeDataChannel::setDelegate(std::weak_ptr<RtcDataChannelDelegate> delegate) {
    const std::scoped_lock guard(lock_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<RtcDataChannelDelegate> FakeDataChannel::delegate() const {
    const std::scoped_lock guard(lock_);
    return delegate_.lock();
}

void FakeDataChannel::setState(RtcDataChannelState state) {
    {
        const std::scoped_lock guard(lock_);
        if (state_ == state) {
            return;
        }
        state_ = state;
    }
    if (auto target = delegate()) {
        target->dataChannelDidChangeState(*this);
    }
}

void FakeDataChannel::setBufferedAmount(std::uint64_t amount) {
    {
        const std::scoped_lock guard(lock_);
        bufferedAmount_ = amount;
    }
    // Reported even when the amount is the same as before, unlike a state.
    if (auto target = delegate()) {
        target->dataChannelDidChangeBufferedAmount(*this, amount);
    }
}

void FakeDataChannel::setDrainsAtOnce(bool drains) {
    const std::scoped_lock guard(lock_);
    drainsAtOnce_ = drains;
}

void FakeDataChannel::setRefusesSends(bool refuses) {
    const std::scoped_lock guard(lock_);
    refusesSends_ = refuses;
}

void FakeDataChannel::receive(const RtcDataBuffer& buffer) {
    // Without a delegate the message is dropped, not kept for a later one.
    if (auto target = delegate()) {
        target->dataChannelDidReceiveMessage(*this, buffer);
    }
}

std::vector<RtcDataBuffer> FakeDataChannel::sentMessages() const {
    const std::scoped_lock guard(lock_);
    return sent_;
}

int FakeDataChannel::closeCalls() const {
    const std::scoped_lock guard(lock_);
    return closeCalls_;
}

bool FakeDataChannel::hasDelegate() const {
    const std::scoped_lock guard(lock_);
    return !delegate_.expired();
}

}  // namespace brimvale
