// RemoteWorkspaceHost after a stream failed, and after the desktop was interrupted.
#include "remote/host/remote_workspace_host.h"

#include "core/error.h"
#include "remote/host/failure_text.h"

#include <QPointer>

#include <algorithm>

namespace brimvale {

// Stops streams that failed and restarts streams after a desktop interruption, then reports the
// outcome through sendState. The two failure handlers check that the report still matches the
// current stream, then queue a coroutine that repeats the check, because earlier queued work can
// change the state. recoverDesktop restarts what was streaming and gives up silently once
// recoveryStillValid turns false. The coroutines share activeID_, entries_ and the stream
// generations, and hold a QPointer to the host so they can leave without touching members if it is
// destroyed during an await.
void RemoteWorkspaceHost::handleActiveFailure(QString workspaceID, std::uint32_t generation,
                                              std::shared_ptr<Entry> entry, QString text) {
    if (activeID_ != workspaceID || generation_ != generation || ended_) {
        return;
    }
    inputReady_ = false;
    // Copied now, so the eventual report answers the request that was current at the failure, even
    // if a newer one arrives before the queue reaches this work.
    const std::optional<QString> latest = latestRequest_;
    enqueue([this, workspaceID, generation, entry, latest, text](CancellationToken) {
        return stopFailedActive(workspaceID, generation, entry, latest, text);
    });
}

QCoro::Task<> RemoteWorkspaceHost::stopFailedActive(QString workspaceID, std::uint32_t generation,
                                                    std::shared_ptr<Entry> entry,
                                                    std::optional<QString> latestRequest, QString text) {
    if (activeID_ != workspaceID || generation_ != generation || ended_) {
        co_return;
    }
    const QPointer<RemoteWorkspaceHost> self(this);
    if (handlers_.onWillSwitch) {
        handlers_.onWillSwitch();
    }
    co_await entry->session->stopStream();
    if (!self) {
        co_return;
    }
    // Cleared only after the stream has stopped; until then the workspace still counts as active.
    activeID_.reset();
    if (handlers_.onActiveChanged) {
        handlers_.onActiveChanged(nullptr);
    }
    sendState(latestRequest, text);
}

// The entry travels as a weak pointer, so queued recovery does not keep a removed workspace alive.
// A generation mismatch means the stream was already stopped or restarted: a failure from
// generation 4 is dropped once the entry holds 5 or nothing.
void RemoteWorkspaceHost::handleSimultaneousFailure(std::weak_ptr<Entry> entry,
                                                    std::uint32_t streamGeneration, QString text) {
    const auto still = entry.lock();
    if (!still || ended_ || still->streamGeneration != streamGeneration) {
        return;
    }
    // Focus is decided at the time of the failure, together with the interruption number, so that
    // the queued work can tell whether the desktop was interrupted in between.
    const bool focus = desktopRecoveryPending_ ? false : !preserveLocalFocusUntilReady_;
    const std::int64_t interruption = desktopInterruption_;
    enqueue([this, entry, streamGeneration, focus, interruption, text](CancellationToken) {
        return recoverFailedWorkspace(entry, streamGeneration, focus, interruption, text);
    });
}

QCoro::Task<> RemoteWorkspaceHost::recoverFailedWorkspace(std::weak_ptr<Entry> weakEntry,
                                                          std::uint32_t streamGeneration, bool focus,
                                                          std::int64_t interruption, QString text) {
    const auto entry = weakEntry.lock();
    if (!entry || ended_ || entry->streamGeneration != streamGeneration) {
        co_return;
    }
    const QPointer<RemoteWorkspaceHost> self(this);
    const auto group = groupOf(entry);
    // True when a grouped workspace fails before its whole group has shown video. With three
    // panels of which two have produced video, the group still counts as starting and is removed
    // entirely. An entry without a group is never starting, so it stays listed.
    const bool starting = entry->groupID && std::any_of(group.begin(), group.end(), [](const auto& member) {
                              return !member->session->hasProducedVideo();
                          });
    // Evaluated at each use rather than once, because desktopInterruption_ can change during the
    // awaits; a new interruption turns focus off.
    const auto effectiveFocus = [&] { return focus && interruption == desktopInterruption_; };
    std::optional<QString> previousActive = activeID_;
    if (starting) {
        inputReady_ = false;
        if (handlers_.onWillSwitch) {
            handlers_.onWillSwitch();
        }
        co_await releaseActiveWorkspace();
        if (!self) {
            co_return;
        }
        recordLayouts();
    }
    for (const auto& member : group) {
        // Reset before the await, so a failure reported by this stream while it stops no longer
        // matches in handleSimultaneousFailure and queues no second recovery.
        member->streamGeneration.reset();
        co_await member->session->stopStream();
        if (!self) {
            co_return;
        }
    }
    if (starting) {
        for (const auto& member : group) {
            member->session->stop(effectiveFocus());
        }
        {
            QCoro::Task<> releasing = releaseDisplays(group);
            co_await releasing;
        }
        if (!self) {
            co_return;
        }
        // The group leaves the list before windows are put back, so putWindowsBack works on the
        // remaining workspaces only.
        std::erase_if(entries_,
                      [&](const auto& e) { return std::find(group.begin(), group.end(), e) != group.end(); });
        co_await putWindowsBack(entries_);
        if (!self) {
            co_return;
        }
        // Without starting, the stopped entries remain in entries_ with no generation, and a later
        // activate request can stream them again.
        chooseActive(previousActive, latestRequest_, effectiveFocus());
    } else if (std::any_of(group.begin(), group.end(), [&](const auto& m) { return activeID_ == m->id; })) {
        if (handlers_.onWillSwitch) {
            handlers_.onWillSwitch();
        }
        chooseActive(std::nullopt, latestRequest_, effectiveFocus());
    }
    sendState(latestRequest_, text);
}

// Each recovery belongs to one interruption number. If recovery for number 4 is still running when
// the counter becomes 5, this returns false and the older run stops at its next check.
bool RemoteWorkspaceHost::recoveryStillValid(std::int64_t interruption,
                                             const CancellationToken& cancel) const {
    return !ended_ && !cancel.isCancelled() && !handlers_.desktopIsBlocked() &&
           desktopInterruption_ == interruption && desktopRecoveryPending_;
}

QCoro::Task<> RemoteWorkspaceHost::recoverDesktop(std::int64_t interruption, CancellationToken cancel) {
    const QPointer<RemoteWorkspaceHost> self(this);
    if (!recoveryStillValid(interruption, cancel)) {
        co_return;
    }
    const std::optional<QString> savedActive = activeID_;
    std::optional<QString> reportRequest = activeRequest_;
    std::optional<QString> reportText;
    // A deferred state takes precedence over the active request, but its request replaces
    // reportRequest only when it has one. A failure later in this recovery overwrites its text.
    if (deferredState_) {
        if (deferredState_->first) {
            reportRequest = deferredState_->first;
        }
        reportText = deferredState_->second;
    }
    if (settings_.simultaneous) {
        // A separate list of shared pointers, so the loop neither depends on changes to entries_
        // during the awaits nor loses an entry it still has to visit.
        std::vector<std::shared_ptr<Entry>> streaming;
        std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(streaming),
                     [](const auto& e) { return e->streamGeneration.has_value(); });
        for (const auto& entry : streaming) {
            if (!entry->streamGeneration) {
                continue;  // stopped with its group after a failed restart
            }
            if (!recoveryStillValid(interruption, cancel)) {
                co_return;
            }
            // The exception is stored because C++ does not allow co_await inside a catch block,
            // and the handling below has to await.
            std::exception_ptr failure;
            try {
                co_await startWorkspaceStream(entry, true, cancel);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self) {
                co_return;
            }
            if (!failure) {
                continue;
            }
            // If the recovery became invalid meanwhile, the failure is not reported here.
            if (!recoveryStillValid(interruption, cancel)) {
                co_return;
            }
            reportText = failureSentence(failure);
            // One failed panel takes its group down. If the second of three fails, the members
            // that still have a generation are stopped, and the loop then skips the third.
            if (entry->groupID) {
                for (const auto& member : entries_) {
                    if (member->groupID == entry->groupID && member->streamGeneration) {
                        member->streamGeneration.reset();
                        co_await member->session->stopStream();
                        if (!self) {
                            co_return;
                        }
                    }
                }
            }
        }
        if (!recoveryStillValid(interruption, cancel)) {
            co_return;
        }
        chooseActive(savedActive, reportRequest, false);
    } else if (savedActive) {
        std::exception_ptr failure;
        try {
            co_await activateWorkspace(*savedActive, reportRequest, true, cancel);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        if (failure) {
            if (!recoveryStillValid(interruption, cancel)) {
                co_return;
            }
            reportText = failureSentence(failure);
            // Looks up activeID_ again instead of using savedActive, since the active workspace
            // may have changed during the await.
            if (const auto active = entryWithID(activeID_)) {
                co_await active->session->stopStream();
                if (!self) {
                    co_return;
                }
            }
            activeID_.reset();
            if (handlers_.onActiveChanged) {
                handlers_.onActiveChanged(nullptr);
            }
        }
    }
    if (!recoveryStillValid(interruption, cancel)) {
        co_return;
    }
    // Cleared after the last check, because recoveryStillValid requires this flag and would return
    // false from here on.
    desktopRecoveryPending_ = false;
    if (entries_.empty() && !deferredState_) {
        co_return;
    }
    sendState(reportRequest, reportText);
    for (const auto& entry : entries_) {
        entry->session->releaseAnnouncement();
    }
}

}  // namespace brimvale
