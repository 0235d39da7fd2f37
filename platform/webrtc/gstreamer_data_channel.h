#pragma once

#include "platform/webrtc/rtc_data_channel.h"

#include <gst/webrtc/webrtc.h>

#include <memory>
#include <mutex>
#include <vector>

namespace brimvale {

// A data channel of webrtcbin. Reports arrive on GStreamer's streaming threads and on the
// backend thread (the buffered amount, which webrtcbin only reports when it falls to its low
// mark, is watched there while bytes are buffered).
class GStreamerDataChannel final : public RtcDataChannel,
                                   public std::enable_shared_from_this<GStreamerDataChannel> {
public:
    // Takes a reference to the channel. A channel the peer opened holds what is sent on it until
    // webrtcbin's acknowledgement of the opening has gone out (see watchAcknowledgement).
    static std::shared_ptr<GStreamerDataChannel> adopt(GstWebRTCDataChannel* channel,
                                                       bool openedByPeer = false);
    ~GStreamerDataChannel() override;

    QString label() const override;
    RtcDataChannelState readyState() const override;
    std::uint64_t bufferedAmount() const override;
    bool sendData(const RtcDataBuffer& buffer) override;
    void close() override;
    void setDelegate(std::weak_ptr<RtcDataChannelDelegate> delegate) override;

    // The SCTP stream the channel uses, or -1 before one is chosen.
    int streamId() const;
    // Whether sends are held for the acknowledgement and nothing watches for it yet.
    bool awaitsAcknowledgementWatch() const;
    // `pad` carries the channel's stream into the SCTP encoder; the first buffer through it is
    // webrtcbin's acknowledgement, after which held messages go out in order.
    void watchAcknowledgement(GstPad* pad);
    // Lets held messages go out now (nothing will show the acknowledgement).
    void stopHolding();

    struct Private {};
    GStreamerDataChannel(Private, GstWebRTCDataChannel* channel, bool holdSends);

private:
    bool push(const RtcDataBuffer& buffer);
    void releaseHeld();
    void connectSignals();
    std::shared_ptr<RtcDataChannelDelegate> delegate() const;
    void reportState();
    void reportMessage(const RtcDataBuffer& buffer);
    void watchBufferedAmount();

    GstWebRTCDataChannel* const channel_;
    mutable std::mutex lock_;
    std::weak_ptr<RtcDataChannelDelegate> delegate_;
    std::vector<gulong> handlers_;
    // Messages that came before any delegate, handed to the first one in order.
    std::vector<RtcDataBuffer> early_;
    // Keeps deliveries in order while early messages are handed over.
    std::mutex deliveryLock_;
    bool watching_ = false;
    // Nothing reported since the last send: the next reading is told even when it is zero.
    static constexpr std::uint64_t kUnreported = ~std::uint64_t{0};
    std::uint64_t lastReportedAmount_ = kUnreported;
    std::uint64_t sends_ = 0;  // counts sends, so a watch never stops on a reading older than one
    // Keeps held messages ahead of later ones; taken for each send and for the release.
    mutable std::mutex sendLock_;
    bool holding_ = false;
    bool watchingAcknowledgement_ = false;
    std::vector<RtcDataBuffer> held_;
    std::uint64_t heldBytes_ = 0;
};

}  // namespace brimvale
