// The service's life: switching on and off, the socket with its deadline, receive path and
// back-off, and the journal of ended sessions.
#include "link/internet/internet_service.h"

#include "account/api/account_api_error.h"
#include "account/identity/device_identity.h"
#include "account/session/account_session.h"
#include "core/json.h"
#include "core/launch.h"
#include "core/user_defaults.h"
#include "link/internet/signaling_web_socket.h"
#include "link/wire/tolm_error.h"

#include <QUrl>

#include <algorithm>

namespace brimvale {

// Keeps one signalling socket going while the service is enabled and passes its messages, one
// after another, to the handlers. enable() loads the device key, checks it against the account and
// picks the journal before openSocket() runs. Socket callbacks and the handshake deadline carry
// the generation number of their socket and do nothing once that number is out of date. A lost
// socket goes through handleSocketLoss(), which leaves the peer sessions running and schedules the
// next openSocket(); disable() ends the sessions as well.
Q_LOGGING_CATEGORY(lcInternetService, "brimvale.InternetService")

namespace {

// Runs until online_ becomes true, so a socket that connects but never gets that far is dropped
// too.
constexpr double kHandshakeDeadlineSeconds = 60;
// Caps the exponent of the reconnection delay: 1 << 5 gives 32 seconds as the longest wait.
constexpr int kMaximumAttempt = 5;
constexpr char kInvalidResponse[] = "The coordination service returned an invalid response.";

QString describe(const std::exception& error) {
    if (const auto* known = dynamic_cast<const Error*>(&error)) {
        return known->message();
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

InternetService::Dependencies InternetService::standardDependencies(
    AccountSession& account, InternetPeerSessionFactory makePeerSession,
    std::function<bool()> hasAddressToOffer) {
    Dependencies d;
    d.hasAddressToOffer = std::move(hasAddressToOffer);
    d.account = &account;
    d.keyStorage = DeviceIdentity::defaultStore();
    d.defaults = &UserDefaults::standard();
    d.diagnostics = &ConnectionDiagnostics::shared();
    d.clock = DiagnosticsClock::system();
    d.makeSocket = SignalingWebSocket::factory();
    d.makePeerSession = std::move(makePeerSession);
    d.baseAddress = account.environment().originText();
    // The local deployment is a stand-in on loopback: no session of it may reach outside.
    if (account.environment().name != QStringLiteral("local")) {
        d.builtInStunServers = d.defaults->stringListValue(
            QString::fromLatin1(internet_pair::kStunServersKey), internet_pair::defaultStunServers());
    }
    return d;
}

// serverAddress_ reads d_, not the parameter, which has been moved from by then; this relies on d_
// being declared before it in the class.
InternetService::InternetService(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      d_(std::move(dependencies)),
      status_(QString::fromUtf8(kOffStatus)),
      serverAddress_(d_.baseAddress) {
    if (!d_.clock) {
        d_.clock = DiagnosticsClock::system();
    }
    if (d_.account) {
        const QPointer<InternetService> self(this);
        // Only signing out is acted on. After a new sign-in the service stays off until enable()
        // is called.
        connect(d_.account.data(), &AccountSession::isSignedInChanged, this, [self](bool signedIn) {
            if (self && !signedIn) {
                self->disable();
            }
        });
        // The signal reports later changes only, so an account that is already signed out has to
        // be handled here.
        if (!d_.account->isSignedIn()) {
            disable();
        }
    }
}

// Unlike disable(), this neither journals the sessions nor sends "disconnect" for them; it only
// closes the peer connections.
InternetService::~InternetService() {
    // The peer sessions must not call back into a service that is going.
    for (auto& [id, candidate] : candidates_) {
        candidate.rtc->onClosed = nullptr;
        candidate.rtc->close(std::nullopt);
    }
    if (rtc_) {
        rtc_->onClosed = nullptr;
        rtc_->close(std::nullopt);
    }
}

// key_ is empty until enable() has loaded it, so the identifier and the journal key built from it
// mean something only after that.
QString InternetService::deviceIdentifier() const {
    return key_ ? internet_pair::sha256Hex(key_->publicKey().raw()) : QString();
}

// Taken from the configured base address rather than serverAddress_, so it stays the same when
// enable() is given another address.
QString InternetService::baseHost() const {
    return QUrl(d_.baseAddress).host().toLower();
}

QStringList InternetService::candidateSessionIds() const {
    QStringList ids;
    for (const auto& [id, candidate] : candidates_) {
        ids.append(id);
    }
    return ids;
}

// The checks that can throw come before the switch-over: when one fails, the error text is set
// while enabled_ and a running socket stay as they were.
void InternetService::enable(const QString& address) {
    if (!d_.account || !d_.account->isSignedIn()) {
        setError(QStringLiteral("Sign in to Brimvale first."));
        return;
    }
    QUrl url;
    try {
        std::optional<Ed25519::PrivateKey> key = DeviceIdentity::load(*d_.keyStorage);
        if (!key) {
            throw AccountAPIError(QStringLiteral("storage_unavailable"));
        }
        // Must be set before the next steps, since deviceIdentifier() and journalKey() both hash
        // this key.
        key_ = std::move(key);
        const std::optional<QString>& accountDevice = d_.account->localDeviceID();
        // The account must know this device by the very key just loaded; a missing or different
        // identifier stops the switch-on.
        if (!accountDevice || *accountDevice != deviceIdentifier()) {
            throw AccountAPIError(QStringLiteral("peer_mismatch"));
        }
        const QString journal = journalKey();
        // The journal is read again only when its key changes, for instance for another user.
        // Enabling again under the same key keeps the list in memory. Of repeated identifiers the
        // first, and so the oldest, position is kept.
        if (endJournalKey_ != journal) {
            endJournalKey_ = journal;
            endedSessions_.clear();
            for (const QString& id : d_.defaults->stringListValue(journal)) {
                if (std::find(endedSessions_.begin(), endedSessions_.end(), id) == endedSessions_.end()) {
                    endedSessions_.push_back(id);
                }
            }
            // Drops the oldest first: with a limit of 3 and five stored identifiers the first two
            // go. The lower bound of 1 also keeps a negative limit from turning into a huge
            // unsigned number.
            while (endedSessions_.size() > static_cast<std::size_t>(std::max(d_.journalLimit, 1))) {
                endedSessions_.pop_front();
            }
        }
        url = internet_pair::signalingURL(address);
    } catch (const std::exception& failure) {
        record(QStringLiteral("signaling.enable_failed"), std::nullopt,
               ConnectionDiagnostics::errorFields(failure));
        setError(describe(failure));
        return;
    }
    const QString text = url.toString(QUrl::FullyEncoded);
    // With the same address but no socket, as during a reconnection wait, the call goes on and
    // opens one at once. The timer still pending then finds socket_ set and does nothing.
    if (enabled_ && socket_ && serverAddress_ == text) {
        return;
    }
    // A change of address is a full switch-off, so the sessions made through the old address end
    // too.
    if (enabled_ && serverAddress_ != text) {
        disable();
    }
    enabled_ = true;
    setError(std::nullopt);
    setServerAddress(text);
    openSocket();
}

void InternetService::disable() {
    record(QStringLiteral("signaling.disabled"), sessionId_);
    enabled_ = false;
    // Going offline before endAllSessions() means that no "disconnect" is sent for the candidates;
    // their identifiers are only journalled.
    setOnline(false);
    reconnectTask_.reset();
    watchdog_.reset();
    signalingDeadline_.reset();
    incoming_.clear();
    if (socket_) {
        // Raised before close(), while socket_ is still set, so that anything the closing socket
        // reports is already recognised as old.
        ++socketGeneration_;
        socket_->close();
        socket_.reset();
    }
    endAllSessions();
    setStatus(QString::fromUtf8(kOffStatus));
}

void InternetService::openSocket() {
    const QUrl url(serverAddress_);
    // These guards let timers and enable() call this freely: nothing happens when switched off,
    // when the address has no scheme or when a socket exists.
    if (!enabled_ || !url.isValid() || url.scheme().isEmpty() || socket_) {
        return;
    }
    record(QStringLiteral("signaling.open"), std::nullopt,
           {{QStringLiteral("endpoint"), ConnectionDiagnostics::serverDescription(serverAddress_)},
            {QStringLiteral("retry"), QString::number(attempt_)}});
    setStatus(QString::fromUtf8(kConnectingStatus));
    const quint64 generation = ++socketGeneration_;
    incoming_.clear();
    socket_ = d_.makeSocket();
    const QPointer<InternetService> self(this);
    socket_->onText = [self, generation](const QString& text) {
        if (self) {
            self->receiveText(generation, text);
        }
    };
    socket_->onFailure = [self, generation](const QString& reason) {
        if (self) {
            self->receiveFailure(generation, reason);
        }
    };
    // Opened only after both callbacks are in place, so a text or failure reported during open()
    // is not missed.
    socket_->open(url);
    signalingDeadline_ = d_.clock->schedule(kHandshakeDeadlineSeconds, [self, generation] {
        // The deadline may outlive its socket, for example when open() fails at once; the
        // generation check keeps it from closing a successor.
        if (!self || !self->socket_ || self->socketGeneration_ != generation || self->online_) {
            return;
        }
        self->record(QStringLiteral("signaling.handshake_timeout"), std::nullopt);
        self->handleSocketLoss();
    });
}

void InternetService::handleSocketLoss() {
    record(QStringLiteral("signaling.disconnected"), lossSession());
    signalingDeadline_.reset();
    setOnline(false);
    incoming_.clear();
    if (socket_) {
        ++socketGeneration_;
        socket_->close();
        socket_.reset();
    }
    setStatus(QString::fromUtf8(kUnavailableStatus));
    if (!enabled_) {
        return;
    }
    // Raised before the delay is computed: the first loss takes attempt_ from 0 to 1 and waits 1
    // << 1 = 2 seconds. From the fifth loss in a row the wait stays at 32.
    attempt_ = std::min(attempt_ + 1, kMaximumAttempt);
    const QPointer<InternetService> self(this);
    reconnectTask_ = d_.clock->schedule(static_cast<double>(1 << attempt_), [self] {
        if (self) {
            self->openSocket();
        }
    });
}

void InternetService::receiveText(quint64 generation, const QString& text) {
    if (!socket_ || socketGeneration_ != generation) {
        return;
    }
    incoming_.push_back(text);
    // A pump waiting inside a handler still counts as running and will find the new text itself; a
    // second one would break the order.
    if (!pumping_) {
        launch(pumpMessages(generation), [](std::exception_ptr) {});
    }
}

void InternetService::receiveFailure(quint64 generation, const QString& reason) {
    if (!socket_ || socketGeneration_ != generation) {
        return;
    }
    failReceive(generation, TolmError(reason));
}

void InternetService::failReceive(quint64 generation, const std::exception& error) {
    // Checked here as well because the pump calls this after a wait, when its socket may have been
    // replaced; an old failure must not take down the new socket.
    if (!socket_ || socketGeneration_ != generation) {
        return;
    }
    qCInfo(lcInternetService) << "signalling connection lost:" << error.what();
    record(QStringLiteral("signaling.receive_failed"), lossSession(),
           ConnectionDiagnostics::errorFields(error));
    handleSocketLoss();
}

// Messages are handled one at a time in arrival order: the next is not looked at before the
// handler of the previous one (which may wait for a ticket) has finished.
QCoro::Task<> InternetService::pumpMessages(quint64 generation) {
    // The service can be destroyed while a handler waits. This pointer lives in the coroutine's
    // own frame, so it can be tested afterwards without touching a member.
    const QPointer<InternetService> self(this);
    pumping_ = true;
    while (!incoming_.empty() && socket_ && socketGeneration_ == generation) {
        // Copied and removed before the wait, because a socket loss in the meantime clears the
        // queue.
        const QString text = incoming_.front();
        incoming_.pop_front();
        std::exception_ptr failure;
        try {
            nlohmann::json message = json::parse(text.toUtf8());
            if (!message.is_object()) {
                throw TolmError(QString::fromUtf8(kInvalidResponse));
            }
            co_await handleServerMessage(std::move(message), generation);
        } catch (...) {
            // Kept for later, since failReceive() may run only once the service is known to exist
            // still.
            failure = std::current_exception();
        }
        if (self.isNull()) {
            co_return;
        }
        // One unreadable message or failed handler costs the whole connection: failReceive() drops
        // the socket and reconnection follows.
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                failReceive(generation, error);
            } catch (...) {
                failReceive(generation, TolmError(QString::fromUtf8(kInvalidResponse)));
            }
            break;
        }
    }
    pumping_ = false;
    // A newer socket may have queued messages while an older one's handler was waiting.
    if (!incoming_.empty() && socket_) {
        // Uses the current generation, as the parameter names the socket this run began with.
        launch(pumpMessages(socketGeneration_), [](std::exception_ptr) {});
    }
}

void InternetService::send(const nlohmann::json& message) {
    std::optional<QString> session;
    if (message.contains("sessionId") && message["sessionId"].is_string()) {
        session = message["sessionId"].get<QString>();
    } else if (message.contains("remoteSessionId") && message["remoteSessionId"].is_string()) {
        session = message["remoteSessionId"].get<QString>();
    }
    const ConnectionDiagnostics::Fields fields = diagnosticFields(message);
    QByteArray text;
    try {
        text = json::dump(message);
    } catch (const std::exception&) {
        // A message that cannot be turned into text is treated like one without a socket: recorded
        // and dropped, not held for a later connection.
        text.clear();
    }
    if (!socket_ || text.isEmpty()) {
        record(QStringLiteral("signaling.send_unavailable"), session, fields);
        return;
    }
    record(QStringLiteral("signaling.send_queued"), session, fields);
    const quint64 generation = socketGeneration_;
    const QPointer<InternetService> self(this);
    socket_->send(QString::fromUtf8(text),
                  [self, generation, session, fields](const std::optional<QString>& error) {
                      if (!self) {
                          return;
                      }
                      if (!error) {
                          self->record(QStringLiteral("signaling.send_completed"), session, fields);
                          return;
                      }
                      ConnectionDiagnostics::Fields failed = fields;
                      failed.merge(ConnectionDiagnostics::errorFields(TolmError(*error)));
                      self->record(QStringLiteral("signaling.send_failed"), session, failed);
                      // The result can arrive after the socket was replaced; only a failure on the
                      // current one counts as a loss.
                      if (self->socket_ && self->socketGeneration_ == generation) {
                          self->handleSocketLoss();
                      }
                  });
}

void InternetService::endAllSessions() {
    iceRefresh_.reset();
    watchdog_.reset();
    requestedPermit_.reset();
    // The callbacks are dropped without being called, so the side that asked for a connection must
    // not wait for an answer after this.
    onConnected_ = nullptr;
    onConnectionError_ = nullptr;
    onConnectionBusy_ = nullptr;
    replacingSessionID_.reset();
    std::map<QString, Candidate> candidates;
    // Emptied before the loop, since close() can call back into the service and change candidates_
    // during the iteration.
    candidates.swap(candidates_);
    for (auto& [id, candidate] : candidates) {
        // Journalled before anything is sent, so the identifier is kept even when offline or when
        // the message fails.
        addEnded(id);
        if (online_) {
            send({{"type", "disconnect"}, {"sessionId", id}});
        }
        candidate.rtc->close(std::nullopt);
    }
    const std::shared_ptr<InternetPeerSession> rtc = std::move(rtc_);
    rtc_.reset();
    if (sessionId_) {
        endSession(*sessionId_);
    }
    sessionId_.reset();
    sessionPair_.reset();
    setRoute(QString());
    // Closed after the fields are cleared, so its closing callback finds it no longer current.
    if (rtc) {
        rtc->close(std::nullopt);
    }
}

void InternetService::recordStatus() {
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    record(QStringLiteral("signaling.status"), sessionId_,
           {{QStringLiteral("enabled"), flag(enabled_)},
            {QStringLiteral("online"), flag(online_)},
            {QStringLiteral("relayEnabled"), flag(relayEnabled_)},
            {QStringLiteral("hasTransport"), flag(rtc_ != nullptr)},
            {QStringLiteral("endpoint"), ConnectionDiagnostics::serverDescription(serverAddress_)}});
}

void InternetService::addEnded(const QString& sessionId) {
    // A known identifier keeps its old place, so ending a session twice does not make it younger
    // in the journal.
    if (std::find(endedSessions_.begin(), endedSessions_.end(), sessionId) == endedSessions_.end()) {
        endedSessions_.push_back(sessionId);
        while (endedSessions_.size() > static_cast<std::size_t>(std::max(d_.journalLimit, 1))) {
            endedSessions_.pop_front();
        }
    }
    persistEndedSessions();
}

void InternetService::persistEndedSessions() {
    // Before enable() has chosen a journal key, the list lives in memory only.
    if (endJournalKey_ && d_.defaults != nullptr) {
        d_.defaults->setStringList(*endJournalKey_, endedSessions());
    }
}

// Keeps users, environments and devices apart. Environment "local", user "u1" and device "ab12"
// give "internet-ended-v3-local-u1-ab12"; without an account record the scope is empty and leaves
// two hyphens in a row.
QString InternetService::journalKey() const {
    QString scope;
    if (d_.account && d_.account->record()) {
        scope = d_.account->environment().name + QLatin1Char('-') + d_.account->record()->tokens.user.id;
    }
    return QString::fromLatin1(kJournalPrefix) + scope + QLatin1Char('-') + deviceIdentifier();
}

// Names the session a socket loss is recorded under: the current one, or else the one still being
// asked for.
std::optional<QString> InternetService::lossSession() const {
    if (sessionId_) {
        return sessionId_;
    }
    if (requestedPermit_) {
        return requestedPermit_->sessionId;
    }
    return std::nullopt;
}

std::optional<QString> InternetService::serverHost() const {
    const QUrl url(serverAddress_);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url.host();
}

void InternetService::record(const QString& name, const std::optional<QString>& session,
                             const ConnectionDiagnostics::Fields& fields) {
    if (d_.diagnostics != nullptr) {
        d_.diagnostics->record(name, session, fields);
    }
}

void InternetService::setOnline(bool value) {
    if (online_ != value) {
        // Stored before the signal, here and in the setters below, so a slot that calls the getter
        // sees the new value.
        online_ = value;
        Q_EMIT onlineChanged(value);
    }
}

void InternetService::setStatus(const QString& value) {
    if (status_ != value) {
        status_ = value;
        Q_EMIT statusChanged(value);
    }
}

void InternetService::setError(std::optional<QString> value) {
    // No error and an empty error text differ here and do emit the signal, although errorText()
    // returns an empty string for both.
    if (error_ != value) {
        error_ = std::move(value);
        Q_EMIT errorChanged();
    }
}

void InternetService::setRoute(const QString& value) {
    if (route_ != value) {
        route_ = value;
        Q_EMIT routeChanged(value);
    }
}

void InternetService::setRelayEnabled(bool value) {
    if (relayEnabled_ != value) {
        relayEnabled_ = value;
        Q_EMIT relayEnabledChanged(value);
    }
}

void InternetService::setServerAddress(const QString& value) {
    if (serverAddress_ != value) {
        serverAddress_ = value;
        Q_EMIT serverAddressChanged(value);
    }
}

}  // namespace brimvale
