// RemoteWorkspaceHost's operations in simultaneous mode: every workspace streams, the active one
// takes the input.
#include "remote/host/remote_workspace_host.h"

#include "core/error.h"
#include "link/wire/tolm_error.h"
#include "remote/host/failure_text.h"

#include <QPointer>

#include <algorithm>

namespace brimvale {

// Carries out workspace requests while several workspaces stream at once, with one of them active.
// performSimultaneous validates a request, takes input and audio from the active workspace through
// releaseActiveWorkspace, changes the streams and entries_, then picks the active workspace and
// reports with sendState. A failure is caught and handled after the try block, where a
// half-created workspace is torn down and an active one is chosen again. activeID_ stays set
// during the release, so the earlier choice can be passed on. After an await, the host is checked
// through a QPointer before its members are used again.
QCoro::Task<> RemoteWorkspaceHost::releaseActiveWorkspace() {
    const auto active = entryWithID(activeID_);
    if (!active) {
        co_return;
    }
    active->session->withdrawInput();
    active->session->resetFocusedText();
    try {
        co_await active->session->setAudioEnabled(false);
    } catch (...) {
        // Audio that cannot be switched off stops with its stream anyway.
    }
}

// The generation is cleared before the await, so late failure reports from the stopping stream no
// longer match. Taking the pointer by value keeps the entry alive in the coroutine while it waits.
QCoro::Task<> RemoteWorkspaceHost::stopEntryStream(std::shared_ptr<Entry> entry) {
    entry->streamGeneration.reset();
    co_await entry->session->stopStream();
}

QCoro::Task<> RemoteWorkspaceHost::performSimultaneous(WorkspaceWire request, CancellationToken cancel) {
    const QPointer<RemoteWorkspaceHost> self(this);
    const std::optional<QString> previousActive = activeID_;
    const QString& op = request.op;
    std::shared_ptr<Entry> created;
    std::exception_ptr failure;
    // Selects the workspaces whose windows are to be put back, leaving out the given one and its
    // panels. If the new entry has id A, entries with groupID A are skipped too; a null argument
    // selects everything.
    const auto restoreLayoutsExcept = [this](const std::shared_ptr<Entry>& left) {
        std::vector<std::shared_ptr<Entry>> others;
        std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(others), [&](const auto& e) {
            return !left || (e != left && (!e->groupID || *e->groupID != left->id));
        });
        return others;
    };
    try {
        if (op == QLatin1String("create")) {
            if (!request.configuration) {
                throw TolmError(QStringLiteral("Select remote content."));
            }
            request.configuration->validated();
            checkSupport(*request.configuration);
            // Panels take three places in the limit, a single app one. With a limit of 4 and two
            // entries, panels are refused (2 + 3 = 5) while a single app fits (2 + 1 = 3).
            const std::int64_t need = request.configuration->selection == CaptureSelection::appPanels ? 3 : 1;
            if (static_cast<std::int64_t>(entries_.size()) + need > settings_.workspaceLimit) {
                throw TolmError(QStringLiteral("Up to %1 workspaces can be connected. Remove an app first.")
                                    .arg(settings_.workspaceLimit));
            }
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            auto entry =
                std::make_shared<Entry>(Entry{id, handlers_.makeSession(id), std::nullopt, std::nullopt});
            co_await entry->session->prepare(*request.configuration);
            if (!self) {
                co_return;
            }
            // The process is known to the session after prepare, so the duplicate check comes
            // here. The new entry is not in entries_ yet and cannot match itself; without a
            // process id the check is skipped.
            if (const auto process = entry->session->rootSelectedProcessID()) {
                const bool duplicate = std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) {
                    return e->session->rootSelectedProcessID() == process;
                });
                if (duplicate) {
                    throw TolmError(
                        QStringLiteral("This app is already in the remote list. Switch to it directly."));
                }
            }
            // From here on, a failure finds the new workspace through created and tears it down
            // after the catch.
            preparing_ = entry;
            created = entry;
        }
        // Checked before the release, so an unknown id is refused before the active workspace
        // loses its input. A relayout with an unknown id is not refused; it goes on to choose an
        // active workspace.
        if ((op == QLatin1String("activate") || op == QLatin1String("remove")) && !entryWithID(request.id)) {
            throw TolmError(QStringLiteral("The workspace was removed. Select it again."));
        }
        co_await releaseActiveWorkspace();
        if (!self) {
            co_return;
        }
        cancel.throwIfCancelled();

        if (op == QLatin1String("create")) {
            // Layouts are recorded before the display is prepared, and putWindowsBack follows once
            // the new streams run.
            recordLayouts();
            co_await created->session->prepareDisplay(settings_.deviceName);
            if (!self) {
                co_return;
            }
            cancel.throwIfCancelled();
            const auto configuration = created->session->configuration();
            if (!configuration || configuration->selection != CaptureSelection::appPanels) {
                entries_.push_back(created);
                co_await startWorkspaceStream(created, false, cancel);
                if (!self) {
                    co_return;
                }
                makeActive(created, request.requestID, true);
            } else {
                // The first id is the one created already has, so its entry becomes the first
                // panel and its id also names the group.
                const std::vector<QString> ids = {created->id,
                                                  QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                  QUuid::createUuid().toString(QUuid::WithoutBraces)};
                const auto sessions = created->session->splitIntoPanels(ids);
                created->groupID = created->id;
                std::vector<std::shared_ptr<Entry>> group = {created};
                // Starts at 1 because created already stands for the first panel. The second bound
                // covers a split that returned fewer sessions: with two, the group has two
                // members.
                for (std::size_t i = 1; i < 3 && i < sessions.size(); ++i) {
                    group.push_back(
                        std::make_shared<Entry>(Entry{ids[i], sessions[i], std::nullopt, created->id}));
                }
                entries_.insert(entries_.end(), group.begin(), group.end());
                created->session->setOnLayoutChange(relayoutHandler(created));
                for (const auto& member : group) {
                    co_await startWorkspaceStream(member, false, cancel);
                    if (!self) {
                        co_return;
                    }
                }
                // Makes the second panel active, or the first if the group has just one: three
                // members give index 1, one member gives index 0.
                makeActive(group[std::min<std::size_t>(1, group.size() - 1)], request.requestID, true);
            }
            co_await putWindowsBack(restoreLayoutsExcept(created));
            if (!self) {
                co_return;
            }
            cancel.throwIfCancelled();
            // Up to this point a failure or cancellation removes the new workspace again. Once
            // created is empty, the cleanup below leaves it in place.
            preparing_.reset();
            created.reset();
        } else if (op == QLatin1String("activate")) {
            const auto entry = entryWithID(request.id);
            if (!entry) {
                co_return;  // removed while the active workspace was released: no report
            }
            // A workspace that is already streaming needs no restart, just the switch. A stopped
            // panel is restarted with its whole group.
            if (entry->streamGeneration) {
                makeActive(entry, request.requestID, true);
            } else if (entry->groupID) {
                co_await restartGroup(entry, request.requestID, std::nullopt, true, cancel);
            } else {
                co_await startWorkspaceStream(entry, false, cancel);
                if (!self) {
                    co_return;
                }
                makeActive(entry, request.requestID, true);
            }
        } else if (op == QLatin1String("remove")) {
            recordLayouts();
            // The workspace can disappear while the active one is being released; that is not an
            // error here, and the request still ends with a choice and a report.
            if (const auto found = entryWithID(request.id)) {
                // Removing one panel removes its whole group. Streams are stopped first, then the
                // sessions, then the displays are released, and only then do the entries leave the
                // list.
                const auto members = groupOf(found);
                for (const auto& member : members) {
                    co_await stopEntryStream(member);
                    if (!self) {
                        co_return;
                    }
                }
                for (const auto& member : members) {
                    member->session->stop(true);
                }
                {
                    QCoro::Task<> releasing = releaseDisplays(members);
                    co_await releasing;
                }
                if (!self) {
                    co_return;
                }
                std::erase_if(entries_, [&](const auto& e) {
                    return std::any_of(members.begin(), members.end(),
                                       [&](const auto& m) { return m->id == e->id; });
                });
                co_await putWindowsBack(entries_);
                if (!self) {
                    co_return;
                }
            }
            chooseActive(previousActive, request.requestID, true);
        } else if (op == QLatin1String("dialogs")) {
            const auto entry = entryWithID(previousActive);
            if (!entry) {
                throw TolmError(QStringLiteral("Select a workspace first."));
            }
            if (entry->groupID) {
                entry->session->toggleWholeAppView();
                co_await restartGroup(entry, request.requestID, std::nullopt, false, cancel);
            } else {
                // For a single workspace the view is toggled between stopping and starting, so the
                // new stream begins with the changed setting.
                co_await stopEntryStream(entry);
                if (!self) {
                    co_return;
                }
                entry->session->toggleWholeAppView();
                co_await startWorkspaceStream(entry, false, cancel);
                if (!self) {
                    co_return;
                }
                makeActive(entry, request.requestID, true);
            }
        } else if (op == QLatin1String("relayout")) {
            if (const auto entry = entryWithID(request.id)) {
                // Passes the earlier active workspace along, whereas activate and dialogs pass
                // none.
                co_await restartGroup(entry, request.requestID, previousActive, true, cancel);
            } else {
                chooseActive(previousActive, request.requestID, true);
            }
        } else if (op == QLatin1String("stop")) {
            // Works on a copy, so changes to entries_ during the awaits do not disturb the loops,
            // and the entries stay alive until their displays are released.
            const auto all = entries_;
            for (const auto& entry : all) {
                co_await stopEntryStream(entry);
                if (!self) {
                    co_return;
                }
            }
            for (const auto& entry : all) {
                entry->session->stop(true);
            }
            {
                QCoro::Task<> releasing = releaseDisplays(all);
                co_await releasing;
            }
            if (!self) {
                co_return;
            }
            entries_.clear();
            activeID_.reset();
            if (handlers_.onActiveChanged) {
                handlers_.onActiveChanged(nullptr);
            }
        }
        if (!self) {
            co_return;
        }
        cancel.throwIfCancelled();
        // With no workspaces left there is nothing to recover, and clearing the flag makes a
        // recovery still under way end at its next validity check.
        if (op == QLatin1String("stop")) {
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
    // Runs after the catch because the cleanup has to await, which a catch block does not permit.
    if (created) {
        std::vector<std::shared_ptr<Entry>> members;
        std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(members), [&](const auto& e) {
            return e->id == created->id || (e->groupID && *e->groupID == created->id);
        });
        // If the failure came before the entry was added to entries_, for example in
        // prepareDisplay, the search finds nothing and created is cleaned up by itself.
        if (members.empty()) {
            members.push_back(created);
        }
        for (const auto& member : members) {
            co_await stopEntryStream(member);
            if (!self) {
                co_return;
            }
        }
        for (const auto& member : members) {
            member->session->stop(true);
        }
        {
            QCoro::Task<> releasing = releaseDisplays(members);
            co_await releasing;
        }
        if (!self) {
            co_return;
        }
        std::erase_if(entries_, [&](const auto& e) {
            return e->id == created->id || (e->groupID && *e->groupID == created->id);
        });
        preparing_.reset();
        if (!entries_.empty()) {
            co_await putWindowsBack(entries_);
            if (!self) {
                co_return;
            }
        }
    }
    // A cancelled operation still gets the cleanup above, but neither chooses an active workspace
    // nor sends a report.
    if (ended_ || cancel.isCancelled() || isCancellation(failure)) {
        co_return;
    }
    // The release may already have withdrawn input from the active workspace, so a failed request
    // has to choose one again before the error is reported.
    chooseActive(previousActive, request.requestID, true);
    sendState(request.requestID, failureSentence(failure));
}

}  // namespace brimvale
