// What the host sends during a session: the dispatch, "welcome" with the host's capabilities,
// the liveness messages, and the notices about the stream and the host's desktop.
#include "remote/client/remote_client.h"

#include "account/session/account_session.h"
#include "foundation/account_data/account_host_memory.h"
#include "foundation/connections/connection_memory.h"
#include "link/connection/tolm_connection.h"
#include "sharing/assistant/app_icon_images.h"

#include <QByteArray>
#include <QSet>

#include <algorithm>

#include <utility>

namespace brimvale {

namespace {

// Limits the host's "desktopSizeLimits" must meet to be taken.
bool acceptableLimits(const DesktopSizeLimits& limits) {
    // Each side is checked before the product is formed, so the product is at most 5120 x 5120 =
    // 26214400 and cannot overflow. The last condition refuses a pixel count that the sides cannot
    // hold: 2560 x 1440 is 3686400, so a count of 3686400 passes with those sides and 4000000 does
    // not. Sides of 480 x 480 pass with a count of exactly 230400.
    const auto inRange = [](std::int64_t value) { return value >= 480 && value <= 5120; };
    return inRange(limits.maximumWidth) && inRange(limits.maximumHeight) && limits.maximumPixelCount >= 230400 &&
           limits.maximumPixelCount <= 11289600 &&
           limits.maximumWidth * limits.maximumHeight >= limits.maximumPixelCount;
}

// An app icon as the host sends it: checked for size and PNG signature before it is decoded.

}  // namespace

// Hands each message to its handler by type; a type that no branch knows is ignored. The order
// matters where routeChannelMessage() sits in the middle, since whatever it claims does not get to
// the branches after it.
void RemoteClient::handleMessage(const TolmMessage& message) {
    const QString& type = message.type;
    // With an account, nothing but the sign-in exchange, the welcome and a goodbye counts until
    // handleWelcome() has set connected_. A catalog or a ping that arrives earlier is dropped
    // without an answer. Without an account this gate does not apply.
    if (d_.account && !connected_ && type != tolm_types::kAccountChallenge && type != tolm_types::kAccountDenied &&
        type != tolm_types::kWelcome && type != tolm_types::kDisconnect) {
        return;
    }
    if (type == tolm_types::kAccountChallenge) {
        handleAccountChallenge(message.remoteAuth);
    } else if (type == tolm_types::kAccountDenied) {
        handleAccountDenied(message.remoteAuth);
    } else if (type == tolm_types::kAccountStatus) {
        handleAccountStatus(message.remoteAuth);
    } else if (type == tolm_types::kWorkspace) {
        if (supportsWorkspaces_ && message.workspace) {
            handleWorkspaceReply(*message.workspace);
            // A task already resolved to a window may have been waiting for this reply before it
            // could start.
            if (resolvedTaskConfiguration_) {
                startNextPending();
            }
        }
    } else if (type == tolm_types::kScreenshot || type == tolm_types::kAppActions ||
               type == tolm_types::kFocusedText) {
        // The message is passed on even when it belongs to an older stream; the flag leaves the
        // decision to the receiver.
        Q_EMIT assistantMessage(message, isCurrentStream(message));
    } else if (type == tolm_types::kClipboard || type == tolm_types::kSharedNote) {
        Q_EMIT sharingMessage(message);
    } else if (routeChannelMessage(message)) {
        return;
    } else if (type == tolm_types::kWelcome) {
        handleWelcome(message);
    } else if (type == tolm_types::kCatalog) {
        handleCatalog(message);
    } else if (type == tolm_types::kAppIcon) {
        handleAppIcon(message);
    } else if (type == tolm_types::kStarted) {
        handleStarted(message);
    } else if (type == tolm_types::kSessionNotice) {
        // Assigned even when the notice has no text, which clears the previous note. The
        // configuration, in contrast, is kept unless a new one is sent.
        note_ = message.text;
        if (message.configuration) {
            configuration_ = *message.configuration;
        }
        publish();
    } else if (type == tolm_types::kDesktopState) {
        handleDesktopState(message);
    } else if (type == tolm_types::kCaptureChanged) {
        handleCaptureChanged(message);
    } else if (type == tolm_types::kStopped) {
        // Emitted first, while the old stream's state is still in place, and also for hosts with
        // workspaces, for which handleStopped() returns at once.
        Q_EMIT hostStopped();
        handleStopped();
    } else if (type == tolm_types::kError) {
        handleHostError(message);
    } else if (type == tolm_types::kDisconnect) {
        handleHostDisconnect();
    } else if (type == tolm_types::kPing) {
        // The answer repeats the ping's ID, by which the sender can match it to its question.
        TolmMessage pong{QString(tolm_types::kPong)};
        pong.pingID = message.pingID;
        send(pong);
    } else if (type == tolm_types::kPong) {
        handlePong(message);
    }
}

// Tells whether a message belongs to the picture now shown. With workspaces both the workspace and
// the generation must match: after a restart from generation 5 to 6, a late message of 5 is not
// current even in the same workspace. Hosts without workspaces have a single stream, so everything
// counts as current.
bool RemoteClient::isCurrentStream(const TolmMessage& message) const {
    if (!supportsWorkspaces_) {
        return true;
    }
    return message.workspaceID == activeWorkspaceID_ && message.streamGeneration == streamGeneration_;
}

void RemoteClient::handlePong(const TolmMessage& message) {
    if (!message.pingID) {
        return;
    }
    // One reading of the time serves both calls, so the sample and the figures taken from it refer
    // to the same moment.
    const double now = uptime();
    latencyProbe_.receive(static_cast<std::int64_t>(*message.pingID), now);
    const auto [roundTrip, sustained] = latencyProbe_.roundTrip(now);
    statistics_.roundTripMilliseconds = roundTrip;
    statistics_.sustainedHighLatency = sustained;
    publish();
}

// Turns a verified link into a session. The checks come first, and each one that fails calls
// disconnect() before it sets its sentence, so the sentence is what remains. Only then is the code
// remembered, connected_ set, the capabilities applied and the channels and media set up from the
// same message.
void RemoteClient::handleWelcome(const TolmMessage& message) {
    if (d_.account) {
        if (!welcomeMatchesPermit(message)) {
            disconnect();
            setError(QStringLiteral("This connection could not verify the computer's identity."));
            return;
        }
        // The hello goes out after the permit check, so a host that fails it does not receive one.
        if (peer_) {
            sendHello(peer_);
        }
    }
    // A welcome without a device ID also differs from a requested one and is refused. Without a
    // requested ID there is nothing to compare.
    if (requestedAccountDeviceID_ && message.accountDeviceID != requestedAccountDeviceID_) {
        disconnect();
        setError(QStringLiteral("This address belongs to a different device. Check the address and try again."));
        return;
    }
    // Cleared first so that limits from an earlier session cannot stay. Limits out of range leave
    // the same state as a host that sent none.
    desktopSizeLimits_.reset();
    if (message.desktopSizeLimits && acceptableLimits(*message.desktopSizeLimits)) {
        desktopSizeLimits_ = message.desktopSizeLimits;
    }
    legacyDesktopLimitsDetected_ = false;
    // Any difference ends the session, whether the host is older or newer.
    if (message.version != kTolmProtocolVersion) {
        disconnect();
        setError(QStringLiteral("Version mismatch. Update Brimvale on both devices."));
        return;
    }
    // Runs after all the checks, so a code is not stored for a host that was refused.
    rememberAccountHost(message);
    connecting_ = false;
    setConnected(true);
    applyCapabilities(message);
    startChannels(message);
    configureMedia(message);
    computerName_ = message.deviceName.value_or(QStringLiteral("Mac"));
    Q_EMIT computerNameChanged(computerName_);
    status_ = QStringLiteral("Connected to ") + computerName_;
    sendPing();
    // Saving concerns sessions opened to an address. An internet session is found through the
    // account and leaves this store alone.
    if (d_.connectionMemory && !isInternetSession_) {
        try {
            d_.connectionMemory->confirm(computerName_, requestedAccountDeviceID_);
            savedConnection_ = d_.connectionMemory->saved();
            if (savedConnection_ && d_.library) {
                d_.library->recordConnection(*savedConnection_);
                savedComputers_ = d_.library->computers();
                // Set last in the block, once the store and the library have both taken the
                // connection. rememberStartedApp() later records apps in the library under this
                // ID.
                activeDeviceID_ = SavedComputer::identifier(*savedConnection_);
            }
        } catch (const std::exception&) {
            // A failed save does not end the session: the user stays connected and is merely told
            // to enter the details again next time.
            error_ = QStringLiteral(
                "Connected, but the connection details could not be saved. Enter them again next time.");
        }
    }
    const std::optional<QString> owner = accountOwner();
    // The owner is compared again because the account may have changed since the attempt began;
    // one user's recent apps must not appear for another.
    if (requestedAccountDeviceID_ && requestedAccountOwner_ && owner == requestedAccountOwner_ &&
        d_.accountHostMemory) {
        try {
            accountRecentTasks_ = d_.accountHostMemory->savedTasks(*requestedAccountOwner_, *requestedAccountDeviceID_);
        } catch (const std::exception&) {
            note_ = QStringLiteral("Connected, but recent apps could not be loaded from this device.");
        }
    }
    publish();
    // Emitted last, so that listeners find the name, capabilities and saved lists of this session
    // already in place.
    Q_EMIT welcomed(message);
}

void RemoteClient::rememberAccountHost(const TolmMessage& welcome) {
    const std::optional<QString> owner = accountOwner();
    // Stores nothing unless the attempt was made for an account device and the same owner is still
    // signed in.
    if (!requestedAccountDeviceID_ || !requestedAccountOwner_ || owner != requestedAccountOwner_ ||
        !d_.accountHostMemory) {
        return;
    }
    try {
        // Without an endpoint there is no address to keep, so the code alone is stored; otherwise
        // the whole connection is.
        if (!requestedEndpoint_) {
            d_.accountHostMemory->rememberCode(requestedCode_, *requestedAccountOwner_, *requestedAccountDeviceID_);
        } else {
            d_.accountHostMemory->rememberConnection(
                SavedMacConnection{*requestedEndpoint_, requestedCode_,
                                   welcome.deviceName.value_or(QStringLiteral("Computer")), requestedAccountDeviceID_},
                *requestedAccountOwner_, *requestedAccountDeviceID_);
        }
    } catch (const std::exception&) {
        note_ = QStringLiteral("Connected, but the authorization code could not be saved securely.");
    }
}

// Adds what was just started to the recent apps, in the account's memory and in the library of
// saved computers. The desktop and whole displays are saved without a window. Any other selection
// needs its window from the current list, and if that is gone nothing is saved.
void RemoteClient::rememberStartedApp() {
    std::optional<RemoteWindow> window;
    if (configuration_.selection != CaptureSelection::desktop && configuration_.selection != CaptureSelection::display) {
        const auto found = std::find_if(windows_.begin(), windows_.end(), [this](const RemoteWindow& candidate) {
            return configuration_.windowID && candidate.id == *configuration_.windowID;
        });
        if (found == windows_.end()) {
            return;
        }
        window = *found;
    }
    const QString failed = QStringLiteral("Remote control started, but the recent app could not be saved on this device.");
    const std::optional<QString> owner = accountOwner();
    if (requestedAccountDeviceID_ && requestedAccountOwner_ && owner == requestedAccountOwner_ &&
        d_.accountHostMemory) {
        try {
            d_.accountHostMemory->rememberTask(configuration_, window, *requestedAccountOwner_,
                                               *requestedAccountDeviceID_);
            // Read back after the write, so the published list is what the store now holds.
            accountRecentTasks_ = d_.accountHostMemory->savedTasks(*requestedAccountOwner_, *requestedAccountDeviceID_);
        } catch (const std::exception&) {
            note_ = failed;
            // A failure here also skips the library below; the note already tells the user.
            return;
        }
    }
    if (activeDeviceID_ && d_.library) {
        try {
            d_.library->recordTask(*activeDeviceID_, configuration_, window);
            savedComputers_ = d_.library->computers();
        } catch (const std::exception&) {
            note_ = failed;
        }
    }
}

// Derives the session's feature flags from the welcome. A missing list counts as an empty one, so
// every flag is set anew and none survives from an earlier host.
void RemoteClient::applyCapabilities(const TolmMessage& message) {
    const QStringList names = message.capabilities.value_or(QStringList());
    hostCapabilities_ = names;
    const auto has = [&names](const char* name) { return names.contains(QLatin1String(name)); };
    supportsDisplayMirror_ = has("displayMirrorV1");
    supportsAppPanels_ = has("appPanelsV1");
    supportsWorkspaces_ = has("multiAppV1");
    // Builds on the flag set just before it, and the workspace limit builds on this one, so these
    // lines have to stay in order.
    supportsSimultaneousWorkspaces_ = has("multiAppStreamingV1") && supportsWorkspaces_;
    // Four workspaces need all three names. A host that sends "multiAppFourV1" without
    // "multiAppStreamingV1" still gets 3.
    workspaceLimit_ = has("multiAppFourV1") && supportsSimultaneousWorkspaces_ ? 4 : 3;
    supportsNativeInput_ = has("nativeInput");
    supportsWindowsInput_ = has("windowsInput");
    remoteKeyboardPlatform_ = detectRemoteKeyboardPlatform(message.platform, message.capabilities);
    {
        // Changes the platform in a copy of the state and puts it back, so the rest of the
        // keyboard state is kept.
        RemoteKeyboardState keyboard = keyboardInput_.state();
        keyboard.platform = remoteKeyboardPlatform_;
        keyboardInput_.setState(std::move(keyboard));
    }
    supportsRelativeMouse_ = has("relativeMouse");
    supportsStreamTuning_ = has("streamTuning");
    // Needs both ends: the host must offer it and this computer must be able to decode it. An
    // unset check counts as unable.
    supportsHEVC_ = has("hevc") && d_.decodesHevc && d_.decodesHevc();
    supportsAdaptiveDesktopVideo_ = has("adaptiveDesktopVideoV1") && peer_ && peer_->usesByteTransport();
    supportsTasks_ = message.capabilities && has("workspaceTasksV1");
    supportsLaunchCatalogID_ = message.capabilities && has("appLaunchCatalogV1");
}

// ---- Stream notices ----

void RemoteClient::handleStarted(const TolmMessage& message) {
    // Hosts with workspaces are handled through workspace replies; the single-stream state below
    // must not be touched for them.
    if (supportsWorkspaces_) {
        return;
    }
    legacyPresentationGeneration_.reset();
    videoEncoding_ = message.encoding;
    // The decoder is set to the announced codec, or H.264 if none is named, before
    // requestKeyframe(): after a reset it needs a key frame to begin from.
    currentDecoder().reset(videoEncoding_ ? videoEncoding_->codec : VideoCodec::h264);
    trafficMeter_.begin(uptime());
    // A stream may start while the host's desktop is blocked, and the session is then not yet
    // ready.
    sessionReady_ = !isBlocked(hostDesktopAvailability_);
    requestKeyframe();
    actualSize_ = message.size;
    sourceName_ = message.sourceName;
    if (message.configuration) {
        configuration_ = *message.configuration;
    }
    note_ = message.text;
    status_ = QStringLiteral("Controlling ") + computerName_;
    // Comes after configuration_, which it reads, and after note_, which it replaces if saving
    // fails. Called earlier, its message would be overwritten by the host's text.
    rememberStartedApp();
    publish();
}

void RemoteClient::handleCaptureChanged(const TolmMessage& message) {
    if (supportsWorkspaces_) {
        return;
    }
    videoEncoding_ = message.encoding;
    currentDecoder().reset(videoEncoding_ ? videoEncoding_->codec : VideoCodec::h264);
    // Assigned even when absent, so a change without a generation also drops the old one.
    legacyPresentationGeneration_ = message.streamGeneration;
    if (message.streamGeneration) {
        // A new generation means that the picture on show is out of date: the session goes back to
        // starting until a frame of the new capture arrives. Without one the current picture
        // stays.
        firstFrameReceived_ = false;
        awaitingDesktopFrame_ = true;
        streaming_ = false;
        setStarting(true);
    }
    if (message.configuration) {
        configuration_ = *message.configuration;
    }
    note_ = message.text;
    sessionReady_ = !isBlocked(hostDesktopAvailability_);
    requestKeyframe();
    publish();
}

QString RemoteClient::contentEndedByHostNote() const {
    // Kept in English with the name in it, as a host's notices are; shown through the string
    // tables' template of the same words.
    return computerName_ + QStringLiteral(" stopped sharing this content.");
}

void RemoteClient::handleStopped() {
    if (supportsWorkspaces_) {
        return;
    }
    // The answer to a stop of ours, or the host's own end of what it streamed.
    const bool asked = stopsAsked_ > 0;
    // Each stop of ours uses up one answer. With two asked for, the first answer takes the count
    // from 2 to 1 and the second to 0; a third finds 0, counts as the host's own doing and leaves
    // it at 0.
    stopsAsked_ = std::max(0, stopsAsked_ - 1);
    // Has to be read before the flags below are cleared. It keeps a stop that ended nothing from
    // showing a note.
    const bool hadContent = streaming_ || starting_ || sessionReady_ || legacyPresentationGeneration_.has_value();
    stopMedia();
    sessionReady_ = false;
    awaitingDesktopFrame_ = false;
    legacyPresentationGeneration_.reset();
    streaming_ = false;
    setStarting(false);
    firstFrameReceived_ = false;
    sourceName_.reset();
    currentDecoder().reset();
    videoSize_ = QSize();
    actualSize_.reset();
    resetStreamFigures();
    status_ = QStringLiteral("Choose an app or window");
    if (!asked && hadContent) {
        note_ = contentEndedByHostNote();
    }
    publish();
    // A task that was waiting for the old stream to end can start now.
    if (resolvedTaskConfiguration_) {
        startNextPending();
    }
}

void RemoteClient::handleDesktopState(const TolmMessage& message) {
    if (!connected_) {
        return;
    }
    // The field meant for the state is "phase"; older hosts named it in "text".
    const std::optional<QString> phase = message.phase ? message.phase : message.text;
    if (!phase) {
        return;
    }
    const std::optional<RemoteDesktopAvailability> next = desktopAvailabilityFromRawValue(phase->toStdString());
    // An unknown value is ignored, and so is a repeat, which would otherwise publish without a
    // change.
    if (!next || *next == hostDesktopAvailability_) {
        return;
    }
    // Acts on the step from usable to blocked alone. Going from one blocked state to another
    // merely records the new state, since the stream is already suspended.
    if (isBlocked(*next) && !isBlocked(hostDesktopAvailability_)) {
        if (resolvedTaskConfiguration_) {
            // The resolved window and the launch are dropped, but pendingTask_ stays, so a catalog
            // that arrives once the desktop is usable can resolve the task afresh.
            resolvedTaskConfiguration_.reset();
            launchRequestID_.reset();
        }
        // Held input is released before the suspension, which clears sessionReady_ and the
        // streams.
        releaseInput();
        suspendForUnavailableDesktop();
    }
    hostDesktopAvailability_ = *next;
    publish();
}

// Puts a running or starting stream back into the waiting state instead of ending it, so the
// picture can return when the desktop does. With nothing running or starting there is nothing to
// suspend.
void RemoteClient::suspendForUnavailableDesktop() {
    if (!sessionReady_ && !streaming_ && !starting_ && workspaceStreams_.empty()) {
        return;
    }
    // A start already under way keeps the watch it has; a stream that was running needs a new one,
    // or the wait for its next frame would have no limit.
    if (!starting_) {
        watchStreamStart(startRequest_, true, false,
                         QStringLiteral("No video received. Check Screen Recording permission on the computer and "
                                        "try again."));
    }
    awaitingDesktopFrame_ = true;
    legacyPresentationGeneration_.reset();
    // Keeps the generation that was cut off. The check leaves an earlier value in place when there
    // is no current generation.
    if (streamGeneration_) {
        interruptedWorkspaceGeneration_ = streamGeneration_;
    }
    sessionReady_ = false;
    firstFrameReceived_ = false;
    streaming_ = false;
    setStarting(true);
    legacyDecoder_.reset();
    retireStreams();
    stopMedia();
    publish();
}

// The host says goodbye only when its user turns remote control off: the end is theirs, not the
// network's.
void RemoteClient::handleHostDisconnect() {
    // Read before disconnect(), which ends the state it depends on. Before a welcome there is no
    // name to trust, and the general sentence is used.
    const std::optional<QString> name =
        connected_ && !computerName_.isEmpty() ? std::optional(computerName_) : std::nullopt;
    disconnect();
    // Kept in English, as the host's own sentences are: the page says it in the language it shows
    // then, also after a change of language (one of the peer texts' templates).
    setError(name ? *name + QStringLiteral(" turned remote control off.")
                  : QString::fromUtf8(
                        QT_TRANSLATE_NOOP("Localizable", "The other computer turned remote control off.")));
}

void RemoteClient::handleHostError(const TolmMessage& message) {
    if (message.launchRequestID) {
        // An error about a launch that is no longer the current one is ignored. One that matches
        // ends the launch and leaves a running stream alone.
        if (!launchRequestID_ || *launchRequestID_ != *message.launchRequestID) {
            return;
        }
        pendingTask_.reset();
        resolvedTaskConfiguration_.reset();
        launchRequestID_.reset();
        setError(hostErrorText(message.text));
        return;
    }
    setError(hostErrorText(message.text));
    // A host that supports launch IDs marks its launch errors with them, so an unmarked one does
    // not concern the launch in progress, which goes on waiting.
    if (supportsLaunchCatalogID_ && launchRequestID_) {
        return;
    }
    // From other hosts the error cannot be told apart from a failed launch, so the pending task is
    // given up, and a stream that was still starting is torn down.
    pendingTask_.reset();
    resolvedTaskConfiguration_.reset();
    launchRequestID_.reset();
    if (starting_) {
        tearDownStream();
    }
    publish();
}

void RemoteClient::handleCatalog(const TolmMessage& message) {
    // While the desktop is blocked the last known windows are kept, and a pending task is not
    // judged against this list.
    if (isBlocked(hostDesktopAvailability_)) {
        return;
    }
    windows_ = message.windows.value_or(std::vector<RemoteWindow>{});
    displays_ = message.displays.value_or(std::vector<RemoteDisplay>{});
    // Called after windows_ has been replaced, because the task is resolved against that list.
    resumePendingTask(message.launchRequestID);
    // Icons of apps that have no window any more are dropped, which keeps the cache no larger than
    // the catalog needs. erase() returns the next entry, so the loop advances in both cases.
    const QSet<QString> bundles = AppIconImages::iconBundleIDs(windows_);
    for (auto it = appIcons_.begin(); it != appIcons_.end();) {
        it = bundles.contains(it.key()) ? std::next(it) : appIcons_.erase(it);
    }
    publish();
}

void RemoteClient::handleAppIcon(const TolmMessage& message) {
    // The first icon of an app is kept and later ones are ignored until the catalog drops the app.
    if (!message.iconBundleID || appIcons_.contains(*message.iconBundleID) || !message.iconPNG) {
        return;
    }
    const QString& bundle = *message.iconBundleID;
    // Icons are taken for apps in the current catalog alone, so an icon sent ahead of its catalog
    // is lost.
    if (!AppIconImages::iconBundleIDs(windows_).contains(bundle)) {
        return;
    }
    if (std::optional<QImage> image = AppIconImages::decodeIconPNG(*message.iconPNG)) {
        appIcons_.insert(bundle, *image);
        publish();
    }
}

// Carries a saved task forward with each catalog. If its window is listed, the task starts. If
// not, the app is launched once and the next catalog decides: a window that has appeared by then
// is used, otherwise the task is given up with a sentence.
void RemoteClient::resumePendingTask(const std::optional<QString>& launchRequestID) {
    if (!pendingTask_) {
        return;
    }
    // While a launch is in progress, a catalog without its ID may predate the app's window.
    // Judging the task by it would give up too early.
    if (supportsLaunchCatalogID_ && launchRequestID_ && launchRequestID != launchRequestID_) {
        return;
    }
    // A copy, since pendingTask_ may be reset while the task is still in use.
    const SavedTask task = *pendingTask_;
    const CaptureSelection selection = task.configuration.selection;
    if (selection == CaptureSelection::desktop || selection == CaptureSelection::window) {
        pendingTask_.reset();
        resolvedTaskConfiguration_.reset();
        setError(QStringLiteral("Choose Desktop or App Windows to continue."));
        return;
    }
    if (std::optional<SessionConfiguration> resolved = task.resolvedConfiguration(windows_)) {
        resolvedTaskConfiguration_ = resolved;
        startNextPending();
        return;
    }
    // launchRequestID_ doubles as the mark that a launch was already asked for, so a second
    // catalog without the window falls through to the end instead of launching again.
    if (!launchRequestID_ && selection == CaptureSelection::application && supportsTasks_ && task.bundleID) {
        // Made for every host, since the mark is needed here as well; it is sent only to hosts
        // that can return it.
        launchRequestID_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        TolmMessage launch{QString(tolm_types::kLaunchApp)};
        launch.text = task.bundleID;
        if (supportsLaunchCatalogID_) {
            launch.launchRequestID = launchRequestID_;
        }
        send(launch);
        return;
    }
    launchRequestID_.reset();
    pendingTask_.reset();
    resolvedTaskConfiguration_.reset();
    setError(QStringLiteral("This task's window has closed. Choose another window."));
}

}  // namespace brimvale
