/*
 * Takes a controller's workspace requests and input, and turns the requests into session
 * operations that run one at a time. A request is checked and counted in pending_ on arrival, then
 * waits in queue_ until runQueue reaches it; input skips the queue and goes straight to a session
 * when its workspace and generation fit. inputReady_ joins the two paths: an accepted request
 * clears it, and a matching "ready" sets it again. ended_ closes the intake before the sessions
 * are stopped, with waits in endHost and without them in endHostNow. Coroutines can outlast the
 * host, so they test a QPointer after a wait before touching members.
 */
#include "remote/host/remote_workspace_host.h"

#include "core/error.h"
#include "core/launch.h"
#include "core/signal_or_gone.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimvale {

Q_LOGGING_CATEGORY(lcWorkspaceHost, "brimvale.WorkspaceHost")

namespace {

constexpr std::chrono::milliseconds kWorkspaceBlockedPoll(250);
// An earlier session's windows are held for two seconds at most.
constexpr std::chrono::milliseconds kEarlierSessionsPoll(50);

// "ready" is not in the list because handleRequest takes it before this test; a name found in
// neither place is dropped without a reply.
bool isWorkspaceOperation(const QString& op) {
    static const QStringList kOperations = {QStringLiteral("create"),   QStringLiteral("activate"),
                                            QStringLiteral("remove"),   QStringLiteral("dialogs"),
                                            QStringLiteral("relayout"), QStringLiteral("stop")};
    return kOperations.contains(op);
}

// QUuid::fromString also reads the 38-character form in braces, which the length test turns away.
// That test comes first, so text[8] is in range.
bool isUuidText(const QString& text) {
    // The canonical text form only: 36 characters, hyphens in place, hexadecimal digits.
    return text.size() == 36 && !QUuid::fromString(text).isNull() && text[8] == QLatin1Char('-');
}

}  // namespace

RemoteWorkspaceHost::Settings RemoteWorkspaceHost::settingsFor(const QString& deviceName, bool supportsHEVC,
                                                               const QStringList& capabilities,
                                                               const QString& platform) {
    const bool streaming = capabilities.contains(QStringLiteral("multiAppStreamingV1"));
    const bool mobile = platform == QLatin1String("ios") || platform == QLatin1String("android");
    // An Android controller with multiAppStreamingV1 and multiAppFourV1 but no appPanelsV1 gets
    // four workspaces and no panels. Without multiAppStreamingV1 it gets three, since
    // multiAppFourV1 alone changes nothing.
    return Settings{
        .deviceName = deviceName.isEmpty() ? QStringLiteral("Remote device") : deviceName,
        .supportsHEVC = supportsHEVC,
        .simultaneous = streaming,
        .supportsPanels = streaming && mobile && capabilities.contains(QStringLiteral("appPanelsV1")),
        .supportsDisplay = capabilities.contains(QStringLiteral("displayMirrorV1")),
        .workspaceLimit = streaming && capabilities.contains(QStringLiteral("multiAppFourV1")) ? 4 : 3,
    };
}

RemoteWorkspaceHost::RemoteWorkspaceHost(Settings settings, Handlers handlers, HostClock clock,
                                         QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      handlers_(std::move(handlers)),
      clock_(std::move(clock)) {}

RemoteWorkspaceHost::~RemoteWorkspaceHost() {
    cancelAllOperations();
}

std::shared_ptr<RemoteWorkspaceHost::Entry> RemoteWorkspaceHost::entryWithID(
    const std::optional<QString>& id) const {
    if (!id) {
        return nullptr;
    }
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == *id; });
    return found == entries_.end() ? nullptr : *found;
}

void RemoteWorkspaceHost::enqueue(Body body) {
    auto operation = std::make_shared<Operation>();
    operation->key = QUuid::createUuid();
    operation->body = std::move(body);
    queue_.push_back(std::move(operation));
    if (!running_) {
        // Set here and not in runQueue: a second enqueue before the queued call fires must not
        // start a second runner, which would break the order.
        running_ = true;
        // Operations start after the intake has returned, never inside the caller's call.
        QMetaObject::invokeMethod(
            this, [this] { launch(runQueue(), [](std::exception_ptr) {}); }, Qt::QueuedConnection);
    }
}

// Runs the operations one after another in the order they were queued; each sees a cancellation
// asked for while it waited.
QCoro::Task<> RemoteWorkspaceHost::runQueue() {
    const QPointer<RemoteWorkspaceHost> self(this);
    while (self && !queue_.empty()) {
        current_ = queue_.front();
        queue_.pop_front();
        // The local reference keeps the body and its cancel source alive while the body is
        // suspended, even if the host and current_ are gone.
        const auto operation = current_;
        try {
            co_await operation->body(operation->cancel.token());
        } catch (const std::exception& error) {
            qCDebug(lcWorkspaceHost) << "operation ended:" << error.what();
        }
        if (!self) {
            co_return;
        }
        current_.reset();
    }
    // Cleared before the signal, so a slot sees isIdle() as true and an enqueue from it starts a
    // new runner.
    running_ = false;
    Q_EMIT idle();
}

