/*
 * Wraps one webrtcbin data channel and passes its traffic to and from a delegate. Incoming
 * messages go from a GStreamer signal to the delegate, or into a queue that setDelegate empties.
 * Outgoing messages go straight to webrtcbin, or wait in a second queue while the opening is
 * unacknowledged, and a successful send starts a poll of the buffered amount. Callbacks and posted
 * work hold weak pointers, so they do nothing once the channel is gone. Where locks nest,
 * deliveryLock_ and sendLock_ are taken before lock_.
 */
#include "platform/webrtc/gstreamer_data_channel.h"

#include "platform/webrtc/gstreamer_runtime.h"

#include <chrono>
#include <utility>

namespace brimvale {
namespace {

using WeakChannel = std::weak_ptr<GStreamerDataChannel>;

// Runs when a handler's closure is destroyed; each handler owns a WeakChannel of its own.
void deleteWeakChannel(gpointer data, GClosure*) {
    delete static_cast<WeakChannel*>(data);
}

std::shared_ptr<GStreamerDataChannel> lockChannel(gpointer data) {
    return static_cast<WeakChannel*>(data)->lock();
}

// How often the buffered amount is read while bytes wait to leave.
constexpr std::chrono::milliseconds kBufferedAmountInterval{2};

}  // namespace

// Made in two steps because connectSignals uses weak_from_this(), which is still empty inside the
// constructor.
std::shared_ptr<GStreamerDataChannel> GStreamerDataChannel::adopt(GstWebRTCDataChannel* channel,
                                                                  bool openedByPeer) {
    auto made = std::make_shared<GStreamerDataChannel>(Private{}, channel, openedByPeer);
    made->connectSignals();
    return made;
}

GStreamerDataChannel::GStreamerDataChannel(Private, GstWebRTCDataChannel* channel, bool holdSends)
    : channel_(GST_WEBRTC_DATA_CHANNEL(gst_object_ref(channel))), holding_(holdSends) {}

GStreamerDataChannel::~GStreamerDataChannel() {
    // The channel object may outlive this wrapper through other references, so the handlers have
    // to be taken off it before ours is dropped.
    for (const gulong handler : handlers_) {
        g_signal_handler_disconnect(channel_, handler);
    }
    gst_object_unref(channel_);
}

void GStreamerDataChannel::connectSignals() {
    const auto connect = [this](const char* signal, GCallback callback) {
        handlers_.push_back(g_signal_connect_data(channel_, signal, callback, new WeakChannel(weak_from_this()),
                                                  deleteWeakChannel, GConnectFlags{}));
    };
    connect("on-open", G_CALLBACK(+[](GstWebRTCDataChannel*, gpointer data) {
                if (auto self = lockChannel(data)) {
                    self->reportState();
                }
            }));
    connect("on-close", G_CALLBACK(+[](GstWebRTCDataChannel*, gpointer data) {
                if (auto self = lockChannel(data)) {
                    self->reportState();
                }
            }));
    connect("on-message-data", G_CALLBACK(+[](GstWebRTCDataChannel*, GBytes* bytes, gpointer data) {
                if (auto self = lockChannel(data)) {
                    gsize size = 0;
                    const auto* raw =
                        bytes ? static_cast<const char*>(g_bytes_get_data(bytes, &size)) : nullptr;
                    // QByteArray copies the bytes, so the message may be queued after GStreamer
                    // has released its buffer. With no bytes, size stays 0 and an empty message is
                    // reported.
                    self->reportMessage({QByteArray(raw, static_cast<qsizetype>(size)), true});
                }
            }));
    connect("on-message-string", G_CALLBACK(+[](GstWebRTCDataChannel*, const gchar* text, gpointer data) {
                if (auto self = lockChannel(data)) {
                    self->reportMessage({QByteArray(text ? text : ""), false});
                }
            }));
}

std::shared_ptr<RtcDataChannelDelegate> GStreamerDataChannel::delegate() const {
    const std::scoped_lock guard(lock_);
    return delegate_.lock();
}

void GStreamerDataChannel::reportState() {
    if (auto target = delegate()) {
        target->dataChannelDidChangeState(*this);
    }
}

void GStreamerDataChannel::reportMessage(const RtcDataBuffer& buffer) {
    // Held through the callback, so a message that arrives while setDelegate hands over early ones
    // waits its turn behind them. The mutex is not recursive: a delegate must not call setDelegate
    // from its message callback.
    const std::scoped_lock delivery(deliveryLock_);
    std::shared_ptr<RtcDataChannelDelegate> target;
    {
        const std::scoped_lock guard(lock_);
        target = delegate_.lock();
        // Applies whenever no delegate is alive, so messages also collect here after an earlier
        // delegate has gone.
        if (!target) {
            early_.push_back(buffer);
            return;
        }
    }
    target->dataChannelDidReceiveMessage(*this, buffer);
}

QString GStreamerDataChannel::label() const {
    gchar* label = nullptr;
    g_object_get(channel_, "label", &label, nullptr);
    const QString result = QString::fromUtf8(label ? label : "");
    g_free(label);
    return result;
}

RtcDataChannelState GStreamerDataChannel::readyState() const {
    GstWebRTCDataChannelState state{};
    g_object_get(channel_, "ready-state", &state, nullptr);
    switch (state) {
        case GST_WEBRTC_DATA_CHANNEL_STATE_OPEN:
            return RtcDataChannelState::open;
        case GST_WEBRTC_DATA_CHANNEL_STATE_CLOSING:
            return RtcDataChannelState::closing;
        case GST_WEBRTC_DATA_CHANNEL_STATE_CLOSED:
            return RtcDataChannelState::closed;
        default:
            return RtcDataChannelState::connecting;
    }
}

std::uint64_t GStreamerDataChannel::bufferedAmount() const {
    guint64 amount = 0;
    g_object_get(channel_, "buffered-amount", &amount, nullptr);
    // Held messages count as buffered: with 100 bytes in webrtcbin and 50 held, the amount is 150.
    const std::scoped_lock hold(sendLock_);
    return amount + heldBytes_;
}

int GStreamerDataChannel::streamId() const {
    gint id = -1;
    g_object_get(channel_, "id", &id, nullptr);
    return id;
}

bool GStreamerDataChannel::sendData(const RtcDataBuffer& buffer) {
    if (readyState() != RtcDataChannelState::open) {
        return false;
    }
    const std::scoped_lock hold(sendLock_);
    if (holding_) {
        held_.push_back(buffer);
        heldBytes_ += static_cast<std::uint64_t>(buffer.data.size());
        // Held counts as accepted: the caller is told true before webrtcbin has seen the message,
        // and the result of the later push is not passed on.
        return true;
    }
    return push(buffer);
}

// webrtcbin reports a channel the peer opened as open before its acknowledgement has gone out,
// and both leave through one queue: a message sent at once could overtake the acknowledgement,
// and a peer that opens its end only on the acknowledgement (aiortc) refuses to answer a message
// that comes first. So such a channel holds its messages until the first buffer of its stream
// (the acknowledgement) has reached the SCTP encoder.
bool GStreamerDataChannel::awaitsAcknowledgementWatch() const {
    const std::scoped_lock hold(sendLock_);
    return holding_ && !watchingAcknowledgement_;
}

void GStreamerDataChannel::watchAcknowledgement(GstPad* pad) {
    {
        const std::scoped_lock hold(sendLock_);
        if (!holding_ || watchingAcknowledgement_) {
            return;
        }
        // Set under the same lock as the check above, so two callers cannot both add a probe.
        watchingAcknowledgement_ = true;
    }
    // A buffer probe does not fire for buffer lists, so both types are asked for. Returning REMOVE
    // lets the data pass and takes the probe off after its first hit.
    gst_pad_add_probe(
        pad, static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
        [](GstPad*, GstPadProbeInfo*, gpointer data) {
            if (auto self = lockChannel(data)) {
                self->stopHolding();
            }
            return GST_PAD_PROBE_REMOVE;
        },
        new WeakChannel(weak_from_this()), [](gpointer data) { delete static_cast<WeakChannel*>(data); });
}

// Held messages leave from the backend thread, not from the streaming thread that saw the
// acknowledgement; messages sent meanwhile join the held ones, so the order stays.
void GStreamerDataChannel::stopHolding() {
    gstreamer::post([weak = weak_from_this()] {
        if (auto self = weak.lock()) {
            self->releaseHeld();
        }
    });
}

void GStreamerDataChannel::releaseHeld() {
    const std::scoped_lock hold(sendLock_);
    // A second release finds nothing to do.
    if (!holding_) {
        return;
    }
    // sendLock_ stays held for the whole loop, so a sendData that comes now waits and then pushes
    // directly, behind the held messages.
    holding_ = false;
    heldBytes_ = 0;
    for (const RtcDataBuffer& buffer : std::exchange(held_, {})) {
        push(buffer);
    }
}

// Callers hold sendLock_, which keeps messages in order on their way into webrtcbin. The error
// text is discarded; the returned flag alone tells whether the message was taken.
bool GStreamerDataChannel::push(const RtcDataBuffer& buffer) {
    GError* error = nullptr;
    gboolean sent = FALSE;
    if (buffer.isBinary) {
        GBytes* bytes = g_bytes_new(buffer.data.constData(), static_cast<gsize>(buffer.data.size()));
        sent = gst_webrtc_data_channel_send_data_full(channel_, bytes, &error);
        g_bytes_unref(bytes);
    } else {
        sent = gst_webrtc_data_channel_send_string_full(channel_, buffer.data.constData(), &error);
    }
    if (error) {
        g_error_free(error);
    }
    if (sent) {
        watchBufferedAmount();
    }
    return sent;
}

// webrtcbin tells only when the amount falls to its low mark, so the amount is read on the
// backend thread while anything is buffered and every change is reported.
void GStreamerDataChannel::watchBufferedAmount() {
    {
        const std::scoped_lock guard(lock_);
        ++sends_;
        lastReportedAmount_ = kUnreported;
        // One watch serves all sends. A send made while it runs only raises the count and clears
        // the last report.
        if (watching_) {
            return;
        }
        watching_ = true;
    }
    gstreamer::repeat(kBufferedAmountInterval, [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) {
            return false;
        }
        std::uint64_t sendsBefore = 0;
        {
            // The count is read before the amount. If it goes from 4 to 5 after an amount of 0 was
            // read, that reading is older than the send, so the watch goes on.
            const std::scoped_lock guard(self->lock_);
            sendsBefore = self->sends_;
        }
        // Read without lock_, because bufferedAmount takes sendLock_ and a send takes sendLock_
        // before lock_; the reverse order here could deadlock.
        const std::uint64_t amount = self->bufferedAmount();
        bool changed = false;
        bool keepWatching = true;
        {
            const std::scoped_lock guard(self->lock_);
            changed = amount != self->lastReportedAmount_;
            self->lastReportedAmount_ = amount;
            const bool drained = amount == 0 && sendsBefore == self->sends_;
            if (drained || self->readyState() == RtcDataChannelState::closed) {
                // Cleared under the lock that sends check it with, so a later send starts a new
                // watch.
                self->watching_ = false;
                keepWatching = false;
            }
        }
        if (changed) {
            if (auto target = self->delegate()) {
                target->dataChannelDidChangeBufferedAmount(*self, amount);
            }
        }
        return keepWatching;
    });
}

void GStreamerDataChannel::close() {
    gst_webrtc_data_channel_close(channel_);
}

// A channel the peer opened can carry messages before anyone listens; they wait for the first
// delegate, as in WebRTC stacks.
void GStreamerDataChannel::setDelegate(std::weak_ptr<RtcDataChannelDelegate> delegate) {
    const std::scoped_lock delivery(deliveryLock_);
    std::vector<RtcDataBuffer> early;
    std::shared_ptr<RtcDataChannelDelegate> target;
    {
        const std::scoped_lock guard(lock_);
        delegate_ = std::move(delegate);
        target = delegate_.lock();
        // An empty or expired delegate leaves the early messages queued for the next one.
        if (target) {
            early.swap(early_);
        }
    }
    for (const RtcDataBuffer& buffer : early) {
        target->dataChannelDidReceiveMessage(*this, buffer);
    }
}

}  // namespace brimvale
