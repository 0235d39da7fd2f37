#pragma once

#include "link/wire/tolm_message.h"
#include "sharing/assistant/accessibility_helpers.h"
#include "sharing/assistant/app_actions_client.h"
#include "sharing/assistant/approval_notifier.h"
#include "sharing/assistant/focused_text_client.h"
#include "sharing/assistant/screenshot_paste_client.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace brimvale {

class RemoteClient;
class RemoteMicrophoneClient;

// The controller's assistant-app features over one remote client: the host's remote buttons
// (app actions) and the approval notices they raise, editing the host's focused text field, and
// pasting screenshots into the host's assistant. Starts and stops them with the session as the
// host's capabilities allow, hands them the host's payloads and ends them with the session. One
// for the life of the process, made before the client it follows; main thread.
class RemoteAssistantChannels : public QObject {
    Q_OBJECT

public:
    explicit RemoteAssistantChannels(std::function<double()> now = systemUptime, QObject* parent = nullptr);
    ~RemoteAssistantChannels() override;

    // Follows that client's sessions from now on; once. Until then nothing is sent.
    void attach(RemoteClient& client);

    AppActionsClient& appActions() { return appActions_; }
    FocusedTextClient& textEditor() { return textEditor_; }
    ScreenshotPasteClient& screenshotPaste() { return screenshotPaste_; }
    ApprovalNotifier& approvalNotifier() { return approvalNotifier_; }

    // What the host serves, from its "welcome".
    bool supportsAppActions() const;
    bool supportsFocusedText() const;
    bool supportsScreenshotPaste() const;
    // The last notice of the app actions for the session screen.
    const std::optional<QString>& notice() const { return notice_; }

    // Opens the editor of the host's focused text field.
    void beginFocusedText();
    // Sends one PNG to the host's assistant; `done` runs once with the outcome.
    void pasteScreenshot(const QByteArray& png, ScreenshotPasteClient::Completion done);

    // Readies this device's microphone before dictation or voice chat; throws Error when it
    // cannot. None: they are sent at once. Must not be a capturing lambda coroutine.
    std::function<QCoro::Task<>(const RemoteAppAction&)> prepareMicrophone;
    // Lets the microphone go after a stop, or after a start that failed.
    std::function<void(const RemoteAppAction&)> releaseMicrophone;
    // Sets both hooks to that remote microphone, which outlives these channels: a start of
    // dictation or voice chat waits until it runs (its failure refuses the press), and the hold
    // of the voice action ends after a stop or a failed start.
    void useMicrophone(RemoteMicrophoneClient& microphone);

Q_SIGNALS:
    void noticeChanged();

private:
    void receive(const TolmMessage& message, bool currentStream);
    void hostStopped();
    void connectionChanged(bool connected);
    // Starts or stops the app-action polling as the session allows it.
    void followSession();
    void transmit(const TolmMessage& message);
    QCoro::Task<> prepare(RemoteAppAction action);

    RemoteClient* client_ = nullptr;
    AppActionsClient appActions_;
    FocusedTextClient textEditor_;
    ScreenshotPasteClient screenshotPaste_;
    ApprovalNotifier approvalNotifier_;
    std::optional<QString> notice_;
};

}  // namespace brimvale
