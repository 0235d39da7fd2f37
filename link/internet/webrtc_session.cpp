/*
 * Drives a peer connection from creation to shutdown, exchanging SDP and ICE candidates with the
 * other side as JSON through sendSignal and handleRemoteSignal. The session is built first and
 * start() then sets the timers running; the offering side also opens the main channel and makes
 * its offer there, while the other side answers once a remote offer is applied. Completions hop to
 * the main thread with a weak pointer and look at the session again before acting on it. Failures
 * that end the session go through close(), which works once and shuts the pipes before the
 * connection.
 */
#include "link/internet/webrtc_session.h"

#include "foundation/diagnostics/diagnosable_error.h"
#include "link/internet/peer_connection_events.h"
#include "platform/dispatch/main_thread.h"

#include <QNetworkInterface>

#include <atomic>
#include <limits>
#include <stdexcept>

namespace brimvale {

Q_LOGGING_CATEGORY(lcInternetIce, "brimvale.InternetICE")

namespace {

// Field name that recordEvent() sets on each event, replacing a value the caller put under the
// same name.
const QString kRole = QStringLiteral("role");

QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An unset timeout is written as "sdk-default", so the log can tell it from a number: 60000 gives
// "60000".
QString timeoutText(const std::optional<int>& milliseconds) {
    return milliseconds ? QString::number(*milliseconds) : QStringLiteral("sdk-default");
}

// A failure of the WebRTC layer as the diagnostics read errors.
class RtcFailure final : public std::runtime_error, public DiagnosableError {
public:
    // The message goes to runtime_error and the code is kept apart, so errorFields() can hand an
    // RtcError to diagnostics that expect a DiagnosableError.
    explicit RtcFailure(const RtcError& error)
        : std::runtime_error(error.message.toStdString()), code_(error.code) {}
    QString errorDomain() const override { return QString::fromLatin1(kPeerConnectionDomain); }
    std::int64_t errorCode() const override { return code_; }

private:
    std::int64_t code_;
};

// Reads an optional string from JSON that came from outside. A non-object, a missing key and a
// value of another type, null included, all give nullopt, so callers need one check and no
// exception handling.
std::optional<QString> stringMember(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

}  // namespace

// Construction takes two steps because create() uses weak_from_this(), which yields an empty
// pointer until a shared_ptr owns the session. The Private tag keeps the constructor public for
// make_shared while steering callers here.
std::shared_ptr<WebRTCSession> WebRTCSession::make(const Configuration& configuration,
                                                   ConnectionDiagnostics& diagnostics, Options options) {
    if (!options.factory) {
        options.factory = RtcPeerConnectionFactory::system();
    }
    auto session = std::make_shared<WebRTCSession>(Private{}, configuration, diagnostics, std::move(options));
    session->create(configuration.iceServers);
    return session;
}

// The returned function keeps a bare pointer to the recorder and its own copy of the options,
// which it copies again for each session. With no factory in the options, make() asks for the
// system one on every call.
InternetPeerSessionFactory WebRTCSession::factory(ConnectionDiagnostics& diagnostics, Options options) {
    return [diagnostics = &diagnostics, options = std::move(options)](
               const Configuration& configuration) -> std::shared_ptr<InternetPeerSession> {
        return make(configuration, *diagnostics, options);
    };
}

std::function<bool()> WebRTCSession::addressCheck(Options options) {
    // Whether addresses were given is settled once, here; the interfaces are walked anew on each
    // call.
    return [given = !options.localAddresses.isEmpty()] {
        if (given) {
            return true;
        }
        for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
            const auto flags = interface.flags();
            // An interface can be up without running, for example with its cable unplugged, so
            // both flags are required.
            if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
                flags.testFlag(QNetworkInterface::IsLoopBack)) {
                continue;
            }
            for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
                if (!entry.ip().isNull() && !entry.ip().isLoopback()) {
                    return true;
                }
            }
        }
        return false;
    };
}

