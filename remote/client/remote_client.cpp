/*
 * Runs the controller's side of a connection: it checks an attempt, opens a link on the local
 * network or over the internet, and returns to an idle state when the link ends. Both ways meet in
 * installPeer(), whose handlers bring the link's events to the main thread and ignore a link that
 * is no longer the current one. Each attempt has an identifier that disconnect() renews, so work
 * that finishes late can tell it is out of date. resetSession() clears the state of a session, and
 * publish() reports changes to the screens. Two repeating timers measure the traffic and notice a
 * silent host.
 */
#include "remote/client/remote_client.h"

#include "account/api/account_api_error.h"
#include "account/session/account_session.h"
#include "account/session/account_session_types.h"
#include "core/launch.h"
#include "foundation/account_data/account_host_memory.h"
#include "foundation/connections/connection_memory.h"
#include "foundation/connections/six_digit_code.h"
#include "link/connection/tolm_connection.h"
#include "link/discovery/local_device_discovery.h"
#include "link/internet/internet_service.h"
#include "link/wire/packet_framing.h"
#include "media/remote_microphone_client.h"
#include "platform/bonjour/bonjour_client.h"
#include "platform/dispatch/main_thread.h"

#include <QHostAddress>
#include <QPointer>

#include <algorithm>

#include <exception>
#include <utility>

