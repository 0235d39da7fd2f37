// The state report, the capability check, generations and activation of RemoteWorkspaceHost.
#include "remote/host/remote_workspace_host.h"

#include "core/error.h"
#include "link/wire/tolm_error.h"

#include <QPointer>

#include <algorithm>

namespace brimvale {

// Refuses by throwing an error whose text is meant for the user. Selections other than appPanels
// and display pass without a test.
void RemoteWorkspaceHost::checkSupport(const SessionConfiguration& configuration) const {
    if (configuration.selection == CaptureSelection::appPanels && !settings_.supportsPanels) {
        throw TolmError(QStringLiteral("App Windows is only supported with iOS and Android controllers."));
    }
    if (configuration.selection == CaptureSelection::display && !settings_.supportsDisplay) {
        throw TolmError(
            QStringLiteral("The other device does not support the entire desktop. Update Brimvale."));
    }
}

void RemoteWorkspaceHost::sendState(std::optional<QString> request, std::optional<QString> text) {
    if (ended_) {
        return;
    }
    if (desktopRecoveryPending_) {
        // One pair is held, so a later report replaces an earlier one while recovery is pending.
        deferredState_ = std::make_pair(std::move(request), std::move(text));
        return;
    }
    deferredState_.reset();
    WorkspaceWire state{.op = QStringLiteral("state"), .requestID = std::move(request)};
    state.workspaces = workspaceList();
    state.activeID = activeID_;
    if (activeID_) {
        // Sent only with an active workspace. The controller has to return this number in its
        // ready and its input, or readyHandshake and routeInput turn them away.
        state.generation = generation_;
        if (const auto active = entryWithID(activeID_)) {
            state.encoding = active->session->videoEncoding();
        }
    }
    state.text = std::move(text);
    TolmMessage message(QStringLiteral("workspace"));
    message.workspace = std::move(state);
    handlers_.send(message);
}

std::uint32_t RemoteWorkspaceHost::advanceSwitchingGeneration() {
    ++generation_;
    // Zero is skipped on overflow: after 4294967295 comes 1.
    if (generation_ == 0) {
        generation_ = 1;
    }
    return generation_;
}

// Streams keep their numbers while generation_ moves on, so after a wrap a number may still be
// taken. With streams 1 and 3 running and generation_ at 4294967295, the search passes 0 and 1 and
// returns 2.
std::uint32_t RemoteWorkspaceHost::advanceSimultaneousGeneration() {
    const auto inUse = [this](std::uint32_t value) {
        return value == 0 || std::any_of(entries_.begin(), entries_.end(),
                                         [&](const auto& e) { return e->streamGeneration == value; });
    };
    ++generation_;
    while (inUse(generation_)) {
        ++generation_;
    }
    return generation_;
}

QCoro::Task<> RemoteWorkspaceHost::activateWorkspace(QString id, std::optional<QString> requestID,
                                                     bool restart, CancellationToken cancel) {
    const auto entry = entryWithID(id);
    if (!entry) {
        throw TolmError(QStringLiteral("The workspace does not exist."));
    }
    const std::uint32_t generation = advanceSwitchingGeneration();
    const QPointer<RemoteWorkspaceHost> self(this);
    // The entry owns the session that holds this handler: a weak reference keeps them from
    // holding each other alive.
    const std::weak_ptr<Entry> weakEntry = entry;
    entry->session->setOnFailure([self, id, generation, weakEntry](QString text) {
        if (const auto still = weakEntry.lock(); self && still) {
            self->handleActiveFailure(id, generation, still, std::move(text));
        }
    });
    // Set before the wait, so a failure reported while the stream starts already finds this
    // workspace active.
    activeID_ = id;
    activeRequest_ = requestID;
    co_await entry->session->startStream(generation, settings_.supportsHEVC, restart);
    // The token belongs to this coroutine and can be tested even when the host is gone; members
    // are touched only after the test of self.
    cancel.throwIfCancelled();
    if (!self) {
        co_return;
    }
    if (handlers_.onActiveChanged) {
        handlers_.onActiveChanged(entry->session.get());
    }
}

QCoro::Task<> RemoteWorkspaceHost::startWorkspaceStream(std::shared_ptr<Entry> entry, bool restart,
                                                        CancellationToken cancel) {
    const std::uint32_t generation = advanceSimultaneousGeneration();
    // Stored before the start, so the next advance sees the number as taken and a keyframe request
    // for this stream can be matched while it starts.
    entry->streamGeneration = generation;
    const QPointer<RemoteWorkspaceHost> self(this);
    const std::weak_ptr<Entry> weakEntry = entry;
    entry->session->setOnFailure([self, weakEntry, generation](QString text) {
        if (self) {
            self->handleSimultaneousFailure(weakEntry, generation, std::move(text));
        }
    });
    // A catch handler cannot contain co_await, so the exception is kept, the stream is stopped
    // outside the handler, and the exception is then thrown on.
    std::exception_ptr failure;
    try {
        co_await entry->session->startStream(generation, settings_.supportsHEVC, restart);
        cancel.throwIfCancelled();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        entry->streamGeneration.reset();
        co_await entry->session->stopStream();
        std::rethrow_exception(failure);
    }
}

void RemoteWorkspaceHost::makeActive(const std::shared_ptr<Entry>& entry, std::optional<QString> requestID,
                                     bool focus) {
    activeID_ = entry->id;
    activeRequest_ = std::move(requestID);
    inputReady_ = false;
    preserveLocalFocusUntilReady_ = !focus;
    // The activation takes a number of its own, apart from streamGeneration. If stream 5 is made
    // active and gets 6, routeInput wants 6 on pointer input, while a keyframe request may still
    // name 5.
    entry->session->activate(advanceSimultaneousGeneration(), focus);
    if (handlers_.onActiveChanged) {
        handlers_.onActiveChanged(entry->session.get());
    }
}

void RemoteWorkspaceHost::chooseActive(std::optional<QString> preferring, std::optional<QString> requestID,
                                       bool focus) {
    std::vector<std::shared_ptr<Entry>> candidates;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(candidates),
                 [](const auto& e) { return e->streamGeneration.has_value(); });
    // With no stream left there is no active workspace, and the handler is told so with null.
    if (candidates.empty()) {
        activeID_.reset();
        inputReady_ = false;
        if (handlers_.onActiveChanged) {
            handlers_.onActiveChanged(nullptr);
        }
        return;
    }
    auto chosen = candidates.front();
    if (preferring) {
        const auto found = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const auto& e) { return e->id == *preferring; });
        // A preferred workspace that is unknown or not streaming is passed over, and the first
        // streaming one in entries_ order stays chosen.
        if (found != candidates.end()) {
            chosen = *found;
        }
    }
    makeActive(chosen, std::move(requestID), focus);
}