// Cancelling marks the operations but leaves them queued: each still runs, so runQueuedRequest can
// give back its place in pending_.
void RemoteWorkspaceHost::cancelAllOperations() {
    if (current_) {
        current_->cancel.cancel();
    }
    for (const auto& operation : queue_) {
        operation->cancel.cancel();
    }
}

void RemoteWorkspaceHost::handleRequest(const WorkspaceWire& request) {
    if (ended_) {
        return;
    }
    if (request.op == QLatin1String("ready")) {
        readyHandshake(request);
        return;
    }
    if (!isWorkspaceOperation(request.op) || !request.requestID || !isUuidText(*request.requestID)) {
        return;
    }
    const bool isStop = request.op == QLatin1String("stop");
    // A stop has one place beyond the limit. With 16 requests pending an activate is refused,
    // while a stop still enters as the seventeenth and cancels the others.
    if (pending_ >= (isStop ? kRequestLimit + 1 : kRequestLimit)) {
        inputReady_ = false;
        TolmMessage message(QStringLiteral("workspace"));
        message.workspace = WorkspaceWire{
            .op = QStringLiteral("error"),
            .requestID = request.requestID,
            .text = QStringLiteral("Too many switch requests. Wait a moment and select again.")};
        handlers_.send(message);
        return;
    }
    if (isStop) {
        // Comes before the stop's own enqueue, so the stop does not cancel itself.
        cancelAllOperations();
    }
    // Makes an activate that has not started yet superseded: if activates A, B and C arrive before
    // A starts, A and B are skipped and C goes on.
    latestRequest_ = request.requestID;
    inputReady_ = false;
    if (const auto active = entryWithID(activeID_)) {
        active->session->handleMessage(TolmMessage(QStringLiteral("releaseInput")));
    }
    if (handlers_.onWillSwitch) {
        handlers_.onWillSwitch();
    }
    ++pending_;
    enqueue([this, request](CancellationToken cancel) { return runQueuedRequest(request, cancel); });
}

void RemoteWorkspaceHost::readyHandshake(const WorkspaceWire& request) {
    // The controller must name the active workspace, its generation and the request that made it
    // active, with no newer request since. A ready for generation 6 that arrives once generation_
    // is 7 changes nothing.
    const bool matches = request.id == activeID_ && request.generation &&
                         *request.generation == generation_ && request.requestID == activeRequest_ &&
                         activeRequest_ == latestRequest_;
    if (matches && pending_ == 0 && !desktopRecoveryPending_ && !handlers_.desktopIsBlocked()) {
        inputReady_ = true;
        preserveLocalFocusUntilReady_ = false;
    }
}

QCoro::Task<> RemoteWorkspaceHost::runQueuedRequest(WorkspaceWire request, CancellationToken cancel) {
    const QPointer<RemoteWorkspaceHost> self(this);
    // Applies to activate alone; a create, remove or relayout still runs when newer requests have
    // arrived.
    const bool superseded = request.op == QLatin1String("activate") && latestRequest_ != request.requestID;
    bool skip = ended_ || cancel.isCancelled() || superseded;
    if (!skip && request.op != QLatin1String("stop")) {
        try {
            // A session started while the last controller's windows are still held would take
            // their places before they are back, and the hold would fight its moves.
            const auto earlierEnding = [this] {
                // The handler may be unset, which counts as no earlier sessions.
                return handlers_.earlierSessionsEnding && handlers_.earlierSessionsEnding();
            };
            while (handlers_.desktopIsBlocked() || earlierEnding()) {
                // Both conditions are read again after each sleep. A cancellation ends the wait
                // through the CancellationError caught below, and the request is then skipped.
                co_await clock_.sleep(
                    handlers_.desktopIsBlocked() ? kWorkspaceBlockedPoll : kEarlierSessionsPoll, cancel);
                if (!self) {
                    co_return;
                }
            }
        } catch (const CancellationError&) {
            skip = true;
        }
    }
    if (!self) {
        co_return;
    }
    if (!skip && !cancel.isCancelled()) {
        co_await performRequest(request, cancel);
        if (!self) {
            co_return;
        }
    }
    // Skipped requests get here too; otherwise they would fill the limit and keep readyHandshake
    // from opening input.
    --pending_;
}