namespace brimvale {

namespace {

// The sentence of a failed service call made for an attempt.
QString attemptFailureSentence(std::exception_ptr failure) {
    // Rethrowing is how the type of a stored exception is found out, so `failure` must not be
    // null. An account error keeps its own sentence; anything else is shown as an unavailable
    // service.
    try {
        std::rethrow_exception(failure);
    } catch (const AccountAPIError& error) {
        return error.message();
    } catch (...) {
        return AccountAPIError(QStringLiteral("service_unavailable")).message();
    }
}

}  // namespace

RemoteClient::RemoteClient(Dependencies dependencies, QObject* parent)
    : QObject(parent), d_(std::move(dependencies)) {
    // Has to come before the first reading of the time: uptime() and the timers started below use
    // the clock without testing it.
    if (!d_.clock) {
        d_.clock = DiagnosticsClock::system();
    }
    lastMessage_ = d_.clock->continuousSeconds();
    if (d_.defaults) {
        pointerMode_ = storedPointerControlMode(*d_.defaults);
    }
    // The callbacks below hold this guarded pointer, which turns null when the client is
    // destroyed, so a late call from the decoder or the microphone does nothing.
    QPointer<RemoteClient> self(this);
    legacyDecoder_.onFrameReady = [self] {
        if (self) {
            self->legacyFrameReady();
        }
    };
    legacyDecoder_.onSize = [self](QSize size) {
        if (self) {
            self->videoSize_ = size;
            self->publish();
        }
    };
    legacyDecoder_.onNeedsKeyframe = [self] {
        if (self) {
            self->requestKeyframe();
        }
    };
    legacyDecoder_.onFrame = [self](const QImage&) {
        // Frames of the legacy decoder are announced only while no workspace is on display.
        if (self && !self->displayedWorkspaceID_) {
            Q_EMIT self->frameDecoded();
        }
    };
    if (d_.microphone != nullptr) {
        d_.microphone->onNotice = [self](const QString& text) {
            if (self) {
                self->setNote(text);
            }
        };
    }
    useHistory(d_.connectionMemory, d_.library);
    trafficMeter_.begin(uptime());
    scheduleStatistics();
    scheduleHeartbeat();
}

RemoteClient::~RemoteClient() {
    *alive_ = false;
    stopChannels();
    detachMedia();
    if (d_.microphone != nullptr) {
        // The microphone is only borrowed and may live on, so it must not keep a handler made by
        // this client.
        d_.microphone->onNotice = nullptr;
    }
    // The callbacks are released before the link is cancelled, so the closing that cancel() causes
    // is not reported to a client being destroyed.
    if (peer_) {
        // The link may be closing on the network thread this moment, inside onClose.
        peer_->releaseCallbacks();
        peer_->cancel();
    }
}

// ---- Derived values ----

bool RemoteClient::isSessionVisible() const {
    if (streaming_) {
        return true;
    }
    // During a start the session page appears only if it has something to show: a workspace that
    // is already open, or a desktop whose name is known and whose first frame is awaited.
    if (starting_) {
        return !workspaces_.empty() || (awaitingDesktopFrame_ && sourceName_.has_value());
    }
    return false;
}

std::optional<QString> RemoteClient::desktopLimitNote() const {
    // An old host's note wins over its size limits. Limits equal to the set below give no note;
    // any other set is summarised.
    if (legacyDesktopLimitsDetected_) {
        return QString::fromUtf8("This computer runs an older Brimvale version limited to 1920 \u00d7 1440. Update "
                                 "Brimvale and reconnect to use higher resolutions.");
    }
    if (desktopSizeLimits_ && !(*desktopSizeLimits_ == DesktopSizeLimits{5120, 5120, 11289600, false})) {
        return desktopSizeLimits_->summary();
    }
    return std::nullopt;
}

double RemoteClient::uptime() const {
    return d_.clock->continuousSeconds();
}

// ---- Discovery ----

void RemoteClient::startBrowsing() {
    // The old search is dropped even when no new one may begin, so after shutdown, or without a
    // discovery factory, no search is left running.
    browser_.reset();
    if (!d_.makeDiscovery || shutDown_) {
        return;
    }
    QPointer<RemoteClient> self(this);
    browser_ = d_.makeDiscovery([self](const std::vector<DiscoveredMac>& found) {
        runOnMain([self, found] {
            if (self) {
                self->computers_ = found;
                self->publish();
            }
        });
    });
    if (browser_) {
        browser_->start();
    }
}

// ---- Connecting ----

void RemoteClient::connect(const SavedMacEndpoint& endpoint, const QString& code,
                           std::optional<QString> accountDeviceID, std::optional<QString> replacingSessionID) {
    // The checks come before disconnect(), so a mistyped code or address leaves a running session
    // untouched. While another attempt is pending the call is ignored.
    if (connecting_) {
        return;
    }
    if (!isSixDigitCode(QStringView(code))) {
        setError(QStringLiteral("Enter the 6-digit authorization code shown on the computer."));
        return;
    }
    if (!endpoint.isValid()) {
        setError(QStringLiteral("Enter the computer IP address."));
        return;
    }
    // Ends the previous session and renews the attempt's identifier. It also clears the
    // `requested` fields, the nonce and the session to replace, so those may be filled in only
    // after it.
    disconnect();
    replacingSessionID_ = std::move(replacingSessionID);
    if (accountDeviceID) {
        requestedAccountDeviceID_ = accountDeviceID;
    } else {
        // Without a given account device, the saved computers are searched for the same endpoint
        // with a device attached, then the last saved connection. If neither matches, the attempt
        // goes on without one and no host availability is asked for.
        const auto saved = std::find_if(savedComputers_.begin(), savedComputers_.end(),
                                        [&endpoint](const SavedComputer& computer) {
                                            return computer.connection.endpoint == endpoint &&
                                                   computer.connection.accountDeviceID.has_value();
                                        });
        if (saved != savedComputers_.end()) {
            requestedAccountDeviceID_ = saved->connection.accountDeviceID;
        } else if (savedConnection_ && savedConnection_->endpoint == endpoint) {
            requestedAccountDeviceID_ = savedConnection_->accountDeviceID;
        }
    }
    requestedAccountOwner_ = accountOwner();
    requestedEndpoint_ = endpoint;
    requestedCode_ = code;
    remoteNonce_ = makeAccountNonce();
    // The connection stays pending in the store until resetSession() takes it out, so an attempt
    // that fails leaves no pending entry behind.
    if (d_.connectionMemory) {
        d_.connectionMemory->setPending(SavedMacConnection{endpoint, code, QStringLiteral("Mac"), std::nullopt});
    }
    error_.reset();
    note_.reset();
    connecting_ = true;
    setStatus(QString::fromUtf8("Connecting\u2026"));
    runLocalChecks(connectionAttempt_);
}

void RemoteClient::runLocalChecks(QUuid attempt) {
    // Without an account there is nothing to verify, and the link is opened before connect()
    // returns.
    if (!d_.account) {
        openLocalLink();
        return;
    }
    // A coroutine lambda must not capture here: the closure dies when this function returns, while
    // the coroutine may still be suspended. What it needs is passed as parameters, which are
    // copied into its frame.
    const auto checks = [](QPointer<RemoteClient> owner, AccountSession* session, QUuid current,
                           std::optional<QString> host) -> QCoro::Task<> {
        try {
            co_await session->verifySession();
            // The user may have cancelled or started another attempt during the first check, so
            // the second is made only for the attempt still current.
            if (host && owner && owner->isCurrent(current)) {
                co_await session->requireAvailableHost(*host);
            }
        } catch (...) {
            if (owner) {
                owner->failAttempt(current, attemptFailureSentence(std::current_exception()));
            }
            co_return;
        }
        // Both waits may have outlived the attempt, and openLocalLink() dereferences the requested
        // endpoint.
        if (owner && owner->isCurrent(current) && owner->requestedEndpoint_) {
            owner->openLocalLink();
        }
    };
    launch(checks(QPointer<RemoteClient>(this), d_.account, attempt, requestedAccountDeviceID_),
           [](std::exception_ptr) {});
}

void RemoteClient::openLocalLink() {
    const SavedMacEndpoint::Service* service = requestedEndpoint_->asService();
    // An endpoint given by address, or a client without Bonjour, needs no look-up and connects
    // directly.
    if (service == nullptr || !d_.bonjour) {
        installPeer(d_.makeConnection(*requestedEndpoint_, requestedCode_));
        return;
    }
    // A computer saved by its service name may have another address by now: it is looked up
    // again, and the first address found (IPv4 first) is connected to.
    const QUuid attempt = connectionAttempt_;
    QPointer<RemoteClient> self(this);
    serviceLookup_ = d_.bonjour->resolve(
        BonjourService{service->name, service->type, service->domain},
        std::chrono::milliseconds(static_cast<int>(kServiceLookupSeconds * 1000)),
        [self, attempt](const BonjourResolution& found) {
            // An answer without addresses leaves the look-up running for a better one. Once an
            // answer has been used, serviceLookup_ is null and further answers are ignored.
            if (!self || !self->isCurrent(attempt) || !self->serviceLookup_ || found.addresses.isEmpty()) {
                return;
            }
            // Starts from the first address and moves to the first IPv4 one, if any. Given one
            // IPv6 and then two IPv4 addresses, it takes the second entry.
            QString host = found.addresses.front();
            for (const QString& address : found.addresses) {
                if (QHostAddress(address).protocol() == QAbstractSocket::IPv4Protocol) {
                    host = address;
                    break;
                }
            }
            // The look-up ends after this call returns, never inside it.
            const std::shared_ptr<BonjourOperation> finished(std::move(self->serviceLookup_));
            QMetaObject::invokeMethod(self, [finished] {}, Qt::QueuedConnection);
            self->installPeer(self->d_.makeConnection(SavedMacEndpoint::address(host), self->requestedCode_));
        });
    // The timer is not cancelled by an answer; it looks for itself whether the look-up is still
    // open. If so, installing a null link gives the usual sentence for a failed connection.
    after(kServiceLookupSeconds, [this, attempt] {
        if (isCurrent(attempt) && serviceLookup_ && !peer_) {
            serviceLookup_.reset();
            installPeer(nullptr);
        }
    });
}

void RemoteClient::connectOverInternet(const QString& deviceID, const QString& code,
                                       std::optional<QString> replacingSessionID) {
    if (connecting_) {
        return;
    }
    if (!isSixDigitCode(QStringView(code))) {
        setError(QStringLiteral("Enter the 6-digit authorization code shown on the computer."));
        return;
    }
    if (!d_.account || !d_.internet) {
        // A controller made without an account or internet link cannot reach a host this way;
        // blaming the code would send the user after the wrong fault.
        setError(AccountAPIError(QStringLiteral("service_unavailable")).message());
        return;
    }
    // As in connect(), this clears the request fields, so they are filled in afterwards. The
    // requested endpoint stays empty, which is why a takeover of an internet session goes by the
    // host's device identifier.
    disconnect();
    isInternetSession_ = true;
    connecting_ = true;
    error_.reset();
    note_.reset();
    replacingSessionID_ = std::move(replacingSessionID);
    requestedAccountDeviceID_ = deviceID;
    if (d_.account->isSignedIn()) {
        requestedAccountOwner_ = d_.account->currentUserID();
    }
    requestedCode_ = code;
    remoteNonce_ = makeAccountNonce();
    setStatus(QString::fromUtf8("Connecting over the internet\u2026"));
    // The signalling service or the host may never answer; the user gets a sentence, not a
    // page with only "Cancel" on it.
    after(kInternetAttemptSeconds, [this, attempt = connectionAttempt_] {
        // The timer runs out whatever became of the attempt. It speaks up only if that same
        // attempt is still connecting, with no link made and no takeover offered.
        if (!isCurrent(attempt) || connected_ || !connecting_ || connectionTakeover_) {
            return;
        }
        failAttempt(attempt,
                    QStringLiteral("The computer did not answer over the internet. Check that it is on, "
                                   "signed in to the same account and has remote control turned on, "
                                   "then try again."));
    });
    runInternetAttempt(connectionAttempt_, deviceID);
}

void RemoteClient::runInternetAttempt(QUuid attemptID, QString hostDeviceID) {
    const auto body = [](QPointer<RemoteClient> self, AccountSession* account, QUuid current, QString host,
                         QString nonce) -> QCoro::Task<> {
        const QUuid attempt = current;
        std::optional<RemotePermit> permit;
        try {
            // The permit is bound to this attempt's nonce, which was copied into the coroutine, so
            // a reset during the wait cannot empty it.
            permit = co_await account->prepareRemoteConnection(host, QStringLiteral("p2p"), nonce);
        } catch (...) {
            if (self) {
                self->failAttempt(attempt, attemptFailureSentence(std::current_exception()));
            }
            co_return;
        }
        // From here on the client may be gone or busy with another attempt; the permit just
        // obtained is then dropped.
        if (!self || !self->isCurrent(attempt)) {
            co_return;
        }
        self->remotePermit_ = permit;
        // The app's internet link is switched on for the attempt; it stays on afterwards, since
        // the host side may rely on it too.
        InternetService* internet = self->d_.internet;
        // Read again after the wait, because forgetInternet() may have cleared it meanwhile.
        if (!internet) {
            self->failAttempt(attempt, AccountAPIError(QStringLiteral("service_unavailable")).message());
            co_return;
        }
        if (!internet->enabled()) {
            internet->enable(account->environment().originText());
        }
        internet->requestConnection(
            *permit, self->replacingSessionID_,
            [self, attempt](std::shared_ptr<TolmConnection> link) {
                // A link that arrives too late is cancelled, or the host would be left with a
                // connection nobody uses. A null link for the current attempt goes on to
                // installPeer(), which reports the failure.
                if (self && self->isInternetSession_ && self->isCurrent(attempt)) {
                    self->installPeer(link);
                } else if (link) {
                    link->cancel();
                }
            },
            [self, attempt](const QString& sessionID) {
                if (self && self->isCurrent(attempt)) {
                    self->offerTakeover(sessionID);
                }
            },
            [self, attempt](const QString& sentence) {
                if (self && self->isCurrent(attempt)) {
                    // The reset leaves the attempt's identifier current but clears
                    // isInternetSession_, so a link that still arrives after this failure is
                    // cancelled and not installed.
                    self->resetSession();
                    self->setError(sentence);
                }
            });
    };
    launch(body(QPointer<RemoteClient>(this), d_.account, attemptID, std::move(hostDeviceID), remoteNonce_),
           [](std::exception_ptr) {});
}

void RemoteClient::failAttempt(const QUuid& attempt, const QString& sentence) {
    // Several sources may report the same attempt, such as the time limit and the account service.
    // The first one renews the identifier through disconnect(), so later reports are ignored and
    // its sentence stays.
    if (!isCurrent(attempt)) {
        return;
    }
    disconnect();
    setError(sentence);
}

void RemoteClient::installPeer(const std::shared_ptr<TolmConnection>& link) {
    if (!link) {
        resetSession();
        setError(QString::fromUtf8(TolmConnection::kConnectFailedReason));
        return;
    }
    peer_ = link;
    QPointer<RemoteClient> self(this);
    // The handlers are stored in the link itself, so a strong pointer in them would keep it alive
    // for ever.
    const std::weak_ptr<TolmConnection> weak = link;
    link->onReady = [self, weak] {
        runOnMain([self, weak] {
            const auto live = weak.lock();
            // The event was queued from another thread, and the link may have been replaced or
            // dropped since. Comparing with peer_ keeps an old link from changing the new session.
            if (self && live && self->peer_ == live) {
                self->linkReady(live);
            }
        });
    };
    link->onPacket = [self, weak](const TolmPacket& packet) {
        runOnMain([self, weak, packet] {
            const auto live = weak.lock();
            if (self && live && self->peer_ == live) {
                self->receivePacket(live, packet);
            }
        });
    };
    link->onClose = [self, weak](const std::optional<QString>& reason) {
        runOnMain([self, weak, reason] {
            const auto live = weak.lock();
            if (self && live && self->peer_ == live) {
                self->linkClosed(live, reason);
            }
        });
    };
    // Last, so that no event can come before its handler is in place.
    link->start();
}

void RemoteClient::linkClosed(const std::shared_ptr<TolmConnection>&, const std::optional<QString>& reason) {
    // The reset comes first and does not touch the error. The reason is then taken as it is: a
    // closing without one leaves no error on the screen.
    resetSession();
    error_ = reason;
    publish();
}

void RemoteClient::receivePacket(const std::shared_ptr<TolmConnection>&, const TolmPacket& packet) {
    // Counts as a sign of life before the packet is looked at, so even one that is discarded below
    // puts off the silence limit.
    lastMessage_ = uptime();
    if (packet.kind == PacketKind::video) {
        receiveVideo(packet.payload);
        return;
    }
    // An oversized control message, or below one that cannot be decoded, is skipped; the link
    // stays open.
    if (packet.payload.size() > kLargestControlPayload) {
        return;
    }
    TolmMessage message;
    try {
        message = TolmMessage::decoded(packet.payload);
    } catch (const std::exception&) {
        return;
    }
    handleMessage(message);
}

// Ends an attempt or a session on this side, and may be called when there is neither. A takeover
// offer is withdrawn too, so whoever makes one must store it after this call.
void RemoteClient::disconnect() {
    connectionTakeover_.reset();
    replacingSessionID_.reset();
    pendingAppConfigurations_.clear();
    requestedAccountDeviceID_.reset();
    requestedAccountOwner_.reset();
    // Work still waiting for the old attempt compares its identifier with this one and gives up.
    connectionAttempt_ = QUuid::createUuid();
    pendingTask_.reset();
    resolvedTaskConfiguration_.reset();
    launchRequestID_.reset();
    // Done while peer_ is still set; resetSession() drops the link.
    releaseInput();
    if (peer_) {
        // The host is told before the link is cancelled. A link that can no longer send is
        // cancelled all the same.
        const std::shared_ptr<TolmConnection> link = peer_;
        try {
            link->send(TolmMessage(QString(tolm_types::kDisconnect)));
        } catch (const std::exception&) {
        }
        link->cancel();
    }
    // Must come before resetSession(), which clears the flag tested here.
    if (isInternetSession_ && d_.internet) {
        d_.internet->endAllSessions();
    }
    resetSession();
}

// Returns the client to the idle state after any ending. It keeps the error, the takeover offer
// and the attempt's identifier, so callers can set their sentence around it; disconnect() deals
// with the last two.
void RemoteClient::resetSession() {
    stopChannels();
    detachMedia();
    serviceLookup_.reset();
    pendingAppConfigurations_.clear();
    remotePermit_.reset();
    remoteNonce_.clear();
    remoteAuthorizationSent_ = false;
    offlineContinuation_ = false;
    // The host's notes are about the session: none outlives it.
    note_.reset();
    pendingTask_.reset();
    resolvedTaskConfiguration_.reset();
    launchRequestID_.reset();
    retireStreams();
    supportsSimultaneousWorkspaces_ = false;
    supportsDisplayMirror_ = false;
    supportsAppPanels_ = false;
    displays_.clear();
    displayedWorkspaceID_.reset();
    workspaceLimit_ = 3;
    focusRequest_ = false;
    supportsWorkspaces_ = false;
    workspaces_.clear();
    activeWorkspaceID_.reset();
    workspaceRequestID_.reset();
    workspaceRequestOp_.clear();
    workspaceRequestAnswered_ = false;
    stopsAsked_ = 0;
    streamGeneration_.reset();
    interruptedWorkspaceGeneration_.reset();
    requestedCode_.clear();
    requestedEndpoint_.reset();
    activeDeviceID_.reset();
    accountRecentTasks_.clear();
    supportsTasks_ = false;
    supportsLaunchCatalogID_ = false;
    hostCapabilities_.clear();
    if (peer_) {
        // Dropping our reference may not destroy the link at once, so its handlers are released
        // first.
        peer_->releaseCallbacks();
    }
    peer_.reset();
    if (d_.connectionMemory) {
        d_.connectionMemory->setPending(std::nullopt);
    }
    startRequest_ = QUuid::createUuid();
    isInternetSession_ = false;
    // Remembered because the signals wait until the end: a slot that reads the client on
    // connectedChanged(false) then finds the whole session cleared. For the same reason the flags
    // are assigned directly here, not through their setters.
    const bool wasConnected = connected_;
    endedAuthorizedSession_ = wasConnected;
    connected_ = false;
    connecting_ = false;
    streaming_ = false;
    const bool wasStarting = starting_;
    starting_ = false;
    hostDesktopAvailability_ = RemoteDesktopAvailability::available;
    supportsNativeInput_ = false;
    supportsWindowsInput_ = false;
    remoteKeyboardPlatform_ = RemoteKeyboardPlatform::macOS;
    supportsRelativeMouse_ = false;
    supportsStreamTuning_ = false;
    supportsHEVC_ = false;
    supportsAdaptiveDesktopVideo_ = false;
    desktopSizeLimits_.reset();
    legacyDesktopLimitsDetected_ = false;
    latencyProbe_ = LatencyProbe{};
    resetStreamFigures();
    firstFrameReceived_ = false;
    sessionReady_ = false;
    awaitingDesktopFrame_ = false;
    windows_.clear();
    actualSize_.reset();
    legacyPresentationGeneration_.reset();
    appIcons_.clear();
    sourceName_.reset();
    legacyDecoder_.reset();
    videoSize_ = QSize();
    status_ = QStringLiteral("Choose a computer");
    if (wasConnected) {
        Q_EMIT connectedChanged(false);
    }
    if (wasStarting) {
        Q_EMIT startingChanged(false);
    }
    publish();
}

// ---- Takeover ----

void RemoteClient::offerTakeover(const QString& sessionID) {
    // Taken only while an attempt is pending. An identifier that does not parse as a UUID gives a
    // null one, and the offer is ignored.
    if (!connecting_ || connected_ || QUuid::fromString(sessionID).isNull()) {
        return;
    }
    // Copies what a second attempt will need, since the disconnect() below clears the endpoint,
    // device, code and session kind. The offer is stored after that call, which would otherwise
    // withdraw it.
    RemoteConnectionTakeover offer;
    offer.id = QUuid::createUuid();
    offer.sessionID = sessionID;
    offer.endpoint = requestedEndpoint_;
    offer.hostDeviceID = requestedAccountDeviceID_;
    if (d_.account && d_.account->isSignedIn()) {
        offer.owner = d_.account->currentUserID();
    }
    if (d_.account) {
        offer.controllerDeviceID = d_.account->localDeviceID();
    }
    offer.code = requestedCode_;
    offer.internet = isInternetSession_;
    disconnect();
    error_.reset();
    connectionTakeover_ = std::move(offer);
    publish();
}

void RemoteClient::acceptTakeover(const QUuid& id) {
    // An answer to an earlier offer, say from a dialog still open, must not accept the present
    // one.
    if (!connectionTakeover_ || connectionTakeover_->id != id) {
        return;
    }
    // A copy, because the member is reset next while connect() takes parts of the offer by
    // reference.
    const RemoteConnectionTakeover offer = *connectionTakeover_;
    connectionTakeover_.reset();
    publish();
    std::optional<QString> owner;
    if (d_.account && d_.account->isSignedIn()) {
        owner = d_.account->currentUserID();
    }
    // If the user signed in, signed out or switched accounts since the offer was made, it lapses
    // silently. Being signed out both times counts as the same owner.
    if (offer.owner != owner) {
        return;
    }
    const std::optional<QString> device = d_.account ? d_.account->localDeviceID() : std::nullopt;
    if (offer.controllerDeviceID != device) {
        return;
    }
    if (offer.internet && offer.hostDeviceID) {
        connectOverInternet(*offer.hostDeviceID, offer.code, offer.sessionID);
    } else if (offer.endpoint) {
        connect(*offer.endpoint, offer.code, offer.hostDeviceID, offer.sessionID);
    }
}

void RemoteClient::declineTakeover() {
    connectionTakeover_.reset();
    publish();
}

void RemoteClient::useHistory(std::shared_ptr<ConnectionMemory> memory, std::shared_ptr<WorkspaceLibrary> library) {
    // The arguments are taken by value, so the constructor can pass the client's own members here.
    // Null stores are allowed and leave the saved lists empty.
    d_.connectionMemory = std::move(memory);
    d_.library = std::move(library);
    savedConnection_.reset();
    savedComputers_.clear();
    if (d_.connectionMemory) {
        try {
            d_.connectionMemory->load();
            savedConnection_ = d_.connectionMemory->saved();
        } catch (const std::exception&) {
            error_ = QStringLiteral("Could not read the saved connection. Enter the address and authorization code again.");
        }
    }
    if (d_.library) {
        try {
            d_.library->load();
            // An empty library is seeded with the last saved connection, so that computer appears
            // among the saved ones.
            if (d_.library->computers().empty() && savedConnection_) {
                d_.library->recordConnection(*savedConnection_);
            }
            savedComputers_ = d_.library->computers();
        } catch (const std::exception&) {
            error_ = QStringLiteral("Could not load saved devices. Please try again.");
        }
    }
    publish();
}

void RemoteClient::forgetDevice(const QString& id) {
    if (!d_.library) {
        return;
    }
    // The library goes first: if it fails, the saved connection is left alone and the device stays
    // listed.
    try {
        d_.library->forget(id);
    } catch (const std::exception&) {
        setError(QStringLiteral("Could not forget this device."));
        return;
    }
    savedComputers_ = d_.library->computers();
    // The last connection may be the same computer and is then forgotten too. The copy in memory
    // is dropped only when the store has done so, and a failure leaves it visible.
    if (savedConnection_ && SavedComputer::identifier(*savedConnection_) == id && d_.connectionMemory) {
        try {
            d_.connectionMemory->forget();
            savedConnection_.reset();
        } catch (const std::exception&) {
            error_ = QStringLiteral("Could not forget this device.");
        }
    }
    publish();
}

std::optional<QString> RemoteClient::accountOwner() const {
    if (d_.account && d_.account->isSignedIn()) {
        return d_.account->currentUserID();
    }
    return std::nullopt;
}

std::optional<QString> RemoteClient::savedCode(const QString& hostDeviceID) {
    const std::optional<QString> owner = accountOwner();
    // Codes are stored per account owner, so nobody signed in means no code, without an error.
    if (!owner || !d_.accountHostMemory) {
        return std::nullopt;
    }
    try {
        return d_.accountHostMemory->savedCode(*owner, hostDeviceID);
    } catch (const std::exception&) {
        setError(QStringLiteral("Could not read the saved authorization code. Please enter it again."));
        return std::nullopt;
    }
}

void RemoteClient::forgetInternet() {
    // The session is ended while the internet service is still known, because disconnect() needs
    // it to close the service's sessions.
    if (isInternetSession_) {
        disconnect();
    }
    d_.internet = nullptr;
}

void RemoteClient::clearError() {
    setError(std::nullopt);
}

void RemoteClient::shutdown() {
    // The session ends first, with its signals, then the search and the timers. The flag set at
    // the end keeps startBrowsing() and the timer callbacks from starting anything again.
    disconnect();
    browser_.reset();
    statisticsTimer_.reset();
    heartbeat_.reset();
    shutDown_ = true;
}

// ---- Timers ----

void RemoteClient::scheduleStatistics() {
    QPointer<RemoteClient> self(this);
    // Each scheduled call runs once and books the next, so replacing or resetting the handle ends
    // the series.
    statisticsTimer_ = d_.clock->schedule(kStatisticsSeconds, [self] {
        if (self && !self->shutDown_) {
            self->statisticsTick();
            self->scheduleStatistics();
        }
    });
}

void RemoteClient::scheduleHeartbeat() {
    QPointer<RemoteClient> self(this);
    heartbeat_ = d_.clock->schedule(kHeartbeatSeconds, [self] {
        if (self && !self->shutDown_) {
            self->heartbeatTick();
            // The tick may have ended the connection, and a slot reached by its signals may have
            // destroyed the client or shut it down. Both are therefore tested again before the
            // next beat is booked.
            if (self && !self->shutDown_) {
                self->scheduleHeartbeat();
            }
        }
    });
}

void RemoteClient::statisticsTick() {
    // No figures are taken between sessions; the timer itself keeps running, so they resume with
    // the next one.
    if (!connected_) {
        return;
    }
    const double now = uptime();
    const auto [mbps, fps] = trafficMeter_.sample(now);
    const auto [roundTrip, sustained] = latencyProbe_.roundTrip(now);
    statistics_ = StreamStatistics{mbps, fps, roundTrip, sustained};
    publish();
}

void RemoteClient::heartbeatTick() {
    if (!connected_) {
        return;
    }
    // Tested only once per beat, so a silent host is noticed up to kHeartbeatSeconds after the
    // limit has passed. The pings sent below give a host with nothing else to say a reason to
    // answer.
    if (uptime() - lastMessage_ > kSilenceSeconds) {
        disconnect();
        setError(QStringLiteral("Connection lost. Reconnect to the computer."));
        return;
    }
    sendPing();
}

void RemoteClient::sendPing() {
    TolmMessage ping{QString(tolm_types::kPing)};
    ping.pingID = static_cast<std::uint64_t>(latencyProbe_.nextPing(uptime()));
    send(ping);
}

// ---- Publishing ----

void RemoteClient::setStatus(const QString& text) {
    status_ = text;
    publish();
}

void RemoteClient::setError(std::optional<QString> text) {
    error_ = std::move(text);
    publish();
}

void RemoteClient::setNote(std::optional<QString> text) {
    note_ = std::move(text);
    publish();
}

void RemoteClient::setConnected(bool value) {
    // Setting the same value again emits nothing, so connectedChanged marks real changes only.
    if (connected_ == value) {
        return;
    }
    connected_ = value;
    Q_EMIT connectedChanged(value);
    publish();
}

void RemoteClient::setStarting(bool value) {
    if (starting_ == value) {
        return;
    }
    starting_ = value;
    Q_EMIT startingChanged(value);
    publish();
}

void RemoteClient::publish() {
    // Visibility is derived from several fields and has no setter, so code that changes one of
    // them has to end in publish().
    const bool visible = isSessionVisible();
    if (visible != lastSessionVisible_) {
        // Stored before the signal, so a slot that causes another publish() does not get the same
        // change announced twice.
        lastSessionVisible_ = visible;
        Q_EMIT sessionVisibleChanged(visible);
    }
    Q_EMIT changed();
}

}  // namespace brimvale