// The session id is lower-cased for the events and the statistics alike, so both are filed under
// the same id whatever case the service used.
WebRTCSession::WebRTCSession(Private, const Configuration& configuration, ConnectionDiagnostics& diagnostics,
                             Options options)
    : diagnostics_(&diagnostics),
      options_(std::move(options)),
      offerer_(configuration.offerer),
      allowRelay_(configuration.allowRelay),
      diagnosticID_(configuration.sessionId.toLower()),
      statistics_(diagnostics, configuration.sessionId.toLower(),
                  configuration.offerer ? QStringLiteral("controller") : QStringLiteral("host")) {}

WebRTCSession::~WebRTCSession() {
    // close() moves pc_ out, so this branch runs for a session dropped without being closed. The
    // delegate goes first, so that closing sends no reports to an object being destroyed.
    if (pc_) {
        pc_->setDelegate({});
        pc_->close();
    }
}

// Captures a strong pointer, so the session lives until fn has run. The completions in this code
// capture weak ones instead and do nothing once the session is gone.
void WebRTCSession::onMain(std::function<void(WebRTCSession&)> fn) {
    runOnMain([self = shared_from_this(), fn = std::move(fn)] { fn(*self); });
}

// Builds the connection and hooks the main pipe, but starts no negotiation. A failed creation
// leaves pc_ null, which start() turns into a close with a message, when the owner has had the
// chance to set its callbacks.
void WebRTCSession::create(const nlohmann::json& iceServers) {
    RtcConfiguration configuration;
    configuration.iceServers = makeIceServers(iceServers, allowRelay_);
    configuration.continualGatheringPolicy = RtcContinualGatheringPolicy::gatherContinually;
    configuration.localAddresses = options_.localAddresses;
    // Keep the library's own timeout before the longer connecting value overwrites it;
    // mainChannelOpened() puts it back.
    connectedIceInactiveTimeout_ = configuration.iceInactiveTimeout;
    configuration.iceInactiveTimeout = kIceInactiveTimeoutWhileConnecting;
    pc_ = options_.factory->peerConnection(configuration, {}, weak_from_this());

    recordEvent(QStringLiteral("rtc.created"), {{QStringLiteral("allowRelay"), flag(allowRelay_)},
                                                {QStringLiteral("iceInactiveTimeoutMilliseconds"),
                                                 timeoutText(configuration.iceInactiveTimeout)}});
    // Prefer the servers the connection reports over those requested, so the log shows what is in
    // effect.
    recordIceServers(pc_ ? pc_->configuration().iceServers : configuration.iceServers);
    // The interfaces are listed just when a recording would receive them.
    if (diagnostics_ && diagnostics_->isRecording()) {
        for (auto fields :
             ConnectionDiagnostics::interfaceInventory(diagnosticID_, diagnostics_->redactionKey())) {
            recordEvent(QStringLiteral("network.interface"), std::move(fields));
        }
    }
    // Hooked before start() attaches a channel, so no state change or opening of the pipe is
    // missed.
    hookMainPipe();
}

// The session owns the pipe and the pipe stores these callbacks, so they hold the session weakly;
// a strong pointer would form a cycle that keeps both alive.
void WebRTCSession::hookMainPipe() {
    const std::weak_ptr<WebRTCSession> weak = weak_from_this();
    pipe_->setOnState([weak](int state) {
        runOnMain([weak, state] {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            static const char* const names[] = {"connecting", "open", "closing", "closed"};
            // The state is used as an array index, so it is range-checked first: 2 gives
            // "closing", while -1 or 4 gives "unknown".
            const QString name =
                state >= 0 && state <= 3 ? QString::fromLatin1(names[state]) : QStringLiteral("unknown");
            self->recordEvent(QStringLiteral("rtc.data_channel_state"), {{QStringLiteral("state"), name}});
        });
    });
    // Closing the main pipe from this side ends the whole session, with no reason and so without
    // an error.
    pipe_->setOnLocalClose([weak] {
        runOnMain([weak] {
            if (auto self = weak.lock()) {
                self->close(std::nullopt);
            }
        });
    });
    // closed_ is tested on the main thread, since the session may have closed between the opening
    // and this call; a late opening must not mark it established.
    pipe_->setOnOpened([weak] {
        runOnMain([weak] {
            auto self = weak.lock();
            if (self && !self->closed_) {
                self->mainChannelOpened();
            }
        });
    });
}