void RemoteWorkspaceHost::routeInput(const TolmMessage& message) {
    const bool release = message.type == QLatin1String("releaseInput");
    const bool keyframe = message.type == QLatin1String("keyframe");
    if (handlers_.desktopIsBlocked() && !release) {
        return;
    }
    // With several streams running, a keyframe may be asked for a workspace in the background, so
    // it is matched with that workspace's streamGeneration and not with generation_.
    if (settings_.simultaneous && !ended_ && keyframe) {
        const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
            return message.workspaceID && e->id == *message.workspaceID &&
                   e->streamGeneration == message.streamGeneration;
        });
        // Two absent generations compare as equal above, so a workspace without a stream can be
        // found by a message without a generation; it is turned away here.
        if (found != entries_.end() && (*found)->streamGeneration) {
            (*found)->session->handleMessage(message);
            return;
        }
    }
    if (ended_) {
        return;
    }
    if (!message.workspaceID || message.workspaceID != activeID_ || !message.streamGeneration ||
        *message.streamGeneration != generation_) {
        return;
    }
    // keyframe and releaseInput pass before the ready, since the controller may need a keyframe to
    // show the picture it is about to confirm.
    if (!keyframe && !release && !inputReady_) {
        return;
    }
    if (const auto active = entryWithID(activeID_)) {
        active->session->handleMessage(message);
    }
}

void RemoteWorkspaceHost::beginDesktopInterruption() {
    if (ended_) {
        return;
    }
    // Added as unsigned, where overflow wraps, because signed overflow is undefined. The number
    // tells a scheduled recovery which interruption it belongs to.
    desktopInterruption_ = static_cast<std::int64_t>(static_cast<std::uint64_t>(desktopInterruption_) + 1);
    // Once set it stays set here. A host with no entries, nothing preparing and nothing pending
    // has nothing to recover, so its reports are not held back.
    desktopRecoveryPending_ = desktopRecoveryPending_ || !entries_.empty() || preparing_ || pending_ > 0;
    inputReady_ = false;
    // The workspace being prepared may already be in entries_; the test keeps it from being
    // suspended twice.
    if (preparing_ && std::find(entries_.begin(), entries_.end(), preparing_) == entries_.end()) {
        preparing_->session->suspend();
    }
    for (const auto& entry : entries_) {
        entry->session->suspend();
    }
    if (activeID_ && handlers_.onWillSwitch) {
        handlers_.onWillSwitch();
    }
}

void RemoteWorkspaceHost::scheduleDesktopRecovery() {
    if (ended_ || !desktopRecoveryPending_) {
        return;
    }
    const std::int64_t interruption = desktopInterruption_;
    enqueue([this, interruption](CancellationToken cancel) { return recoverDesktop(interruption, cancel); });
}

QCoro::Task<> RemoteWorkspaceHost::endHost() {
    const QPointer<RemoteWorkspaceHost> self(this);
    ended_ = true;
    inputReady_ = false;
    cancelAllOperations();
    // The queue has to run empty first, or an operation could still be working on a session while
    // it is stopped below.
    if (!isIdle()) {
        const bool came = co_await signalOrGone(this, &RemoteWorkspaceHost::idle);
        if (!came) {
            co_return;
        }
    }
    // The copy keeps the entries alive and the loops valid across the waits, even if the host is
    // destroyed meanwhile.
    const auto entries = entries_;
    for (const auto& entry : entries) {
        co_await entry->session->stopStream();
        if (!self) {
            co_return;
        }
    }
    for (const auto& entry : entries) {
        entry->session->stop(true);
    }
    {
        QCoro::Task<> releasing = releaseDisplays(entries);
        co_await releasing;
    }
    if (!self) {
        co_return;
    }
    entries_.clear();
    activeID_.reset();
}

// Static and given its entries by value, so it can go on closing displays after the host is gone.
QCoro::Task<> RemoteWorkspaceHost::releaseDisplays(std::vector<std::shared_ptr<Entry>> entries) {
    for (const auto& entry : entries) {
        QCoro::Task<> releasing = entry->session->releaseDisplay();
        co_await releasing;
    }
}

// Does not wait for the queue, so a workspace that an operation is still preparing is stopped here
// as well. Sessions are stopped before the first display is released, as in endHost.
void RemoteWorkspaceHost::endHostNow() {
    ended_ = true;
    inputReady_ = false;
    cancelAllOperations();
    if (preparing_) {
        preparing_->session->stop(true);
    }
    for (const auto& entry : entries_) {
        entry->session->stop(true);
    }
    if (preparing_) {
        preparing_->session->releaseDisplayNow();
    }
    for (const auto& entry : entries_) {
        entry->session->releaseDisplayNow();
    }
}

std::vector<RemoteWorkspace> RemoteWorkspaceHost::workspaceList() const {
    std::vector<RemoteWorkspace> list;
    for (const auto& entry : entries_) {
        const auto configuration = entry->session->configuration();
        const auto size = entry->session->workspaceSize();
        // An entry without a configuration or size is left out, so the list can be shorter than
        // entries_.
        if (!configuration || !size) {
            continue;
        }
        RemoteWorkspace workspace;
        workspace.id = entry->id;
        workspace.name = entry->session->sourceName();
        workspace.configuration = *configuration;
        workspace.size = *size;
        workspace.processID = entry->session->rootSelectedProcessID();
        workspace.streamGeneration = entry->streamGeneration;
        if (entry->streamGeneration) {
            workspace.encoding = entry->session->videoEncoding();
        }
        workspace.groupID = entry->groupID;
        list.push_back(std::move(workspace));
    }
    return list;
}

}  // namespace brimvale
