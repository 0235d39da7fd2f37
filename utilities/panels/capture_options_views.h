#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;

namespace brimvale {

class AudioInputList;
class UtilitiesMicrophonePicker;
class UtilitiesSettings;

// The screenshot options, bound to the settings: "Delay" (None, 3 or 5 seconds), "Image format"
// (PNG or JPEG) and "Include mouse pointer". Every change is stored at once.
class ScreenshotOptionsView : public QWidget {
    Q_OBJECT

public:
    explicit ScreenshotOptionsView(UtilitiesSettings& settings, QWidget* parent = nullptr);

    QComboBox* delayPicker() const { return delay_; }
    QComboBox* formatPicker() const { return format_; }
    QCheckBox* pointerSwitch() const { return pointer_; }

private:
    void refresh();

    UtilitiesSettings& settings_;
    QComboBox* delay_ = nullptr;
    QComboBox* format_ = nullptr;
    QCheckBox* pointer_ = nullptr;
};

// The recording options, bound to the settings: "Resolution", "Countdown", the pointer, system
// audio and microphone switches, and the microphone picker while the microphone is on (turning
// it off keeps the chosen device).
class RecordingOptionsView : public QWidget {
    Q_OBJECT

public:
    RecordingOptionsView(UtilitiesSettings& settings, AudioInputList& inputs, QWidget* parent = nullptr);

    QComboBox* resolutionPicker() const { return resolution_; }
    QComboBox* countdownPicker() const { return countdown_; }
    QCheckBox* pointerSwitch() const { return pointer_; }
    QCheckBox* systemAudioSwitch() const { return systemAudio_; }
    QCheckBox* microphoneSwitch() const { return microphone_; }
    UtilitiesMicrophonePicker* microphonePicker() const { return picker_; }

private:
    void refresh();

    UtilitiesSettings& settings_;
    QComboBox* resolution_ = nullptr;
    QComboBox* countdown_ = nullptr;
    QCheckBox* pointer_ = nullptr;
    QCheckBox* systemAudio_ = nullptr;
    QCheckBox* microphone_ = nullptr;
    UtilitiesMicrophonePicker* picker_ = nullptr;
};

}  // namespace brimvale
