#pragma once

#include "platform/webrtc/rtc_data_channel.h"

#include <memory>
#include <mutex>
#include <vector>

namespace brimvale {

// A data channel in memory, for tests of what runs over channels. Two channels can be linked so
// that what one sends the other receives. Reports run on the thread of the call that caused
// them (a test, or the sender of a linked channel).
//
// The buffered amount: with drainsAtOnce (the default) a message leaves as soon as it is sent;
// otherwise sent bytes stay counted until the test lowers the amount with setBufferedAmount().
class FakeDataChannel final : public RtcDataChannel, public std::enable_shared_from_this<FakeDataChannel> {
public:
    static std::shared_ptr<FakeDataChannel> make(const QString& label,
                                                 RtcDataChannelState state = RtcDataChannelState::connecting);
    // Messages sent by either now reach the other.
    static void link(const std::shared_ptr<FakeDataChannel>& first,
                     const std::shared_ptr<FakeDataChannel>& second);

    QString label() const override;
    RtcDataChannelState readyState() const override;
    std::uint64_t bufferedAmount() const override;
    bool sendData(const RtcDataBuffer& buffer) override;
    // Moves to closed, and the linked channel with it.
    void close() override;
    void setDelegate(std::weak_ptr<RtcDataChannelDelegate> delegate) override;

    // Test controls.
    void setState(RtcDataChannelState state);
    void setBufferedAmount(std::uint64_t amount);
    void setDrainsAtOnce(bool drains);
    void setRefusesSends(bool refuses);
    void receive(const RtcDataBuffer& buffer);
    std::vector<RtcDataBuffer> sentMessages() const;
    int closeCalls() const;
    bool hasDelegate() const;

    struct Private {};
    FakeDataChannel(Private, const QString& label, RtcDataChannelState state);

private:
    std::shared_ptr<RtcDataChannelDelegate> delegate() const;

    const QString label_;
    mutable std::mutex lock_;
    RtcDataChannelState state_;
    std::uint64_t bufferedAmount_ = 0;
    bool drainsAtOnce_ = true;
    bool refusesSends_ = false;
    int closeCalls_ = 0;
    std::vector<RtcDataBuffer> sent_;
    std::weak_ptr<RtcDataChannelDelegate> delegate_;
    std::weak_ptr<FakeDataChannel> peer_;
};

}  // namespace brimvale
