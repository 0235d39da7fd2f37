#pragma once

#include "platform/webrtc/rtc_values.h"

#include <cstdint>
#include <memory>

namespace brimvale {

class RtcDataChannel;

// Told what happens on a data channel. Its methods may run on any thread, possibly at the same
// time as calls into the channel; implementations move the work where their state lives.
class RtcDataChannelDelegate {
public:
    virtual ~RtcDataChannelDelegate() = default;
    virtual void dataChannelDidChangeState(RtcDataChannel& channel) = 0;
    virtual void dataChannelDidChangeBufferedAmount(RtcDataChannel& channel, std::uint64_t amount) = 0;
    virtual void dataChannelDidReceiveMessage(RtcDataChannel& channel, const RtcDataBuffer& buffer) = 0;
};

// One data channel of a peer connection: whole messages, in order, both ways. Thread-safe.
class RtcDataChannel {
public:
    virtual ~RtcDataChannel() = default;

    virtual QString label() const = 0;
    virtual RtcDataChannelState readyState() const = 0;
    // Bytes handed to sendData() that have not left yet.
    virtual std::uint64_t bufferedAmount() const = 0;
    // False when the channel refuses the message (not open, or the transport failed).
    virtual bool sendData(const RtcDataBuffer& buffer) = 0;
    virtual void close() = 0;
    // The delegate is held weakly; none stops the reports.
    virtual void setDelegate(std::weak_ptr<RtcDataChannelDelegate> delegate) = 0;
};

}  // namespace brimvale
