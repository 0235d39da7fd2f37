/*
 * Runs a WebRTC peer connection on a pipeline that holds a single webrtcbin. Requests go out as
 * webrtcbin action signals whose promises call the completions, and GObject signals from webrtcbin
 * and its libnice agent come back as delegate calls. The order matters: the object is built after
 * a shared pointer owns it, handlers are connected before the pipeline plays, and close takes them
 * off before the pipeline is stopped. lock_ guards the state that streaming threads share with
 * callers, and delegates are called after it is released. ICE states and path statistics that
 * webrtcbin leaves out for data-only connections are filled in from libnice and from the
 * candidates seen.
 */
#include "platform/webrtc/gstreamer_peer_connection.h"

#include "platform/webrtc/gstreamer_data_channel.h"
#include "platform/webrtc/gstreamer_runtime.h"

#include <QLoggingCategory>
#include <QUrl>

#include <gst/sdp/sdp.h>

#include <chrono>
#include <cstdio>

namespace brimvale {

Q_LOGGING_CATEGORY(lcWebRtcBackend, "brimvale.WebRTC")

namespace {

using WeakConnection = std::weak_ptr<GStreamerPeerConnection>;
using PromiseHandler = std::function<void(GstPromise*)>;

// What the inactive time-out is when the configuration names none.
constexpr std::chrono::milliseconds kDefaultInactiveTimeout{30000};

// Frees the weak pointer a handler was connected with, once its closure is destroyed.
void deleteWeakConnection(gpointer data, GClosure*) {
    delete static_cast<WeakConnection*>(data);
}

// Gives null once the connection is gone, so each callback has to test the result first.
std::shared_ptr<GStreamerPeerConnection> lockConnection(gpointer data) {
    return static_cast<WeakConnection*>(data)->lock();
}

// The handler runs once, on the thread that answers the promise, and drops our reference.
GstPromise* makePromise(PromiseHandler handler) {
    // The change function also runs when a promise is interrupted or expires, so the handler has
    // to expect a promise with no reply; replyOf turns that case into an error. The heap copy of
    // the handler is freed together with the promise.
    return gst_promise_new_with_change_func(
        [](GstPromise* promise, gpointer data) {
            (*static_cast<PromiseHandler*>(data))(promise);
            gst_promise_unref(promise);
        },
        new PromiseHandler(std::move(handler)),
        [](gpointer data) { delete static_cast<PromiseHandler*>(data); });
}

// The reply of an answered promise, or the error that stands for it.
const GstStructure* replyOf(GstPromise* promise, std::optional<RtcError>& error) {
    // The callers are change functions, so the promise has already left its pending state and this
    // wait returns at once with the outcome.
    if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED) {
        error = RtcError{-1, QStringLiteral("The request was abandoned.")};
        return nullptr;
    }
    const GstStructure* reply = gst_promise_get_reply(promise);
    if (reply && gst_structure_has_field(reply, "error")) {
        GError* failure = nullptr;
        // gst_structure_get hands out a copy of the error, which is freed here after its text has
        // been copied.
        gst_structure_get(reply, "error", G_TYPE_ERROR, &failure, nullptr);
        error = RtcError{failure ? failure->code : -1,
                         QString::fromUtf8(failure ? failure->message : "The request failed.")};
        if (failure) {
            g_error_free(failure);
        }
        return nullptr;
    }
    // May be null with no error set, as when a request is answered without any data. Callers that
    // need no data, such as setDescription, therefore judge by the error and not by this pointer.
    return reply;
}

// Turns webrtcbin's field names into the camel case that reports use. For "bytes-sent" the dash is
// dropped and marks the next letter, which gives "bytesSent"; a run of separators counts as one,
// and a name without any is unchanged.
QString toCamelCase(const char* name) {
    QString result;
    bool upper = false;
    for (const char* c = name; *c; ++c) {
        if (*c == '-' || *c == '_') {
            upper = true;
            continue;
        }
        result += upper ? QChar(*c).toUpper() : QChar(*c);
        upper = false;
    }
    return result;
}

// Narrows a GValue to a string, a 64-bit integer or a double, so that readers of a report meet few
// types. Booleans become the strings "true" and "false". Types not listed, nested structures among
// them, give nothing, and convertStatistics leaves such fields out.
std::optional<QVariant> plainValue(const GValue* value) {
    const GType type = G_VALUE_TYPE(value);
    switch (G_TYPE_FUNDAMENTAL(type)) {
        case G_TYPE_STRING:
            return QVariant(QString::fromUtf8(g_value_get_string(value)));
        case G_TYPE_BOOLEAN:
            return QVariant(QString::fromLatin1(g_value_get_boolean(value) ? "true" : "false"));
        case G_TYPE_INT:
            return QVariant(qlonglong{g_value_get_int(value)});
        case G_TYPE_UINT:
            return QVariant(qulonglong{g_value_get_uint(value)});
        case G_TYPE_INT64:
            return QVariant(qlonglong{g_value_get_int64(value)});
        case G_TYPE_UINT64:
            return QVariant(qulonglong{g_value_get_uint64(value)});
        case G_TYPE_DOUBLE:
            return QVariant(g_value_get_double(value));
        case G_TYPE_FLOAT:
            return QVariant(double{g_value_get_float(value)});
        case G_TYPE_ENUM: {
            // The enum class is referenced because it may not be loaded yet. The nick belongs to
            // the class, so it is copied into the result before the reference is dropped; a number
            // without a name gives no value.
            auto* enumClass = static_cast<GEnumClass*>(g_type_class_ref(type));
            const GEnumValue* named = g_enum_get_value(enumClass, g_value_get_enum(value));
            std::optional<QVariant> result;
            if (named) {
                result = QVariant(QString::fromUtf8(named->value_nick));
            }
            g_type_class_unref(enumClass);
            return result;
        }
        default:
            return std::nullopt;
    }
}

// "stun:host:port" and "turn:host:port?transport=udp" in the forms webrtcbin reads.
std::optional<QString> gstreamerServerUri(const QString& url, const RtcIceServer& server) {
    // The order of the schemes does not matter: "turn:" is not a prefix of "turns:", since the
    // colon differs from the "s". A URL with any other scheme falls through to the end and is
    // skipped by applyIceServers.
    for (const char* scheme : {"stun:", "turn:", "turns:"}) {
        if (!url.startsWith(QLatin1String(scheme))) {
            continue;
        }
        const QString rest = url.mid(static_cast<qsizetype>(qstrlen(scheme)));
        const QString name = QString::fromLatin1(scheme).chopped(1);
        if (name == QLatin1String("stun")) {
            return QStringLiteral("stun://%1").arg(rest);
        }
        QString userInfo;
        if (server.username || server.credential) {
            userInfo = QString::fromLatin1(QUrl::toPercentEncoding(server.username.value_or(QString()))) +
                       QLatin1Char(':') +
                       QString::fromLatin1(QUrl::toPercentEncoding(server.credential.value_or(QString()))) +
                       QLatin1Char('@');
        }
        return QStringLiteral("%1://%2%3").arg(name, userInfo, rest);
    }
    return std::nullopt;
}

// Takes the foundation, the first value of a candidate line, with or without "a=" in front:
// "candidate:42 1 udp ..." gives "42", because "candidate:" is ten characters long. Anything that
// is not a candidate gives an empty string. The result keys both candidate maps and forms
// statistics ids, so both uses have to cut it the same way.
QString foundationOf(const QString& line) {
    QString text = line;
    if (text.startsWith(QLatin1String("a="))) {
        text = text.mid(2);
    }
    if (!text.startsWith(QLatin1String("candidate:"))) {
        return {};
    }
    return text.mid(10).section(QLatin1Char(' '), 0, 0);
}

// Lists the mid of each media section, placed so that the index equals the m-line index webrtcbin
// reports with a candidate. Each "m=" line opens an empty slot and a following "a=mid:" fills it,
// so a section without a mid keeps its place and later indexes do not shift. A mid line ahead of
// the first section is ignored.
std::vector<QString> midsOf(const QString& sdp) {
    std::vector<QString> mids;
    for (const QString& rawLine : sdp.split(QLatin1Char('\n'))) {
        // Trimming also removes the carriage return that SDP lines end with, which would otherwise
        // become part of the mid.
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1String("m="))) {
            mids.emplace_back();
        } else if (line.startsWith(QLatin1String("a=mid:")) && !mids.empty()) {
            mids.back() = line.mid(6);
        }
    }
    return mids;
}