std::vector<std::shared_ptr<RemoteWorkspaceHost::Entry>> RemoteWorkspaceHost::groupOf(
    const std::shared_ptr<Entry>& entry) const {
    // An ungrouped entry is its own group, whether or not entries_ holds it. A grouped one is
    // looked up in entries_, so the result is empty once the whole group has been removed.
    if (!entry->groupID) {
        return {entry};
    }
    std::vector<std::shared_ptr<Entry>> group;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(group),
                 [&](const auto& e) { return e->groupID == entry->groupID; });
    return group;
}

QCoro::Task<> RemoteWorkspaceHost::restartGroup(std::shared_ptr<Entry> entry,
                                                std::optional<QString> requestID,
                                                std::optional<QString> preferring, bool rearrange,
                                                CancellationToken cancel) {
    if (!entry->groupID) {
        co_return;
    }
    const auto group = groupOf(entry);
    if (group.empty()) {
        co_return;
    }
    // The whole group stops before a member starts again, so a relayout happens with none of its
    // streams running. The generation is dropped before the wait, which keeps keyframe requests
    // from reaching a stopping stream.
    for (const auto& member : group) {
        member->streamGeneration.reset();
        co_await member->session->stopStream();
    }
    std::exception_ptr failure;
    try {
        if (rearrange) {
            co_await group.front()->session->relayoutPanels();
        }
        for (const auto& member : group) {
            co_await startWorkspaceStream(member, false, cancel);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // All or nothing: if the third of three members fails to start, the two already running are
    // stopped again before the error goes on.
    if (failure) {
        for (const auto& member : group) {
            member->streamGeneration.reset();
            co_await member->session->stopStream();
        }
        std::rethrow_exception(failure);
    }
    std::shared_ptr<Entry> active = entry;
    // Without a preferred workspace, or when it no longer exists, the entry passed in becomes
    // active.
    if (const auto preferred = entryWithID(preferring)) {
        active = preferred;
    }
    makeActive(active, std::move(requestID), true);
}

std::function<void()> RemoteWorkspaceHost::relayoutHandler(const std::shared_ptr<Entry>& entry) {
    const QPointer<RemoteWorkspaceHost> self(this);
    const std::weak_ptr<Entry> weakEntry = entry;
    return [self, weakEntry] {
        const auto still = weakEntry.lock();
        if (!self || !still) {
            return;
        }
        // Goes through the normal intake, so it is counted and queued like a controller's request.
        // It borrows the latest request's id, because handleRequest drops a request without one.
        self->handleRequest(WorkspaceWire{
            .op = QStringLiteral("relayout"), .requestID = self->latestRequest_, .id = still->id});
    };
}

}  // namespace brimvale
