#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class QMessageBox;

namespace brimvale {

class RecordingControlsTarget;

// The recording controls: a status dot (warning colour while paused), the elapsed time and
// buttons to pause or resume, stop, and discard after a confirmation. The buttons work only while
// the recording runs or is paused; during the countdown, the start and the stop they are dimmed.
class UtilityRecordingControls : public QWidget {
    Q_OBJECT

public:
    explicit UtilityRecordingControls(RecordingControlsTarget& target, QWidget* parent = nullptr);

    QAbstractButton* pauseButton() const { return pause_; }
    QAbstractButton* stopButton() const { return stop_; }
    QAbstractButton* discardButton() const { return discard_; }
    QLabel* timeLabel() const { return time_; }
    // The "Discard this recording?" question while it is asked.
    QMessageBox* discardQuestion() const { return question_; }
    bool dotShowsPaused() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void askToDiscard();

    RecordingControlsTarget& target_;
    QWidget* dot_ = nullptr;
    QLabel* time_ = nullptr;
    QAbstractButton* pause_ = nullptr;
    QAbstractButton* stop_ = nullptr;
    QAbstractButton* discard_ = nullptr;
    QMessageBox* question_ = nullptr;
};

}  // namespace brimvale
