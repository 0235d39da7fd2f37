#pragma once

#include <QWidget>

class QComboBox;

namespace brimvale {

class AudioInputList;
class UtilitiesSettings;

// The "Microphone" row of the recording options: "System Default", the attached microphones and,
// for a chosen one that is gone, "Device unavailable", so the choice stays as it was until the
// user makes another. Writes the chosen source name (empty: the default) to the settings.
class UtilitiesMicrophonePicker : public QWidget {
    Q_OBJECT

public:
    // Without `labelled` the row's "Microphone" label is left to the form the picker sits in.
    UtilitiesMicrophonePicker(UtilitiesSettings& settings, AudioInputList& inputs, QWidget* parent = nullptr,
                              bool labelled = true);

    QComboBox* picker() const { return picker_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    UtilitiesSettings& settings_;
    AudioInputList& inputs_;
    QComboBox* picker_ = nullptr;
    bool rebuilding_ = false;
};

}  // namespace brimvale
