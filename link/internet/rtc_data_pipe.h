#pragma once

#include "link/connection/tolm_byte_transport.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/webrtc/rtc_data_channel.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace brimvale {

// One ordered stream of byte blocks over one WebRTC data channel: the byte transport under an
// internet link. Memory is bounded both ways, and every transport problem ends the pipe once,
// with a sentence for the user.
//
// Threads: every operation returns at once and runs its body on the pipe's own serial queue
// "Brimvale.rtc.data", where all state lives and every callback and completion runs. Every
// callback, the transport's three and the owning session's three, goes through a setter that is
// safe from any thread: the link installs its callbacks on its own thread while the queue may be
// finishing the pipe.
class RTCDataPipe final : public TolmByteTransport,
                          public RtcDataChannelDelegate,
                          public std::enable_shared_from_this<RTCDataPipe> {
public:
    static constexpr std::size_t kMaximumMessageSize = 16384;
    static constexpr std::uint64_t kDefaultBufferLimit = 262144;
    static constexpr std::size_t kMaximumQueuedBytes = 25165824;
    static constexpr std::size_t kMaximumReceivedMessageSize = 65536;
    static constexpr std::size_t kMaximumEarlyBytes = 262144;

    static constexpr const char* kInterruptedReason = "The connection was interrupted. Please reconnect.";
    static constexpr const char* kSendFailedReason = "Data transfer failed. Please reconnect.";
    static constexpr const char* kCannotKeepUpReason = "The network could not keep up. Please connect again.";
    static constexpr const char* kInvalidDataReason = "The connection returned invalid data.";
    static constexpr const char* kTooMuchDataReason =
        "The connection returned too much data. Please reconnect.";

    static std::shared_ptr<RTCDataPipe> make();
    ~RTCDataPipe() override;

    // Tells the owning session once that the pipe has closed; cleared after the call.
    void setOnLocalClose(std::function<void()> callback);
    // The channel has become open for the first time; runs just before onReady.
    void setOnOpened(std::function<void()> callback);
    // The channel's raw state (0 connecting, 1 open, 2 closing, 3 closed) on every change.
    void setOnState(std::function<void(int state)> callback);

    // Adopts the channel when the pipe is open and has none; otherwise closes the channel.
    void attach(std::shared_ptr<RtcDataChannel> channel);

    void start() override;
    // Bytes sent before the pipe is ready, or after it closed, are dropped and complete at once.
    void send(const QByteArray& bytes, std::optional<std::uint64_t> bufferLimit,
              std::function<void()> completion) override;
    void close() override;
    // Ends the pipe with the owner's reason, or none; `afterwards`, when given, runs on the
    // queue once the pipe has finished.
    void close(const std::optional<QString>& message, std::function<void()> afterwards = {});

    void dataChannelDidChangeState(RtcDataChannel& channel) override;
    void dataChannelDidChangeBufferedAmount(RtcDataChannel& channel, std::uint64_t amount) override;
    void dataChannelDidReceiveMessage(RtcDataChannel& channel, const RtcDataBuffer& buffer) override;

    // Runs fn on the pipe's queue after everything enqueued so far (tests wait on it).
    void sync(const std::function<void()>& fn);

    struct Private {};
    explicit RTCDataPipe(Private);

private:
    struct Pending {
        QByteArray data;
        std::uint64_t bufferLimit;
        std::function<void()> done;
    };

    void onQueue(std::function<void(RTCDataPipe&)> body);
    void evaluateState();
    void drain();
    void receive(const RtcDataBuffer& buffer);
    void finish(const std::optional<QString>& message);

    SerialQueue queue_;

    mutable std::mutex callbacksLock_;
    std::function<void()> onLocalClose_;
    std::function<void()> onOpened_;
    std::function<void(int)> onState_;

    // Queue only.
    std::shared_ptr<RtcDataChannel> channel_;
    bool started_ = false;
    bool ready_ = false;
    bool closed_ = false;
    std::deque<Pending> pending_;
    std::size_t offset_ = 0;
    std::size_t queuedBytes_ = 0;
    std::vector<QByteArray> earlyData_;
    std::size_t earlyBytes_ = 0;
    // The reason of an end nobody was listening for yet, told at start().
    std::optional<std::optional<QString>> untoldClose_;
};

}  // namespace brimvale