// Turns the service's JSON into servers, skipping bad entries instead of failing. With relay off,
// an entry listing "stun:a" and "turn:b" keeps just "stun:a", and one listing only "turn:b"
// disappears. The prefixes are matched case-sensitively.
std::vector<RtcIceServer> WebRTCSession::makeIceServers(const nlohmann::json& entries, bool relay) const {
    std::vector<RtcIceServer> servers;
    if (!entries.is_array()) {
        return servers;
    }
    for (const auto& entry : entries) {
        if (!entry.is_object() || !entry.contains("urls") || !entry["urls"].is_array()) {
            continue;
        }
        RtcIceServer server;
        bool allStrings = true;
        for (const auto& url : entry["urls"]) {
            if (!url.is_string()) {
                // One URL that isn't a string discards the whole entry, including the URLs already
                // accepted from it.
                allStrings = false;
                break;
            }
            const QString text = QString::fromStdString(url.get<std::string>());
            if (text.startsWith(QLatin1String("stun:")) ||
                (relay &&
                 (text.startsWith(QLatin1String("turn:")) || text.startsWith(QLatin1String("turns:"))))) {
                server.urlStrings.append(text);
            }
        }
        if (!allStrings || server.urlStrings.isEmpty()) {
            continue;
        }
        // Both stay unset when absent, as is usual for STUN servers, which need no login.
        server.username = stringMember(entry, "username");
        server.credential = stringMember(entry, "credential");
        servers.push_back(server);
    }
    return servers;
}

void WebRTCSession::recordIceServers(const std::vector<RtcIceServer>& servers) {
    for (const auto& server : servers) {
        for (const QString& url : server.urlStrings) {
            recordEvent(QStringLiteral("rtc.ice_server"),
                        {{QStringLiteral("server"), ConnectionDiagnostics::serverDescription(url)}});
        }
    }
}

// Does nothing once the recorder is destroyed, as the QPointer is then null. The fields come by
// value, so adding the role leaves the caller's map unchanged.
void WebRTCSession::recordEvent(const QString& name, ConnectionDiagnostics::Fields fields) {
    if (!diagnostics_) {
        return;
    }
    fields[kRole] = offerer_ ? QStringLiteral("controller") : QStringLiteral("host");
    diagnostics_->record(name, diagnosticID_, fields);
}

// Without the recorder nothing is recorded, so any key will do.
RedactionKey WebRTCSession::redactionKey() const {
    return diagnostics_ ? diagnostics_->redactionKey() : RedactionKey::generate();
}

ConnectionDiagnostics::Fields WebRTCSession::candidateFields(const QString& line) const {
    return ConnectionDiagnostics::candidateFields(line, diagnosticID_, redactionKey());
}

// Without an error the result is empty, so a failure event can still be recorded when a completion
// brought neither an error nor a description.
ConnectionDiagnostics::Fields WebRTCSession::errorFields(const std::optional<RtcError>& error) const {
    if (!error) {
        return {};
    }
    return ConnectionDiagnostics::errorFields(RtcFailure(*error));
}

