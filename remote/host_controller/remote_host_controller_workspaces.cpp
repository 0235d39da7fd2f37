// App Split's workspaces for a controller that announced them, the notices about the single
// stream's capture, the desktop's changes of state, and the catalogue of windows and displays.
#include "remote/host_controller/remote_host_controller.h"

#include "link/connection/tolm_connection.h"
#include "link/wire/tolm_error.h"
#include "link/wire/workspace_wire.h"
#include "media/remote_microphone_host.h"
#include "media/system_audio_host.h"
#include "remote/host/desktop_access.h"
#include "remote/host/remote_session.h"
#include "remote/host/remote_workspace_host.h"
#include "remote/host/window_manager.h"
#include "remote/host_controller/desktop_application_icon.h"
#include "remote/host_controller/desktop_application_launcher.h"
#include "remote/host_controller/host_status_text.h"
#include "sharing/assistant/app_icon_images.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>

namespace brimvale {

namespace {

// Ends the workspaces of a controller that left; the host lives until they are all down.
QCoro::Task<> endWorkspaces(std::shared_ptr<RemoteWorkspaceHost> host) {
    co_await host->endHost();
}

}  // namespace

// ---- App Split ----

void RemoteHostController::makeWorkspaceHost(const TolmMessage& hello) {
    // Without a connection or a media factory no host is made, and handleWorkspace then drops
    // every workspace request because workspaceHost_ stays null.
    if (!peer_ || !d_.makeMedia) {
        return;
    }
    QStringList capabilities = hello.capabilities.value_or(QStringList());
    // The two capabilities have to go before settingsFor reads the list, since the host works from
    // the settings computed here and not from the hello.
    if (!d_.streamsEveryWorkspace) {
        // What this host does not offer, the controller's word does not switch on.
        capabilities.removeAll(QStringLiteral("multiAppStreamingV1"));
        capabilities.removeAll(QStringLiteral("multiAppFourV1"));
    }
    const RemoteWorkspaceHost::Settings settings = RemoteWorkspaceHost::settingsFor(
        deviceName_.value_or(QStringLiteral("Remote device")), clientSupportsHEVC_, capabilities,
        hello.platform.value_or(QString()));
    // These callbacks can run after the controller is gone. The QPointer turns null by then, so
    // each callback that uses it tests it first.
    QPointer<RemoteHostController> self(this);
    // makeSession holds the connection strongly, so its sessions use the connection this host was
    // made for even if peer_ changes later. The other callbacks hold it weakly and do nothing once
    // it is gone.
    const std::shared_ptr<TolmConnection> connection = peer_;
    const std::weak_ptr<TolmConnection> peer = peer_;
    // The callbacks know their host only once it is made.
    const auto made = std::make_shared<RemoteWorkspaceHost*>(nullptr);
    RemoteWorkspaceHost::Handlers handlers;
    handlers.makeSession = [self, connection](const QString& id) -> std::shared_ptr<WorkspaceSession> {
        if (self.isNull()) {
            throw TolmError(QStringLiteral("Remote control has ended on this computer."));
        }
        std::shared_ptr<RemoteSession> session = self->makeSession(connection, id);
        // The list lets workspaceActiveChanged turn the host's raw pointer back into an owning
        // one. It holds weak pointers, so it keeps no session alive.
        self->workspaceSessions_.push_back(session);
        return session;
    };
    handlers.send = [self, peer](const TolmMessage& message) {
        // A refused request is told on this computer too, where the user set the host up.
        if (!self.isNull() && message.workspace && message.workspace->text && !message.workspace->text->isEmpty()) {
            self->setStatus(hostStatusText(*message.workspace->text), true);
        }
        if (const auto live = peer.lock()) {
            // A failed send is swallowed here, so the exception does not unwind into the host that
            // asked for the message to go out.
            try {
                live->send(message);
            } catch (const std::exception&) {
            }
        }
    };
    handlers.desktopIsBlocked = [desktop = d_.desktopAccess] { return desktop != nullptr && desktop->isBlocked(); };
    // An earlier controller's sessions end on the configuration queue.
    handlers.earlierSessionsEnding = [self] {
        // endWorkspaceHost queues its teardown on the same queue, so this stays true until the
        // earlier host's sessions are down. A controller that is gone counts as having nothing
        // left to end.
        return !self.isNull() && !self->configurationOperations_.idle();
    };
    handlers.onWillSwitch = [self, made] {
        if (!self.isNull()) {
            self->workspaceWillSwitch(*made);
        }
    };
    handlers.onActiveChanged = [self, made, peer](WorkspaceSession* active) {
        if (!self.isNull()) {
            self->workspaceActiveChanged(*made, peer, active);
        }
    };
    // The slot behind made is filled right after construction. A callback that ran inside the
    // constructor would pass null, which workspaceWillSwitch and workspaceActiveChanged both
    // ignore.
    workspaceHost_ = std::make_shared<RemoteWorkspaceHost>(settings, std::move(handlers));
    *made = workspaceHost_.get();
}

void RemoteHostController::handleWorkspace(const TolmMessage& message) {
    if (!message.workspace || !workspaceHost_) {
        return;
    }
    const WorkspaceWire& request = *message.workspace;
    if (request.op == QStringLiteral("stop") || request.op == QStringLiteral("create")) {
        // A launch still waiting to be reported is forgotten here, so the next catalogue or window
        // list error goes out without its ID.
        completedLaunchID_.reset();
    }
    static const QStringList kShowing = {QStringLiteral("create"), QStringLiteral("activate"),
                                         QStringLiteral("dialogs"), QStringLiteral("remove"),
                                         QStringLiteral("relayout")};
    // An older controller cannot hear why nothing shows: its request becomes a stop, and it is told.
    if (!clientKnowsDesktopAvailability_ && d_.desktopAccess != nullptr && d_.desktopAccess->isBlocked() &&
        kShowing.contains(request.op)) {
        // The stop keeps the ID of the request it replaces. For example, a blocked "activate"
        // reaches the host as a "stop" with the same requestID, while an operation outside the
        // list, such as "stop" itself, passes through unchanged even when the desktop is blocked.
        WorkspaceWire stop;
        stop.op = QStringLiteral("stop");
        stop.requestID = request.requestID;
        workspaceHost_->handleRequest(stop);
        sendDesktopAvailability(false);
        return;
    }
    workspaceHost_->handleRequest(request);
}

void RemoteHostController::workspaceWillSwitch(RemoteWorkspaceHost* host) {
    // endWorkspaceHost empties workspaceHost_ before its sessions come down, so a late callback
    // from an ended host fails this test and cannot disturb the sound or status of its successor.
    if (host == nullptr || host != workspaceHost_.get()) {
        return;
    }
    // No workspace is audible from here until workspaceActiveChanged stores the next one.
    audibleWorkspace_->store(nullptr);
    if (d_.audio != nullptr) {
        d_.audio->stop(false);
    }
    if (d_.microphone != nullptr) {
        d_.microphone->stopInput();
    }
    setStatus(QString::fromUtf8("Switching remote workspace…"));
}

void RemoteHostController::workspaceActiveChanged(RemoteWorkspaceHost* host,
                                                  const std::weak_ptr<TolmConnection>& peer,
                                                  WorkspaceSession* active) {
    const auto live = peer.lock();
    // Both the host and the connection must still be the current ones. Otherwise a change reported
    // for an earlier controller would replace the session_ of the present one.
    if (host == nullptr || host != workspaceHost_.get() || !live || live != peer_) {
        return;
    }
    std::shared_ptr<RemoteSession> session;
    std::erase_if(workspaceSessions_, [](const std::weak_ptr<RemoteSession>& made) { return made.expired(); });
    for (const std::weak_ptr<RemoteSession>& made : workspaceSessions_) {
        // The host hands over a raw pointer, and matching it against the locked entries gives
        // shared ownership. When active is null nothing matches, session stays empty and the last
        // branch of this method clears the state.
        if (const auto candidate = made.lock(); candidate && candidate.get() == active) {
            session = candidate;
            break;
        }
        // A column split from one of ours.
        if (const auto candidate = made.lock(); candidate && active != nullptr) {
            // Columns are not in the list themselves. If A was made here and B was split from it,
            // an active B matches no entry, but B's splitFrom is A, so session becomes B through
            // its own shared_from_this.
            if (const auto* column = dynamic_cast<RemoteSession*>(active); column && column->splitFrom() == candidate.get()) {
                session = std::const_pointer_cast<RemoteSession>(column->shared_from_this());
                break;
            }
        }
    }
    // session_ is the column itself, while the audible pointer is its origin: with B split from A,
    // session_ is B and A is stored below. With no session, null is stored and nothing is audible.
    session_ = session;
    // Columns split from a workspace share its audio hook, which listens for that workspace.
    audibleWorkspace_->store(session && session->splitFrom() != nullptr ? session->splitFrom() : session.get());
    frames_ = 0;
    if (session) {
        // workspaceWillSwitch stopped the input, so it is prepared again for the workspace that is
        // now active.
        if (clientSupportsMicrophone_ && d_.microphone != nullptr) {
            d_.microphone->prepareInput();
        }
        activeConfiguration_ = session->configuration();
        actualSize_ = session->workspaceSize();
        sourceName_ = session->sourceName();
        setStatus(QString::fromUtf8("Remote control \u00b7 ") + session->sourceName());
    } else {
        activeConfiguration_.reset();
        actualSize_.reset();
        sourceName_.reset();
        setStatus(QStringLiteral("Connected. Choose a remote workspace."));
    }
}

void RemoteHostController::endWorkspaceHost() {
    // Moving the pointer out first makes workspaceHost_ null before anything ends, so callbacks
    // during the teardown are ignored and a second call returns at once.
    std::shared_ptr<RemoteWorkspaceHost> host = std::move(workspaceHost_);
    if (!host) {
        return;
    }
    // The workspaces' sessions are the host's: the controller only forgets them.
    session_.reset();
    // The stored pointer is raw and owns nothing, so it is cleared before the queued teardown can
    // destroy the session it points to.
    audibleWorkspace_->store(nullptr);
    workspaceSessions_.clear();
    // The lambda only passes the host on. The coroutine takes it by value and keeps it in its own
    // frame, so the host outlives the lambda while the teardown waits.
    configurationOperations_.enqueue(
        [host](CancellationToken) -> QCoro::Task<> { return endWorkspaces(host); });
}

// ---- Capture notices ----

void RemoteHostController::sendCaptureChanged(const std::shared_ptr<RemoteSession>& session,
                                              std::optional<QString> text) {
    if (clientKnowsDesktopAvailability_) {
        // Never 0: the controller reads 0 as no generation.
        legacyCaptureGeneration_ = legacyCaptureGeneration_ == UINT32_MAX ? 1 : legacyCaptureGeneration_ + 1;
        // The message below carries this number and handleCaptureReady waits for it. If the
        // generation was 4, it is now 5: a ready for 5 ends the wait, and a late one for 4 is
        // ignored.
        awaitingLegacyPresentation_ = legacyCaptureGeneration_;
    }
    TolmMessage changed{QStringLiteral("captureChanged")};
    changed.configuration = session->configuration();
    changed.encoding = session->videoEncoding();
    changed.text = std::move(text);
    changed.streamGeneration = awaitingLegacyPresentation_;
    send(changed);
    if (clientSupportsMicrophone_ && d_.microphone != nullptr) {
        d_.microphone->prepareInput();
    }
}

void RemoteHostController::handleCaptureReady(const TolmMessage& message) {
    // While the desktop is blocked a ready is dropped and the wait stays open, so the generation
    // is still outstanding afterwards.
    if (workspaceHost_ || !awaitingLegacyPresentation_ ||
        (d_.desktopAccess != nullptr && d_.desktopAccess->isBlocked())) {
        return;
    }
    // Both sides are compared as they stand, so a message without a generation does not match an
    // awaited one.
    if (message.streamGeneration != awaitingLegacyPresentation_) {
        return;
    }
    awaitingLegacyPresentation_.reset();
}

void RemoteHostController::handleShowDialogs() {
    if (workspaceHost_) {
        return;
    }
    if (!clientKnowsDesktopAvailability_ && d_.desktopAccess != nullptr && d_.desktopAccess->isBlocked()) {
        stopRemoteContent();
        sendDesktopAvailability(false);
        return;
    }
    // The running configuration is the template for the new one, so without it there is nothing to
    // restart from.
    if (!peer_ || !session_ || !session_->configuration()) {
        return;
    }
    // Menus and dialogs of every app show on the whole virtual desktop: the stream starts again
    // on one of the same size.
    SessionConfiguration desktop = *session_->configuration();
    desktop.selection = CaptureSelection::desktop;
    desktop.windowID.reset();
    desktop.displayID.reset();
    startRequestedSession(desktop);
}

void RemoteHostController::refreshCapture() {
    if (workspaceHost_) {
        workspaceHost_->scheduleDesktopRecovery();
        return;
    }
    if (!session_ || !peer_) {
        return;
    }
    QPointer<RemoteHostController> self(this);
    const std::weak_ptr<RemoteSession> weakSession = session_;
    const std::weak_ptr<TolmConnection> peer = peer_;
    // The job may wait behind other operations. It holds only weak pointers meanwhile and compares
    // them with the current session and connection when it starts, so a refresh asked for an
    // earlier session does nothing.
    configurationOperations_.enqueue([self, weakSession, peer](CancellationToken cancel) -> QCoro::Task<> {
        const auto session = weakSession.lock();
        const auto connection = peer.lock();
        if (self.isNull() || !session || !connection || self->session_ != session || self->peer_ != connection ||
            cancel.isCancelled()) {
            co_return;
        }
        const bool resumed = co_await session->resumeStream();
        // Everything is tested again because the controller, session, connection or desktop state
        // can change while resumeStream is awaited. The locals keep the session and connection
        // alive across that wait.
        if (!resumed || self.isNull() || cancel.isCancelled() || self->session_ != session ||
            self->peer_ != connection ||
            (self->d_.desktopAccess != nullptr && self->d_.desktopAccess->isBlocked())) {
            co_return;
        }
        // The controller is told of the capture before the session's announcement is released, so
        // the order of these two calls matters.
        self->sendCaptureChanged(session, std::nullopt);
        session->releaseAnnouncement();
    });
}

// ---- Changes of the desktop's state ----

void RemoteHostController::desktopStateChanged() {
    if (d_.desktopAccess == nullptr) {
        return;
    }
    const RemoteDesktopAvailability now = d_.desktopAccess->state();
    // The new state is stored before it is handled, so a repeated notice of the same state does
    // nothing.
    const RemoteDesktopAvailability old = std::exchange(lastDesktopState_, now);
    if (old != now) {
        handleDesktopChange(old, now);
    }
}

void RemoteHostController::handleDesktopChange(RemoteDesktopAvailability old, RemoteDesktopAvailability now) {
    pauseClipboardsForPrivacy(now);
    const bool connected = peer_ != nullptr && deviceName_.has_value();
    // Only the step from open to blocked counts. A change between two blocked states does not
    // suspend or stop anything a second time.
    if (isBlocked(now) && !isBlocked(old) && connected) {
        if (!clientKnowsDesktopAvailability_) {
            // An older controller cannot wait for the desktop: what was starting stops.
            if (workspaceHost_) {
                // Only unfinished work is stopped: something pending, or an active workspace that
                // does not take input yet. One that is already usable goes on to the interruption
                // below.
                if (workspaceHost_->pending() > 0 || (workspaceHost_->activeID() && !workspaceHost_->inputReady())) {
                    WorkspaceWire stop;
                    stop.op = QStringLiteral("stop");
                    workspaceHost_->handleRequest(stop);
                }
            } else if (session_ || !configurationOperations_.idle()) {
                stopRemoteContent();
            }
        }
        if (workspaceHost_) {
            workspaceHost_->beginDesktopInterruption();
        } else if (session_) {
            // The session is suspended and not dropped, so refreshCapture still finds it in
            // session_ and can resume it when the desktop opens again.
            session_->suspend();
            if (d_.audio != nullptr) {
                d_.audio->stop(false);
            }
            if (d_.microphone != nullptr) {
                d_.microphone->stopInput();
            }
        }
    }
    // The flag is false when the desktop was available until now and true after any other state.
    // This goes out before refreshCapture, so the controller hears of the desktop before it hears
    // of the capture.
    sendDesktopAvailability(old != RemoteDesktopAvailability::available);
    if (isBlocked(old) && !isBlocked(now) && connected) {
        refreshCapture();
        requestCatalog();
    }
    updateAudioPermission();
}

// ---- Catalogue ----

void RemoteHostController::requestCatalog() {
    if (!peer_ || !deviceName_ || d_.windows == nullptr ||
        (d_.desktopAccess != nullptr && d_.desktopAccess->isBlocked())) {
        return;
    }
    // listCatalog tests none of these conditions itself, so it relies on its caller for them.
    listCatalog();
}

void RemoteHostController::listCatalog() {
    WindowManager manager(WindowManager::Dependencies{
        .windows = d_.windows,
        .ownProcessID = QCoreApplication::applicationPid(),
    });
    std::vector<RemoteWindow> windows;
    try {
        windows = manager.listWindows();
    } catch (const std::exception&) {
        TolmMessage error{QString(tolm_types::kError)};
        error.text = QStringLiteral("Could not read the window list. Grant Screen Recording on the Mac and refresh.");
        // The exchange reports a launch once. If reading the windows fails, this error carries the
        // ID and the next catalogue has none.
        error.launchRequestID = std::exchange(completedLaunchID_, std::nullopt);
        send(error);
        return;
    }
    TolmMessage catalog{QString(tolm_types::kCatalog)};
    catalog.windows = windows;
    catalog.displays = d_.displays ? d_.displays() : std::vector<RemoteDisplay>();
    catalog.launchRequestID = std::exchange(completedLaunchID_, std::nullopt);
    send(catalog);
    // Icons follow the catalogue, so the windows they belong to are already on their way.
    if (clientSupportsAppIcons_) {
        sendAppIcons(windows);
    }
}

void RemoteHostController::sendAppIcons(const std::vector<RemoteWindow>& windows) {
    const QSet<QString> candidates = AppIconImages::iconBundleIDs(windows);
    // An app that left the catalogue has its icon sent again when it comes back.
    std::erase_if(sentAppIcons_, [&](const QString& id) { return !candidates.contains(id); });
    std::set<QString> tried;
    for (const RemoteWindow& window : windows) {
        const QString& id = window.bundleID;
        // The insert comes last, so only apps that still need an icon are recorded. Three windows
        // of one app lead to one lookup, even when that lookup finds nothing.
        if (!candidates.contains(id) || sentAppIcons_.contains(id) || !tried.insert(id).second) {
            continue;
        }
        const std::optional<QByteArray> png = appIconFor(id);
        // The app is not marked as sent, so the next catalogue tries it again.
        if (!png) {
            continue;
        }
        sentAppIcons_.insert(id);
        TolmMessage icon{QString(tolm_types::kAppIcon)};
        icon.iconBundleID = id;
        icon.iconPNG = QString::fromLatin1(png->toBase64());
        send(icon);
    }
}

std::optional<QByteArray> RemoteHostController::appIconFor(const QString& bundleID) const {
    // A supplied lookup replaces the search of the application folders completely, and its empty
    // result is final.
    if (d_.appIcon) {
        return d_.appIcon(bundleID);
    }
    return DesktopApplicationIcon(d_.applicationFolders.isEmpty() ? DesktopApplicationLauncher::standardFolders()
                                                                  : d_.applicationFolders)
        .pngFor(bundleID);
}

}  // namespace brimvale
