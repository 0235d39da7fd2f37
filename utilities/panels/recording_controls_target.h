#pragma once

#include "utilities/model/recording_types.h"

#include <QObject>

namespace brimvale {

// What the recording controls read and drive: the running recording's phase and time, and the
// coordinator's pause, resume and finish. The application hands in the utilities coordinator;
// tests hand in a recorder.
class RecordingControlsTarget : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual RecordingPhase recordingPhase() const = 0;
    virtual double recordingElapsed() const = 0;  // seconds
    // Resumes a paused recording, pauses a running one.
    virtual void pauseOrResumeRecording() = 0;
    // Stops the recording and files it, or throws it away with `discard`.
    virtual void finishRecording(bool discard) = 0;

Q_SIGNALS:
    // The phase or the elapsed time changed.
    void recordingStateChanged();
};

}  // namespace brimvale
