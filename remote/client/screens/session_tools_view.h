#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace brimvale {

class LocalApprovalNotifications;
class DesktopClipboard;
class RemoteMicrophoneClient;
class ClipboardSection;
class SystemAudioClient;
class TextClipboard;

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
    // Adds the clipboard rows over the session's clipboards, which outlive this view; once.
    void addClipboard(TextClipboard& clipboard, DesktopClipboard* desktop);
    ClipboardSection* clipboardSection() const { return clipboard_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The texts set once, and the rows' states, said again in the language of the moment.
    void retranslate();
    void refreshAudio();
    void refreshMicrophone();
    // Scrolls the clipboard's question and its answers into view, below the fold as they may be.
    void revealQuestion();

    Actions actions_;
    SystemAudioClient* audio_;
    RemoteMicrophoneClient* microphone_;
    QPushButton* dialogs_ = nullptr;
    QPushButton* restore_ = nullptr;
    QCheckBox* audioSwitch_ = nullptr;
    QLabel* audioStatus_ = nullptr;
    QLabel* microphoneStatus_ = nullptr;
    QPushButton* microphoneAccess_ = nullptr;
    ClipboardSection* clipboard_ = nullptr;
    QWidget* content_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    // The question waits and the user has not scrolled since it came.
    bool followQuestion_ = false;
};

}  // namespace brimvale
