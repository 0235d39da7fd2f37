#pragma once

#include "app/lifetime/host_controller.h"
#include "core/user_defaults.h"

#include <memory>

namespace brimvale {

class AccountSession;
class Accessibility;
class Pasteboard;
class InternetService;
class LoginSessionSource;
class RemoteHostController;
class HostDesktopAccess;
class InputInjector;
class GitHostRouter;
class PrivacyInputGate;
class RemoteMicrophoneHost;
class SystemAudioHost;
class PrivacyScreen;
class DesktopClipboard;
class TextClipboard;
class X11WindowList;

// The shell's host controller over the real one: idle until the application attaches the
// account and its internet link, then this computer hosts remote control as the user's switch
// says.
class LiveHostController : public HostController {
    Q_OBJECT

public:
    explicit LiveHostController(QObject* parent = nullptr);
    ~LiveHostController() override;

    // Starts the real controller; once.
    void attach(AccountSession& account, InternetService* internet);
    // The internet link is going away: the host forgets it first.
    void detachInternet();
    RemoteHostController* controller() const { return controller_.get(); }

    bool hasPeer() const override;
    void cancelPeer() override;
    std::optional<QString> deviceName() const override;
    SharedNoteSession& sharedNote() override { return sharedNote_; }
    FileTransferModel& files() override { return files_; }
    void resetSession(const std::optional<QString>& status) override;
    void stop() override;

private:
    std::shared_ptr<LoginSessionSource> login_;
    std::unique_ptr<PrivacyScreen> privacy_;
    std::unique_ptr<HostDesktopAccess> desktop_;
    std::unique_ptr<X11WindowList> windows_;
    std::unique_ptr<InputInjector> injector_;
    // The remote user's input passes the privacy screen on its way to `injector_`.
    std::unique_ptr<PrivacyInputGate> gate_;
    // The computer-audio channel and the remote microphone, for the life of the process.
    std::unique_ptr<SystemAudioHost> audio_;
    std::unique_ptr<RemoteMicrophoneHost> microphone_;
    // Git for connected computers, over the process's repository service.
    std::unique_ptr<GitHostRouter> gitRouter_;
    // Other applications' trees and the clipboard, for the assistant-app features of sessions.
    std::unique_ptr<Accessibility> accessibility_;
    std::unique_ptr<Pasteboard> pasteboard_;
    // The clipboards of the sessions, over the display's clipboard; none without a display.
    std::unique_ptr<TextClipboard> textClipboard_;
    std::unique_ptr<DesktopClipboard> desktopClipboard_;
    // Made before the controller that starts and stops it, so it outlives it.
    SharedNoteSession sharedNote_{SharedNoteStore::shared(), sharedNoteClock, this};
    std::unique_ptr<RemoteHostController> controller_;
    FileTransferModel files_{FileTransferModel::Options{.settings = &UserDefaults::standard()}, this};
};

}  // namespace brimvale
