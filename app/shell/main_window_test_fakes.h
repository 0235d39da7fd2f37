/*
 * Stands in for the lifetime objects behind the main window's content. Setters on the fake
 * controllers store a value and then emit the change signal, so connected code reacts as it would
 * to a live session, while the overridden getters return what was stored. The note sessions are
 * real ones, driven through a peer in the same process. Calls made by the content are kept in
 * public fields for a test to check. FakeLifetime owns one set of these objects and lends it out
 * by reference.
 */
#pragma once

// Lifetime objects whose state a test sets, and tools that record what they were asked. Only the
// tests of the main window's content include this.

#include "app/lifetime/host_controller.h"
#include "app/lifetime/shell_utilities.h"
#include "app/lifetime/remote_client_controller.h"
#include "app/routing/external_file_router.h"
#include "app/shell/tolm_model.h"
#include "app/shell/tolm_tools.h"
#include "sharing/note/shared_note_store.h"

#include <QList>
#include <QTemporaryDir>
#include <QString>
#include <QUrl>

#include <utility>
#include <vector>

namespace brimvale::testing {

// The stores of a fake note session and of the peer it talks to, made before the session.
struct FakeNoteStores {
    // Declared first because the store paths below are built from it. Members are destroyed in
    // reverse order, so the directory also outlives both stores.
    QTemporaryDir dir;
    SharedNoteStore here{dir.filePath(QStringLiteral("here.json")), QStringLiteral("here")};
    SharedNoteStore there{dir.filePath(QStringLiteral("there.json")), QStringLiteral("there")};
    // Clock shared by both sessions. A reading adds one before it returns, so the first is
    // 1'700'000'000'001 and no two readings on either side are equal.
    std::int64_t millis = 1'700'000'000'000;
};

// A real shared-text session brought into the state a test asks for by a peer session it talks
// to directly: connected for "synced", edits made apart on both sides for "conflict".
class FakeNoteSession : private FakeNoteStores, public SharedNoteSession {
public:
    // FakeNoteStores stands first in the base list, so the stores and the clock exist before the
    // session base that uses them, and go after it.
    explicit FakeNoteSession(QObject* parent)
        : SharedNoteSession(here, [this] { return ++millis; }, parent), peer_(there, [this] { return ++millis; }) {}

    // Starts from a disconnected pair whatever came before, so states can be asked for in any
    // order. For a conflict the pair first shares a common text, parts, and edits on each side
    // alone; the second connection then meets two texts that left the same base. A state other
    // than synced or conflict leaves the pair disconnected.
    void setState(State state) {
        // A conflict left standing would come back at the next connection.
        if (this->state() == State::conflict) {
            resolveConflict(true);
        }
        disconnectPeer();
        if (state == State::synced) {
            connectPeer();
        } else if (state == State::conflict) {
            // Gives each conflict texts of its own: the first uses "common 1", "here 1" and "there
            // 1", the second the same words with 2, so no edit repeats an earlier text.
            const QString round = QString::number(++rounds_);
            connectPeer();
            applyEdit(QStringLiteral("common ") + round);
            disconnectPeer();
            applyEdit(QStringLiteral("here ") + round);
            peer_.applyEdit(QStringLiteral("there ") + round);
            connectPeer();
        }
    }

private:
    void connectPeer() {
        // Each side's send function calls the other's receive directly, so no transport is
        // involved. activate() comes last, when both ends have been started.
        start(QStringLiteral("Peer"), true, true, [this](const SharedNoteWire& wire) { peer_.receive(wire); });
        peer_.start(QStringLiteral("Here"), true, true, [this](const SharedNoteWire& wire) { receive(wire); });
        activate();
    }
    void disconnectPeer() {
        stop();
        peer_.stop();
    }

    // The other end, with its own store but the same clock. Tests reach it only through setState.
    SharedNoteSession peer_;
    int rounds_ = 0;
};

class FakeHostController : public HostController {
public:
    using HostController::HostController;

    bool hasPeer() const override { return peer_; }
    void cancelPeer() override {}
    std::optional<QString> deviceName() const override { return deviceName_; }
    SharedNoteSession& sharedNote() override { return note; }
    FileTransferModel& files() override { return files_; }
    void resetSession(const std::optional<QString>&) override {}
    void stop() override {}

    // A controller attached and named (hosting), or none.
    void setHosting(bool hosting) {
        setPeer(hosting, hosting ? std::optional<QString>(QStringLiteral("Ana's laptop")) : std::nullopt);
    }
    // Takes the two values apart so that a test can also make the state between the two of
    // setHosting: a peer that has no name yet, with setPeer(true, std::nullopt).
    void setPeer(bool peer, std::optional<QString> name) {
        peer_ = peer;
        deviceName_ = std::move(name);
        // Emitted after both fields are set, so a slot that reads them back sees the new pair. It
        // is emitted for equal values too, so listeners must filter repeats themselves.
        Q_EMIT deviceNameChanged();
    }

    // Public so that a test can call setState on it; the content gets the same object from
    // sharedNote() as a plain session.
    FakeNoteSession note{this};

private:
    bool peer_ = false;
    std::optional<QString> deviceName_;
    FileTransferModel files_{this};
};

class FakeClientController : public RemoteClientController {
public:
    using RemoteClientController::RemoteClientController;

