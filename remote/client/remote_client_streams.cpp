// The picture of a session: the send path that binds input to the stream on screen, starting
// streams and App Split workspaces, the host's workspace replies, the frames and the watchdog
// that gives up on a stream that never shows.
#include "remote/client/remote_client.h"

#include "core/error.h"
#include "foundation/localization/localized_string.h"
#include "link/connection/tolm_connection.h"
#include "link/wire/workspace_frame_generation.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <utility>

namespace brimvale {

namespace {

// hostErrorText() compares the host's message with this text character for character, en dashes
// included, so any edit here stops that reply from being recognised.
const char* const kOlderHostSizeComplaint = "Desktop width must be 480\u20131920 and height must be 480\u20131440.";
// Takes the place of the complaint above, and start() shows it again for a later size over the
// limit once that complaint has been seen.
const char* const kOlderHostHint =
    "This computer runs an older Brimvale version limited to 1920 \u00d7 1440. Update Brimvale and reconnect to "
    "use higher resolutions.";

// Here tuning says whether the host supports stream tuning. A rate of 15 passes only with it, 30
// passes either way, and 24 is refused in both cases.
bool isAllowedFrameRate(std::int64_t rate, bool tuning) {
    if (tuning) {
        return rate == 10 || rate == 15 || rate == 20 || rate == 30 || rate == 60;
    }
    return rate == 30 || rate == 60;
}

}  // namespace

// ---- Derived values ----

int RemoteClient::availableAppSlots() const {
    // A host without workspaces counts as a single slot, and a larger limit is capped at four.
    // With a limit of 6 and 3 open, min(6, 4) - 3 leaves 1. With 5 open the difference is -1,
    // which the clamp below turns into 0.
    const int slots = supportsWorkspaces_ ? std::min(workspaceLimit_, 4) : 1;
    return std::max(0, slots - static_cast<int>(workspaces_.size()));
}

// Also true when no workspace is open, which lets openApps() start from an empty session.
bool RemoteClient::onlyAppWorkspaces() const {
    return std::all_of(workspaces_.begin(), workspaces_.end(), [](const RemoteWorkspace& workspace) {
        return workspace.configuration.selection == CaptureSelection::application;
    });
}

// With one shared stream the streaming_ flag is the answer. With simultaneous workspaces each has
// its own stream, so the one on screen is asked directly, and nothing on screen means not ready.
bool RemoteClient::displayedStreamReady() const {
    if (!supportsSimultaneousWorkspaces_) {
        return streaming_;
    }
    if (!displayedWorkspaceID_) {
        return false;
    }
    const auto found = workspaceStreams_.find(*displayedWorkspaceID_);
    return found != workspaceStreams_.end() && found->second->ready();
}

// Live means that input may go to the picture now: the host's desktop is reachable, a frame of
// this stream has arrived and no switch is under way. Without an id the question is about the
// session as a whole; with one, it must also be the workspace the host has made active.
bool RemoteClient::isWorkspaceLive(const std::optional<QString>& id) const {
    if (isBlocked(hostDesktopAvailability_) || !sessionReady_ || !firstFrameReceived_ || starting_) {
        return false;
    }
    return !id || id == activeWorkspaceID_;
}

// The key changes whenever the host gives the active workspace a new generation, so a caller can
// tell a restarted stream from the one before. Workspace A at generation 7 gives "A:7"; a session
// with neither gives "legacy:0".
std::optional<QString> RemoteClient::liveStreamKey(const std::optional<QString>& id) const {
    if (!isWorkspaceLive(id)) {
        return std::nullopt;
    }
    return activeWorkspaceID_.value_or(QStringLiteral("legacy")) + QLatin1Char(':') +
           QString::number(streamGeneration_.value_or(0));
}

// Follows the displayed workspace, not the active one, and falls back to the shared decoder when
// that workspace has no stream. The result therefore changes with displayedWorkspaceID_ and
// workspaceStreams_: fetch it anew each time, since a stream's decoder goes away with the stream.
VideoDecoder& RemoteClient::currentDecoder() {
    if (displayedWorkspaceID_) {
        const auto found = workspaceStreams_.find(*displayedWorkspaceID_);
        if (found != workspaceStreams_.end()) {
            return found->second->decoder();
        }
    }
    return legacyDecoder_;
}

std::vector<SavedTask> RemoteClient::recentAppTasks() const {
    if (!connected_) {
        return {};
    }
    std::vector<SavedTask> tasks = accountRecentTasks_;
    for (const SavedComputer& computer : savedComputers_) {
        // A computer may match by its own id or by its account device id. Both tests first check
        // that our side has a value, so two missing ids do not count as a match.
        const bool ours = (activeDeviceID_ && computer.id == *activeDeviceID_) ||
                          (requestedAccountDeviceID_ && computer.connection.accountDeviceID == requestedAccountDeviceID_);
        if (ours) {
            tasks.insert(tasks.end(), computer.tasks.begin(), computer.tasks.end());
        }
    }
    for (SavedTask& task : tasks) {
        task = task.normalized();
    }
    // Newest first. The sort is stable, so on equal times an account task stays ahead of one from
    // a saved computer, and the pass below keeps the first of each id.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const SavedTask& a, const SavedTask& b) { return a.usedAt > b.usedAt; });
    std::vector<SavedTask> result;
    QSet<QString> seen;
    for (const SavedTask& task : tasks) {
        if (seen.contains(task.id)) {
            continue;
        }
        // Marked as seen before the selection is checked, so the newest entry decides for its id:
        // if that one is not an app, an older app entry with the same id is left out too.
        seen.insert(task.id);
        if (task.configuration.selection == CaptureSelection::application && result.size() < 10) {
            result.push_back(task);
        }
    }
    return result;
}

// A panel of App Split is named by its position among the workspaces. A panel without a position,
// or past the third, keeps the workspace's own name, as other kinds of workspace do.
QString RemoteClient::tabTitle(const RemoteWorkspace& workspace) const {
    if (workspace.configuration.selection == CaptureSelection::appPanels) {
        const std::optional<std::size_t> index = appSplitPanelIndex(workspace, workspaces_);
        if (index && *index < 3) {
            // The macro only marks the words for translation. They are looked up on each call, so
            // the static table does not fix the language.
            static const char* const kTitles[] = {
                QT_TRANSLATE_NOOP("Localizable", "Left"),
                QT_TRANSLATE_NOOP("Localizable", "Center"),
                QT_TRANSLATE_NOOP("Localizable", "Right"),
            };
            return localizedStringForAppLanguage(kTitles[*index]);
        }
    }
    return workspace.name;
}

// ---- The send path ----

void RemoteClient::send(TolmMessage message) {
    // Messages aimed at a workspace pass the checks below; the rest go straight to the peer.
    if (isWorkspaceTargetedMessageType(message.type)) {
        // These two may go before the first frame has arrived. A keyframe request held back until
        // then could not help to bring that frame, and held input must be releasable at that time
        // too.
        const bool mayPassEarly = message.type == tolm_types::kReleaseInput || message.type == tolm_types::kKeyframe;
        if ((isBlocked(hostDesktopAvailability_) || awaitingDesktopFrame_) && !mayPassEarly) {
            return;
        }
        if (supportsWorkspaces_) {
            // The message is stamped with the workspace and generation current at this moment, and
            // dropped if either is missing or the session is not ready. Code that clears these
            // fields must therefore send whatever belongs to the old stream first.
            if (!activeWorkspaceID_ || !streamGeneration_ || !sessionReady_ || (!firstFrameReceived_ && !mayPassEarly)) {
                return;
            }
            message.workspaceID = activeWorkspaceID_;
            message.streamGeneration = streamGeneration_;
        }
    }
    if (!peer_) {
        return;
    }
    // A failed send is swallowed: the message is lost and the caller is not told.
    try {
        peer_->send(message);
    } catch (const std::exception&) {
    }
}

void RemoteClient::sendRelativeMouse(const QString& phase, std::optional<double> dx, std::optional<double> dy) {
    if (!supportsRelativeMouse_) {
        return;
    }
    TolmMessage mouse{QString(tolm_types::kMouse)};
    mouse.phase = phase;
    mouse.dx = dx;
    mouse.dy = dy;
    send(mouse);
}

void RemoteClient::releaseInput() {
    // The soft keyboard lets go of everything; what the host is told is decided here.
    keyboardInput_.reset();
    // Hosts with native or Windows input get a release message. Those with only relative mouse get
    // a mouse message with phase "reset" and no movement, and others are told nothing. Both go
    // through send(), so call this while the stream they belong to is still current.
    if (supportsNativeInput_ || supportsWindowsInput_) {
        send(TolmMessage(QString(tolm_types::kReleaseInput)));
    } else if (supportsRelativeMouse_) {
        sendRelativeMouse(QStringLiteral("reset"), std::nullopt, std::nullopt);
    }
}

void RemoteClient::requestCatalog() {
    send(TolmMessage(QString(tolm_types::kCatalog)));
}

void RemoteClient::requestKeyframe() {
    send(TolmMessage(QString(tolm_types::kKeyframe)));
}

// Asks for a keyframe of any stream, not just the active one. It writes to the peer directly
// because send() would stamp the active workspace's id and generation over this stream's.
void RemoteClient::requestStreamKeyframe(const std::shared_ptr<WorkspaceVideoStream>& stream) {
    if (isBlocked(hostDesktopAvailability_) || !peer_) {
        return;
    }
    // Comparing the pointer as well as the id rejects a stream that has since been replaced by
    // another for the same workspace.
    const auto found = workspaceStreams_.find(stream->id());
    if (found == workspaceStreams_.end() || found->second != stream) {
        return;
    }
    TolmMessage keyframe{QString(tolm_types::kKeyframe)};
    keyframe.workspaceID = stream->id();
    keyframe.streamGeneration = stream->generation();
    try {
        peer_->send(keyframe);
    } catch (const std::exception&) {
    }
}

// ---- Frames ----

void RemoteClient::receiveVideo(const QByteArray& payload) {
    if (isBlocked(hostDesktopAvailability_)) {
        return;
    }
    if (supportsSimultaneousWorkspaces_) {
        // The generation is read from the front of the payload. Zero does not name a stream, so
        // such a frame is dropped like one without a readable prefix.
        const std::optional<std::uint32_t> id = workspaceFrameGeneration(payload);
        if (!id || *id == 0) {
            return;
        }
        // Frames name their stream by generation; the map is keyed by workspace, so the
        // stream whose generation equals the prefix takes the frame.
        for (const auto& [workspaceID, stream] : workspaceStreams_) {
            if (stream->generation() == *id) {
                // The four prefix bytes are not video: a payload of 1004 bytes is counted and
                // decoded as 1000.
                const QByteArray bare = payload.mid(4);
                trafficMeter_.count(bare.size());
                // Decoding can run the stream's callbacks, and these reach code that may change
                // workspaceStreams_. The copy keeps the stream alive until decode() returns, and
                // returning straight afterwards means the loop does not go on over a changed map.
                const std::shared_ptr<WorkspaceVideoStream> keep = stream;
                keep->decoder().decode(bare);
                return;
            }
        }
        return;
    }
    if (!sessionReady_) {
        return;
    }
    QByteArray bare = payload;
    if (supportsWorkspaces_) {
        // The prefix is handled against the current generation, and a payload that yields nothing
        // is dropped. sendWorkspaceRequest() clears the generation, so frames still arriving from
        // the old stream are not fed to the decoder during a switch.
        std::optional<QByteArray> stripped = stripWorkspaceFrameGeneration(payload, streamGeneration_);
        if (!stripped || !streamGeneration_ || *streamGeneration_ == 0) {
            return;
        }
        bare = std::move(*stripped);
    }
    trafficMeter_.count(bare.size());
    currentDecoder().decode(bare);
}

// Tells the host that the picture is up, naming the last request, the workspace and the generation
// so that the report can be matched to one stream.
void RemoteClient::sendReadyReport() {
    if (!peer_) {
        return;
    }
    WorkspaceWire ready;
    ready.op = QStringLiteral("ready");
    ready.requestID = workspaceRequestID_;
    ready.id = activeWorkspaceID_;
    ready.generation = streamGeneration_;
    TolmMessage message{QString(tolm_types::kWorkspace)};
    message.workspace = ready;
    try {
        peer_->send(message);
    } catch (const std::exception&) {
    }
}

// Ends a start on hosts that send one stream at a time. The firstFrameReceived_ check makes it act
// once per start; later frames return here. Simultaneous streams go through activeStreamReady()
// instead.
void RemoteClient::legacyFrameReady() {
    if (isBlocked(hostDesktopAvailability_) || supportsSimultaneousWorkspaces_ || !sessionReady_ ||
        firstFrameReceived_) {
        return;
    }
    if (supportsWorkspaces_) {
        if (!activeWorkspaceID_ || !streamGeneration_) {
            return;
        }
        sendReadyReport();
    } else if (legacyPresentationGeneration_) {
        // The capture-ready message is tried once for a generation: the value is cleared below
        // even if there is no peer or the send fails.
        if (peer_) {
            TolmMessage ready{QString(tolm_types::kCaptureReady)};
            ready.streamGeneration = legacyPresentationGeneration_;
            try {
                peer_->send(ready);
            } catch (const std::exception&) {
            }
        }
        legacyPresentationGeneration_.reset();
    }
    awaitingDesktopFrame_ = false;
    firstFrameReceived_ = true;
    streaming_ = true;
    status_ = QStringLiteral("Controlling ") + sourceName_.value_or(computerName_);
    // Must come before startNextPending(), which does nothing while starting_ is set.
    setStarting(false);
    publish();
    startMedia();
    startNextPending();
}

// Reached both from a stream's onReady and from applySimultaneousState() when the stream already
// has a picture. The stream is looked up again here, so a call that comes too early changes
// nothing.
void RemoteClient::activeStreamReady() {
    if (isBlocked(hostDesktopAvailability_) || !sessionReady_ || firstFrameReceived_ || !activeWorkspaceID_ ||
        !streamGeneration_) {
        return;
    }
    const auto found = workspaceStreams_.find(*activeWorkspaceID_);
    if (found == workspaceStreams_.end() || !found->second->ready()) {
        return;
    }
    awaitingDesktopFrame_ = false;
    firstFrameReceived_ = true;
    streaming_ = true;
    focusRequest_ = false;
    status_ = QStringLiteral("Controlling ") + sourceName_.value_or(computerName_);
    setStarting(false);
    sendReadyReport();
    publish();
    startMedia();
    startNextPending();
}

// Starts one thing at a time. A resolved saved task goes ahead of the queued apps, and if the
// host's desktop is blocked it stays resolved for a later call. Each start that reaches its first
// frame calls this again, which is how a queue of three apps opens one after another.
void RemoteClient::startNextPending() {
    if (!connected_ || starting_) {
        return;
    }
    if (!resolvedTaskConfiguration_) {
        if (!pendingAppConfigurations_.empty()) {
            // Copied and removed before start() runs, because a refused start clears the whole
            // queue through failStart().
            const SessionConfiguration next = pendingAppConfigurations_.front();
            pendingAppConfigurations_.erase(pendingAppConfigurations_.begin());
            start(next);
        }
        return;
    }
    if (isBlocked(hostDesktopAvailability_)) {
        return;
    }
    // A copy is needed: start() takes a reference, and the optional that holds the value is reset
    // before the call.
    const SessionConfiguration resolved = *resolvedTaskConfiguration_;
    pendingTask_.reset();
    resolvedTaskConfiguration_.reset();
    launchRequestID_.reset();
    start(resolved);
}

// ---- Starting ----

void RemoteClient::failStart(const QString& sentence) {
    // One refusal also drops the apps queued behind it, so they do not start later on the back of
    // an unrelated success.
    pendingAppConfigurations_.clear();
    setError(sentence);
}

// All the checks come before input, media or stream state is touched, so a refused start leaves
// the current picture running. After them the paths part: a host with workspaces gets a create
// request, any other gets a plain start message and the state is reset here.
void RemoteClient::start(const SessionConfiguration& configuration) {
    if (!connected_) {
        setError(QStringLiteral("Connect to a computer first."));
        return;
    }
    if (starting_) {
        return;
    }
    if (!canAddWorkspace(configuration.selection, workspaces_)) {
        // Kept in English, as the client keeps its other sentences: the page says it in its language.
        failStart(QString::fromUtf8(QT_TRANSLATE_NOOP(
            "Localizable", "End the current tabs before starting App Split or adding other windows.")));
        return;
    }
    SessionConfiguration validated;
    try {
        validated = configuration.validated();
    } catch (const Error& error) {
        failStart(error.message());
        return;
    }
    int slots = 1;
    if (validated.selection == CaptureSelection::appPanels) {
        failStart(QStringLiteral("App Split requires an iOS or Android controller and a compatible Brimvale host."));
        return;
    }
    if (validated.selection == CaptureSelection::display && !supportsDisplayMirror_) {
        failStart(QStringLiteral("Update Brimvale on the computer to use Desktop."));
        return;
    }
    // With a limit of 4 and 4 open, 4 < 4 + 1 refuses the start; with 3 open it goes on.
    if (supportsWorkspaces_ && workspaceLimit_ < static_cast<int>(workspaces_.size()) + slots) {
        failStart(QStringLiteral("All app slots are in use. Close an app first."));
        return;
    }
    try {
        validateDesktopSize(validated.size.width, validated.size.height);
    } catch (const Error& error) {
        failStart(error.message());
        return;
    }
    // The limits may have been learned from an earlier refusal, see hostErrorText(). A size beyond
    // them is then turned down here without asking the host again.
    if (desktopSizeLimits_ && !desktopSizeLimits_->allows(validated.size)) {
        failStart(legacyDesktopLimitsDetected_ ? QString::fromUtf8(kOlderHostHint) : desktopSizeLimits_->summary());
        return;
    }
    if (!isAllowedFrameRate(validated.framesPerSecond, supportsStreamTuning_)) {
        failStart(QStringLiteral("This computer supports only 30 or 60 fps. Update Brimvale to use lower frame rates."));
        return;
    }
    pendingTask_.reset();
    resolvedTaskConfiguration_.reset();
    launchRequestID_.reset();
    // Has to run before sessionReady_ and the generation are cleared, or send() would drop the
    // release on a host with workspaces.
    releaseInput();
    stopMedia();
    if (supportsWorkspaces_) {
        WorkspaceWire create;
        create.op = QStringLiteral("create");
        create.configuration = validated;
        sendWorkspaceRequest(create);
        return;
    }
    configuration_ = validated;
    sessionReady_ = false;
    firstFrameReceived_ = false;
    streaming_ = false;
    currentDecoder().reset();
    videoSize_ = QSize();
    resetStreamFigures();
    error_.reset();
    note_.reset();
    setStarting(true);
    TolmMessage startMessage{QString(tolm_types::kStart)};
    startMessage.configuration = validated;
    send(startMessage);
    // A new id also retires the watchdog of an earlier start, which stops at its next poll when
    // the ids differ.
    startRequest_ = QUuid::createUuid();
    watchStreamStart(startRequest_, true, false,
                     QStringLiteral("No video received. Check Screen Recording permission on the computer and try "
                                    "again."));
    publish();
}

// All or nothing: every configuration is checked before the first is queued, so one bad choice
// opens none of them.
void RemoteClient::openApps(const std::vector<SessionConfiguration>& configurations) {
    if (!connected_ || starting_ || configurations.empty()) {
        return;
    }
    if (availableAppSlots() < static_cast<int>(configurations.size()) || !onlyAppWorkspaces()) {
        setError(QStringLiteral("Not enough available app slots. Close an app first."));
        return;
    }
    const QString different = QStringLiteral("Choose different apps that are not already open.");
    QSet<QString> keys;
    for (const SessionConfiguration& configuration : configurations) {
        try {
            (void)configuration.validated();
        } catch (const Error& error) {
            setError(error.message());
            return;
        }
        if (configuration.selection != CaptureSelection::application || !configuration.windowID) {
            setError(different);
            return;
        }
        const auto window = std::find_if(windows_.begin(), windows_.end(), [&](const RemoteWindow& candidate) {
            return candidate.id == *configuration.windowID;
        });
        if (window == windows_.end() || window->isInWorkspace(workspaces_)) {
            setError(different);
            return;
        }
        // Two windows of one process count as the same app: windows 11 and 12 of process 500 both
        // give "app:500", and the second is refused. A window without a usable process id is told
        // apart by its own id.
        const QString key = window->processID >= 1 ? QStringLiteral("app:") + QString::number(window->processID)
                                                   : QStringLiteral("window:") + QString::number(window->id);
        if (keys.contains(key)) {
            setError(different);
            return;
        }
        keys.insert(key);
    }
    // The first app starts now; the others wait until the one before shows its first frame.
    pendingAppConfigurations_ = configurations;
    startNextPending();
}

// Nothing starts here. The task is remembered and a fresh catalog requested; startNextPending()
// starts it once resolvedTaskConfiguration_ is filled. A second task is refused while one is
// pending.
void RemoteClient::openSavedTask(const SavedTask& task) {
    if (!connected_ || starting_ || pendingTask_) {
        return;
    }
    pendingTask_ = task;
    resolvedTaskConfiguration_.reset();
    launchRequestID_.reset();
    requestCatalog();
    publish();
}

// ---- Workspaces ----

void RemoteClient::activateWorkspace(const QString& id) {
    const bool known = std::any_of(workspaces_.begin(), workspaces_.end(),
                                   [&id](const RemoteWorkspace& workspace) { return workspace.id == id; });
    if (!known) {
        return;
    }
    // During a start, another switch is accepted only if the host streams workspaces side by side
    // and the request under way is itself a switch. A create or remove is not overtaken by a tap
    // on a tab.
    if (starting_ && (!supportsSimultaneousWorkspaces_ || !focusRequest_)) {
        return;
    }
    // A second tap on the tab already being switched to would only restart the wait.
    if (starting_ && displayedWorkspaceID_ == id) {
        return;
    }
    // An active workspace that is not live is still requested, which gives a way to bring its
    // picture back.
    if (activeWorkspaceID_ == id && isWorkspaceLive(id)) {
        return;
    }
    WorkspaceWire activate;
    activate.op = QStringLiteral("activate");
    activate.id = id;
    sendWorkspaceRequest(activate);
}

void RemoteClient::removeWorkspace(const QString& id) {
    const bool known = std::any_of(workspaces_.begin(), workspaces_.end(),
                                   [&id](const RemoteWorkspace& workspace) { return workspace.id == id; });
    if (!known) {
        return;
    }
    WorkspaceWire remove;
    remove.op = QStringLiteral("remove");
    remove.id = id;
    sendWorkspaceRequest(remove);
}

// The common path for workspace requests: it lets go of the old stream, marks a start under way,
// sends the request and sets the watchdog. The session becomes ready again when
// handleWorkspaceReply() takes a matching state.
void RemoteClient::sendWorkspaceRequest(WorkspaceWire wire) {
    if (!connected_ || !supportsWorkspaces_) {
        return;
    }
    // First, while the old generation is still set: send() needs it to stamp the release, and it
    // is cleared a few lines down.
    releaseInput();
    stopMedia();
    // One id serves two purposes: as a QUuid it tells the watchdog whether its start is still
    // current, and as upper-case text it travels with the request, where the reply must repeat it.
    startRequest_ = QUuid::createUuid();
    workspaceRequestID_ = startRequest_.toString(QUuid::WithoutBraces).toUpper();
    workspaceRequestOp_ = wire.op;
    workspaceRequestAnswered_ = false;
    focusRequest_ = wire.op == QStringLiteral("activate");
    setStarting(true);
    sessionReady_ = false;
    firstFrameReceived_ = false;
    streamGeneration_.reset();
    if (supportsSimultaneousWorkspaces_) {
        // The other stream may already have a picture, so the tab is shown at once, before the
        // host answers. streaming_ is then worked out from the stream now on screen.
        if (focusRequest_ && wire.id) {
            showWorkspace(*wire.id);
        }
        streaming_ = displayedStreamReady();
    } else {
        // Here the old and new workspace share one decoder, so its picture, size and figures are
        // cleared before frames of another stream arrive.
        streaming_ = false;
        currentDecoder().reset();
        videoSize_ = QSize();
        resetStreamFigures();
    }
    error_.reset();
    note_.reset();
    if (peer_) {
        wire.requestID = workspaceRequestID_;
        TolmMessage message{QString(tolm_types::kWorkspace)};
        message.workspace = std::move(wire);
        // Read from the message, because wire has just been moved from.
        const bool stopping = message.workspace->op == QStringLiteral("stop");
        try {
            peer_->send(message);
        } catch (const std::exception&) {
        }
        // A stop keeps counting down even while the host's desktop is blocked; other requests
        // pause. Expiry ends the connection in either case.
        watchStreamStart(startRequest_, !stopping, true,
                         QStringLiteral("Switching workspaces timed out. Disconnected and restored the window. "
                                        "Please reconnect."));
    }
    publish();
}

// Changes only what is on screen here. The host is not told, and activeWorkspaceID_ stays as it
// was until its reply. An unknown id is ignored.
void RemoteClient::showWorkspace(const QString& id) {
    const auto workspace = std::find_if(workspaces_.begin(), workspaces_.end(),
                                        [&id](const RemoteWorkspace& candidate) { return candidate.id == id; });
    if (workspace == workspaces_.end()) {
        return;
    }
    displayedWorkspaceID_ = id;
    const auto stream = workspaceStreams_.find(id);
    videoSize_ = stream != workspaceStreams_.end() ? stream->second->size() : QSize();
    videoEncoding_ = stream != workspaceStreams_.end() ? stream->second->encoding() : std::nullopt;
    actualSize_ = workspace->size;
    sourceName_ = workspace->name;
    configuration_ = workspace->configuration;
    publish();
}

void RemoteClient::showWindowsAndDialogs() {
    if (supportsWorkspaces_) {
        if (!activeWorkspaceID_ || starting_) {
            return;
        }
        WorkspaceWire dialogs;
        dialogs.op = QStringLiteral("dialogs");
        sendWorkspaceRequest(dialogs);
        return;
    }
    if (!connected_ || !supportsTasks_ || starting_) {
        setError(QStringLiteral("Choose an entire app or desktop from the content menu."));
        return;
    }
    releaseInput();
    // From here receiveVideo() drops frames of the old view. The dialogs message below still goes
    // out, because send() does not look at sessionReady_ on a host without workspaces.
    sessionReady_ = false;
    firstFrameReceived_ = false;
    setStarting(true);
    currentDecoder().reset();
    send(TolmMessage(QString(tolm_types::kShowDialogs)));
    startRequest_ = QUuid::createUuid();
    watchStreamStart(startRequest_, true, false,
                     QStringLiteral("Switching views timed out. The window was restored. Start remote control again."));
    publish();
}

// Everything waiting to start is dropped first, so nothing opens on its own after the stop. With
// workspaces the stream is torn down when the host's state arrives; without them it is torn down
// here straight away.
void RemoteClient::restoreWindow() {
    pendingTask_.reset();
    resolvedTaskConfiguration_.reset();
    launchRequestID_.reset();
    pendingAppConfigurations_.clear();
    if (supportsWorkspaces_) {
        WorkspaceWire stop;
        stop.op = QStringLiteral("stop");
        sendWorkspaceRequest(stop);
        return;
    }
    releaseInput();
    // Counted only with a peer to carry the message, since send() drops it otherwise.
    if (peer_) {
        ++stopsAsked_;
    }
    send(TolmMessage(QString(tolm_types::kStop)));
    tearDownStream();
}

// ---- The host's workspace replies ----

std::optional<QString> RemoteClient::hostErrorText(const std::optional<QString>& text) {
    // More than a translation of the text: recognising the complaint also records the host's
    // limits, which start() checks from then on. Other text, or none, is passed through unchanged.
    if (text && *text == QString::fromUtf8(kOlderHostSizeComplaint)) {
        desktopSizeLimits_ = DesktopSizeLimits{1920, 1440, 1920 * 1440, true};
        legacyDesktopLimitsDetected_ = true;
        return QString::fromUtf8(kOlderHostHint);
    }
    return text;
}

void RemoteClient::handleWorkspaceReply(const WorkspaceWire& wire) {
    // Only the latest request's id is accepted, so a late answer to an overtaken request cannot
    // undo the newer one.
    if (wire.requestID != workspaceRequestID_) {
        return;
    }
    // A report that empties the workspaces, other than the answer to our own stop or removal, is
    // the host ending them (its user stopped the remote content there).
    const bool answersOurEnd = !workspaceRequestAnswered_ && (workspaceRequestOp_ == QStringLiteral("stop") ||
                                                              workspaceRequestOp_ == QStringLiteral("remove"));
    // Set after answersOurEnd is worked out, so only the first reply counts as the answer. If a
    // removal leaves two tabs and a later report under the same id is empty, that one is the
    // host's doing.
    workspaceRequestAnswered_ = true;
    // Text from the host takes precedence over our note, and an empty report when there was
    // nothing to end is not an ending.
    const bool endedByHost = wire.op == QStringLiteral("state") && wire.workspaces && wire.workspaces->empty() &&
                             !wire.text && !answersOurEnd &&
                             (!workspaces_.empty() || !workspaceStreams_.empty() || starting_);
    if (wire.op == QStringLiteral("error")) {
        // A refusal of one request: the session goes on, only the request ends.
        const std::optional<QString> text = hostErrorText(wire.text);
        // Changing the id stops the watchdog of the refused request, which would otherwise
        // disconnect a session that goes on.
        startRequest_ = QUuid::createUuid();
        focusRequest_ = false;
        pendingAppConfigurations_.clear();
        setStarting(false);
        if (!workspaces_.empty() && activeWorkspaceID_ && streamGeneration_) {
            sessionReady_ = true;
        }
        setError(text);
        return;
    }
    if (wire.op != QStringLiteral("state") || !wire.workspaces) {
        return;
    }
    const std::vector<RemoteWorkspace>& list = *wire.workspaces;
    // A list longer than the limit is ignored as a whole, not cut short.
    if (static_cast<int>(list.size()) > workspaceLimit_) {
        return;
    }
    // While the desktop is blocked, a state that names an active workspace is not applied; one
    // without is, so an ending still gets through.
    if (isBlocked(hostDesktopAvailability_) && wire.activeID) {
        return;
    }
    // A state still naming the interrupted generation is passed over. With 5 interrupted, an
    // active state at 5 is ignored and one at 6 is applied.
    if (wire.activeID && interruptedWorkspaceGeneration_ && wire.generation &&
        *interruptedWorkspaceGeneration_ == *wire.generation) {
        return;
    }
    if (supportsSimultaneousWorkspaces_) {
        applySimultaneousState(wire);
        // Set afterwards because applySimultaneousState() writes note_ itself and would replace
        // this one.
        if (endedByHost) {
            note_ = contentEndedByHostNote();
            publish();
        }
        return;
    }
    workspaces_ = list;
    activeWorkspaceID_ = wire.activeID;
    const auto active = std::find_if(list.begin(), list.end(), [&wire](const RemoteWorkspace& workspace) {
        return wire.activeID && workspace.id == *wire.activeID;
    });
    if (active != list.end() && wire.generation && *wire.generation != 0) {
        streamGeneration_ = wire.generation;
        configuration_ = active->configuration;
        actualSize_ = active->size;
        sourceName_ = active->name;
        videoEncoding_ = wire.encoding;
        // The decoder must be ready for the new codec before its first frame. H.264 is assumed
        // when the host names no encoding.
        currentDecoder().reset(wire.encoding ? wire.encoding->codec : VideoCodec::h264);
        sessionReady_ = true;
        firstFrameReceived_ = false;
        streaming_ = false;
        // The state only announces the stream; starting_ stays set until legacyFrameReady() sees
        // its first frame.
        setStarting(true);
        status_ = QStringLiteral("Switching to ") + active->name + QString::fromUtf8("\u2026");
        // Placed after the workspace, generation and sessionReady_ are set, since send() drops the
        // request without them.
        requestKeyframe();
    } else {
        streamGeneration_.reset();
        // Writes its own status and clears note_, so both are set after this call.
        tearDownStream();
        status_ = list.empty() ? QStringLiteral("Choose an app or window")
                               : QStringLiteral("Choose a workspace to continue");
    }
    note_ = endedByHost ? std::optional<QString>(contentEndedByHostNote()) : hostErrorText(wire.text);
    if (activeWorkspaceID_) {
        rememberStartedApp();
    }
    publish();
}

// The workspace must have a stream generation, which is read here without a check. The callbacks
// hold the stream weakly, as the stream owns them and a strong reference would keep it alive for
// good.
std::shared_ptr<WorkspaceVideoStream> RemoteClient::makeStream(const RemoteWorkspace& workspace) {
    auto stream = std::make_shared<WorkspaceVideoStream>(workspace.id, *workspace.streamGeneration, workspace.encoding);
    QPointer<RemoteClient> self(this);
    const std::weak_ptr<WorkspaceVideoStream> weak = stream;
    // Gives the stream only while this client exists and the map still holds that very stream, so
    // callbacks from a replaced one do nothing. The returned pointer also keeps it alive for the
    // rest of the callback.
    const auto isCurrentStream = [self, weak]() -> std::shared_ptr<WorkspaceVideoStream> {
        const auto live = weak.lock();
        if (!self || !live) {
            return nullptr;
        }
        const auto found = self->workspaceStreams_.find(live->id());
        return found != self->workspaceStreams_.end() && found->second == live ? live : nullptr;
    };
    // Displayed and active can differ while a switch waits for the host. A picture on the
    // displayed stream sets streaming_, but only the active one ends the start.
    stream->onReady = [self, isCurrentStream] {
        const auto live = isCurrentStream();
        if (!live) {
            return;
        }
        if (self->displayedWorkspaceID_ == live->id()) {
            self->streaming_ = true;
            self->publish();
        }
        if (self->activeWorkspaceID_ == live->id()) {
            self->activeStreamReady();
        }
    };
    stream->onSize = [self, isCurrentStream](QSize size) {
        const auto live = isCurrentStream();
        if (live && self->displayedWorkspaceID_ == live->id()) {
            self->videoSize_ = size;
            self->publish();
        }
    };
    stream->decoder().onNeedsKeyframe = [self, isCurrentStream] {
        if (const auto live = isCurrentStream()) {
            self->requestStreamKeyframe(live);
        }
    };
    // Streams in the background go on decoding, but only frames of the one on screen are
    // announced.
    stream->decoder().onFrame = [self, isCurrentStream](const QImage&) {
        const auto live = isCurrentStream();
        if (live && self->displayedWorkspaceID_ == live->id()) {
            Q_EMIT self->frameDecoded();
        }
    };
    return stream;
}

// The whole list is checked before anything changes, so a bad state leaves the current streams as
// they are. Generations must be unique and not zero because receiveVideo() finds a stream by
// generation alone: two workspaces at 3 would make their frames indistinguishable. A workspace
// with no generation is allowed and gets no stream.
void RemoteClient::applySimultaneousState(const WorkspaceWire& wire) {
    const std::vector<RemoteWorkspace>& list = *wire.workspaces;
    QSet<QString> ids;
    QSet<std::uint32_t> generations;
    for (const RemoteWorkspace& workspace : list) {
        if (ids.contains(workspace.id)) {
            return;
        }
        ids.insert(workspace.id);
        if (workspace.streamGeneration) {
            if (*workspace.streamGeneration == 0 || generations.contains(*workspace.streamGeneration)) {
                return;
            }
            generations.insert(*workspace.streamGeneration);
        }
    }
    std::map<QString, std::shared_ptr<WorkspaceVideoStream>> streams;
    for (const RemoteWorkspace& workspace : list) {
        if (!workspace.streamGeneration) {
            continue;
        }
        // A stream whose generation and encoding are unchanged is carried over with its decoder
        // and picture. Workspace A going from generation 4 to 4 keeps its stream; going to 5 gets
        // a new one.
        const auto kept = workspaceStreams_.find(workspace.id);
        if (kept != workspaceStreams_.end() && kept->second->generation() == *workspace.streamGeneration &&
            kept->second->encoding() == workspace.encoding) {
            streams[workspace.id] = kept->second;
        } else {
            streams[workspace.id] = makeStream(workspace);
        }
    }
    // Retires streams that are gone or replaced. The pointers are compared because a replacement
    // sits under the same id.
    for (const auto& [id, stream] : workspaceStreams_) {
        const auto kept = streams.find(id);
        if (kept == streams.end() || kept->second != stream) {
            stream->retire();
        }
    }
    // Stored before the active stream is looked up: activeStreamReady() and the stream callbacks
    // consult this map.
    workspaceStreams_ = std::move(streams);
    workspaces_ = list;
    activeWorkspaceID_ = wire.activeID;
    // The host's choice also replaces the tab that sendWorkspaceRequest() showed ahead of the
    // reply.
    displayedWorkspaceID_ = wire.activeID;
    const auto active = std::find_if(list.begin(), list.end(), [&wire](const RemoteWorkspace& workspace) {
        return wire.activeID && workspace.id == *wire.activeID;
    });
    const auto activeStream = wire.activeID ? workspaceStreams_.find(*wire.activeID) : workspaceStreams_.end();
    if (active != list.end() && activeStream != workspaceStreams_.end() && wire.generation &&
        *wire.generation != 0) {
        streamGeneration_ = wire.generation;
        configuration_ = active->configuration;
        actualSize_ = active->size;
        sourceName_ = active->name;
        videoEncoding_ = activeStream->second->encoding();
        videoSize_ = activeStream->second->size();
        sessionReady_ = true;
        firstFrameReceived_ = false;
        streaming_ = activeStream->second->ready();
        setStarting(true);
        status_ = QStringLiteral("Switching to ") + active->name + QString::fromUtf8("\u2026");
        // A stream that was carried over has its picture already and may not report ready again,
        // so the start is ended here.
        if (activeStream->second->ready()) {
            activeStreamReady();
        }
    } else {
        // An active id without a usable stream or generation is not kept. The teardown retires the
        // streams as well, so the tabs stay listed and the loops below find nothing to ask for.
        activeWorkspaceID_.reset();
        streamGeneration_.reset();
        tearDownStream();
        status_ = list.empty() ? QStringLiteral("Choose an app or window")
                               : QStringLiteral("Choose a workspace to continue");
    }
    // Collected first so that the requests are not sent while the map is being walked. Streams
    // that already have a picture are not asked for another keyframe.
    std::vector<std::shared_ptr<WorkspaceVideoStream>> waiting;
    for (const auto& [id, stream] : workspaceStreams_) {
        if (!stream->ready()) {
            waiting.push_back(stream);
        }
    }
    for (const auto& stream : waiting) {
        requestStreamKeyframe(stream);
    }
    note_ = hostErrorText(wire.text);
    if (activeWorkspaceID_) {
        rememberStartedApp();
    }
    publish();
}

void RemoteClient::retireStreams() {
    for (const auto& [id, stream] : workspaceStreams_) {
        stream->retire();
    }
    workspaceStreams_.clear();
}

// Traffic counting starts afresh with the stream, but the round trip is read again from the probe,
// so the latency shown does not fall back to nothing on a switch.
void RemoteClient::resetStreamFigures() {
    videoEncoding_.reset();
    trafficMeter_ = VideoTrafficMeter{};
    trafficMeter_.begin(uptime());
    const auto [roundTrip, sustained] = latencyProbe_.roundTrip(uptime());
    statistics_ = StreamStatistics{0, 0, roundTrip, sustained};
}

// Clears the local side of a stream and sends the host no stop. The list of workspaces is left
// alone, so callers that keep tabs open set their own status afterwards.
void RemoteClient::tearDownStream() {
    pendingAppConfigurations_.clear();
    stopMedia();
    // With a new id, a watchdog still waiting on the old start finds itself out of date.
    startRequest_ = QUuid::createUuid();
    sessionReady_ = false;
    firstFrameReceived_ = false;
    awaitingDesktopFrame_ = false;
    legacyPresentationGeneration_.reset();
    streaming_ = false;
    setStarting(false);
    actualSize_.reset();
    sourceName_.reset();
    // Before displayedWorkspaceID_ is cleared, because currentDecoder() uses it to pick the
    // decoder that was on screen.
    currentDecoder().reset();
    displayedWorkspaceID_.reset();
    focusRequest_ = false;
    note_.reset();
    videoSize_ = QSize();
    retireStreams();
    resetStreamFigures();
    if (connected_) {
        status_ = QStringLiteral("Choose an app or window");
    }
    publish();
}

// ---- The watchdog ----

void RemoteClient::watchStreamStart(QUuid request, bool pausesWhileHostBlocked, bool disconnectsOnExpiry,
                                    QString message) {
    watchdogPoll(request, pausesWhileHostBlocked, disconnectsOnExpiry, std::move(message), 0);
}

// Each poll sets the next one, so there is one chain of timers per request, and it ends by itself
// once the start succeeds or another request takes over.
void RemoteClient::watchdogPoll(QUuid request, bool pausesWhileHostBlocked, bool disconnectsOnExpiry,
                                QString message, int counted) {
    after(kWatchdogPollSeconds, [this, request, pausesWhileHostBlocked, disconnectsOnExpiry, message, counted] {
        if (startRequest_ != request || !starting_) {
            return;
        }
        // Polls while the host is blocked pass the same count on: a start at 3 is still at 3 when
        // the desktop returns, however long that takes.
        if (pausesWhileHostBlocked && isBlocked(hostDesktopAvailability_)) {
            watchdogPoll(request, pausesWhileHostBlocked, disconnectsOnExpiry, message, counted);
            return;
        }
        // Asked again at each poll, so that a lost keyframe or request does not leave the start
        // waiting until it expires.
        if (supportsWorkspaces_ && sessionReady_) {
            requestKeyframe();
        }
        // This poll is included by the + 1: if the limit were 5, a count of 4 would give 5 < 5 and
        // the start would expire on the fifth counted poll.
        if (counted + 1 < kWatchdogPolls) {
            watchdogPoll(request, pausesWhileHostBlocked, disconnectsOnExpiry, message, counted + 1);
            return;
        }
        // Workspace requests give up by ending the connection; a plain start or dialog view only
        // restores the window and stays connected.
        if (disconnectsOnExpiry) {
            disconnect();
        } else {
            restoreWindow();
        }
        setError(message);
    });
}

}  // namespace brimvale
