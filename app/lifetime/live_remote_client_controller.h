#pragma once

#include "app/lifetime/remote_client_controller.h"
#include "git/client/git_remote_client.h"
#include "remote/client/remote_assistant_channels.h"
#include "remote/client/remote_sharing_channels.h"

#include <memory>

namespace brimvale {

class AccountSession;
class InternetService;
class Pasteboard;
class RemoteClient;
class RemoteMicrophoneClient;
class SystemAudioClient;

// The shell's client controller over the real one: idle until the application attaches the
// account and its internet link, then it finds and controls other computers.
class LiveRemoteClientController : public RemoteClientController {
    Q_OBJECT

public:
    explicit LiveRemoteClientController(QObject* parent = nullptr);
    ~LiveRemoteClientController() override;

    // Starts the real controller; once.
    void attach(AccountSession& account, InternetService* internet);
    // The internet link is going away: an internet session ends first.
    void detachInternet();
    RemoteClient* client() const { return client_.get(); }
    // The account it was attached to; none before.
    AccountSession* account() const { return account_; }

    bool connected() const override;
    QString computerName() const override;
    bool isSessionVisible() const override;
    bool starting() const override;
    std::optional<SavedTask> pendingTask() const override;
    std::optional<QString> error() const override;
    std::optional<QString> note() const override;
    RemoteDesktopAvailability hostDesktopAvailability() const override;
    QHash<QString, QImage> appIcons() const override;
    std::vector<RemoteWindow> windows() const override;
    std::vector<RemoteWorkspace> workspaces() const override;
    SharedNoteSession& sharedNote() override { return sharing_.sharedNote(); }
    FileTransferModel& files() override { return files_; }
    ApprovalNotifier& approvalNotifier() override { return assistant_.approvalNotifier(); }
    AppActionsClient& appActions() override { return assistant_.appActions(); }
    // Focused text, app actions and screenshot paste of the sessions.
    RemoteAssistantChannels& assistant() { return assistant_; }
    // The clipboards and the shared text of the sessions.
    RemoteSharingChannels& sharing() { return sharing_; }
    // The Git client of the sessions: attached while a host offers Git.
    GitRemoteClient& git() { return git_; }
    // Computer audio and the remote microphone of the sessions; none before attach().
    SystemAudioClient* audio() const { return audio_.get(); }
    RemoteMicrophoneClient* microphone() const { return microphone_.get(); }
    std::vector<SavedTask> recentAppTasks() const override;
    void openSavedTask(const SavedTask& task) override;
    void requestCatalog() override;
    bool activateWorkspace(const QString& id) override;
    void disconnect() override;
    void shutdown() override;

private:
    void accountChanged();

    AccountSession* account_ = nullptr;
    // Outlives the client, which detaches it as it goes.
    GitRemoteClient git_;
    // Outlive the client, which lets them go as it goes.
    std::unique_ptr<SystemAudioClient> audio_;
    std::unique_ptr<RemoteMicrophoneClient> microphone_;
    std::unique_ptr<RemoteClient> client_;
    FileTransferModel files_{this};
    // Made before the client, so the shell can wire it at launch.
    RemoteAssistantChannels assistant_;
    std::unique_ptr<Pasteboard> pasteboard_;
    RemoteSharingChannels sharing_;
};

}  // namespace brimvale
