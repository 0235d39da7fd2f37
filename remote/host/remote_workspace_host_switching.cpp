// RemoteWorkspaceHost's operations in switching mode: one workspace streams at a time.
#include "remote/host/remote_workspace_host.h"

#include "core/error.h"
#include "link/wire/tolm_error.h"
#include "remote/host/failure_text.h"

#include <QPointer>

#include <algorithm>

namespace brimvale {

// Runs before the current stream stops and before later steps rearrange windows, so that
// putWindowsBack has a layout to reapply. Sessions that are not root, or have no root monitor, are
// skipped.
void RemoteWorkspaceHost::recordLayouts() {
    for (const auto& entry : entries_) {
        if (entry->session->isRoot() && entry->session->hasRootMonitor()) {
            entry->session->recordRootLayout();
        }
    }
}

// The list is taken by value on purpose: the coroutine keeps its own shared pointers, so the loop
// stays valid even if entries_ changes while a reapplyLayout is suspended.
QCoro::Task<> RemoteWorkspaceHost::putWindowsBack(std::vector<std::shared_ptr<Entry>> entries) {
    for (const auto& entry : entries) {
        if (entry->session->isRoot()) {
            co_await entry->session->reapplyLayout();
        }
    }
}

// The ID is cleared once the stream has stopped, so a caller that still needs to know which
// workspace was active must copy activeID_ first, as performRequest does.
QCoro::Task<> RemoteWorkspaceHost::deactivate() {
    if (const auto active = entryWithID(activeID_)) {
        co_await active->session->stopStream();
    }
    activeID_.reset();
    inputReady_ = false;
    if (handlers_.onActiveChanged) {
        handlers_.onActiveChanged(nullptr);
    }
}

QCoro::Task<> RemoteWorkspaceHost::performRequest(WorkspaceWire request, CancellationToken cancel) {
    if (settings_.simultaneous) {
        co_await performSimultaneous(std::move(request), cancel);
        co_return;
    }
    // Becomes null if the host is destroyed while this coroutine is suspended, so it is tested
    // after a wait before members are touched again.
    const QPointer<RemoteWorkspaceHost> self(this);
    // Taken before deactivate clears activeID_. "remove" and "dialogs" choose their workspace from
    // it, and the failure path uses it to restart what was streaming.
    const std::optional<QString> previousActive = activeID_;
    // Stays null until a new session has passed its checks, which tells the failure path whether
    // there is something to tear down.
    std::shared_ptr<Entry> created;
    // C++ forbids co_await inside a catch handler, so the exception is stored here and the cleanup
    // that has to wait runs after the try block.
    std::exception_ptr failure;
    try {
        if (request.op == QLatin1String("create")) {
            if (!request.configuration) {
                throw TolmError(QStringLiteral("Select remote content."));
            }
            request.configuration->validated();
            checkSupport(*request.configuration);
            if (static_cast<std::int64_t>(entries_.size()) >= kSwitchingWorkspaceLimit) {
                throw TolmError(QStringLiteral("Up to 3 workspaces can be kept. Remove an app first."));
            }
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            auto entry =
                std::make_shared<Entry>(Entry{id, handlers_.makeSession(id), std::nullopt, std::nullopt});
            // The old workspace is still streaming during this wait, because deactivate comes
            // later. If prepare throws, created is still null and no display is released.
            co_await entry->session->prepare(*request.configuration);
            if (!self) {
                co_return;
            }
            // The new entry is not in entries_ yet, so it cannot match itself. A session without a
            // process ID skips the comparison.
            if (const auto process = entry->session->rootSelectedProcessID()) {
                const bool duplicate = std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
                    return e->session->rootSelectedProcessID() == process;
                });
                if (duplicate) {
                    throw TolmError(
                        QStringLiteral("This app is already in the remote list. Switch to it directly; "
                                       "remove it before changing its settings."));
                }
            }
            preparing_ = entry;
            created = entry;
        }
        // Also covers a request without an ID, which finds no entry. "activate" relies on this
        // check when it dereferences request.id below.
        if ((request.op == QLatin1String("activate") || request.op == QLatin1String("remove")) &&
            !entryWithID(request.id)) {
            throw TolmError(QStringLiteral("The workspace was removed. Select it again."));
        }
        recordLayouts();
        co_await deactivate();
        if (!self) {
            co_return;
        }
        cancel.throwIfCancelled();