void WebRTCSession::start() {
    // close() needs no connection, so the owner still hears of the failure through onClosed.
    if (!pc_) {
        close(QStringLiteral("Could not initialize the internet connection."));
        return;
    }
    recordEvent(QStringLiteral("rtc.begin"), {{QStringLiteral("timeoutSeconds"), QStringLiteral("60.0")}});

    const std::weak_ptr<WebRTCSession> weak = weak_from_this();
    statisticsTimer_ = std::make_unique<QTimer>();
    statisticsTimer_->setInterval(options_.statisticsPeriod);
    QObject::connect(statisticsTimer_.get(), &QTimer::timeout, [weak] {
        auto self = weak.lock();
        if (self && !self->closed_) {
            self->statistics_.request(self->pc_.get(), QStringLiteral("periodic"));
        }
    });
    statisticsTimer_->start();
    // Runs on both sides, so an answering session whose offer never arrives also ends at the
    // deadline.
    deadline_ = std::make_unique<QTimer>();
    deadline_->setSingleShot(true);
    deadline_->setInterval(options_.connectDeadline);
    QObject::connect(deadline_.get(), &QTimer::timeout, [weak] {
        if (auto self = weak.lock()) {
            self->deadlinePassed();
        }
    });
    deadline_->start();

    // The answering side stops here; handleRemoteSignal() makes its description after the offer
    // has been applied.
    if (!offerer_) {
        return;
    }
    // The channel must exist before the offer is made: an offer describes what the connection
    // holds, and without a channel it would have no data section to negotiate.
    auto channel = pc_->dataChannel(QString::fromLatin1(kMainLabel), {});
    if (!channel) {
        close(QStringLiteral("Could not open the remote connection."));
        return;
    }
    pipe_->attach(channel);
    makeDescription(true, false);
}

// A timeout that comes after the channel opened or the session closed changes nothing. Otherwise
// the message is chosen from what gathering found.
void WebRTCSession::deadlinePassed() {
    if (established_ || closed_) {
        return;
    }
    qCCritical(lcInternetIce).noquote() << "Peer connection timed out;" << candidateSummary();
    recordEvent(QStringLiteral("rtc.timeout"), {{QStringLiteral("candidates"), candidateSummary()}});
    close(connectFailureMessage());
}

// Runs a chain of asynchronous steps: create the description, apply it locally, send it, then
// release the held candidates. The first offer, the answer and the ICE restart all come through
// here; a failed creation or local application closes the session.
void WebRTCSession::makeDescription(bool offer, bool iceRestart) {
    // Lowered for restarts too, since a new description is then due. It rises again after the
    // description has been handed to sendSignal.
    descriptionSent_ = false;
    const QString kind = offer ? QStringLiteral("offer") : QStringLiteral("answer");
    recordEvent(QStringLiteral("rtc.description_create"),
                {{QStringLiteral("kind"), kind}, {QStringLiteral("restart"), flag(iceRestart)}});
    RtcMediaConstraints constraints;
    // A restart makes the new offer carry fresh ICE credentials, so both sides gather and check
    // candidates again while the connection stays in place.
    if (iceRestart) {
        constraints.mandatory[QStringLiteral("IceRestart")] = QStringLiteral("true");
    }
    const std::weak_ptr<WebRTCSession> weak = weak_from_this();
    auto made = [weak, kind](std::optional<RtcSessionDescription> description,
                             std::optional<RtcError> error) {
        runOnMain([weak, kind, description, error] {
            auto self = weak.lock();
            // close() may have run while the description was being made, and it takes pc_ away.
            if (!self || self->closed_ || !self->pc_) {
                return;
            }
            if (error || !description) {
                self->recordEvent(QStringLiteral("rtc.description_create_failed"), self->errorFields(error));
                self->close(QStringLiteral("Could not establish the remote connection."));
                return;
            }
            self->pc_->setLocalDescription(
                *description, [weak, kind, description](std::optional<RtcError> failure) {
                    runOnMain([weak, kind, description, failure] {
                        auto session = weak.lock();
                        if (!session || session->closed_) {
                            return;
                        }
                        if (failure) {
                            session->recordEvent(QStringLiteral("rtc.local_description_failed"),
                                                 session->errorFields(failure));
                            session->close(QStringLiteral("Could not establish the remote connection."));
                            return;
                        }
                        // The event carries a redaction tag of the SDP in place of its text, which
                        // contains addresses and credentials.
                        session->recordEvent(
                            QStringLiteral("rtc.local_description_applied"),
                            {{QStringLiteral("kind"), kind},
                             {QStringLiteral("descriptionTag"),
                              ConnectionDiagnostics::redactionTag(description->sdp, session->diagnosticID_,
                                                                  session->redactionKey())}});
                        // The description goes out before any held candidate, because the peer
                        // can't use a candidate without the description it belongs to.
                        if (session->sendSignal) {
                            session->sendSignal(kind, {{"type", kind.toStdString()},
                                                       {"sdp", description->sdp.toStdString()}});
                        }
                        session->descriptionSent_ = true;
                        std::vector<RtcIceCandidate> held;
                        // Swapped into a local list, so the member is already empty while
                        // sendSignal, which is the owner's code, runs for each candidate.
                        held.swap(session->localCandidates_);
                        for (const auto& candidate : held) {
                            session->sendLocalCandidate(candidate);
                        }
                    });
                });
        });
    };
    if (offer) {
        pc_->offer(constraints, made);
    } else {
        pc_->answer(constraints, made);
    }
}