RtcSignalingState signalingStateOf(GstWebRTCSignalingState state) {
    switch (state) {
        case GST_WEBRTC_SIGNALING_STATE_CLOSED:
            return RtcSignalingState::closed;
        case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_OFFER:
            return RtcSignalingState::haveLocalOffer;
        case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_OFFER:
            return RtcSignalingState::haveRemoteOffer;
        case GST_WEBRTC_SIGNALING_STATE_HAVE_LOCAL_PRANSWER:
            return RtcSignalingState::haveLocalPrAnswer;
        case GST_WEBRTC_SIGNALING_STATE_HAVE_REMOTE_PRANSWER:
            return RtcSignalingState::haveRemotePrAnswer;
        default:
            return RtcSignalingState::stable;
    }
}

// webrtcbin numbers these states as WebRTC stacks do.
template <typename State>
State readState(GstElement* webrtc, const char* property) {
    // g_object_get writes an enum property as an int, so the value is read into a gint and then
    // cast.
    gint value = 0;
    g_object_get(webrtc, property, &value, nullptr);
    return static_cast<State>(value);
}

}  // namespace

// Building is a step of its own because the signal handlers need weak_from_this(), which is empty
// until a shared pointer owns the object. When building fails, close releases whatever was already
// made and the caller gets null.
std::shared_ptr<GStreamerPeerConnection> GStreamerPeerConnection::make(
    const RtcConfiguration& configuration, std::weak_ptr<RtcPeerConnectionDelegate> delegate) {
    gstreamer::ensureInitialized();
    auto made = std::make_shared<GStreamerPeerConnection>(Private{}, configuration, std::move(delegate));
    if (!made->build()) {
        made->close();
        return nullptr;
    }
    return made;
}

GStreamerPeerConnection::GStreamerPeerConnection(Private, const RtcConfiguration& configuration,
                                                 std::weak_ptr<RtcPeerConnectionDelegate> delegate)
    : configuration_(configuration), delegate_(std::move(delegate)) {}

GStreamerPeerConnection::~GStreamerPeerConnection() {
    // Does nothing if close was called before. It needs no weak pointer to this object, since the
    // work it posts carries the GStreamer pointers by value.
    close();
}

// Also called from streaming threads, for elements webrtcbin adds as the connection proceeds.
void GStreamerPeerConnection::connect(gpointer instance, const char* signal, GCallback callback) {
    // The closure owns a weak pointer of its own, and the id is kept with its instance so that
    // close can disconnect it. lock_ is taken just for the list, so the caller must not hold it.
    const gulong id = g_signal_connect_data(instance, signal, callback, new WeakConnection(weak_from_this()),
                                            deleteWeakConnection, GConnectFlags{});
    const std::scoped_lock guard(lock_);
    handlers_.emplace_back(instance, id);
}

