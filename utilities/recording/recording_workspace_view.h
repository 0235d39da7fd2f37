#pragma once

#include "platform/audio/audio_input_devices.h"

#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMessageBox;
class QPushButton;
class QStackedWidget;

namespace brimvale {

class CaptureCardButton;
class SegmentedPicker;
class UtilitiesCoordinator;
class UtilityMessageRow;

// The screen-recording utility's page: the header with the start/stop shortcut, a main area that
// follows the recording (target cards, a progress card, or the running recording's controls),
// the audio and option rows, a footer line and the recent recordings. It only shows the
// coordinator's, the recorder's and the settings' state and calls the coordinator.
class RecordingWorkspaceView : public QWidget {
    Q_OBJECT

public:
    using RecentStripFactory = std::function<QWidget*(QWidget* parent)>;
    using DeviceList = std::function<std::vector<AudioInputDevice>()>;
    // Starts watching the inputs, calling its argument on any thread when they change.
    using DeviceWatch = std::function<std::unique_ptr<AudioInputWatch>(std::function<void()>)>;

    explicit RecordingWorkspaceView(UtilitiesCoordinator& coordinator, RecentStripFactory recentStrip = {},
                                    DeviceList devices = listAudioInputs,
                                    DeviceWatch watch = watchAudioInputs, QWidget* parent = nullptr);
    ~RecordingWorkspaceView() override;

    static bool compactFor(QSize size) { return size.height() < 640 || size.width() < 700; }
    bool isCompact() const { return compact_; }
    // Which main content shows: "targets", "progress" or "controls".
    QString mainContent() const;
    QString progressText() const;
    bool confirmingDiscard() const;
    // Asks "Discard this recording?" as the actions menu's entry does.
    void askToDiscard();
    // Lists the inputs again (the sound server's inputs changed).
    void refreshDevices();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Looks for the sound server again: "System audio" follows it until the user chooses.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildTargets();
    QWidget* buildProgress();
    QWidget* buildControls();
    void refresh();
    void refreshMicrophonePicker();
    void applyCompact();

    UtilitiesCoordinator& coordinator_;
    DeviceList listDevices_;
    std::vector<AudioInputDevice> devices_;
    std::unique_ptr<AudioInputWatch> deviceWatch_;
    bool compact_ = false;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* shortcutHint_;
    QBoxLayout* headerLine_ = nullptr;
    QStackedWidget* main_;
    QWidget* targets_;
    QHBoxLayout* targetsLayout_ = nullptr;
    std::vector<CaptureCardButton*> cards_;
    QWidget* progress_;
    QLabel* progressLabel_;
    QWidget* controls_;
    QLabel* statusWord_;
    QWidget* statusDot_;
    QLabel* elapsed_;
    QPushButton* pauseResume_;
    QPushButton* stop_;
    QWidget* captureRow_;
    QCheckBox* systemAudio_;
    QCheckBox* microphone_;
    QComboBox* microphoneDevice_;
    QWidget* optionsRow_;
    QLabel* countdownLabel_;
    SegmentedPicker* countdown_;
    QLabel* resolutionLabel_;
    SegmentedPicker* resolution_;
    QCheckBox* pointer_;
    QStackedWidget* footer_;
    UtilityMessageRow* message_;
    QLabel* footerHint_;
    QMessageBox* discard_ = nullptr;
};

}  // namespace brimvale