// Uses the same keys that handleRemoteSignal() reads. A missing sdpMid is sent as JSON null, which
// stringMember() turns back into an unset value.
void WebRTCSession::sendLocalCandidate(const RtcIceCandidate& candidate) {
    if (!sendSignal) {
        return;
    }
    sendSignal(
        QStringLiteral("candidate"),
        {{"candidate", candidate.sdp.toStdString()},
         {"sdpMLineIndex", candidate.sdpMLineIndex},
         {"sdpMid", candidate.sdpMid ? nlohmann::json(candidate.sdpMid->toStdString()) : nlohmann::json()}});
}

// Any kind other than "candidate" is taken as a description. It closes the session if it has no
// SDP string or doesn't fit the role: an offer reaching the offerer, an answer reaching the
// answerer, or an unknown kind. A malformed candidate is merely recorded and dropped.
void WebRTCSession::handleRemoteSignal(const QString& kind, const nlohmann::json& payload) {
    if (closed_) {
        return;
    }
    if (kind != QLatin1String("candidate")) {
        const auto sdp = stringMember(payload, "sdp");
        const bool wanted =
            (kind == QLatin1String("offer") && !offerer_) || (kind == QLatin1String("answer") && offerer_);
        if (!sdp || !wanted) {
            close(QStringLiteral("The connection response was invalid. Please reconnect."));
            return;
        }
        // Lowered for each new description, so candidates arriving while it is being applied are
        // buffered, not tied to the previous one.
        remoteSet_ = false;
        const RedactionKey key = redactionKey();
        recordEvent(QStringLiteral("rtc.remote_description_received"),
                    {{QStringLiteral("kind"), kind},
                     {QStringLiteral("descriptionTag"),
                      ConnectionDiagnostics::redactionTag(*sdp, diagnosticID_, key)}});
        // Null here means the connection was never created; start() reports that.
        if (!pc_) {
            return;
        }
        const RtcSessionDescription description{
            kind == QLatin1String("offer") ? RtcSdpType::offer : RtcSdpType::answer, *sdp};
        const std::weak_ptr<WebRTCSession> weak = weak_from_this();
        pc_->setRemoteDescription(description, [weak, kind](std::optional<RtcError> error) {
            runOnMain([weak, kind, error] {
                auto self = weak.lock();
                if (!self || self->closed_) {
                    return;
                }
                if (error) {
                    self->recordEvent(QStringLiteral("rtc.remote_description_failed"),
                                      self->errorFields(error));
                    self->close(QStringLiteral("Could not verify the peer connection response."));
                    return;
                }
                // Raised before the buffer is emptied, so later candidates go straight to the
                // connection. Those held are applied in the order they arrived.
                self->remoteSet_ = true;
                self->recordEvent(
                    QStringLiteral("rtc.remote_description_applied"),
                    {{QStringLiteral("kind"), kind},
                     {QStringLiteral("bufferedCandidates"), QString::number(self->candidates_.size())}});
                std::vector<RtcIceCandidate> held;
                held.swap(self->candidates_);
                for (const auto& candidate : held) {
                    self->applyRemoteCandidate(candidate);
                }
                // An offer that restarts ICE needs no flag on the answer, since the restart is
                // carried by the offer's new credentials.
                if (kind == QLatin1String("offer")) {
                    self->makeDescription(false, false);
                }
            });
        });
        return;
    }

    const auto line = stringMember(payload, "candidate");
    // A missing index becomes JSON null, which fails the integer test below and is treated like
    // any other invalid index.
    const auto index = payload.is_object() && payload.contains("sdpMLineIndex") ? payload["sdpMLineIndex"]
                                                                                : nlohmann::json();
    // Checked at full width before narrowing to int: 4294967296 would otherwise become 0 and name
    // the wrong media line. Unsigned values are compared as unsigned, because 18446744073709551615
    // read as a signed number would be -1 and pass.
    const bool indexFits = index.is_number_integer() &&
                           (index.is_number_unsigned()
                                ? index.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                : index.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                      index.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
    if (!line || !indexFits) {
        recordEvent(QStringLiteral("rtc.remote_candidate_invalid"));
        return;
    }
    const RtcIceCandidate candidate{*line, static_cast<int>(index.get<std::int64_t>()),
                                    stringMember(payload, "sdpMid")};
    const QString type = peer_connection_events::candidateType(candidate.sdp);
    // Counted on arrival, so the summary includes candidates that are later rejected or don't fit
    // in the buffer.
    ++remoteCandidateCounts_[type];
    qCInfo(lcInternetIce).noquote() << "Remote candidate: type=" + type;
    recordEvent(QStringLiteral("rtc.remote_candidate_received"), candidateFields(candidate.sdp));
    if (remoteSet_) {
        // Bounds what a peer can make this side store before its description is applied. With 128
        // held, the next one is recorded and dropped, and the earlier ones stay.
        applyRemoteCandidate(candidate);
    } else if (candidates_.size() >= kHeldCandidateLimit) {
        recordEvent(QStringLiteral("rtc.remote_candidate_buffer_full"));
    } else {
        candidates_.push_back(candidate);
        recordEvent(QStringLiteral("rtc.remote_candidate_buffered"),
                    {{QStringLiteral("count"), QString::number(candidates_.size())}});
    }
}

void WebRTCSession::applyRemoteCandidate(const RtcIceCandidate& candidate) {
    if (!pc_) {
        return;
    }
    // Worked out now and captured by value, since the completion may run after the caller's
    // candidate is gone.
    const auto fields = candidateFields(candidate.sdp);
    const std::weak_ptr<WebRTCSession> weak = weak_from_this();
    pc_->addIceCandidate(candidate, [weak, fields](std::optional<RtcError> error) {
        runOnMain([weak, fields, error] {
            if (auto self = weak.lock()) {
                self->remoteCandidateAdded(error, fields);
            }
        });
    });
}

// A rejected candidate doesn't close the session, as another one may still connect.
void WebRTCSession::remoteCandidateAdded(const std::optional<RtcError>& error,
                                         const ConnectionDiagnostics::Fields& fields) {
    if (!error) {
        recordEvent(QStringLiteral("rtc.remote_candidate_applied"), fields);
        return;
    }
    qCCritical(lcInternetIce) << "Remote ICE candidate rejected: code=" << error->code;
    auto merged = fields;
    // The error's fields win over candidate fields of the same name.
    for (const auto& [key, value] : errorFields(error)) {
        merged[key] = value;
    }
    recordEvent(QStringLiteral("rtc.remote_candidate_rejected"), merged);
}

// Replaces the servers of a live connection, for example when relay credentials are renewed. A
// refused configuration closes the session.
void WebRTCSession::updateIceServers(const nlohmann::json& iceServers) {
    if (closed_ || !pc_) {
        return;
    }
    // Starts from the current configuration, so the inactivity timeout in force and the other
    // settings survive the change.
    RtcConfiguration configuration = pc_->configuration();
    configuration.iceServers = makeIceServers(iceServers, allowRelay_);
    if (!pc_->setConfiguration(configuration)) {
        close(QStringLiteral("Could not update the connection. Please reconnect."));
        return;
    }
    recordEvent(QStringLiteral("rtc.ice_servers_updated"));
    recordIceServers(pc_->configuration().iceServers);
    // Only the offerer restarts ICE, so the two sides don't send crossing offers; the other side
    // takes part by answering.
    if (offerer_) {
        makeDescription(true, true);
    }
}

// The session counts as established when the main channel opens, not when ICE connects. From here
// the deadline no longer applies, and the longer inactivity timeout used for connecting gives way
// to the saved one.
void WebRTCSession::mainChannelOpened() {
    established_ = true;
    if (deadline_) {
        deadline_->stop();
    }
    bool restored = false;
    std::optional<int> timeout;
    if (pc_) {
        RtcConfiguration configuration = pc_->configuration();
        configuration.iceInactiveTimeout = connectedIceInactiveTimeout_;
        restored = pc_->setConfiguration(configuration);
        // Read back from the connection, so the event shows the timeout in force even when the
        // change was refused. A refusal is recorded as restored=false and doesn't end the session.
        timeout = pc_->configuration().iceInactiveTimeout;
    }
    recordEvent(QStringLiteral("rtc.connected_timeout_policy"),
                {{QStringLiteral("restored"), flag(restored)},
                 {QStringLiteral("iceInactiveTimeoutMilliseconds"), timeoutText(timeout)}});
    qCInfo(lcInternetIce).noquote() << "Peer data channel open;" << candidateSummary();
    recordEvent(QStringLiteral("rtc.data_channel_open"));
    statistics_.request(pc_.get(), QStringLiteral("data_channel_open"));
}

// Returns null when the session is closed, has no connection or can't create the channel.
// Otherwise the pipe is shared between the caller and audioPipes_, which lets close() end it with
// the rest.
std::shared_ptr<TolmByteTransport> WebRTCSession::openAudioPipe() {
    if (closed_ || !pc_) {
        return nullptr;
    }
    auto channel = pc_->dataChannel(QString::fromLatin1(kAudioLabel), {});
    if (!channel) {
        return nullptr;
    }
    auto audioPipe = RTCDataPipe::make();
    audioPipe->attach(channel);
    addAudioPipe(audioPipe);
    return audioPipe;
}

void WebRTCSession::addAudioPipe(const std::shared_ptr<RTCDataPipe>& audioPipe) {
    audioPipes_.push_back(audioPipe);
    const std::weak_ptr<WebRTCSession> weakSession = weak_from_this();
    // Weak, because the pipe stores this callback and would otherwise keep itself alive.
    const std::weak_ptr<RTCDataPipe> weakPipe = audioPipe;
    audioPipe->setOnLocalClose([weakSession, weakPipe] {
        runOnMain([weakSession, weakPipe] {
            auto self = weakSession.lock();
            auto closedPipe = weakPipe.lock();
            if (!self || !closedPipe) {
                return;
            }
            // Matches by pointer and does nothing if close() has already emptied the list.
            std::erase(self->audioPipes_, closedPipe);
        });
    });
}

// Lists the four types in a fixed order with zeros for those not seen, as in
// "local[host=2,srflx=1,prflx=0,relay=0]". A candidate of another type is counted in the map but
// not shown.
QString WebRTCSession::candidateSummary() const {
    const auto counts = [](const std::map<QString, int>& map) {
        QStringList parts;
        for (const char* type : {"host", "srflx", "prflx", "relay"}) {
            const auto found = map.find(QString::fromLatin1(type));
            parts.append(QStringLiteral("%1=%2")
                             .arg(QString::fromLatin1(type))
                             .arg(found == map.end() ? 0 : found->second));
        }
        return parts.join(QLatin1Char(','));
    };
    return QStringLiteral("local[%1] remote[%2] gatheringErrors=%3")
        .arg(counts(localCandidateCounts_), counts(remoteCandidateCounts_))
        .arg(gatheringFailures_);
}

// Picks the likeliest cause, the most specific first. Two gathering errors with nothing but host
// candidates blame address discovery; the same errors with one srflx candidate fall through to the
// relay test, so the text then depends on allowRelay_.
QString WebRTCSession::connectFailureMessage() const {
    const auto seen = [this](const char* type) {
        const auto found = localCandidateCounts_.find(QString::fromLatin1(type));
        return found != localCandidateCounts_.end() && found->second != 0;
    };
    if (gatheringFailures_ > 0 && !seen("srflx") && !seen("relay")) {
        return QStringLiteral(
            "Could not discover a public network address. Check your network, firewall, or VPN settings and "
            "try again.");
    }
    if (allowRelay_) {
        return QStringLiteral("Could not connect over this network. Check your connection and try again.");
    }
    return QStringLiteral(
        "This network may block direct connections. Try another network. Relay is unavailable.");
}

// The first call decides the reason and later ones return at once. No reason means an ordinary
// local close and is recorded as hasError=false.
void WebRTCSession::close(const std::optional<QString>& reason) {
    if (closed_) {
        return;
    }
    // Set before anything else, so calls that come back in from the callbacks below find the
    // session closed.
    closed_ = true;
    if (deadline_) {
        // Stopped but not destroyed: deadlinePassed() calls close() from within this timer's own
        // signal, and deleting the sender there would pull it away during the emission.
        deadline_->stop();
    }
    statisticsTimer_.reset();
    recordEvent(QStringLiteral("rtc.closed"), {{QStringLiteral("established"), flag(established_)},
                                               {QStringLiteral("hasError"), flag(reason.has_value())},
                                               {QStringLiteral("candidates"), candidateSummary()}});
    // Must come before pc_ is moved out below, while there is still a connection to ask.
    statistics_.request(pc_.get(), QStringLiteral("closing"));
    qCInfo(lcInternetIce).noquote() << QStringLiteral("Peer session closed; established=%1 reason=%2; %3")
                                           .arg(established_ ? 1 : 0)
                                           .arg(reason.value_or(QStringLiteral("local close")),
                                                candidateSummary());
    // The connection closes its channels, which a pipe would read as an interruption; so it is
    // closed only once every pipe has ended with the session's own reason.
    std::shared_ptr<RtcPeerConnection> connection = std::move(pc_);
    if (connection) {
        connection->setDelegate({});
    }
    // One count for the main pipe and one for each audio pipe, so two audio pipes give 3. It is
    // atomic because the pipes may finish on different threads; whichever brings it to 0 closes
    // the connection, which the lambda keeps alive until then.
    auto remaining = std::make_shared<std::atomic<std::size_t>>(1 + audioPipes_.size());
    const auto pipeEnded = [connection, remaining] {
        if (--*remaining == 0 && connection) {
            connection->close();
        }
    };
    // The session is closing the pipe itself, so the handler that would call close() again is
    // removed first.
    pipe_->setOnLocalClose({});
    pipe_->close(reason, pipeEnded);
    for (const auto& audioPipe : audioPipes_) {
        audioPipe->close(reason, pipeEnded);
    }
    audioPipes_.clear();
    // Taken out of the member before the call, so it runs at most once. It comes last, when the
    // session is already in its final state, and no member is touched after it.
    if (auto closedCallback = std::exchange(onClosed, nullptr)) {
        closedCallback();
    }
}

}  // namespace brimvale