    bool connected() const override { return connected_; }
    QString computerName() const override { return computerName_; }
    bool isSessionVisible() const override { return sessionVisible; }
    bool starting() const override { return starting_; }
    std::optional<SavedTask> pendingTask() const override { return pendingTask_; }
    std::optional<QString> error() const override { return error_; }
    std::optional<QString> note() const override { return note_; }
    RemoteDesktopAvailability hostDesktopAvailability() const override { return availability_; }
    QHash<QString, QImage> appIcons() const override { return icons_; }
    std::vector<RemoteWindow> windows() const override { return windows_; }
    std::vector<RemoteWorkspace> workspaces() const override { return workspaces_; }
    SharedNoteSession& sharedNote() override { return sharedNoteSession; }
    FileTransferModel& files() override { return files_; }
    ApprovalNotifier& approvalNotifier() override { return approvalNotifier_; }
    AppActionsClient& appActions() override { return appActions_; }
    std::vector<SavedTask> recentAppTasks() const override { return recentTasks_; }
    void openSavedTask(const SavedTask& task) override {
        // Recorded in any state, but a task becomes pending only on a connected client that is not
        // starting and has none pending. Opening A and then B while connected leaves both ids here
        // and A pending.
        openedTasks.push_back(task.id);
        if (connected_ && !starting_ && !pendingTask_) {
            pendingTask_ = task;
            Q_EMIT sessionDetailsChanged();
        }
    }
    void requestCatalog() override { ++catalogRequests; }
    bool activateWorkspace(const QString& id) override {
        // The id is not looked up in workspaces_: an unknown one is recorded and answered with
        // true as well.
        activatedWorkspaces.push_back(id);
        return true;
    }
    void disconnect() override {
        ++disconnects;
        // Goes through setConnected so that the name is cleared and connectedChanged is emitted,
        // just as when a test drops the connection itself.
        setConnected(false);
    }
    void shutdown() override {}

    void setConnected(bool connected, const QString& name = QStringLiteral("Studio Mac")) {
        connected_ = connected;
        // A disconnected client has no computer name, so the name argument counts only when
        // connected is true.
        computerName_ = connected ? name : QString();
        Q_EMIT connectedChanged(connected);
    }
    void setStarting(bool starting) {
        starting_ = starting;
        Q_EMIT startingChanged(starting);
    }
    // Replaces all three values before the single signal, so a listener never sees a mix of old
    // and new. Passing std::nullopt clears the error or the note.
    void setDetails(std::optional<QString> error, RemoteDesktopAvailability availability,
                    std::optional<QString> note) {
        error_ = std::move(error);
        availability_ = availability;
        note_ = std::move(note);
        Q_EMIT sessionDetailsChanged();
    }
    void setPendingTask(std::optional<SavedTask> task) {
        pendingTask_ = std::move(task);
        Q_EMIT sessionDetailsChanged();
    }
    void setRecentTasks(std::vector<SavedTask> tasks) {
        recentTasks_ = std::move(tasks);
        Q_EMIT sessionDetailsChanged();
    }
    void setHostWindows(std::vector<RemoteWindow> windows, std::vector<RemoteWorkspace> workspaces) {
        windows_ = std::move(windows);
        workspaces_ = std::move(workspaces);
        Q_EMIT sessionDetailsChanged();
    }
    void setIcons(QHash<QString, QImage> icons) {
        icons_ = std::move(icons);
        Q_EMIT sessionDetailsChanged();
    }

    // Setting this field emits nothing, unlike the setters above, so set it before the content
    // reads it.
    bool sessionVisible = false;
    std::vector<QString> openedTasks;
    std::vector<QString> activatedWorkspaces;
    int catalogRequests = 0;
    int disconnects = 0;
    FakeNoteSession sharedNoteSession{this};

private:
    bool connected_ = false;
    QString computerName_;
    bool starting_ = false;
    std::optional<SavedTask> pendingTask_;
    std::optional<QString> error_;
    std::optional<QString> note_;
    RemoteDesktopAvailability availability_ = RemoteDesktopAvailability::available;
    QHash<QString, QImage> icons_;
    std::vector<RemoteWindow> windows_;
    std::vector<RemoteWorkspace> workspaces_;
    std::vector<SavedTask> recentTasks_;
    FileTransferModel files_{this};
    ApprovalNotifier approvalNotifier_;
    AppActionsClient appActions_{systemUptime};
};

class RecordingTools : public TolmTools {
public:
    void queueNoteFile(const QUrl& file) override { notes.append(file); }
    void queueCanvasFile(CanvasToolKind kind, const QUrl& file) override { canvas.emplace_back(kind, file); }
    // Flattens the calls into one list: two calls with one file each look the same as one call
    // with two.
    void openPDFFiles(const QList<QUrl>& files) override { pdfs.append(files); }
    void setTasksPageVisible(bool visible) override { tasksVisibility.push_back(visible); }
    int pendingTaskChanges() const override { return 0; }
    bool openInTerminal(const QString& folder) override {
        // Recorded even when the answer is false, so a test can tell a refused folder from one
        // that was never asked for.
        terminalFolders.push_back(folder);
        return terminalHasOwner;
    }
    void requestDiskAccess() override { ++diskAccessRequests; }

    QList<QUrl> notes;
    std::vector<std::pair<CanvasToolKind, QUrl>> canvas;
    QList<QUrl> pdfs;
    std::vector<bool> tasksVisibility;
    std::vector<QString> terminalFolders;
    bool terminalHasOwner = true;
    int diskAccessRequests = 0;
};

// One set of fakes, handed to a content as its lifetime objects.
struct FakeLifetime {
    FakeHostController host;
    FakeClientController client;
    NullShellUtilities utilities;
    ExternalFileRouter externalFiles;
    RecordingTools tools;

    // The result refers to these members, so this object must outlive what is built from it:
    // declare it before the window.
    TolmServices services() { return {host, client, utilities, externalFiles, tools}; }
};

}  // namespace brimvale::testing