        if (request.op == QLatin1String("create")) {
            co_await created->session->prepareDisplay(settings_.deviceName);
            if (!self) {
                co_return;
            }
            cancel.throwIfCancelled();
            // Listed only once its display is prepared. The others are collected without it
            // because recordLayouts ran before it was listed and recorded nothing for it.
            entries_.push_back(created);
            std::vector<std::shared_ptr<Entry>> others;
            std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(others),
                         [&](const auto& e) { return e->id != created->id; });
            co_await putWindowsBack(others);
            if (!self) {
                co_return;
            }
            co_await activateWorkspace(created->id, request.requestID, false, cancel);
            if (!self) {
                co_return;
            }
            preparing_.reset();
        } else if (request.op == QLatin1String("activate")) {
            co_await activateWorkspace(*request.id, request.requestID, false, cancel);
        } else if (request.op == QLatin1String("remove")) {
            if (const auto removed = entryWithID(request.id)) {
                removed->session->stop(true);
                // The entry stays in entries_ until its display is released, and the shared
                // pointer keeps it alive after the erase.
                const std::vector<std::shared_ptr<Entry>> released{removed};
                {
                    QCoro::Task<> releasing = releaseDisplays(released);
                    co_await releasing;
                }
                if (!self) {
                    co_return;
                }
                std::erase_if(entries_, [&](const auto& e) { return e->id == removed->id; });
                co_await putWindowsBack(entries_);
                if (!self) {
                    co_return;
                }
            }
            // Removing B while A was active restarts A. Removing A itself falls back to the first
            // remaining entry, and with none left nothing starts.
            std::shared_ptr<Entry> next = entryWithID(previousActive);
            if (!next && !entries_.empty()) {
                next = entries_.front();
            }
            if (next) {
                co_await activateWorkspace(next->id, request.requestID, false, cancel);
            }
        } else if (request.op == QLatin1String("dialogs")) {
            const auto entry = entryWithID(previousActive);
            if (!entry) {
                throw TolmError(QStringLiteral("Select a workspace first."));
            }
            entry->session->toggleWholeAppView();
            co_await activateWorkspace(entry->id, request.requestID, false, cancel);
        } else if (request.op == QLatin1String("stop")) {
            for (const auto& entry : entries_) {
                entry->session->stop(true);
            }
            {
                QCoro::Task<> releasing = releaseDisplays(entries_);
                co_await releasing;
            }
            if (!self) {
                co_return;
            }
            entries_.clear();
        }
        if (!self) {
            co_return;
        }
        cancel.throwIfCancelled();
        // This precedes sendState because reports are held back while a recovery is pending, and
        // the stop must still be answered.
        if (request.op == QLatin1String("stop")) {
            desktopRecoveryPending_ = false;
        }
        sendState(request.requestID, std::nullopt);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }

    // Undoes a half-made workspace before the others get their windows back. If prepareDisplay
    // failed, the entry was never listed and the erase removes nothing.
    if (created) {
        co_await created->session->stopStream();
        if (!self) {
            co_return;
        }
        created->session->stop(true);
        const std::vector<std::shared_ptr<Entry>> released{created};
        {
            QCoro::Task<> releasing = releaseDisplays(released);
            co_await releasing;
        }
        if (!self) {
            co_return;
        }
        std::erase_if(entries_, [&](const auto& e) { return e->id == created->id; });
        preparing_.reset();
        co_await putWindowsBack(entries_);
        if (!self) {
            co_return;
        }
    }
    // A cancelled request ends without a report and without restarting the previous workspace.
    if (ended_ || cancel.isCancelled() || isCancellation(failure)) {
        co_return;
    }
    // Two cases meet here: a request refused before deactivate, whose old stream still runs, and
    // an activation that failed after setting activeID_. Both are stopped so that the restart
    // below begins from nothing active.
    if (const auto active = entryWithID(activeID_)) {
        co_await active->session->stopStream();
        if (!self) {
            co_return;
        }
    }
    activeID_.reset();
    if (entryWithID(previousActive)) {
        bool reactivated = true;
        try {
            co_await activateWorkspace(*previousActive, request.requestID, false, cancel);
        } catch (...) {
            reactivated = false;  // the first failure is the one reported
        }
        if (!self) {
            co_return;
        }
        if (!reactivated) {
            // The reactivation may have set activeID_ before it threw, so its stream is stopped
            // too and the report names no active workspace.
            if (const auto half = entryWithID(activeID_)) {
                co_await half->session->stopStream();
                if (!self) {
                    co_return;
                }
            }
            activeID_.reset();
        }
    }
    const auto active = entryWithID(activeID_);
    if (handlers_.onActiveChanged) {
        handlers_.onActiveChanged(active ? active->session.get() : nullptr);
    }
    sendState(request.requestID, failureSentence(failure));
}

}  // namespace brimvale
