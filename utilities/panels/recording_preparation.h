#pragma once

#include "utilities/model/capture_target.h"

#include <QSize>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace brimvale {

class AudioInputList;
class RecordingOptionsView;
class UtilitiesSettings;

// The size in pixels a recording of `target` has: its points times its scale, rounded half away
// from zero, at least 1 each way.
QSize recordingPixelSize(const CaptureTarget& target);

// Shown after the user picked what to record and before anything is recorded: what is recorded
// and its size, the recording options once more, and "Cancel" (Escape) and "Start Recording"
// (Return).
class UtilityRecordingPreparation : public QWidget {
    Q_OBJECT

public:
    UtilityRecordingPreparation(UtilitiesSettings& settings, AudioInputList& inputs, const CaptureTarget& target,
                                std::function<void()> start, std::function<void()> cancel, QWidget* parent = nullptr);

    QLabel* modeLabel() const { return mode_; }
    QLabel* sizeLabel() const { return size_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* cancelButton() const { return cancel_; }
    RecordingOptionsView* options() const { return options_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onStart_;
    std::function<void()> onCancel_;
    QLabel* mode_ = nullptr;
    QLabel* size_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* cancel_ = nullptr;
    RecordingOptionsView* options_ = nullptr;
};

}  // namespace brimvale
