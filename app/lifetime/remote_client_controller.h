#pragma once

#include "files/window/file_transfer_model.h"
#include "link/wire/remote_desktop_availability.h"
#include "sharing/note/shared_note_session.h"
#include "sharing/note/shared_note_store.h"
#include "link/wire/remote_window.h"
#include "link/wire/remote_workspace.h"
#include "link/wire/saved_task.h"
#include "sharing/assistant/accessibility_helpers.h"
#include "sharing/assistant/app_actions_client.h"
#include "sharing/assistant/approval_notifier.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace brimvale {

// This computer as the controlling side: the session with a remote computer. The shell reads its
// published state for the windows, the tray menu and the main window's pages, and shuts it down
// at quit.
class RemoteClientController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(QString computerName READ computerName NOTIFY computerNameChanged)
    Q_PROPERTY(bool isSessionVisible READ isSessionVisible NOTIFY isSessionVisibleChanged)
    Q_PROPERTY(bool starting READ starting NOTIFY startingChanged)

public:
    // The process-wide controller, made on first use; it connects once the application has
    // attached the account to it.
    static RemoteClientController& shared();

    using QObject::QObject;

    // ---- Published state ----
    virtual bool connected() const = 0;
    virtual QString computerName() const = 0;
    // A session's picture is on screen (streaming, or a stream starting that will show one).
    virtual bool isSessionVisible() const = 0;
    virtual bool starting() const = 0;
    virtual std::optional<SavedTask> pendingTask() const = 0;
    virtual std::optional<QString> error() const = 0;
    virtual std::optional<QString> note() const = 0;
    virtual RemoteDesktopAvailability hostDesktopAvailability() const = 0;
    // Icons the host sent, by bundle identifier.
    virtual QHash<QString, QImage> appIcons() const = 0;
    virtual std::vector<RemoteWindow> windows() const = 0;
    virtual std::vector<RemoteWorkspace> workspaces() const = 0;

    // ---- Parts kept for the controller's life ----
    virtual SharedNoteSession& sharedNote() = 0;
    virtual FileTransferModel& files() = 0;
    virtual ApprovalNotifier& approvalNotifier() = 0;
    virtual AppActionsClient& appActions() = 0;

    // ---- Actions ----
    // At most 10 saved application tasks of the connected computer, newest first.
    virtual std::vector<SavedTask> recentAppTasks() const = 0;
    virtual void openSavedTask(const SavedTask& task) = 0;
    virtual void requestCatalog() = 0;
    // False, sending nothing, for an unknown id, while a start is pending or when it is already
    // the active workspace.
    virtual bool activateWorkspace(const QString& id) = 0;
    virtual void disconnect() = 0;
    // At quit: disconnects and stops browsing and its timers.
    virtual void shutdown() = 0;

Q_SIGNALS:
    void connectedChanged(bool connected);
    void computerNameChanged(const QString& name);
    void isSessionVisibleChanged(bool visible);
    void startingChanged(bool starting);
    // Any of pending task, error, note, desktop availability, icons, windows or workspaces.
    void sessionDetailsChanged();
};

class NullRemoteClientController : public RemoteClientController {
    Q_OBJECT

public:
    using RemoteClientController::RemoteClientController;

    bool connected() const override { return false; }
    QString computerName() const override { return {}; }
    bool isSessionVisible() const override { return false; }
    bool starting() const override { return false; }
    std::optional<SavedTask> pendingTask() const override { return std::nullopt; }
    std::optional<QString> error() const override { return std::nullopt; }
    std::optional<QString> note() const override { return std::nullopt; }
    RemoteDesktopAvailability hostDesktopAvailability() const override {
        return RemoteDesktopAvailability::available;
    }
    QHash<QString, QImage> appIcons() const override { return {}; }
    std::vector<RemoteWindow> windows() const override { return {}; }
    std::vector<RemoteWorkspace> workspaces() const override { return {}; }
    SharedNoteSession& sharedNote() override { return sharedNote_; }
    FileTransferModel& files() override { return files_; }
    ApprovalNotifier& approvalNotifier() override { return approvalNotifier_; }
    AppActionsClient& appActions() override { return appActions_; }
    std::vector<SavedTask> recentAppTasks() const override { return {}; }
    void openSavedTask(const SavedTask&) override {}
    void requestCatalog() override {}
    bool activateWorkspace(const QString&) override { return false; }
    void disconnect() override {}
    void shutdown() override {}

private:
    // Never started, so never connected; over a store with no file, so nothing is read or kept.
    SharedNoteStore noteStore_{QString(), QString()};
    SharedNoteSession sharedNote_{noteStore_, sharedNoteClock, this};
    FileTransferModel files_{this};
    ApprovalNotifier approvalNotifier_;
    AppActionsClient appActions_{systemUptime};
};

}  // namespace brimvale