bool GStreamerPeerConnection::build() {
    pipeline_ = gst_pipeline_new(nullptr);
    webrtc_ = gst_element_factory_make("webrtcbin", nullptr);
    // If one of the two was made, make still calls close, which releases it.
    if (!pipeline_ || !webrtc_) {
        qCWarning(lcWebRtcBackend) << "webrtcbin is not available";
        return false;
    }
    // The bin takes over the element, so from here on webrtc_ lives as long as the pipeline and
    // close releases the pipeline alone.
    gst_bin_add(GST_BIN(pipeline_), webrtc_);
    // Everything shares one transport, which is why the libnice callbacks below can ignore their
    // stream and component ids.
    g_object_set(webrtc_, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);

    GstBus* bus = gst_pipeline_get_bus(GST_PIPELINE(pipeline_));
    // Messages are handled on the thread that posts them and then dropped. This code does not read
    // the bus, so messages left on it would pile up. Errors are only logged here, not passed to
    // the delegate.
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* message, gpointer) {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                qCWarning(lcWebRtcBackend) << "pipeline error:" << (error ? error->message : "");
                g_clear_error(&error);
            }
            return GST_BUS_DROP;
        },
        nullptr, nullptr);
    gst_object_unref(bus);

    GObject* ice = nullptr;
    g_object_get(webrtc_, "ice-agent", &ice, nullptr);
    if (!ice) {
        return false;
    }
    g_object_set(ice, "ice-tcp", FALSE, nullptr);
    for (const QString& address : configuration_.localAddresses) {
        gboolean added = FALSE;
        g_signal_emit_by_name(ice, "add-local-ip-address", address.toUtf8().constData(), &added);
        // A refused address is logged and left out; the connection is still made with the others.
        if (!added) {
            qCWarning(lcWebRtcBackend) << "local address refused by the ICE agent";
        }
    }
    // This reference to the libnice agent is kept until close. The pointer starts out unset for an
    // agent without such a property, so it is tested before signals are connected to it.
    g_object_get(ice, "agent", &niceAgent_, nullptr);
    g_object_unref(ice);
    applyIceServers(configuration_.iceServers);

    connect(webrtc_, "on-ice-candidate",
            G_CALLBACK(+[](GstElement*, guint mline, gchar* line, gpointer data) {
                if (auto self = lockConnection(data)) {
                    self->onLocalCandidate(mline, line);
                }
            }));
    // Emitted for a channel before it opens, which is early enough to connect its message signals
    // without losing a message. Channels made on this side are left to dataChannel(). The adopted
    // one waits in preparedChannels_, which owns it until "on-data-channel" takes it out or drops
    // it.
    connect(webrtc_, "prepare-data-channel",
            G_CALLBACK(+[](GstElement*, GstWebRTCDataChannel* channel, gboolean isLocal, gpointer data) {
                auto self = lockConnection(data);
                if (self && !isLocal) {
                    auto adopted = GStreamerDataChannel::adopt(channel, true);
                    const std::scoped_lock guard(self->lock_);
                    self->preparedChannels_[channel] = std::move(adopted);
                }
            }));
    connect(webrtc_, "on-data-channel",
            G_CALLBACK(+[](GstElement*, GstWebRTCDataChannel* channel, gpointer data) {
                auto self = lockConnection(data);
                auto target = self ? self->delegate() : nullptr;
                if (target) {
                    std::shared_ptr<GStreamerDataChannel> adopted;
                    {
                        const std::scoped_lock guard(self->lock_);
                        if (auto prepared = self->preparedChannels_.extract(channel)) {
                            adopted = std::move(prepared.mapped());
                        }
                    }
                    // For a channel that was not prepared. It is adopted without the peer-opened
                    // flag, so it does not hold its sends.
                    if (!adopted) {
                        adopted = GStreamerDataChannel::adopt(channel);
                    }
                    // Nothing watched its stream for the acknowledgement: it sends as it comes.
                    if (adopted->awaitsAcknowledgementWatch()) {
                        adopted->stopHolding();
                    }
                    {
                        const std::scoped_lock guard(self->lock_);
                        self->channels_.push_back(adopted);
                    }
                    // channels_ holds weak pointers, so once this returns the delegate has to own
                    // the channel to keep it alive. The call is made without lock_, so the
                    // delegate may call back into the connection.
                    target->didOpenDataChannel(adopted);
                } else {
                    // With nobody to receive it, the channel is dropped and closed rather than
                    // left open and unread.
                    if (self) {
                        const std::scoped_lock guard(self->lock_);
                        self->preparedChannels_.erase(channel);
                    }
                    gst_webrtc_data_channel_close(channel);
                }
            }));
    // webrtcbin makes its SCTP encoder once a description brings data channels; each channel's
    // stream enters it through a pad of its own, where a peer-opened channel's acknowledgement
    // is seen going out.
    connect(pipeline_, "deep-element-added",
            G_CALLBACK(+[](GstBin*, GstBin*, GstElement* element, gpointer data) {
                // The signal reports elements at any depth, because the encoder sits inside
                // webrtcbin. The factory's name is compared since the element's own name may carry
                // a number. A closed connection adds no handler, as close goes through the handler
                // list just once.
                GstElementFactory* factory = gst_element_get_factory(element);
                if (!factory || g_strcmp0(GST_OBJECT_NAME(factory), "sctpenc") != 0) {
                    return;
                }
                if (auto self = lockConnection(data); self && !self->isClosed()) {
                    self->connect(element, "pad-added",
                                  G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer inner) {
                                      // The encoder has an outgoing pad too; channel streams enter
                                      // through sink pads.
                                      if (auto owner = lockConnection(inner); owner && GST_PAD_IS_SINK(pad)) {
                                          owner->onSctpStreamPad(pad);
                                      }
                                  }));
                }
            }));
    connect(webrtc_, "notify::signaling-state",
            G_CALLBACK(+[](GstElement* webrtc, GParamSpec*, gpointer data) {
                auto self = lockConnection(data);
                if (auto target = self ? self->delegate() : nullptr) {
                    target->didChangeSignalingState(
                        signalingStateOf(readState<GstWebRTCSignalingState>(webrtc, "signaling-state")));
                }
            }));
    connect(webrtc_, "notify::connection-state",
            G_CALLBACK(+[](GstElement* webrtc, GParamSpec*, gpointer data) {
                auto self = lockConnection(data);
                if (auto target = self ? self->delegate() : nullptr) {
                    target->didChangeConnectionState(
                        readState<RtcPeerConnectionState>(webrtc, "connection-state"));
                }
            }));
    connect(webrtc_, "notify::ice-gathering-state",
            G_CALLBACK(+[](GstElement* webrtc, GParamSpec*, gpointer data) {
                auto self = lockConnection(data);
                if (auto target = self ? self->delegate() : nullptr) {
                    target->didChangeIceGatheringState(
                        readState<RtcIceGatheringState>(webrtc, "ice-gathering-state"));
                }
            }));
    connect(
        webrtc_, "notify::ice-connection-state",
        G_CALLBACK(+[](GstElement* webrtc, GParamSpec*, gpointer data) {
            if (auto self = lockConnection(data)) {
                // webrtcbin and libnice both lead to onIceConnectionState, which drops repeats, so
                // the delegate sees one sequence of states.
                self->onIceConnectionState(readState<RtcIceConnectionState>(webrtc, "ice-connection-state"));
            }
        }));
    if (niceAgent_) {
        // Keepalives that expect answers let libnice notice a peer that went silent.
        g_object_set(niceAgent_, "keepalive-conncheck", TRUE, nullptr);
        connect(niceAgent_, "component-state-changed",
                G_CALLBACK(+[](GObject*, guint, guint, guint state, gpointer data) {
                    if (auto self = lockConnection(data)) {
                        self->onNiceComponentState(state);
                    }
                }));
        connect(niceAgent_, "new-selected-pair",
                G_CALLBACK(+[](GObject*, guint, guint, gchar* local, gchar* remote, gpointer data) {
                    if (auto self = lockConnection(data)) {
                        self->onSelectedPair(local, remote);
                    }
                }));
    }

    // Comes last, so that the handlers are in place before anything runs. The change may finish
    // later, and only an outright failure counts as one.
    return gst_element_set_state(pipeline_, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

// webrtcbin takes one STUN server and adds TURN servers for good; the first STUN address is the
// one used, and a TURN server, once added, stays for the life of the connection.
void GStreamerPeerConnection::applyIceServers(const std::vector<RtcIceServer>& servers) {
    // Splits the configured servers by kind, keeping the first STUN address and the whole list of
    // TURN ones; a URL that cannot be converted is passed over. Called while building and again
    // from setConfiguration.
    std::optional<QString> stun;
    QStringList turn;
    for (const RtcIceServer& server : servers) {
        for (const QString& url : server.urlStrings) {
            const auto uri = gstreamerServerUri(url, server);
            if (!uri) {
                continue;
            }
            if (uri->startsWith(QLatin1String("stun://"))) {
                if (!stun) {
                    stun = uri;
                }
            } else {
                turn.append(*uri);
            }
        }
    }
    // Passing null clears an earlier STUN server when the new list has none. The temporary byte
    // array lasts until the end of the full expression, and so through the call.
    g_object_set(webrtc_, "stun-server", stun ? stun->toUtf8().constData() : nullptr, nullptr);
    for (const QString& uri : turn) {
        // Keeps a repeated setConfiguration from adding the same server twice. The comparison is
        // on the full URI, so new credentials for a known host make a new entry.
        if (turnServersAdded_.contains(uri)) {
            continue;
        }
        gboolean added = FALSE;
        g_signal_emit_by_name(webrtc_, "add-turn-server", uri.toUtf8().constData(), &added);
        turnServersAdded_.append(uri);
    }
}

std::shared_ptr<RtcPeerConnectionDelegate> GStreamerPeerConnection::delegate() const {
    const std::scoped_lock guard(lock_);
    // Returns an owning pointer, so the delegate stays alive through a call made after the lock is
    // released. Null means closed, never set or already destroyed, and callers treat these alike.
    return closed_ ? nullptr : delegate_.lock();
}

bool GStreamerPeerConnection::isClosed() const {
    const std::scoped_lock guard(lock_);
    return closed_;
}

void GStreamerPeerConnection::offer(const RtcMediaConstraints&, DescriptionCompletion completion) {
    createDescription(true, std::move(completion));
}

void GStreamerPeerConnection::answer(const RtcMediaConstraints&, DescriptionCompletion completion) {
    createDescription(false, std::move(completion));
}

// Shared path of offer and answer, which ignore their constraints. A closed connection answers
// through gstreamer::post, as the other early refusals here do; otherwise the completion runs on
// the thread that answers the promise.
void GStreamerPeerConnection::createDescription(bool offer, DescriptionCompletion completion) {
    if (isClosed()) {
        gstreamer::post([completion] {
            completion(std::nullopt, RtcError{-1, QStringLiteral("The connection is closed.")});
        });
        return;
    }
    // One name serves to read the reply and to set the type of the result. It points to a string
    // literal, so the handler can keep the bare pointer.
    const char* field = offer ? "offer" : "answer";
    GstPromise* promise = makePromise([completion, field](GstPromise* answered) {
        std::optional<RtcError> error;
        const GstStructure* reply = replyOf(answered, error);
        GstWebRTCSessionDescription* made = nullptr;
        if (reply) {
            gst_structure_get(reply, field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &made, nullptr);
        }
        // Covers a failed request as well as a reply that lacks the expected field.
        if (!made) {
            completion(std::nullopt, error);
            return;
        }
        gchar* text = gst_sdp_message_as_text(made->sdp);
        RtcSessionDescription description{
            qstrcmp(field, "offer") == 0 ? RtcSdpType::offer : RtcSdpType::answer, QString::fromUtf8(text)};
        // The text and the description are both our copies. They are freed before the completion
        // runs, which by then has its own Qt string.
        g_free(text);
        gst_webrtc_session_description_free(made);
        completion(description, std::nullopt);
    });
    g_signal_emit_by_name(webrtc_, offer ? "create-offer" : "create-answer", nullptr, promise);
}

void GStreamerPeerConnection::setLocalDescription(const RtcSessionDescription& description,
                                                  Completion completion) {
    {
        const std::scoped_lock guard(lock_);
        // Stored before webrtcbin gets the description, because applying it starts gathering, and
        // onLocalCandidate may then look up a mid from another thread right away.
        localMids_ = midsOf(description.sdp);
    }
    setDescription(true, description, std::move(completion));
}

void GStreamerPeerConnection::setRemoteDescription(const RtcSessionDescription& description,
                                                   Completion completion) {
    setDescription(false, description, std::move(completion));
}

void GStreamerPeerConnection::setDescription(bool local, const RtcSessionDescription& description,
                                             Completion completion) {
    // Copies the completion and the text into the posted task, since neither reference outlives
    // setDescription.
    const auto fail = [&completion](const char* message) {
        gstreamer::post([completion, text = QString::fromLatin1(message)] {
            completion(RtcError{-1, text});
        });
    };
    if (isClosed()) {
        fail("The connection is closed.");
        return;
    }
    // The SDP parser takes almost any text; a description needs at least a version and a media
    // section to mean anything.
    if (!description.sdp.startsWith(QLatin1String("v=")) ||
        !description.sdp.contains(QLatin1String("\nm="))) {
        // "v=0" followed by a line that starts with "m=" passes this test; an empty string or an
        // SDP with no media section ends here.
        fail("The session description could not be read.");
        return;
    }
    GstSDPMessage* sdp = nullptr;
    if (gst_sdp_message_new_from_text(description.sdp.toUtf8().constData(), &sdp) != GST_SDP_OK || !sdp) {
        if (sdp) {
            // A failed parse can still leave a message behind, which is ours to free.
            gst_sdp_message_free(sdp);
        }
        fail("The session description could not be read.");
        return;
    }
    // A type other than answer or prAnswer is handed over as an offer.
    GstWebRTCSDPType type = GST_WEBRTC_SDP_TYPE_OFFER;
    if (description.type == RtcSdpType::answer) {
        type = GST_WEBRTC_SDP_TYPE_ANSWER;
    } else if (description.type == RtcSdpType::prAnswer) {
        type = GST_WEBRTC_SDP_TYPE_PRANSWER;
    }
    // The new description takes over the parsed message, so freeing the description after the
    // signal frees both.
    GstWebRTCSessionDescription* made = gst_webrtc_session_description_new(type, sdp);
    GstPromise* promise = makePromise([completion](GstPromise* answered) {
        std::optional<RtcError> error;
        // Just the error matters here; an empty one tells the completion that the description was
        // applied.
        replyOf(answered, error);
        completion(error);
    });
    g_signal_emit_by_name(webrtc_, local ? "set-local-description" : "set-remote-description", made, promise);
    gst_webrtc_session_description_free(made);
}

// webrtcbin takes a remote candidate without telling whether it could use it, so a line that
// is not a candidate at all is refused here and everything else is reported as added.
void GStreamerPeerConnection::addIceCandidate(const RtcIceCandidate& candidate, Completion completion) {
    QString line = candidate.sdp;
    if (line.startsWith(QLatin1String("a="))) {
        line = line.mid(2);
    }
    const QStringList pieces = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The shortest candidate has eight parts with "typ" at index 6: "candidate:7", "1", "udp",
    // "100", an address, a port, "typ" and "host". Longer lines with extra attributes after these
    // pass as well.
    const bool wellFormed = line.startsWith(QLatin1String("candidate:")) && pieces.size() >= 8 &&
                            pieces.indexOf(QStringLiteral("typ")) == 6;
    if (!wellFormed || isClosed()) {
        // A line that cannot be read is named as the reason even when the connection is closed
        // too.
        const QString message = wellFormed ? QStringLiteral("The connection is closed.")
                                           : QStringLiteral("The candidate could not be read.");
        gstreamer::post([completion, message] { completion(RtcError{-1, message}); });
        return;
    }
    {
        const std::scoped_lock guard(lock_);
        // Recorded before webrtcbin gets it, because a check could select the pair at once and
        // onSelectedPair looks the candidate up here by foundation. A second candidate with the
        // same foundation replaces the first.
        remoteCandidates_[foundationOf(line)] =
            RtcIceCandidate{line, candidate.sdpMLineIndex, candidate.sdpMid};
    }
    g_signal_emit_by_name(webrtc_, "add-ice-candidate", static_cast<guint>(candidate.sdpMLineIndex),
                          line.toUtf8().constData());
    gstreamer::post([completion] { completion(std::nullopt); });
}

std::shared_ptr<RtcDataChannel> GStreamerPeerConnection::dataChannel(
    const QString& label, const RtcDataChannelConfiguration& configuration) {
    if (isClosed()) {
        return nullptr;
    }
    // The ordering is the one setting passed on from the configuration.
    GstStructure* options = gst_structure_new("options", "ordered", G_TYPE_BOOLEAN,
                                              configuration.ordered ? TRUE : FALSE, nullptr);
    GstWebRTCDataChannel* channel = nullptr;
    g_signal_emit_by_name(webrtc_, "create-data-channel", label.toUtf8().constData(), options, &channel);
    gst_structure_free(options);
    if (!channel) {
        return nullptr;
    }
    auto adopted = GStreamerDataChannel::adopt(channel);
    // The signal returned a reference and adopt took its own, so this one is given back. The
    // caller's pointer is what keeps the new channel alive, since channels_ is weak.
    g_object_unref(channel);
    const std::scoped_lock guard(lock_);
    channels_.push_back(adopted);
    return adopted;
}

RtcConfiguration GStreamerPeerConnection::configuration() const {
    const std::scoped_lock guard(lock_);
    return configuration_;
}

// The addresses candidates are gathered on are fixed when the connection is made.
bool GStreamerPeerConnection::setConfiguration(const RtcConfiguration& configuration) {
    {
        const std::scoped_lock guard(lock_);
        // A refusal changes nothing: the stored configuration and the servers stay as they were.
        if (closed_ || configuration.localAddresses != configuration_.localAddresses) {
            return false;
        }
        configuration_ = configuration;
    }
    // Called after the lock is released. A changed inactive time-out needs no step here, because
    // watchInactivity reads it from the stored configuration each time it starts.
    applyIceServers(configuration.iceServers);
    return true;
}

void GStreamerPeerConnection::statistics(std::function<void(const RtcStatisticsReport& report)> completion) {
    if (isClosed()) {
        gstreamer::post([completion] { completion(RtcStatisticsReport{}); });
        return;
    }
    // The promise may be answered after the connection is gone, so a weak pointer is captured; the
    // report then comes without the path entries. A failed request still completes, with whatever
    // addPathStatistics can add to an empty report.
    GstPromise* promise = makePromise([completion, weak = weak_from_this()](GstPromise* answered) {
        std::optional<RtcError> error;
        const GstStructure* reply = replyOf(answered, error);
        RtcStatisticsReport report = reply ? convertStatistics(reply) : RtcStatisticsReport{};
        if (auto self = weak.lock()) {
            self->addPathStatistics(report);
        }
        completion(report);
    });
    g_signal_emit_by_name(webrtc_, "get-stats", nullptr, promise);
}

// Flattens webrtcbin's reply, in which each field holds the structure of one entry. Other fields
// are skipped, and so are values that plainValue cannot express. Two entries with the same id
// leave the later one in the report.
RtcStatisticsReport GStreamerPeerConnection::convertStatistics(const GstStructure* stats) {
    RtcStatisticsReport report;
    const gint count = gst_structure_n_fields(stats);
    for (gint index = 0; index < count; ++index) {
        const gchar* name = gst_structure_nth_field_name(stats, static_cast<guint>(index));
        const GValue* field = gst_structure_get_value(stats, name);
        if (!field || !GST_VALUE_HOLDS_STRUCTURE(field)) {
            continue;
        }
        const GstStructure* entry = gst_value_get_structure(field);
        RtcStatistics statistic;
        // The field name stands in as id until the entry's own "id", if it has one, replaces it.
        statistic.id = QString::fromUtf8(name);
        const gint entryFields = gst_structure_n_fields(entry);
        for (gint at = 0; at < entryFields; ++at) {
            const gchar* key = gst_structure_nth_field_name(entry, static_cast<guint>(at));
            const auto value = plainValue(gst_structure_get_value(entry, key));
            if (!value) {
                continue;
            }
            const QString camel = toCamelCase(key);
            if (camel == QLatin1String("type")) {
                statistic.type = value->toString();
            } else if (camel == QLatin1String("id")) {
                statistic.id = value->toString();
            } else {
                statistic.values[camel] = *value;
            }
        }
        report.statistics[statistic.id] = statistic;
    }
    return report;
}

namespace {

QString iceStateName(RtcIceConnectionState state) {
    // Indexed by the enum's value, so the names have to keep the order of RtcIceConnectionState,
    // from 0 for "new" to 6 for "closed". A state added to the enum needs a name here, or the read
    // runs past the array.
    static const char* const names[] = {"new",    "checking",     "connected", "completed",
                                        "failed", "disconnected", "closed"};
    return QString::fromLatin1(names[static_cast<int>(state)]);
}

QString channelStateName(RtcDataChannelState state) {
    // Indexed in the same way, from 0 for "connecting" to 3 for "closed".
    static const char* const names[] = {"connecting", "open", "closing", "closed"};
    return QString::fromLatin1(names[static_cast<int>(state)]);
}

// Reads the entry's values by position from the candidate line. For "candidate:7 1 UDP 100 ADDR
// 5000 typ host" the protocol is "udp", the priority 100, the port 5000 and the type "host". A
// line with fewer than eight parts yields an entry with just the transport id.
RtcStatistics candidateStatistics(const QString& id, const char* type, const RtcIceCandidate& candidate) {
    RtcStatistics entry{id, QString::fromLatin1(type), {}};
    const QStringList pieces = candidate.sdp.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    entry.values[QStringLiteral("transportId")] = QStringLiteral("T01");
    if (pieces.size() >= 8) {
        entry.values[QStringLiteral("protocol")] = pieces[2].toLower();
        entry.values[QStringLiteral("priority")] = pieces[3].toULongLong();
        entry.values[QStringLiteral("address")] = pieces[4];
        entry.values[QStringLiteral("port")] = pieces[5].toULongLong();
        entry.values[QStringLiteral("candidateType")] = pieces[7];
    }
    return entry;
}

}  // namespace

// webrtcbin reports no transport, candidate or channel entries for a connection that carries
// only data, so they are made here from what the connection knows of its path and channels.
void GStreamerPeerConnection::addPathStatistics(RtcStatisticsReport& report) const {
    // Held for the whole pass so that candidates, pair and state fit together. The channel calls
    // below read GObject properties and do not need this lock.
    const std::scoped_lock guard(lock_);
    RtcStatistics transport{QStringLiteral("T01"), QStringLiteral("transport"), {}};
    transport.values[QStringLiteral("iceState")] = iceStateName(iceState_);
    for (const auto& [foundation, candidate] : localCandidates_) {
        // Local ids start with "I" and remote ones with "R", so equal foundations on the two sides
        // stay apart.
        const QString id = QStringLiteral("I") + foundation;
        report.statistics[id] = candidateStatistics(id, "local-candidate", candidate);
    }
    for (const auto& [foundation, candidate] : remoteCandidates_) {
        const QString id = QStringLiteral("R") + foundation;
        report.statistics[id] = candidateStatistics(id, "remote-candidate", candidate);
    }
    if (selectedPair_) {
        const QString local = QStringLiteral("I") + foundationOf(selectedPair_->first.sdp);
        const QString remote = QStringLiteral("R") + foundationOf(selectedPair_->second.sdp);
        // With local foundation 1 and remote foundation 2 the pair's id is "CPI1_R2".
        const QString id = QStringLiteral("CP") + local + QLatin1Char('_') + remote;
        // Written again for the pair because a candidate learnt from a check is in neither map,
        // and the pair's ids would otherwise point to nothing.
        report.statistics[local] = candidateStatistics(local, "local-candidate", selectedPair_->first);
        report.statistics[remote] = candidateStatistics(remote, "remote-candidate", selectedPair_->second);
        RtcStatistics pair{id, QStringLiteral("candidate-pair"), {}};
        pair.values[QStringLiteral("transportId")] = QStringLiteral("T01");
        pair.values[QStringLiteral("localCandidateId")] = local;
        pair.values[QStringLiteral("remoteCandidateId")] = remote;
        pair.values[QStringLiteral("state")] = QStringLiteral("succeeded");
        pair.values[QStringLiteral("nominated")] = QStringLiteral("true");
        report.statistics[id] = pair;
        transport.values[QStringLiteral("selectedCandidatePairId")] = id;
    }
    // Stored last, since the report takes a copy and the selected pair's id is added to the
    // transport just above.
    report.statistics[transport.id] = transport;
    int index = 0;
    for (const auto& weak : channels_) {
        const auto channel = weak.lock();
        if (!channel) {
            continue;
        }
        // Numbers the channels still alive: if the second of three is gone, the others are D0 and
        // D1. A channel's id can therefore differ between two reports.
        const QString id = QStringLiteral("D%1").arg(index++);
        RtcStatistics entry{id, QStringLiteral("data-channel"), {}};
        entry.values[QStringLiteral("label")] = channel->label();
        entry.values[QStringLiteral("state")] = channelStateName(channel->readyState());
        report.statistics[id] = entry;
    }
}

void GStreamerPeerConnection::onLocalCandidate(guint mlineIndex, const gchar* line) {
    const QString text = QString::fromUtf8(line ? line : "");
    if (text.isEmpty()) {
        return;  // the end of gathering, which the gathering state reports
    }
    RtcIceCandidate candidate{text.startsWith(QLatin1String("a=")) ? text.mid(2) : text,
                              static_cast<int>(mlineIndex), std::nullopt};
    std::shared_ptr<RtcPeerConnectionDelegate> target;
    {
        const std::scoped_lock guard(lock_);
        // An index past the known sections, or a section without a mid, leaves sdpMid unset, and
        // the candidate then names its section by index alone.
        if (mlineIndex < localMids_.size() && !localMids_[mlineIndex].isEmpty()) {
            candidate.sdpMid = localMids_[mlineIndex];
        }
        // Recorded even when there is no delegate, because the selected pair and the statistics
        // are looked up here later.
        localCandidates_[foundationOf(candidate.sdp)] = candidate;
        target = closed_ ? nullptr : delegate_.lock();
    }
    if (target) {
        target->didGenerateIceCandidate(candidate);
    }
}

// webrtcbin derives its ICE state from media transports only, so with data channels alone it
// never leaves "new"; the state of libnice's component stands in for it.
void GStreamerPeerConnection::onNiceComponentState(guint state) {
    // libnice: 0 disconnected, 1 gathering, 2 connecting, 3 connected, 4 ready, 5 failed.
    std::optional<RtcIceConnectionState> mapped;
    bool wasConnected = false;
    {
        const std::scoped_lock guard(lock_);
        // Read in a scope of its own, since onIceConnectionState takes the same non-recursive lock
        // further down.
        wasConnected = iceState_ == RtcIceConnectionState::connected;
    }
    switch (state) {
        case 0:
            // A component also starts out as disconnected, so this counts as a loss only after a
            // connection. Before that the state stays what it was.
            if (wasConnected) {
                mapped = RtcIceConnectionState::disconnected;
            }
            break;
        case 2:
            mapped = RtcIceConnectionState::checking;
            break;
        // Both count as connected. When 3 is followed by 4, onIceConnectionState finds the state
        // unchanged and reports it once.
        case 3:
        case 4:
            mapped = RtcIceConnectionState::connected;
            break;
        case 5:
            mapped = RtcIceConnectionState::failed;
            break;
        default:
            break;
    }
    if (mapped) {
        onIceConnectionState(*mapped);
    }
}

void GStreamerPeerConnection::onIceConnectionState(RtcIceConnectionState state) {
    {
        const std::scoped_lock guard(lock_);
        if (iceState_ == state) {
            return;
        }
        iceState_ = state;
        // Marks each change with a new number, so that a running inactivity watch can tell whether
        // the disconnection it was started for is still the same one.
        ++iceStateGeneration_;
    }
    if (auto target = delegate()) {
        target->didChangeIceConnectionState(state);
    }
    if (state == RtcIceConnectionState::disconnected) {
        // Started after the delegate has been told, so "disconnected" is reported ahead of the
        // "failed" that may follow.
        watchInactivity();
    }
}

// libnice has no inactive time-out of its own: a pair that stays disconnected for the
// configured time is reported as failed, as WebRTC stacks do.
void GStreamerPeerConnection::watchInactivity() {
    std::uint64_t generation = 0;
    std::chrono::milliseconds timeout = kDefaultInactiveTimeout;
    {
        const std::scoped_lock guard(lock_);
        generation = iceStateGeneration_;
        if (configuration_.iceInactiveTimeout) {
            timeout = std::chrono::milliseconds(*configuration_.iceInactiveTimeout);
        }
    }
    // Used as a single delayed call: every path returns false, which ends the repetition.
    gstreamer::repeat(timeout, [weak = weak_from_this(), generation] {
        auto self = weak.lock();
        if (!self) {
            return false;
        }
        {
            const std::scoped_lock guard(self->lock_);
            // Say a watch starts at generation 5, the pair recovers (6) and is lost again (7). The
            // first watch finds 7 and gives up, and the second gives the new loss its full time.
            if (self->iceStateGeneration_ != generation ||
                self->iceState_ != RtcIceConnectionState::disconnected) {
                return false;
            }
            // Set here and not through onIceConnectionState, so that the test and the change
            // happen under one lock and a recovery cannot slip in between.
            self->iceState_ = RtcIceConnectionState::failed;
            ++self->iceStateGeneration_;
        }
        if (auto target = self->delegate()) {
            target->didChangeIceConnectionState(RtcIceConnectionState::failed);
        }
        return false;
    });
}

void GStreamerPeerConnection::onSelectedPair(const gchar* localFoundation, const gchar* remoteFoundation) {
    const QString local = QString::fromUtf8(localFoundation ? localFoundation : "");
    const QString remote = QString::fromUtf8(remoteFoundation ? remoteFoundation : "");
    RtcIceCandidate localCandidate;
    RtcIceCandidate remoteCandidate;
    {
        const std::scoped_lock guard(lock_);
        const auto foundLocal = localCandidates_.find(local);
        // A pair on a candidate nobody signalled was learnt from a check: peer-reflexive.
        localCandidate =
            foundLocal != localCandidates_.end()
                ? foundLocal->second
                : RtcIceCandidate{QStringLiteral("candidate:%1 1 udp 0 0.0.0.0 9 typ prflx").arg(local), 0,
                                  std::nullopt};
        const auto foundRemote = remoteCandidates_.find(remote);
        remoteCandidate =
            foundRemote != remoteCandidates_.end()
                ? foundRemote->second
                : RtcIceCandidate{QStringLiteral("candidate:%1 1 udp 0 0.0.0.0 9 typ prflx").arg(remote), 0,
                                  std::nullopt};
    }
    {
        const std::scoped_lock guard(lock_);
        // Kept for addPathStatistics, which describes the most recently selected pair.
        selectedPair_ = std::make_pair(localCandidate, remoteCandidate);
    }
    if (auto target = delegate()) {
        target->didChangeSelectedCandidatePair(localCandidate, remoteCandidate, 0,
                                               QStringLiteral("selected"));
    }
}

// The encoder's pad "sink_<stream>" is requested when webrtcbin links a channel, before
// anything is sent on it.
void GStreamerPeerConnection::onSctpStreamPad(GstPad* pad) {
    gchar* name = gst_pad_get_name(pad);
    unsigned int stream = 0;
    // "sink_3" gives stream 3, while a pad named otherwise is ignored. The name is a copy and is
    // freed on either path.
    const bool named = name && std::sscanf(name, "sink_%u", &stream) == 1;
    g_free(name);
    if (!named) {
        return;
    }
    std::shared_ptr<GStreamerDataChannel> waiting;
    {
        const std::scoped_lock guard(lock_);
        for (const auto& [gstChannel, channel] : preparedChannels_) {
            // A channel without a stream yet reports -1 and does not match. The search covers
            // peer-opened channels not yet announced; once one is announced, "on-data-channel" has
            // either found the watch in place or ended the holding itself.
            if (channel->streamId() == static_cast<int>(stream) && channel->awaitsAcknowledgementWatch()) {
                waiting = channel;
                break;
            }
        }
    }
    if (waiting) {
        // Called after the lock is released; the shared pointer keeps the channel alive even if it
        // leaves the map meanwhile.
        waiting->watchAcknowledgement(pad);
    }
}

void GStreamerPeerConnection::close() {
    std::vector<std::pair<gpointer, gulong>> handlers;
    {
        const std::scoped_lock guard(lock_);
        // The destructor and a failed make both come through here, so a second call has to do
        // nothing. Requests test isClosed first because webrtc_ keeps its old value after the
        // pipeline has been released.
        if (closed_) {
            return;
        }
        closed_ = true;
        // Dropped before anything is stopped, so the states that shutting down causes are not
        // reported.
        delegate_.reset();
        // Taken out under the lock and disconnected outside it, so that each handler is
        // disconnected once and signal code does not run while lock_ is held.
        handlers.swap(handlers_);
    }
    for (const auto& [instance, id] : handlers) {
        g_signal_handler_disconnect(instance, id);
    }
    // A pipeline is stopped away from its own streaming threads, which may be the caller's.
    gstreamer::post([pipeline = pipeline_, webrtc = webrtc_, agent = niceAgent_] {
        if (pipeline) {
            // GStreamer requires an element to be in the NULL state before its last reference
            // goes.
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        } else if (webrtc) {
            // Reached when no pipeline was made. Otherwise the pipeline owns webrtcbin and
            // releases it, and a second release would be one too many.
            gst_object_unref(webrtc);
        }
        if (agent) {
            g_object_unref(agent);
        }
    });
}

void GStreamerPeerConnection::setDelegate(std::weak_ptr<RtcPeerConnectionDelegate> delegate) {
    const std::scoped_lock guard(lock_);
    // After close the delegate stays empty for good.
    if (!closed_) {
        delegate_ = std::move(delegate);
    }
}

}  // namespace brimvale
