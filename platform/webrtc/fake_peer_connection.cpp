/*
 * Plays both ends of a connection in memory, with no network and no real SDP. Each call notes its
 * outcome under the lock at once, then completes and reports on a queue shared by the connections
 * of one factory. The factory pairs connections as they are made; when both ends of a pair have a
 * local and a remote description, connectIfReady() reports them connected and openRemoteChannel()
 * gives the offering end's channels their counterparts. Locks are released before a delegate or
 * completion is called, and two connections are never locked together.
 */
#include "platform/webrtc/fake_peer_connection.h"

#include "platform/dispatch/serial_queue.h"

namespace brimvale {

FakePeerConnection::FakePeerConnection(Private, const RtcConfiguration& configuration,
                                       std::weak_ptr<RtcPeerConnectionDelegate> delegate,
                                       std::shared_ptr<SerialQueue> queue)
    : queue_(std::move(queue)), configuration_(configuration), delegate_(std::move(delegate)) {}

void FakePeerConnection::onQueue(std::function<void()> fn) const {
    queue_->async(std::move(fn));
}

std::shared_ptr<RtcPeerConnectionDelegate> FakePeerConnection::delegate() const {
    const std::scoped_lock guard(lock_);
    // Looked up when a report is about to be made, not when it is queued, so work still waiting
    // when the connection closes finds no one to tell.
    return closed_ ? nullptr : delegate_.lock();
}

// Sets one direction only; the factory calls it on both ends. The peer is held weakly, so a pair
// does not keep itself alive.
void FakePeerConnection::pairWith(const std::shared_ptr<FakePeerConnection>& peer) {
    const std::scoped_lock guard(lock_);
    peer_ = peer;
}

void FakePeerConnection::offer(const RtcMediaConstraints& constraints, DescriptionCompletion completion) {
    int number = 0;
    bool fail = false;
    {
        const std::scoped_lock guard(lock_);
        offerConstraints_.push_back(constraints);
        // Set even if the offer then fails. connectIfReady() reads it to decide whose channels are
        // carried across.
        offerer_ = true;
        // Offers and answers share the count, and a failed one uses a number too: an offer
        // followed by an answer on the same connection are numbered 1 and 2.
        number = ++descriptionsMade_;
        fail = failDescription_ || closed_;
        // A requested failure is used up by one description, whether offer or answer.
        failDescription_ = false;
    }
    onQueue([completion, number, fail] {
        if (fail) {
            completion(std::nullopt, RtcError{7, QStringLiteral("The offer could not be made.")});
        } else {
            completion(RtcSessionDescription{RtcSdpType::offer,
                                             QStringLiteral("v=0\r\ns=fake offer %1\r\n").arg(number)},
                       std::nullopt);
        }
    });
}

void FakePeerConnection::answer(const RtcMediaConstraints&, DescriptionCompletion completion) {
    int number = 0;
    bool fail = false;
    {
        const std::scoped_lock guard(lock_);
        number = ++descriptionsMade_;
        // remoteSet_ changes within the call to setRemoteDescription(), so an answer may be asked
        // for before that call's completion has run.
        fail = failDescription_ || closed_ || !remoteSet_;
        failDescription_ = false;
    }
    onQueue([completion, number, fail] {
        if (fail) {
            completion(std::nullopt, RtcError{8, QStringLiteral("The answer could not be made.")});
        } else {
            completion(RtcSessionDescription{RtcSdpType::answer,
                                             QStringLiteral("v=0\r\ns=fake answer %1\r\n").arg(number)},
                       std::nullopt);
        }
    });
}

void FakePeerConnection::setLocalDescription(const RtcSessionDescription&, Completion completion) {
    bool fail = false;
    QString address;
    {
        const std::scoped_lock guard(lock_);
        fail = failLocal_ || closed_;
        failLocal_ = false;
        if (!fail) {
            localSet_ = true;
        }
        // The first configured address goes into the candidate, or loopback when the list is
        // empty.
        address = configuration_.localAddresses.value(0, QStringLiteral("127.0.0.1"));
    }
    // Keeps the connection alive until the queued work has run, even if its owner lets go of it
    // meanwhile.
    auto self = shared_from_this();
    onQueue([self, completion, fail, address] {
        if (fail) {
            completion(RtcError{9, QStringLiteral("The local description was refused.")});
            return;
        }
        // The order is fixed: the caller learns of success first, then the delegate sees gathering
        // start, one candidate and gathering complete, and only then may the pair connect.
        completion(std::nullopt);
        if (auto target = self->delegate()) {
            target->didChangeIceGatheringState(RtcIceGatheringState::gathering);
            target->didGenerateIceCandidate(
                RtcIceCandidate{QStringLiteral("candidate:1 1 udp 2130706431 %1 50000 typ host").arg(address),
                                0, QStringLiteral("0")});
            target->didChangeIceGatheringState(RtcIceGatheringState::complete);
        }
        self->connectIfReady();
    });
}

void FakePeerConnection::setRemoteDescription(const RtcSessionDescription&, Completion completion) {
    bool fail = false;
    {
        const std::scoped_lock guard(lock_);
        fail = failRemote_ || closed_;
        failRemote_ = false;
        if (!fail) {
            remoteSet_ = true;
        }
    }
    auto self = shared_from_this();
    onQueue([self, completion, fail] {
        completion(fail ? std::optional<RtcError>(
                              RtcError{10, QStringLiteral("The remote description was refused.")})
                        : std::nullopt);
        // Either description may be the last one needed, so both setters try to connect.
        if (!fail) {
            self->connectIfReady();
        }
    });
}

void FakePeerConnection::addIceCandidate(const RtcIceCandidate& candidate, Completion completion) {
    // Only the prefix is checked. Text without it gives error 11 and is left out of
    // addedCandidates(); the candidates play no part in connecting.
    const bool readable = candidate.sdp.startsWith(QLatin1String("candidate:"));
    {
        const std::scoped_lock guard(lock_);
        if (readable) {
            addedCandidates_.push_back(candidate);
        }
    }
    onQueue([completion, readable] {
        completion(readable ? std::nullopt
                            : std::optional<RtcError>(
                                  RtcError{11, QStringLiteral("The candidate could not be read.")}));
    });
}

std::shared_ptr<RtcDataChannel> FakePeerConnection::dataChannel(const QString& label,
                                                                const RtcDataChannelConfiguration&) {
    auto channel = FakeDataChannel::make(label);
    bool connected = false;
    {
        const std::scoped_lock guard(lock_);
        if (closed_) {
            return nullptr;
        }
        channels_.push_back(channel);
        connected = connected_;
    }
    // Before the pair connects, the channel just waits in channels_ in the connecting state.
    // Afterwards there is no connecting step left to open it, so the opening is queued here.
    if (connected) {
        onQueue([self = shared_from_this(), channel] { self->openRemoteChannel(channel); });
    }
    return channel;
}

void FakePeerConnection::openRemoteChannel(const std::shared_ptr<FakeDataChannel>& local) {
    std::shared_ptr<FakePeerConnection> peer;
    {
        const std::scoped_lock guard(lock_);
        peer = peer_.lock();
    }
    // With the other end gone or closed, the local channel stays as it is and is not opened.
    if (!peer || peer->isClosed()) {
        return;
    }
    auto remote = FakeDataChannel::make(local->label());
    FakeDataChannel::link(local, remote);
    {
        const std::scoped_lock guard(peer->lock_);
        // Listed at the other end as well, so that closing that connection closes this channel.
        peer->channels_.push_back(remote);
    }
    // The delegate is given the channel while it is still connecting, so it can set a channel
    // delegate in time to see it open.
    if (auto target = peer->delegate()) {
        target->didOpenDataChannel(remote);
    }
    local->setState(RtcDataChannelState::open);
    remote->setState(RtcDataChannelState::open);
}

// Runs on the queue. Both ends connect at once, from whichever end completed the pair.
void FakePeerConnection::connectIfReady() {
    std::shared_ptr<FakePeerConnection> peer;
    {
        const std::scoped_lock guard(lock_);
        peer = peer_.lock();
        // The setters at both ends lead here, and most calls stop at one of these checks. In a
        // usual exchange the offerer's remote description comes last, and the call it queues is
        // the one that passes.
        if (!peer || connected_ || closed_ || !localSet_ || !remoteSet_) {
            return;
        }
    }
    {
        const std::scoped_lock guard(peer->lock_);
        if (peer->connected_ || peer->closed_ || !peer->localSet_ || !peer->remoteSet_) {
            return;
        }
        // Marking the other end too makes its own later calls return above, so each end is
        // reported connected once.
        peer->connected_ = true;
    }
    std::vector<std::shared_ptr<FakeDataChannel>> offered;
    bool offerer = false;
    {
        const std::scoped_lock guard(lock_);
        connected_ = true;
        offerer = offerer_;
    }
    // The end that asked for an offer supplies the channels. If both did, it is the end running
    // this.
    const auto offering = offerer ? shared_from_this() : peer;
    {
        const std::scoped_lock guard(offering->lock_);
        // A copy, because channels are opened below without the lock and their delegates may ask
        // for more.
        offered = offering->channels_;
    }
    // Both ends hear the whole sequence before any channel opens, so a delegate knows it is
    // connected by the time didOpenDataChannel() comes.
    for (const auto& end : {shared_from_this(), peer}) {
        if (auto target = end->delegate()) {
            target->didChangeIceConnectionState(RtcIceConnectionState::checking);
            target->didChangeIceConnectionState(RtcIceConnectionState::connected);
            target->didChangeConnectionState(RtcPeerConnectionState::connected);
            target->didChangeSelectedCandidatePair(
                RtcIceCandidate{QStringLiteral("candidate:1 1 udp 2130706431 127.0.0.1 50000 typ host"), 0,
                                QStringLiteral("0")},
                RtcIceCandidate{QStringLiteral("candidate:1 1 udp 2130706431 127.0.0.1 50001 typ host"), 0,
                                QStringLiteral("0")},
                0, QStringLiteral("selected"));
        }
    }
    for (const auto& channel : offered) {
        offering->openRemoteChannel(channel);
    }
}

RtcConfiguration FakePeerConnection::configuration() const {
    const std::scoped_lock guard(lock_);
    return configuration_;
}

bool FakePeerConnection::setConfiguration(const RtcConfiguration& configuration) {
    const std::scoped_lock guard(lock_);
    // This refusal lasts until refuseConfiguration(false), unlike the failNext flags, which are
    // used up by one call.
    if (refuseConfiguration_ || closed_) {
        return false;
    }
    configuration_ = configuration;
    return true;
}

void FakePeerConnection::statistics(std::function<void(const RtcStatisticsReport& report)> completion) {
    RtcStatisticsReport report;
    {
        const std::scoped_lock guard(lock_);
        ++statisticsRequests_;
        // The report is copied when asked for, so a setStatisticsReport() made before the
        // completion runs does not change it.
        report = statisticsReport_;
    }
    onQueue([completion, report] { completion(report); });
}

void FakePeerConnection::close() {
    std::vector<std::shared_ptr<FakeDataChannel>> channels;
    {
        const std::scoped_lock guard(lock_);
        if (closed_) {
            return;
        }
        closed_ = true;
        // Dropped before the channels close, so the connection's delegate is not told of the
        // closing; the channels' own delegates are.
        delegate_.reset();
        channels = channels_;
    }
    // Done without the lock, since a channel's delegate may call back into this connection.
    // Closing a channel also closes its linked one, but the other connection stays open.
    for (const auto& channel : channels) {
        channel->close();
    }
}

void FakePeerConnection::setDelegate(std::weak_ptr<RtcPeerConnectionDelegate> delegate) {
    const std::scoped_lock guard(lock_);
    // After close() a new delegate is ignored, so a closed connection stays silent.
    if (!closed_) {
        delegate_ = std::move(delegate);
    }
}

// Passing false withdraws a failure that has not been used yet.
void FakePeerConnection::failNextDescription(bool fail) {
    const std::scoped_lock guard(lock_);
    failDescription_ = fail;
}

void FakePeerConnection::failNextLocalDescription(bool fail) {
    const std::scoped_lock guard(lock_);
    failLocal_ = fail;
}

void FakePeerConnection::failNextRemoteDescription(bool fail) {
    const std::scoped_lock guard(lock_);
    failRemote_ = fail;
}

void FakePeerConnection::refuseConfiguration(bool refuse) {
    const std::scoped_lock guard(lock_);
    refuseConfiguration_ = refuse;
}

void FakePeerConnection::setStatisticsReport(const RtcStatisticsReport& report) {
    const std::scoped_lock guard(lock_);
    statisticsReport_ = report;
}

int FakePeerConnection::statisticsRequests() const {
    const std::scoped_lock guard(lock_);
    return statisticsRequests_;
}

bool FakePeerConnection::isClosed() const {
    const std::scoped_lock guard(lock_);
    return closed_;
}

std::vector<RtcMediaConstraints> FakePeerConnection::offerConstraints() const {
    const std::scoped_lock guard(lock_);
    return offerConstraints_;
}

std::vector<RtcIceCandidate> FakePeerConnection::addedCandidates() const {
    const std::scoped_lock guard(lock_);
    return addedCandidates_;
}

// Holds the channels made here and those opened from the other end, in the order they were added.
std::vector<std::shared_ptr<FakeDataChannel>> FakePeerConnection::channels() const {
    const std::scoped_lock guard(lock_);
    return channels_;
}

// One queue serves all the connections made here, so the work of both ends of a pair runs in a
// single order.
FakePeerConnectionFactory::FakePeerConnectionFactory()
    : queue_(std::make_shared<SerialQueue>(QStringLiteral("Brimvale.fake.webrtc"))) {}

std::shared_ptr<RtcPeerConnection> FakePeerConnectionFactory::peerConnection(
    const RtcConfiguration& configuration, const RtcMediaConstraints&,
    std::weak_ptr<RtcPeerConnectionDelegate> delegate) {
    const std::scoped_lock guard(lock_);
    // A refused creation is not added to connections_, so it does not disturb the pairing.
    if (failNext_) {
        failNext_ = false;
        return nullptr;
    }
    auto made = std::make_shared<FakePeerConnection>(FakePeerConnection::Private{}, configuration,
                                                     std::move(delegate), queue_);
    // An odd count means the last connection has no partner yet: the first pairs with the second
    // and the third with the fourth.
    if (connections_.size() % 2 == 1) {
        // A reference into the vector, so it must not be used after the push_back below, which may
        // move the elements.
        const auto& first = connections_.back();
        first->pairWith(made);
        made->pairWith(first);
    }
    // The factory owns its connections, so the weak links between the ends of a pair hold at least
    // as long as the factory lives.
    connections_.push_back(made);
    return made;
}

void FakePeerConnectionFactory::failNextCreation() {
    const std::scoped_lock guard(lock_);
    failNext_ = true;
}

std::vector<std::shared_ptr<FakePeerConnection>> FakePeerConnectionFactory::connections() const {
    const std::scoped_lock guard(lock_);
    return connections_;
}

}  // namespace brimvale
