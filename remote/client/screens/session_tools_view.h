#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace brimvale {

class LocalApprovalNotifications;
class RemoteMicrophoneClient;
class SystemAudioClient;

// The session's tools: dialogs and restore, the "Play computer audio" switch with the audio's
// status, the microphone rows, and the approval-notification setting. Audio, microphone or
// notifications left out (none) hides their rows.
class SessionToolsView : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> showWindowsAndDialogs;
        std::function<void()> restoreWindow;
    };

    SessionToolsView(Actions actions, SystemAudioClient* audio, RemoteMicrophoneClient* microphone,
                     LocalApprovalNotifications* notifications = nullptr, QWidget* parent = nullptr);

    QCheckBox* audioSwitch() const { return audioSwitch_; }
    QPushButton* microphoneAccess() const { return microphoneAccess_; }

private:
    void refreshAudio();
    void refreshMicrophone();

    Actions actions_;
    SystemAudioClient* audio_;
    RemoteMicrophoneClient* microphone_;
    QCheckBox* audioSwitch_ = nullptr;
    QLabel* audioStatus_ = nullptr;
    QLabel* microphoneStatus_ = nullptr;
    QPushButton* microphoneAccess_ = nullptr;
};

}  // namespace brimvale
